#include "core/operation.h"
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

// The rows of `wrapper` in the body, each as the columns it is stored in; every row must belong to the order of the
// path, and anything else is refused before a row is touched.
QList<QVariantMap> orderRowsSent(const Table &table, const QJsonObject &body, const QString &wrapper,
                                 const QString &orderNo)
{
    if (!body.value(wrapper).isArray())
        throw RequestError{400, QStringLiteral("The body must hold {\"%1\": [rows]}").arg(wrapper)};
    QList<QVariantMap> rows;
    for (const QJsonValue &value : body.value(wrapper).toArray()) {
        if (!value.isObject())
            throw RequestError{400, QStringLiteral("Every row of \"%1\" must be an object").arg(wrapper)};
        QVariantMap row = columnValues(table, value.toObject());
        if (row.value(orderNoKey).toString() != orderNo)
            throw RequestError{400, QStringLiteral("A row of \"%1\" belongs to another order").arg(wrapper)};
        rows.append(row);
    }
    return rows;
}

// The order's rows become `rows`, in one transaction: the rows it holds now go and the given ones are stored.
QJsonObject orderRowsReplaced(RequestContext &context, const Table &table, const QString &orderNo,
                              const QList<QVariantMap> &rows)
{
    const int removed = context.storage.remove(table, {Condition{orderNoKey, orderNo}});
    for (const QVariantMap &row : rows)
        context.storage.insert(table, row);
    return QJsonObject{{QStringLiteral("deleted"), removed}, {QStringLiteral("stored"), int(rows.size())}};
}

// Puts an order's rows back as they were read before an edit replaced them, so a failed edit of an older client
// never leaves the order cut short.
HttpResponse restoreOrderRows(RequestContext &context)
{
    const Table &table = context.table(salesOrderTable);
    const QString orderNo = context.param(orderNoKey);
    const QString wrapper = QStringLiteral("rowsToRestore");
    const QJsonObject body = requestObject(context.request);
    if (body.size() != 1)
        throw RequestError{400, QStringLiteral("The body must be {\"%1\": [rows]}").arg(wrapper)};
    const QList<QVariantMap> restored = orderRowsSent(table, body, wrapper, orderNo);
    QJsonObject answer = orderRowsReplaced(context, table, orderNo, restored);
    answer.insert(QStringLiteral("restored"), answer.take(QStringLiteral("stored")));
    return HttpResponse::json(answer);
}

// The ids of the order's rows as the edit loaded them, in the body under `key`.
QList<qint64> loadedRowIds(const QJsonObject &body, const QString &key)
{
    if (!body.value(key).isArray())
        throw RequestError{400, QStringLiteral("The body must hold {\"%1\": [ids]}").arg(key)};
    QList<qint64> ids;
    for (const QJsonValue &value : body.value(key).toArray()) {
        if (!value.isDouble() || value.toDouble() != double(value.toInteger()))
            throw RequestError{400, QStringLiteral("Every id of \"%1\" must be a whole number").arg(key)};
        ids.append(value.toInteger());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The edit of a saved order, as one write: the rows the order holds become the rows sent, in one transaction, but
// only while the order holds the very rows the edit loaded (by id). An order another desk changed since is
// refused with 409, nothing written, so two edits of one order never leave both edits' rows. The order's number
// is claimed for the edit's save (Save-Token): a save of the order left part way stores no more rows under it.
HttpResponse replaceOrderRows(RequestContext &context)
{
    const Table &table = context.table(salesOrderTable);
    const QString orderNo = context.param(orderNoKey);
    const QString idsKey = QStringLiteral("loadedRowIds");
    const QString rowsKey = QStringLiteral("rowsToStore");
    const QJsonObject body = requestObject(context.request);
    if (body.size() != 2)
        throw RequestError{400, QStringLiteral("The body must be {\"%1\": [ids], \"%2\": [rows]}").arg(idsKey, rowsKey)};
    const QList<qint64> loaded = loadedRowIds(body, idsKey);
    const QList<QVariantMap> rows = orderRowsSent(table, body, rowsKey, orderNo);
    if (rows.isEmpty())
        throw RequestError{400, QStringLiteral("An order's rows cannot be replaced by none")};

    QList<qint64> held;
    for (const QJsonValue &row : context.storage.select(table, {Condition{orderNoKey, orderNo}}))
        held.append(row.toObject().value(QStringLiteral("id")).toInteger());
    std::sort(held.begin(), held.end());
    if (held != loaded)
        throw RequestError{409, QStringLiteral("Order %1 was changed at another desk since it was loaded").arg(orderNo),
                           QJsonObject{{QStringLiteral("changed"), true}}};
    claimNumberForSave(table, orderNoKey, orderNo, context);
    return HttpResponse::json(orderRowsReplaced(context, table, orderNo, rows));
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
    registry.path("POST", QStringLiteral("purchase_orderreplace/{orderNo}"), Operation::custom(replaceOrderRows));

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
