#include "core/request_body.h"
#include "core/route_registry.h"
#include "core/storage.h"
#include "core/value_codec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSet>

#include <algorithm>

namespace {

// One row per ordered item; an order is the set of rows that share an order number.
const QString salesOrderTable = QStringLiteral("sales_order");
// The stock of finished cones of one item group and item name (sales invoicing and production change it).
const QString finishedStockTable = QStringLiteral("finished_stock");

const QString orderNoKey = QStringLiteral("orderNo");
const QString nonordNoKey = QStringLiteral("nonordNo");
const QString dateKey = QStringLiteral("date");
const QString itemGroupKey = QStringLiteral("itemGroup");
const QString itemNameKey = QStringLiteral("itemName");
const QString totalconesKey = QStringLiteral("totalcones");

// "WO", the year modulo 100, the two-digit month, "-" and a counter of at least three digits.
const QRegularExpression &generatedOrderPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^WO\\d{3,4}-(\\d{3,})$"));
    return pattern;
}

qlonglong generatedCounter(const QString &orderNo)
{
    const QRegularExpressionMatch match = generatedOrderPattern().match(orderNo);
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

ValueTest generatedNumber(RequestContext &)
{
    return [](const QString &number) { return generatedCounter(number) >= 0; };
}

// The entry asks this without an item and starts with one empty item row per record it gets.
HttpResponse startingItemRows(RequestContext &)
{
    return HttpResponse::json(QJsonArray{QJsonObject{}});
}

// At most one finished stock row per item group and item name (compared exactly): a second insert of a pair is
// answered with the row already there and adds nothing. Production sends the cone count as `num_of_cones`.
HttpResponse insertFinishedStock(RequestContext &context)
{
    const Table &table = context.table(finishedStockTable);
    QJsonObject record = wrappedRecord(context.request, QStringLiteral("dataToInsert2"));
    const QString productionKey = QStringLiteral("num_of_cones");
    if (record.contains(productionKey)) {
        if (!record.contains(totalconesKey))
            record.insert(totalconesKey, record.value(productionKey));
        record.remove(productionKey);
    }

    QVariantMap values = columnValues(table, record);
    const QString itemGroup = values.value(itemGroupKey).toString();
    const QString itemName = values.value(itemNameKey).toString();
    if (itemGroup.isEmpty() || itemName.isEmpty())
        throw RequestError{400, QStringLiteral("A finished stock row needs \"itemGroup\" and \"itemName\"")};

    const QJsonArray existing =
        context.storage.select(table, {Condition{itemGroupKey, itemGroup}, Condition{itemNameKey, itemName}});
    if (!existing.isEmpty())
        return HttpResponse::json(existing.first());
    if (values.value(dateKey).toString().isEmpty())
        values.insert(dateKey, ValueCodec::nowText());
    const qint64 id = context.storage.insert(table, values);
    return HttpResponse::json(context.storage.row(table, id));
}

// Puts an order's rows back as they were read before an edit replaced them: in one transaction the rows the order
// holds now go and the given ones come back, so a failed edit never leaves the order cut short. Every row must
// belong to the order of the path; anything else is refused before a row is touched.
HttpResponse restoreOrderRows(RequestContext &context)
{
    const Table &table = context.table(salesOrderTable);
    const QString orderNo = context.param(orderNoKey);
    const QString wrapper = QStringLiteral("rowsToRestore");
    const QJsonObject body = requestObject(context.request);
    if (body.size() != 1 || !body.value(wrapper).isArray())
        throw RequestError{400, QStringLiteral("The body must be {\"%1\": [rows]}").arg(wrapper)};
    QList<QVariantMap> restored;
    for (const QJsonValue &value : body.value(wrapper).toArray()) {
        if (!value.isObject())
            throw RequestError{400, QStringLiteral("Every row to restore must be an object")};
        QVariantMap row = columnValues(table, value.toObject());
        if (row.value(orderNoKey).toString() != orderNo)
            throw RequestError{400, QStringLiteral("A row to restore belongs to another order")};
        restored.append(row);
    }
    const int removed = context.storage.remove(table, {Condition{orderNoKey, orderNo}});
    for (const QVariantMap &row : restored)
        context.storage.insert(table, row);
    return HttpResponse::json(QJsonObject{{QStringLiteral("deleted"), removed},
                                          {QStringLiteral("restored"), int(restored.size())}});
}

} // namespace

