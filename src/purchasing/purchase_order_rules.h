#pragma once

#include "purchasing/purchasing_rules.h"
#include "records/purchase_order_row.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of the purchase order entry: its numbers, the products its rows may hold, its SAVE checks and the
// rows it stores.
namespace PurchaseOrderRules {

// "PO", the year modulo 100 and the two-digit month: "PO2612" in December 2026.
QString monthPrefix(const QDate &today);
// The number of an order with none before it: "PO2612/001".
QString firstNumber(const QDate &today);
// The number after `last`, under this month: the counter (from the eighth character on) plus one, at least three
// digits; it never restarts ("PO2612/041" in January 2027 gives "PO2701/042", "/999" gives "/1000"). Nothing
// when `last` is shorter than eight characters or its counter is no whole number.
std::optional<QString> nextNumber(const QString &last, const QDate &today);
// The number after the last record of "get_poNo" (its last `poNo`), the month's first when there is none.
std::optional<QString> nextNumberAfter(const QList<QJsonObject> &records, const QDate &today);

// A stored date as the purchase order report and documents show it, "dd-MM-yyyy": the order entry stores a delivery date in that form,
// other rows an ISO date or date-time, shown in local time or, `asWritten`, as its own day; "" for none or an
// unreadable one.
QString shownDeliveryDate(const QString &stored, bool asWritten = false);
// The delivery date as a row or the order's view shows it; one that cannot be read shows empty and is told on
// the console ("Error parsing date: " and why).
QString deliveryDateCell(const QString &stored, bool asWritten = false);
// The console line for a delivery date that cannot be read.
QString unreadableDateLine(const QString &stored);

// Why a product picked for a row is refused, "" when it is taken: a code another row holds, or a paper reel on an
// order of other products (or the reverse), judged against the last product the entry accepted.
QString productRefusal(const PurchasingRules::Product &picked, const QStringList &otherRowCodes,
                       const std::optional<PurchasingRules::Product> &lastAccepted);

// One item row of the order: code, name, unit and quantity.
struct ItemRow
{
    QString prodCode;
    QString prodName;
    QString unit;
    QString qty;
};
// The first failing SAVE check: the supplier block, then a row with an empty cell or a quantity that is no
// positive whole number; "" when all pass.
QString saveRefusal(const PurchasingRules::Supplier &supplier, const QList<ItemRow> &rows);

// The order as SAVE stores it.
struct Order
{
    QString poNo;
    QDateTime date;
    QString supName;
    QString supCode;
    QString deliveryDate; // "dd-MM-yyyy", or "" when none was picked
};
PurchaseOrderRow orderRow(const Order &order, const ItemRow &row);

} // namespace PurchaseOrderRules
