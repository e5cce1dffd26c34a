#include "core/route_registry.h"
#include "core/storage.h"

#include <QJsonArray>
#include <QJsonObject>

// The reads of the older sales entry, which invoices one sales order at a time: the order's lines with the
// item register's unit, rate and GST, the items of a group, and the unit, rate and GST of one item.
namespace {

const QString salesOrderTable = QStringLiteral("sales_order");
const QString itemTable = QStringLiteral("item");

const QString orderNoKey = QStringLiteral("orderNo");
const QString itemGroupKey = QStringLiteral("itemGroup");
const QString itemNameKey = QStringLiteral("itemName");
const QString unitKey = QStringLiteral("unit");
const QString rateKey = QStringLiteral("rate");
const QString gstKey = QStringLiteral("gst");

// A query value the read cannot do without; compared exactly with the stored text once decoded.
QString requiredQueryValue(const RequestContext &context, const QString &key)
{
    if (!context.request.query.hasQueryItem(key))
        throw RequestError{400, QStringLiteral("The query must name the \"%1\"").arg(key)};
    return context.param(key);
}

// A text of the item register, "" where the register holds none.
QString itemText(const QJsonObject &item, const QString &key)
{
    const QJsonValue value = item.value(key);
    return value.isString() ? value.toString() : QString();
}

// The first item of the register with exactly this group and name; empty when there is none.
QJsonObject itemOf(RequestContext &context, const QString &itemGroup, const QString &itemName)
{
    const QJsonArray items = context.storage.select(
        context.table(itemTable), {Condition{itemGroupKey, itemGroup}, Condition{itemNameKey, itemName}});
    return items.isEmpty() ? QJsonObject() : items.first().toObject();
}

// An order's lines in the order they were taken, each with the unit, rate and GST the item register gives it ("" for
// an item the register does not hold). An empty number names no order.
HttpResponse orderItems(RequestContext &context)
{
    const QString orderNo = requiredQueryValue(context, orderNoKey);
    QJsonArray answer;
    if (orderNo.isEmpty())
        return HttpResponse::json(answer);
    const QJsonArray lines = context.storage.select(context.table(salesOrderTable), {Condition{orderNoKey, orderNo}});
    for (const QJsonValue &value : lines) {
        const QJsonObject line = value.toObject();
        const QString itemGroup = line.value(itemGroupKey).toString();
        const QString itemName = line.value(itemNameKey).toString();
        const QJsonObject item = itemOf(context, itemGroup, itemName);
        answer.append(QJsonObject{{orderNoKey, orderNo},
                                  {itemGroupKey, itemGroup},
                                  {itemNameKey, itemName},
                                  {QStringLiteral("qty"), line.value(QStringLiteral("qty"))},
                                  {unitKey, itemText(item, unitKey)},
                                  {rateKey, itemText(item, rateKey)},
                                  {gstKey, itemText(item, gstKey)}});
    }
    return HttpResponse::json(answer);
}

} // namespace

void declareOlderSalesEntryRoutes(RouteRegistry &registry)
{
    registry.path("GET", QStringLiteral("get_sales_items"), Operation::custom(orderItems));
    // The items of one group in the order they were registered.
    registry.path("GET", QStringLiteral("getitemname_by_itemgroup"),
                  Operation::listBy(itemTable, {itemGroupKey}).keeping({itemGroupKey, itemNameKey}).emptyUnlessText(itemNameKey));
    // One value of the first item of exactly this group and name; an item the register does not hold is 404.
    for (const auto &[path, key] : {std::pair{"get_unit_by_iG_iN", unitKey}, {"get_rate_by_iG_iN", rateKey},
                                    {"get_gst_by_iG_iN", gstKey}})
        registry.path("GET", QString::fromLatin1(path),
                      Operation::listBy(itemTable, {itemGroupKey, itemNameKey})
                          .firstOnly()
                          .notFoundWhenMissing()
                          .keeping({key})
                          .emptyUnlessText(key));
}
