#include "common/exact_amount.h"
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

// The separator of the texts of a matched key.
constexpr char keyBreak = '\x1f';

// The quoted names of `columns` of `table`, each one it declares.
QString readColumns(const Table &table, const QStringList &columns)
{
    QStringList quoted;
    for (const QString &name : columns) {
        if (!table.column(name))
            throw RequestError{500, QStringLiteral("Table %1 has no column %2").arg(table.name, name)};
        quoted << QLatin1Char('"') + name + QLatin1Char('"');
    }
    return quoted.join(QStringLiteral(", "));
}

// What is still due of each order line, by the line's order number, product code and quantity texts (joined by
// U+001F), as the shortest decimal text of the exact amount: the line's quantity less what was bought against its
// order and product, a reel row one and an item row its quantity (a text that is no amount, nothing). A line of
// which nothing is left, or whose quantity is no amount, holds none. The purchase rows and the order lines' keys are
// each read once.
MatchedTexts dueOfEachLine(RequestContext &c)
{
    const Table &purchases = c.table(purchaseTable);
    QHash<QByteArray, ExactAmount> bought; // order number and product code
    const ExactAmount reel = *ExactAmount::read("1");
    QByteArray key;
    c.storage.eachTextRow(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY id")
                              .arg(readColumns(purchases, {poNoKey, prodCodeKey, QStringLiteral("sNo"), qtyKey}),
                                   purchases.name),
                          {}, [&](const QByteArrayView *texts, int) {
                              if (texts[0].isEmpty())
                                  return;
                              key.truncate(0);
                              key.append(texts[0]).append(keyBreak).append(texts[1]);
                              bought[key].add(!texts[2].isEmpty() ? reel : ExactAmount::read(texts[3]).value_or(ExactAmount()));
                          });
    auto due = std::make_shared<QHash<QByteArray, QByteArray>>();
    const Table &lines = c.table(poItemTable);
    c.storage.eachTextRow(QStringLiteral("SELECT DISTINCT %1 FROM \"%2\"")
                              .arg(readColumns(lines, {poNoKey, prodCodeKey, qtyKey}), lines.name),
                          {}, [&](const QByteArrayView *texts, int) {
                              std::optional<ExactAmount> left = ExactAmount::read(texts[2]);
                              if (!left)
                                  return;
                              key.truncate(0);
                              key.append(texts[0]).append(keyBreak).append(texts[1]);
                              const auto found = bought.constFind(key);
                              if (found != bought.constEnd() && !left->take(*found))
                                  return;
                              if (left->isAboveZero())
                                  due->insert(key + keyBreak + texts[2].toByteArray(), left->text());
                          });
    return due;
}

// The invoice of the last purchase row of each order number (none for a purchase without one).
MatchedTexts lastInvoiceOfEachOrder(RequestContext &c)
{
    const Table &purchases = c.table(purchaseTable);
    auto invoices = std::make_shared<QHash<QByteArray, QByteArray>>();
    c.storage.eachTextRow(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY id")
                              .arg(readColumns(purchases, {poNoKey, invoiceNoKey}), purchases.name),
                          {}, [&](const QByteArrayView *texts, int) {
                              if (!texts[0].isEmpty())
                                  invoices->insert(texts[0].toByteArray(), texts[1].toByteArray());
                          });
    return invoices;
}

// The order lines of which less than their quantity was bought against their order, each with the quantity still
// due, the order's supplier particulars (from the first row of its code, "" for a supplier the register does not
// hold) and the latest invoice bought against the order ("" for none); in the order stored. `keys` name the order.
Operation pendingLines(QStringList keys)
{
    return Operation::listBy(poItemTable, std::move(keys))
        .comparingKeysAsTexts()
        .addingMatchedWhereHeld({poNoKey, prodCodeKey, qtyKey}, dueOfEachLine, qtyKey)
        .addingMatched({poNoKey}, lastInvoiceOfEachOrder, invoiceNoKey, QString())
        .addingFirstFrom(supplierTable, supCodeKey, supMobileKey, supMobileKey)
        .addingFirstFrom(supplierTable, supCodeKey, supAddressKey, supAddressKey)
        .copying(poNoKey, pendingOrderNoKey);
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
    // The returns of one supplier's bill when the look-up names the supplier, else of every bill of the number.
    r.path("GET", QStringLiteral("purchase_returnview"),
           Operation::listBy(purchaseReturnTable, {invoiceNoKey}).narrowingBy(supCodeKey));
    r.path("GET", QStringLiteral("get_po_pending_report/"), pendingLines({}));
    r.path("GET", QStringLiteral("pending_po_item_view"), pendingLines({poNoKey + QStringLiteral("=") + pendingOrderNoKey}));
}
