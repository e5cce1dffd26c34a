#pragma once

#include "sales_orders/order_item_table.h"
#include "kit/list_helpers.h"
#include "kit/multi_row_save.h"
#include "platform/json_body.h"

#include <QJsonArray>
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The UPDATE of a saved sales order apart from the edit screen: its checks, the rows it sends, and the one write
// that replaces the order's rows. The write is a save of its own (MultiRowSave): once sent it is answered, or sent
// again under the same key and token, whatever becomes of the screen or the client.
namespace OrderUpdate {

// The order's header as UPDATE read it when pressed: every row and the customer use the same one.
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
JsonBody orderRow(const Header &header, const QDate &date, const QDate &deliveryDate, const RowData &row,
                  const QDateTime &openedAt);

// The ids of the order's rows as the edit loaded them (a list answer of "get_purchase_orderitem").
QList<qint64> rowIdsOf(const QJsonArray &loaded);
// The body of the replacement: the ids the edit loaded and the rows that take their place, in table order.
JsonBody replacementBody(const QList<qint64> &loadedIds, const QList<JsonBody> &rows);
// The save that makes the order's rows `rows` in one write ("purchase_orderreplace/"), refused by the data
// server when the order no longer holds the rows of `loadedIds` (another desk changed it since it was loaded).
MultiRowSave replacementSave(const QString &orderNo, const QList<qint64> &loadedIds, const QList<JsonBody> &rows);
// The error line of a replacement that did not go through.
QString notReplacedText(const MultiRowSave &save, const MultiRowSave::Outcome &outcome);

} // namespace OrderUpdate
