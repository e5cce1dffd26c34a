#pragma once

#include "sales_orders/order_item_table.h"
#include "kit/list_helpers.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The UPDATE of a saved sales order apart from the edit screen: its checks, the rows it sends, and the requests from
// the deletion on. Those need nothing of the screen: once begun, the order is posted or put back even when the
// screen has been closed meanwhile. A failed request throws OrderRequests::RequestFailure after its console lines.
namespace OrderUpdate {

// The order's header as UPDATE read it when pressed: every row, the deletion and the customer use the same one.
struct Header
{
    QString orderNo;
    QString custCode;
    QString custName;
    std::optional<QString> deliveryType;
    QString date;
    QString deliveryDate;
    bool generatedNumber = false; // the number is one the sales order entry generated ("WO…")
};

// The first missing part of the header: the order number, the customer's name, the delivery type; "" when none.
QString headerCheck(const Header &header);
// The two days of the order as UPDATE reads them: a reason when either is missing or cannot be read, else "".
QString dateCheck(const Header &header);
// The sales order row a line is sent as, keys in the register's order; `openedAt` is the modification date.
QJsonObject orderRow(const Header &header, const QDate &date, const QDate &deliveryDate, const RowData &row,
                     const QDateTime &openedAt);

QCoro::Task<> onDelete(QString orderNo);
// Deletes the order's rows; none to delete is no failure.
QCoro::Task<> deleteItem(QString orderNo);
// Posts the rows one after another, each once the one before was answered.
QCoro::Task<> insertData(QList<QJsonObject> rows);
// The rows the data server holds for the order, read just before they are deleted, so that a failed update can
// put them back.
QCoro::Task<QList<Row>> savedRowsOf(QString orderNo);
// Makes the order's rows on the data server those read before the update again, in one request (one
// transaction): the rows posted so far go and the saved ones come back, or nothing changes.
QCoro::Task<> restoreOrder(QString orderNo, QList<Row> savedRows);

} // namespace OrderUpdate
