/*
 * Gathers the rules that the sales order screens work by: making the next order, quotation and
 * customer numbers, finding and suggesting customers, and sorting, collecting and showing values
 * from rows. The functions keep no state and work on the rows the caller passes in, so a new
 * number is only as current as those rows. Customer lookups build on customerNamed and
 * customerWithCode, which return the first match in list order.
 */
#include "sales_orders/sales_order_rules.h"

#include "platform/formatting.h"
#include "records/customer_record.h"
#include "kit/counted_number.h"
#include "records/record_keys.h"
#include "kit/report_records.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace SalesOrderRules {

namespace {

QString monthPrefix(const QDate &today)
{
    return CountedNumber::ofMonth(QStringLiteral("WO"), today, QString()).prefix;
}

// Reads the counter of the last number from position `from` on. When no next number can be made,
// the number stays empty and the error quotes the text from that position, so for "Q12x" and 1 it
// would quote "12x".
DerivedNumber nextAfter(const QString &last, qsizetype from, const QString &prefix)
{
    if (const std::optional<QString> next = CountedNumber{prefix}.after(last, from))
        return {*next, {}};
    return {{}, QStringLiteral("FormatException: Invalid number \"%1\"").arg(last.mid(from))};
}

} // namespace

DerivedNumber generateOrderId(const std::optional<QString> &lastNonordNo, const QDate &today)
{
    // Without a last number both the number and the error are empty, so the caller must tell this
    // case from a failure.
    if (!lastNonordNo)
        return {};
    // Skips the first seven characters of the last number, whatever they are, and passes on the
    // prefix of today's month.
    return nextAfter(*lastNonordNo, 7, monthPrefix(today) + QLatin1Char('-'));
}

QString firstOrderNoOfMonth(const QDate &today)
{
    return CountedNumber{monthPrefix(today) + QLatin1Char('-')}.first();
}

DerivedNumber generateQuotationId(const std::optional<QString> &lastQuotNo)
{
    if (!lastQuotNo)
        return {};
    return nextAfter(*lastQuotNo, 1, QStringLiteral("Q"));
}

// Takes the largest counter among codes of the form "C" plus three characters, the first of them a
// digit, and adds one. With "C007", "C012" and "CX12" the last is passed over, the largest is 12
// and the new counter is 13; with no customers it is 1.
QString nextCustomerCode(const QList<Row> &customers)
{
    const CountedNumber customerCode{QStringLiteral("C")};
    qlonglong largest = 0;
    for (const Row &customer : customers) {
        const QString code = rowText(customer, RecordKeys::custCode);
        if (code.size() != 4 || !code.startsWith(customerCode.prefix) || !code.at(1).isDigit())
            continue;
        largest = std::max(largest, CountedNumber::counterIn(code, 1).value_or(0));
    }
    return customerCode.numbered(largest + 1);
}

// Compares the whole name, case included, and returns a copy of the first match.
std::optional<Row> customerNamed(const QList<Row> &customers, const QString &name)
{
    for (const Row &customer : customers) {
        if (rowText(customer, RecordKeys::custName) == name)
            return customer;
    }
    return std::nullopt;
}

std::optional<Row> customerWithCode(const QList<Row> &customers, const QString &code)
{
    for (const Row &customer : customers) {
        if (rowText(customer, RecordKeys::custCode) == code)
            return customer;
    }
    return std::nullopt;
}

// Settles the code to save under; the flag is true when the customer is not among the registered
// ones. A code and name that belong together are kept. Otherwise a registered name brings its own
// code, whatever code was passed. An unknown name keeps a free code, but when another customer
// holds that code it gets the next one.
CustomerAtSave customerAtSave(const QList<Row> &registered, const QString &code, const QString &name)
{
    const std::optional<Row> holder = customerWithCode(registered, code);
    if (holder && rowText(*holder, RecordKeys::custName) == name)
        return {code, false};
    // An empty name is left out, or it would match a row whose name is empty too.
    if (const std::optional<Row> named = customerNamed(registered, name); named && !name.isEmpty())
        return {rowText(*named, RecordKeys::custCode), false};
    if (!holder)
        return {code, true};
    return {nextCustomerCode(registered), true};
}

QStringList customerSuggestions(const QList<Row> &customers, const QString &typed)
{
    QStringList suggestions;
    if (typed.isEmpty())
        return suggestions;
    const QString needle = typed.toLower();
    QSet<QString> seen;
    for (const Row &customer : customers) {
        const QString name = rowText(customer, RecordKeys::custName);
        const QString code = rowText(customer, RecordKeys::custCode);
        if (!name.toLower().contains(needle) && !code.toLower().contains(needle))
            continue;
        if (seen.contains(name))
            continue;
        seen.insert(name);
        // A name is offered once, with the code of its first customer: if a name has C001 and
        // C005, typing "c005" still offers it with C001. The lookup cannot come back empty, since
        // the name was just read from the same list.
        const QString firstCode = rowText(*customerNamed(customers, name), RecordKeys::custCode);
        suggestions << QStringLiteral("%1 (%2)").arg(name, firstCode);
    }
    return suggestions;
}