void declareSalesOrdersRoutes(RouteRegistry &registry)
{
    registry.table(salesOrderTable, {
                                        text(nonordNoKey),
                                        text(orderNoKey, QString()),
                                        dateTime(dateKey),
                                        text(QStringLiteral("custCode"), QString()),
                                        text(QStringLiteral("custName"), QString()),
                                        text(QStringLiteral("deliveryType")),
                                        dateTime(QStringLiteral("deliveryDate")),
                                        text(itemGroupKey, QString()),
                                        text(itemNameKey, QString()),
                                        integer(QStringLiteral("qty"), 0),
                                        dateTime(QStringLiteral("modifyDate")),
                                    },
                   {{orderNoKey}});
    registry.table(finishedStockTable, {
                                           dateTime(dateKey),
                                           text(itemGroupKey, QString()),
                                           text(itemNameKey, QString()),
                                           integer(QStringLiteral("unit"), 0),
                                           integer(QStringLiteral("qty"), 0),
                                           integer(totalconesKey, 0),
                                       },
                   {{itemGroupKey, itemNameKey}});

    // The rows of one order go in one save: another save's row under its number is refused, even for the same customer.
    registry.path("POST", QStringLiteral("purchaseorder_entry"),
                  Operation::insert(salesOrderTable, QStringLiteral("dataToInsert"))
                      .refusingTakenNumber(orderNoKey, QStringLiteral("custCode"), QStringLiteral("custName")));
    registry.path("GET", QStringLiteral("getpurchaseorder/"), Operation::list(salesOrderTable));
    registry.path("GET", QStringLiteral("getcustomer_purchase_order"), Operation::list(salesOrderTable));
    registry.path("GET", QStringLiteral("get_purchase_orderitem"), Operation::listBy(salesOrderTable, {orderNoKey}));
    registry.path("DELETE", QStringLiteral("purchase_orderdelete/{orderNo}"),
                  Operation::removeBy(salesOrderTable, {orderNoKey}).notFoundWhenMissing());
    registry.path("POST", QStringLiteral("purchase_orderrestore/{orderNo}"), Operation::custom(restoreOrderRows));

    // Only generated numbers count, ordered by their counter: an edited order is posted again at the end of the
    // table, and the entry continues from the last number it is given, so insertion order would hand it an old
    // counter and a number already taken.
    registry.path("GET", QStringLiteral("getorderno"),
                  Operation::firstPerKey(salesOrderTable, nonordNoKey)
                      .keeping({nonordNoKey, orderNoKey, dateKey})
                      .passing(nonordNoKey, generatedNumber)
                      .orderedBy(nonordNoKey, generatedCounter));
    registry.path("GET", QStringLiteral("checkorderNo_forcustomerorder"),
                  Operation::firstPerKey(salesOrderTable, orderNoKey).keeping({orderNoKey, dateKey}));
    registry.path("GET", QStringLiteral("checknonorderNo_Customer_order"),
                  Operation::firstPerKey(salesOrderTable, nonordNoKey).keeping({nonordNoKey, dateKey}).passing(nonordNoKey, generatedNumber));
    registry.path("GET", QStringLiteral("get_unit_by_iG_iN/"), Operation::custom(startingItemRows));

    registry.path("POST", QStringLiteral("stock_insert"), Operation::custom(insertFinishedStock));
    registry.path("GET", QStringLiteral("stock_get_report"), Operation::list(finishedStockTable));
    registry.path("GET", QStringLiteral("stock_get_report/"), Operation::list(finishedStockTable));
}
