#include "core/operation.h"
#include "core/request_body.h"
#include "core/route_registry.h"
#include "core/storage.h"
#include "core/value_codec.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <limits>

// Sales returns and the damaged stock they feed. A return is stored as one row per returned item line, each
// repeating the return's number, invoice, customer and grand total; the returned packs go to damaged stock, one row
// per item group and item name. The sales invoice rows and the customer register are read here as well, for the
// return entry and the return's view and document.

namespace {

const QString salesReturnTable = QStringLiteral("sales_return");
const QString damageTable = QStringLiteral("damage_stock");
const QString salesInvoiceTable = QStringLiteral("sales_invoice");
const QString customerTable = QStringLiteral("customer");

const QString salRetNoKey = QStringLiteral("salRetNo");
const QString invoiceNoKey = QStringLiteral("invoiceNo");
const QString custCodeKey = QStringLiteral("custCode");
const QString custNameKey = QStringLiteral("custName");
const QString itemGroupKey = QStringLiteral("itemGroup");
const QString itemNameKey = QStringLiteral("itemName");
const QString qtyKey = QStringLiteral("qty");
const QString dateKey = QStringLiteral("date");
const QString saleInvNoKey = QStringLiteral("saleInvNo");
const QString qtyIncrementKey = QStringLiteral("qtyIncrement");

// The keys of a return row, in the order the return entry sends them.
const QStringList &returnRowKeys()
{
    static const QStringList keys{
        dateKey,        invoiceNoKey,           salRetNoKey,  custCodeKey,
        itemGroupKey,   itemNameKey,            QStringLiteral("gst"), qtyKey,
        QStringLiteral("rate"), QStringLiteral("amt"), QStringLiteral("amtGST"), QStringLiteral("total"),
        saleInvNoKey,   QStringLiteral("salesQty"), QStringLiteral("totQty"), QStringLiteral("grandtotal"),
        QStringLiteral("pincode"),
    };
    return keys;
}

// A quantity of packs as the bookings send it: a whole number, as a JSON number or as its decimal text.
qlonglong wholePacks(const QJsonValue &value, const QString &key)
{
    double number = std::numeric_limits<double>::quiet_NaN();
    if (value.isDouble()) {
        number = value.toDouble();
    } else if (value.isString()) {
        bool isNumber = false;
        number = value.toString().trimmed().toDouble(&isNumber);
        if (!isNumber)
            number = std::numeric_limits<double>::quiet_NaN();
    }
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > 1e15)
        throw RequestError{400, QStringLiteral("\"%1\" must be a whole number of packs").arg(key)};
    return static_cast<qlonglong>(number);
}

QString requiredText(const QJsonObject &record, const QString &key)
{
    const QJsonValue value = record.value(key);
    if (!value.isString() || value.toString().isEmpty())
        throw RequestError{400, QStringLiteral("The booking must name the \"%1\"").arg(key)};
    return value.toString();
}

// Adds `packs` to the damaged stock of the item, compared exactly (letter case counts), or makes its row; the row's
// date becomes the booking's.
QJsonObject book(RequestContext &c, const QString &itemGroup, const QString &itemName, qlonglong packs)
{
    const Table &table = c.table(damageTable);
    const QList<Filter> item{Filter{itemGroupKey, Filter::Test::TextIs, itemGroup},
                             Filter{itemNameKey, Filter::Test::TextIs, itemName}};
    const QJsonArray rows = c.storage.selectWhere(table, item);
    const QString now = ValueCodec::nowText();
    if (rows.isEmpty()) {
        const QString qty = QString::number(packs);
        c.storage.insert(table, {{itemGroupKey, itemGroup}, {itemNameKey, itemName}, {qtyKey, qty}, {dateKey, now}});
        return QJsonObject{{itemGroupKey, itemGroup}, {itemNameKey, itemName}, {qtyKey, qty}, {dateKey, now}};
    }
    const QJsonObject row = rows.first().toObject();
    bool isNumber = false;
    const qlonglong held = row.value(qtyKey).toString().trimmed().toLongLong(&isNumber);
    const QString qty = QString::number((isNumber ? held : 0) + packs);
    const QList<Condition> where{Condition{QString::fromLatin1(Table::idColumn), row.value(QStringLiteral("id")).toVariant()}};
    c.storage.update(table, {{qtyKey, qty}, {dateKey, now}}, where);
    return QJsonObject{{itemGroupKey, itemGroup}, {itemNameKey, itemName}, {qtyKey, qty}, {dateKey, now}};
}

// PUT damage/update/{itemGroup}/{itemName}, bare {"qtyIncrement": packs}.
HttpResponse bookByPath(RequestContext &c)
{
    const QJsonObject body = requestObject(c.request);
    for (auto it = body.constBegin(); it != body.constEnd(); ++it) {
        if (it.key() != qtyIncrementKey)
            throw RequestError{400, QStringLiteral("Unknown key \"%1\"").arg(it.key())};
    }
    if (!body.contains(qtyIncrementKey))
        throw RequestError{400, QStringLiteral("The booking must carry the \"%1\"").arg(qtyIncrementKey)};
    const QString itemGroup = c.param(itemGroupKey);
    const QString itemName = c.param(itemNameKey);
    if (itemGroup.isEmpty() || itemName.isEmpty())
        throw RequestError{400, QStringLiteral("The booking must name the item group and the item name")};
    return HttpResponse::json(book(c, itemGroup, itemName, wholePacks(body.value(qtyIncrementKey), qtyIncrementKey)));
}

