#pragma once

#include "platform/json_body.h"
#include "kit/counted_number.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One product line of a cash bill as the entry holds it: all texts, as typed.
struct NonOrderProductRow
{
    QString prodName;
    QString qty;
    QString rate;
    QString total;
};

// The values of a bill that every one of its stored rows repeats.
struct NonOrderBill
{
    QString invoiceNo;
    QDateTime date;
    QString custName;
    QString custAddress;
    QString custMobile;
    QString grandTotal;
};

// The rules of the non-order sale entry, apart from the screen.
namespace NonOrderSaleRules {

inline const QString mandatoryMessage = QStringLiteral("* All fields are mandatory");
inline const QString noItemsMessage = QStringLiteral("* Enter a Sales items ");

// Quantity times rate, with two decimals ("2" x "10.5" -> "21.00"; a rate "x" -> "0.00").
QString lineTotal(const QString &qty, const QString &rate);
// The sum of the rows' totals, with two decimals.
QString grandTotal(const QList<NonOrderProductRow> &rows);

// "IN", the year modulo 100 without leading zeros, the two-digit month and "/".
QString billPrefix(const QDate &today);
// The number of a month's first bill when none was stored yet: the prefix and "001".
QString firstBillNumber(const QDate &today);

// The next bill number after the last one stored: this month's prefix and the last number's counter (what follows
// its first seven characters) plus one, at least three digits. The counter runs on across months. Empty when no
// bill was stored yet.
using NextNumber = CountedNumber::Next;
NextNumber nextBillNumber(const std::optional<QString> &lastNumber, const QDate &today);
// The last number of the list "get_Noninvoice_no" answers (none for an empty list).
std::optional<QString> lastBillNumber(const QStringList &numbersAsListed);

// What SAVE refuses, first failure only; "" when the bill may be stored. A product row without a product name is
// refused: a bill line that names nothing cannot be printed or reported.
QString saveRefusal(const NonOrderBill &bill, const QList<NonOrderProductRow> &rows);
QString emptyProductMessage(int rowNumber);

// The date of the stored rows: "yyyy-MM-dd HH:mm:ss.zzz", local time.
QString dateText(const QDateTime &date);
// The stored row of one product line, keys in the order the data server's other clients send them.
JsonBody saleRecord(const NonOrderBill &bill, const NonOrderProductRow &row);

} // namespace NonOrderSaleRules
