#include "core/operation.h"
#include "core/route_registry.h"
#include "core/storage.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

// The lists of the purchasing reports: the purchase orders with their supplier's particulars, the purchases, the
// returns of one invoice and the order lines still due. The order rows and the purchase rows are declared with the
// purchase entries; the purchase return rows are declared here, where they are first read.

namespace {

const QString poItemTable = QStringLiteral("po_items");
const QString purchaseTable = QStringLiteral("purchase_entry_item");
const QString purchaseReturnTable = QStringLiteral("purchase_return");
const QString supplierTable = QStringLiteral("supplier");

const QString poNoKey = QStringLiteral("poNo");
const QString prodCodeKey = QStringLiteral("prodCode");
const QString supCodeKey = QStringLiteral("supCode");
const QString supMobileKey = QStringLiteral("supMobile");
const QString supAddressKey = QStringLiteral("supAddress");
const QString qtyKey = QStringLiteral("qty");
const QString invoiceNoKey = QStringLiteral("invoiceNo");
const QString pendingOrderNoKey = QStringLiteral("pendingOrderNo");

// A value as the text the report screens read: a number as its digits, null as "".
QString textOf(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return QString();
}

// The supplier register by code: the first row of each code, as the entries look it up.
QHash<QString, QJsonObject> suppliersByCode(RequestContext &c)
{
    QHash<QString, QJsonObject> suppliers;
    for (const QJsonValue &value : c.storage.select(c.table(supplierTable))) {
        const QJsonObject supplier = value.toObject();
        const QString code = supplier.value(supCodeKey).toString();
        if (!suppliers.contains(code))
            suppliers.insert(code, supplier);
    }
    return suppliers;
}

// An order row with its supplier's mobile number and address ("" for a supplier the register does not hold).
QJsonObject withSupplier(QJsonObject row, const QHash<QString, QJsonObject> &suppliers)
{
    const QJsonObject supplier = suppliers.value(row.value(supCodeKey).toString());
    row.insert(supMobileKey, textOf(supplier.value(supMobileKey)));
    row.insert(supAddressKey, textOf(supplier.value(supAddressKey)));
    return row;
}

// What was bought of one order line: the item rows' quantities, and one for each reel row.
double boughtOf(const QJsonObject &purchase)
{
    if (!purchase.value(QStringLiteral("sNo")).toString().isEmpty())
        return 1;
    bool isNumber = false;
    const double qty = purchase.value(qtyKey).toString().trimmed().toDouble(&isNumber);
    return isNumber ? qty : 0;
}

// The order lines of which less than their quantity was bought against their order, each with the quantity still
// due, the order's supplier particulars and the latest invoice bought against the order ("" for none); in the order
// stored. `onlyOrder` keeps one order's lines.
QJsonArray pendingLines(RequestContext &c, const std::optional<QString> &onlyOrder)
{
    QHash<QString, double> bought;      // "<poNo>\n<prodCode>"
    QHash<QString, QString> lastInvoice; // poNo
    for (const QJsonValue &value : c.storage.select(c.table(purchaseTable))) {
        const QJsonObject purchase = value.toObject();
        const QString poNo = purchase.value(poNoKey).toString();
        if (poNo.isEmpty())
            continue;
        bought[poNo + u'\n' + purchase.value(prodCodeKey).toString()] += boughtOf(purchase);
        lastInvoice.insert(poNo, textOf(purchase.value(invoiceNoKey)));
    }
    const QHash<QString, QJsonObject> suppliers = suppliersByCode(c);
    QJsonArray answer;
    for (const QJsonValue &value : c.storage.select(c.table(poItemTable))) {
        QJsonObject line = value.toObject();
        const QString poNo = line.value(poNoKey).toString();
        if (onlyOrder && poNo != *onlyOrder)
            continue;
        bool isNumber = false;
        const double ordered = line.value(qtyKey).toString().trimmed().toDouble(&isNumber);
        if (!isNumber)
            continue;
        const double due = ordered - bought.value(poNo + u'\n' + line.value(prodCodeKey).toString());
        if (due <= 0)
            continue;
        line = withSupplier(line, suppliers);
        line.insert(pendingOrderNoKey, poNo);
        line.insert(qtyKey, QString::number(due, 'g', 15));
        line.insert(invoiceNoKey, lastInvoice.value(poNo));
        answer.append(line);
    }
    return answer;
}

HttpResponse pendingOrders(RequestContext &c)
{
    return HttpResponse::json(pendingLines(c, std::nullopt));
}

HttpResponse pendingOrderLines(RequestContext &c)
{
    return HttpResponse::json(pendingLines(c, c.param(pendingOrderNoKey)));
}

} // namespace

void declarePurchasingReportsRoutes(RouteRegistry &r)
{
    // One row per returned item of a purchase invoice, every value text, the return's values repeated on each.
    r.table(purchaseReturnTable,
            {dateTime(QStringLiteral("date")), text(invoiceNoKey), text(QStringLiteral("preturnNo")),
             text(supCodeKey), text(QStringLiteral("supName")), text(supAddressKey), text(supMobileKey),
             text(QStringLiteral("pincode")), text(prodCodeKey), text(QStringLiteral("prodName")),
             text(QStringLiteral("unit")), text(qtyKey), text(QStringLiteral("totalWeight")),
             text(QStringLiteral("rate")), text(QStringLiteral("amt")), text(QStringLiteral("gst")),
             text(QStringLiteral("amtGST")), text(QStringLiteral("total")), text(QStringLiteral("reason")),
             text(QStringLiteral("grandTotal"))},
            {{invoiceNoKey}, {QStringLiteral("preturnNo")}});

    // Every order row in the order stored, the delivery date as the entry stored it, with its supplier's mobile
    // number and address as text, from the first row of its code ("" for a supplier the register does not hold).
    r.path("GET", QStringLiteral("filter_po/"),
           Operation::list(poItemTable)
               .addingFirstFrom(supplierTable, supCodeKey, supMobileKey, supMobileKey)
               .addingFirstFrom(supplierTable, supCodeKey, supAddressKey, supAddressKey));
    // Every purchase row in the order stored; the screen keeps one line per invoice.
    r.path("GET", QStringLiteral("filter_purchase_report/"), Operation::list(purchaseTable));
    r.path("GET", QStringLiteral("purchase_returnview"), Operation::listBy(purchaseReturnTable, {invoiceNoKey}));
    r.path("GET", QStringLiteral("get_po_pending_report/"), Operation::custom(pendingOrders));
    r.path("GET", QStringLiteral("pending_po_item_view"), Operation::custom(pendingOrderLines));
}
