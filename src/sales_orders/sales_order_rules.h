#pragma once

#include "kit/list_helpers.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The numbering, look-up and list rules of the sales orders and quotations, apart from any screen.
namespace SalesOrderRules {

// A derived number, or the reason it could not be derived (a counter that is not a number).
struct DerivedNumber
{
    QString number;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// "WO", the year modulo 100, the two-digit month, "-" and the counter after the seventh character of the last
// generated number plus one, at least three digits. The counter follows the last number, whatever its month.
// No last number gives the empty text.
DerivedNumber generateOrderId(const std::optional<QString> &lastNonordNo, const QDate &today);
// What an order without a generated number shows and saves: the month's "-001".
QString firstOrderNoOfMonth(const QDate &today);
// "Q" and the counter after the first character of the last quotation number plus one, at least three digits.
DerivedNumber generateQuotationId(const std::optional<QString> &lastQuotNo);

// "C" and one more than the largest counter among the four-character codes "C" + three digits (C001 first).
QString nextCustomerCode(const QList<Row> &customers);
// What a typed customer name fills in: a known customer's code and particulars (`known`), or for a new name the
// next customer code and empty particulars; nothing for the empty name.
struct CustomerFill
{
    bool known = false;
    QString custCode;
    QString custAddress;
    QString custMobile;
    QString gstin;
};
CustomerFill customerFillByName(const QList<Row> &customers, const QString &name);
// The first customer whose "custName" equals the name exactly, letter case included.
std::optional<Row> customerNamed(const QList<Row> &customers, const QString &name);
// The first record whose "custCode" equals the code exactly.
std::optional<Row> customerWithCode(const QList<Row> &customers, const QString &code);
// The customer a SAVE stores its order under, by the register as read at SAVE: the customer of `code` when it is
// named `name`; else the customer registered under `name` meanwhile (at another desk); else a new customer, under
// `code` unless another customer holds it, then under the next free code.
struct CustomerAtSave
{
    QString custCode;
    bool isNew = false;
};
CustomerAtSave customerAtSave(const QList<Row> &registered, const QString &code, const QString &name);
// The distinct names of the customers whose name or code contains the typed text, ignoring case, each shown as
// "name (code)"; none for the empty text.
QStringList customerSuggestions(const QList<Row> &customers, const QString &typed);
// The name part of a suggestion made by customerSuggestions.
QString nameOfSuggestion(const QList<Row> &customers, const QString &suggestion);

// The distinct customer names that begin with the typed text, ignoring case, in list order; none for the empty text.
QStringList customerNamesStartingWith(const QList<Row> &customers, const QString &typed);
// The distinct order numbers of `orders` that begin with the typed text, ignoring case, in list order, without the
// invoiced ones unless one is exactly the text in the field; none for the empty text.
QStringList orderNumberSuggestions(const QList<Row> &orders, const QList<Row> &invoiced, const QString &typed,
                                   const QString &fieldText);

// Whether some record's value under the key equals the text, ignoring case; a missing value reads "null".
bool numberListed(const QList<Row> &rows, const QString &key, const QString &text);

// The records newest first by the date-time text under `dateKey`. Records without a readable date are left out
// (and counted), so one bad record never costs the whole list.
QList<Row> newestFirst(const QList<Row> &rows, const QString &dateKey = QStringLiteral("date"),
                       int *skipped = nullptr);

// The distinct values under the key, as text, sorted ascending.
QStringList distinctSorted(const QList<Row> &rows, const QString &key);
// The distinct values under the key, as text, in the order received.
QStringList distinctInOrder(const QList<Row> &rows, const QString &key);

// Whether a row's quantity text is one of the zeros the save refuses.
bool isRefusedZero(const QString &quantity);

QList<Row> rowsOf(const QJsonArray &array);

// A record's date-time as the lists and views show it, "dd-MM-yyyy": in local time, or as the clock on the text
// reads (`asWritten`). Empty when the key is absent or empty; a text that does not read as a date-time is shown as
// it is, so a bad record still shows what it holds.
QString shownDate(const Row &row, const QString &key, bool asWritten = false);

} // namespace SalesOrderRules