QString nameOfSuggestion(const QList<Row> &customers, const QString &suggestion)
{
    for (const Row &customer : customers) {
        const QString name = rowText(customer, RecordKeys::custName);
        const QString shown = QStringLiteral("%1 (%2)").arg(name, rowText(customer, RecordKeys::custCode));
        if (shown == suggestion)
            return name;
    }
    // Reached when no customer matches the whole suggestion. Cutting at the last " (" keeps
    // brackets within the name: "Mills (North) (C003)" gives "Mills (North)".
    const qsizetype open = suggestion.lastIndexOf(QStringLiteral(" ("));
    return open < 0 ? suggestion : suggestion.left(open);
}

namespace {
QStringList distinctStartingWith(const QList<Row> &rows, const QString &key, const QString &typed)
{
    if (typed.isEmpty())
        return {};
    QStringList texts;
    for (const QString &text : suggestionsFor(rows, key, typed)) {
        if (!texts.contains(text))
            texts << text;
    }
    return texts;
}
} // namespace

CustomerFill customerFillByName(const QList<Row> &customers, const QString &name)
{
    if (name.isEmpty())
        return {};
    if (const std::optional<Row> row = customerNamed(customers, name)) {
        const CustomerRecord customer = CustomerRecord::fromRow(*row);
        return {true, customer.custCode, customer.custAddress, customer.custMobile, customer.gstin};
    }
    // An unknown name is treated as a new customer: it gets the next code and empty details.
    return {false, nextCustomerCode(customers), {}, {}, {}};
}

QStringList customerNamesStartingWith(const QList<Row> &customers, const QString &typed)
{
    return distinctStartingWith(customers, RecordKeys::custName, typed);
}

QStringList orderNumberSuggestions(const QList<Row> &orders, const QList<Row> &invoiced, const QString &typed,
                                   const QString &fieldText)
{
    QStringList numbers = distinctStartingWith(orders, QStringLiteral("orderNo"), typed);
    numbers.removeIf([&](const QString &number) {
        // An invoiced number is dropped unless it is exactly the text already in the field, so an
        // order being edited keeps its own number among the suggestions.
        return number != fieldText && numberListed(invoiced, QStringLiteral("orderNo"), number);
    });
    return numbers;
}

bool numberListed(const QList<Row> &rows, const QString &key, const QString &text)
{
    const QString wanted = text.toLower();
    for (const Row &row : rows) {
        // A row without the key counts as the text "null", so searching for "null" finds it.
        const QString number = row.contains(key) ? rowText(row, key) : QStringLiteral("null");
        if (number.toLower() == wanted)
            return true;
    }
    return false;
}

QList<Row> newestFirst(const QList<Row> &rows, const QString &dateKey, int *skipped)
{
    QList<Row> undated;
    const QList<Row> sorted = ReportRecords::ordered(rows, ReportOrder::newestBy(dateKey), &undated);
    // The count of rows set aside as undated is written only if the caller passed a pointer for
    // it.
    if (skipped)
        *skipped = int(undated.size());
    return sorted;
}

QStringList distinctSorted(const QList<Row> &rows, const QString &key)
{
    QStringList values = distinctInOrder(rows, key);
    // Sorts as text, not by number, so "10" comes before "9".
    std::sort(values.begin(), values.end());
    return values;
}

QStringList distinctInOrder(const QList<Row> &rows, const QString &key)
{
    QStringList values;
    for (const Row &row : rows) {
        const QString value = rowText(row, key);
        if (!values.contains(value))
            values << value;
    }
    return values;
}

bool isRefusedZero(const QString &quantity)
{
    return quantity == QLatin1String("0") || quantity == QLatin1String("00");
}

QList<Row> rowsOf(const QJsonArray &array)
{
    QList<Row> rows;
    // An entry that is not an object becomes an empty row, so rows and array entries keep the same
    // positions.
    for (const QJsonValue &value : array)
        rows.append(value.toObject());
    return rows;
}

QString shownDate(const Row &row, const QString &key, bool asWritten)
{
    const QString text = rowText(row, key);
    if (text.isEmpty())
        return {};
    if (asWritten) {
        const std::optional<QDate> day = Formatting::parsedDay(text);
        return day ? Formatting::displayDate(*day) : text;
    }
    // The stored moment is turned into local time before its day is taken: 20:00 UTC on 1 March
    // shows as 2 March where clocks run 5:30 ahead. The asWritten branch above skips this shift.
    // Text that cannot be read as a date is shown unchanged in both.
    const std::optional<QDateTime> when = Formatting::parseIsoDateTime(text);
    if (!when)
        return text;
    return Formatting::displayDate(when->toLocalTime());
}

} // namespace SalesOrderRules
