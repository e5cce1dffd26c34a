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

} // namespace

void declareOlderSalesEntryRoutes(RouteRegistry &registry)
{
    // An order's lines in the order they were taken, each with the unit, rate and GST of the first item of exactly
    // its group and name ("" for an item the register does not hold). An empty number names no order.
    Operation orderItems = Operation::listBy(salesOrderTable, {orderNoKey})
                               .noneForAnEmptyKey()
                               .keeping({orderNoKey, itemGroupKey, itemNameKey, QStringLiteral("qty")});
    for (const QString &key : {unitKey, rateKey, gstKey})
        orderItems.addingFirstOfKeysFrom(itemTable, {itemGroupKey, itemNameKey}, key, key);
    registry.path("GET", QStringLiteral("get_sales_items"), orderItems);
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