// POST damage_entry, {"dataToInsertdamage": {itemGroup, itemName, qty}}: a second booking of an item adds to its row.
HttpResponse bookByRecord(RequestContext &c)
{
    const QJsonObject record = wrappedRecord(c.request, QStringLiteral("dataToInsertdamage"));
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        if (it.key() != itemGroupKey && it.key() != itemNameKey && it.key() != qtyKey && it.key() != dateKey)
            throw RequestError{400, QStringLiteral("Unknown key \"%1\"").arg(it.key())};
    }
    return HttpResponse::json(book(c, requiredText(record, itemGroupKey), requiredText(record, itemNameKey),
                                   wholePacks(record.value(qtyKey), qtyKey)));
}

// Marks the rows of one invoice with the return entry's `saleInvNo`; an invoice without rows is 404.
HttpResponse markInvoice(RequestContext &c)
{
    const QJsonObject body = requestObject(c.request);
    for (auto it = body.constBegin(); it != body.constEnd(); ++it) {
        if (it.key() != invoiceNoKey && it.key() != saleInvNoKey)
            throw RequestError{400, QStringLiteral("Unknown key \"%1\"").arg(it.key())};
    }
    const QJsonValue invoiceNo = body.value(invoiceNoKey);
    const QJsonValue saleInvNo = body.value(saleInvNoKey);
    if (!invoiceNo.isString() || invoiceNo.toString().isEmpty())
        throw RequestError{400, QStringLiteral("The mark must name the \"%1\"").arg(invoiceNoKey)};
    if (!saleInvNo.isString())
        throw RequestError{400, QStringLiteral("The mark must carry the \"%1\" as text").arg(saleInvNoKey)};
    const int updated = c.storage.update(c.table(salesInvoiceTable), {{saleInvNoKey, saleInvNo.toString()}},
                                         {Condition{invoiceNoKey, invoiceNo.toString()}});
    if (updated == 0)
        throw RequestError{404, QStringLiteral("No sales invoice \"%1\"").arg(invoiceNo.toString())};
    return HttpResponse::json(QJsonObject{{QStringLiteral("updated"), updated}});
}

} // namespace

void declareSalesReturnsRoutes(RouteRegistry &r)
{
    QList<Column> columns;
    for (const QString &key : returnRowKeys())
        columns.append(key == dateKey ? dateTime(key) : text(key, QString()));
    r.table(salesReturnTable, columns, {{salRetNoKey}, {invoiceNoKey}});
    // `qty` is the whole number of packs held, as text.
    r.table(damageTable, {text(itemGroupKey, QString()), text(itemNameKey, QString()), text(qtyKey, QString()),
                          dateTime(dateKey)},
            {{itemGroupKey, itemNameKey}});

    // Two desks that read the same last return number would store two returns under it: a row whose number already
    // holds rows of another invoice is refused, and the entry stores under the next number. An invoice is returned
    // once: a row of an invoice another return number holds is refused (letter case aside, as the entry compares).
    r.path("POST", QStringLiteral("sales_returns"),
           Operation::insert(salesReturnTable, QStringLiteral("dataToInsertSalesReturn"))
               .refusingTakenNumber(salRetNoKey, invoiceNoKey, invoiceNoKey)
               .refusingOtherDocument({invoiceNoKey}, salRetNoKey, QStringLiteral("* Invoice Number is already Returned"),
                                      Qt::CaseInsensitive));
    // The return number first stored last, alone: the entry numbers on from it.
    r.path("GET", QStringLiteral("salRetNo_fetch"),
           Operation::firstPerKey(salesReturnTable, salRetNoKey).keeping({salRetNoKey}).lastOnly());
    // Every return row with its customer's name from the register and its grand total as the readers spell it.
    Operation report = Operation::list(salesReturnTable).addingFrom(customerTable, custCodeKey, custNameKey, custNameKey);
    report.form.renamed.append({QStringLiteral("grandtotal"), QStringLiteral("grandTotal")});
    r.path("GET", QStringLiteral("get_sales_return_report"), report);
    r.path("GET", QStringLiteral("get_sales_returns_individual_report"),
           Operation::listBy(salesReturnTable, {salRetNoKey}));
    // The invoices already returned against: the entry refuses a second return of one.
    r.path("GET", QStringLiteral("get_sales_return_invoice"),
           Operation::firstPerKey(salesReturnTable, invoiceNoKey).keeping({invoiceNoKey}));

    // The sales invoices a return is made against.
    r.path("GET", QStringLiteral("get_sales_return_name_data/"),
           Operation::firstPerKey(salesInvoiceTable, invoiceNoKey).keeping({invoiceNoKey}));
    r.path("GET", QStringLiteral("get_sales/"), Operation::list(salesInvoiceTable));
    // The rows of one invoice; an empty number names none.
    r.path("GET", QStringLiteral("get_sales_item"), Operation::listBy(salesInvoiceTable, {invoiceNoKey})
                                                  .comparingKeysAsTexts()
                                                  .noneForAnEmptyKey());
    r.path("POST", QStringLiteral("update_sales_salInvNo_Field"), Operation::custom(markInvoice));
    r.path("GET", QStringLiteral("sales_customer_details_get_view"),
           Operation::listBy(customerTable, {custCodeKey}));

    // Damaged stock: both spellings list every row, first booked first.
    r.path("GET", QStringLiteral("damage_get_report"), Operation::list(damageTable));
    r.path("GET", QStringLiteral("damage_get_report/"), Operation::list(damageTable));
    r.path("PUT", QStringLiteral("damage/update/{itemGroup}/{itemName}"), Operation::custom(bookByPath));
    r.path("POST", QStringLiteral("damage_entry"), Operation::custom(bookByRecord));
}
