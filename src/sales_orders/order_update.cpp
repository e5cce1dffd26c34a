#include "sales_orders/order_update.h"

#include "platform/console.h"
#include "platform/data_server.h"
#include "platform/formatting.h"
#include "sales_orders/order_requests.h"
#include "sales_orders/sales_order_rules.h"
#include "records/record_requests.h"

#include <QJsonArray>

namespace OrderUpdate {

using OrderRequests::RequestFailure;

namespace {
QString dateTimeOf(const QDate &day)
{
    return Formatting::requestDateTime(QDateTime(day, QTime(0, 0)));
}
} // namespace

QString headerCheck(const Header &header)
{
    if (header.orderNo.isEmpty())
        return QStringLiteral("* Enter a Order Number");
    if (header.custName.isEmpty())
        return QStringLiteral("* Enter a Customer/Company Name");
    if (!header.deliveryType)
        return QStringLiteral("* Select a DeliveryType");
    return {};
}

QString dateCheck(const Header &header)
{
    if (header.date.trimmed().isEmpty())
        return QStringLiteral("* Select a Date");
    if (!Formatting::parseDisplayDate(header.date))
        return QStringLiteral("* The Date \"%1\" is not a day (dd-MM-yyyy)").arg(header.date);
    if (header.deliveryDate.trimmed().isEmpty())
        return QStringLiteral("* Select an Expected Delivery Date");
    if (!Formatting::parseDisplayDate(header.deliveryDate))
        return QStringLiteral("* The Expected Delivery Date \"%1\" is not a day (dd-MM-yyyy)").arg(header.deliveryDate);
    return {};
}

QJsonObject orderRow(const Header &header, const QDate &date, const QDate &deliveryDate, const RowData &row,
                     const QDateTime &openedAt)
{
    // An order the system numbered keeps an empty delivery type as sent; any other sends none as null.
    const QJsonValue deliveryType = header.deliveryType->isEmpty() && !header.generatedNumber
                                        ? QJsonValue(QJsonValue::Null)
                                        : QJsonValue(*header.deliveryType);
    return QJsonObject{{QStringLiteral("date"), dateTimeOf(date)},
                       {QStringLiteral("orderNo"), header.orderNo},
                       {QStringLiteral("nonordNo"), header.orderNo},
                       {QStringLiteral("custCode"), header.custCode},
                       {QStringLiteral("custName"), header.custName},
                       {QStringLiteral("deliveryType"), deliveryType},
                       {QStringLiteral("deliveryDate"), dateTimeOf(deliveryDate)},
                       {QStringLiteral("itemGroup"), row.itemGroup.value_or(QString())},
                       {QStringLiteral("itemName"), row.itemName.value_or(QString())},
                       {QStringLiteral("qty"), row.quantity},
                       {QStringLiteral("modifyDate"), Formatting::requestDateTime(openedAt)}};
}

QCoro::Task<> deleteItem(QString orderNo)
{
    const HttpReply reply =
        co_await Records::del(QStringLiteral("purchase_orderdelete/") + DataServer::segment(orderNo));
    if (reply.status == 200) {
        console(QStringLiteral("Data deleted successfully"));
        co_return;
    }
    if (reply.status == 404) {
        console(QStringLiteral("No matching data found for deletion"));
        co_return;
    }
    const QString error = reply.status == 0 ? QStringLiteral("Failed to delete item: ") + reply.error
                                            : QStringLiteral("Error deleting item: %1").arg(reply.status);
    console(error);
    throw RequestFailure(error);
}

QCoro::Task<> onDelete(QString orderNo)
{
    co_await deleteItem(orderNo);
}

QCoro::Task<> insertData(QList<QJsonObject> rows)
{
    for (const QJsonObject &row : rows) {
        const QJsonObject body{{QStringLiteral("dataToInsert"), row}};
        const HttpReply reply = co_await Records::post(QStringLiteral("purchaseorder_entry"), body);
        if (!reply.ok()) {
            const QString error = reply.status == 0 ? reply.error : QStringLiteral("Failed to insert data");
            console(error);
            console(QStringLiteral("Error: ") + error);
            throw RequestFailure(error);
        }
    }
    console(QStringLiteral("All data inserted successfully"));
}

QCoro::Task<QList<Row>> savedRowsOf(QString orderNo)
{
    const RequestQuery query(QStringLiteral("orderNo"), orderNo);
    const HttpReply reply = co_await Records::get(QStringLiteral("get_purchase_orderitem"), query);
    if (!reply.ok())
        throw RequestFailure(QStringLiteral("Error: ") + OrderRequests::failureOf(reply));
    co_return SalesOrderRules::rowsOf(reply.array());
}

QCoro::Task<> restoreOrder(QString orderNo, QList<Row> savedRows)
{
    QJsonArray rows;
    for (const Row &row : savedRows)
        rows.append(row);
    const QJsonObject body{{QStringLiteral("rowsToRestore"), rows}};
    const HttpReply reply = co_await Records::post(
        QStringLiteral("purchase_orderrestore/") + DataServer::segment(orderNo), body);
    if (!reply.ok())
        throw RequestFailure(QStringLiteral("Error: ") + OrderRequests::failureOf(reply));
    console(QStringLiteral("Order %1 restored").arg(orderNo));
}

} // namespace OrderUpdate
