/*
 * Holds the rules for shift weeks and substitutes as free functions that keep no state between
 * calls. An entry starts as a suggestion text, which choiceOfSuggestion splits into name and code;
 * a refusal function then tests the fields, weekRow or substituteRow builds the row, and
 * blocksCandidate compares that row with the stored ones. The row builders test nothing
 * themselves, so the refusal check belongs before them.
 */
#include "attendance/shift_rules.h"

#include "platform/console.h"
#include "platform/formatting.h"
#include "records/record_keys.h"

#include <QSet>

#include <algorithm>

namespace ShiftRules {

QStringList shiftTypes()
{
    return {general, morning, night};
}

// The comparison is exact, letter case included. substituteRow relies on the empty result to
// recognise a type that has no hours of its own.
QString timingOf(const QString &shiftType)
{
    if (shiftType == general)
        return QStringLiteral("9:00AM - 6:00PM");
    if (shiftType == morning)
        return QStringLiteral("8:00AM - 8:00PM");
    if (shiftType == night)
        return QStringLiteral("8:00PM - 8:00AM");
    return {};
}

// The time of day is dropped, so periods are compared by whole days.
std::optional<QDate> storedDay(const QString &text)
{
    const std::optional<QDateTime> moment = Formatting::parseIsoDateTime(text);
    if (!moment)
        return std::nullopt;
    return moment->date();
}

// A missing date and an unreadable one look the same to the caller: both give "".
QString shownDay(const Row &row, const QString &key)
{
    const std::optional<QDate> day = storedDay(rowText(row, key));
    return day ? Formatting::displayDate(*day) : QString();
}

bool periodsOverlap(const QDate &from, const QDate &to, const QDate &otherFrom, const QDate &otherTo)
{
    // Both ends count as part of a period, and each period must run forwards. Days 1 to 6 against
    // 6 to 11: 6 < 6 and 1 > 11 are both false, so they overlap; against 7 to 12, 6 < 7 is true
    // and they don't.
    return !(to < otherFrom || from > otherTo);
}

// Scans the stored rows for the candidate's person and stops at the first one whose days overlap.
// A candidate without two readable days is compared with nothing and counts as not blocked.
bool blocksCandidate(const QJsonArray &stored, const ShiftAssignment &candidate)
{
    const std::optional<QDate> from = storedDay(candidate.fromDate);
    const std::optional<QDate> to = storedDay(candidate.toDate);
    if (!from || !to)
        return false;
    const bool substitute = candidate.isSubstitute();
    // The key and the candidate's code must be switched together. A new week is matched on
    // emp_code in all stored rows, and substituteRow copies the assigned employee's code there, so
    // a stored substitute also counts against a new week of the employee it stands in for.
    const QString &person = substitute ? RecordKeys::alterEmpID : RecordKeys::emp_code;
    const QString &candidateCode = substitute ? candidate.alterEmpID : candidate.emp_code;
    for (const QJsonValue &value : stored) {
        const Row row = value.toObject();
        const QJsonValue code = row.value(person);
        // Without the isString test, a row lacking the code would read as "" and match a candidate
        // whose code is empty. A code stored as a number matches nobody.
        if (!code.isString() || code.toString() != candidateCode)
            continue;
        const std::optional<QDate> storedFrom = storedDay(rowText(row, RecordKeys::fromDate));
        const std::optional<QDate> storedTo = storedDay(rowText(row, RecordKeys::toDate));
        if (!storedFrom || !storedTo) {
            console(QStringLiteral("Skipped shift row %1: its dates cannot be read").arg(rowText(row, RecordKeys::id)));
            continue;
        }
        if (periodsOverlap(*from, *to, *storedFrom, *storedTo))
            return true;
    }
    return false;
}

// Works in three steps: filter and drop repeats, sort if asked, then turn the choices into texts.
QStringList employeeSuggestions(const QJsonArray &employees, const QString &typed, SuggestionMatch match,
                                SuggestionOrder order)
{
    const QString wanted = typed.toLower();
    const auto matches = [&](const QString &text) {
        return match == SuggestionMatch::Contains ? text.toLower().contains(wanted) : text.toLower().startsWith(wanted);
    };
    QList<EmployeeChoice> offered;
    QSet<QString> seen;
    for (const QJsonValue &value : employees) {
        const Row employee = value.toObject();
        const EmployeeChoice choice{rowText(employee, RecordKeys::first_name), rowText(employee, RecordKeys::emp_code)};
        if (!wanted.isEmpty() && !matches(choice.name) && !matches(choice.code))
            continue;
        const QString text = choice.name + QStringLiteral(" (") + choice.code + QLatin1Char(')');
        // Repeats are judged by the whole offered text, so only an employee with the same name and
        // the same code is dropped.
        if (seen.contains(text))
            continue;
        seen.insert(text);
        offered.append(choice);
    }
    // Sorting happens on the choices, by name alone; the stable sort leaves employees of one name
    // in list order. The comparison is case-sensitive, so "Zoe" comes before "adam".
    if (order == SuggestionOrder::ByName)
        std::stable_sort(offered.begin(), offered.end(),
                         [](const EmployeeChoice &a, const EmployeeChoice &b) { return a.name < b.name; });
    QStringList texts;
    // choiceOfSuggestion takes this exact form apart again, so the two must change together.
    for (const EmployeeChoice &choice : offered)
        texts << choice.name + QStringLiteral(" (") + choice.code + QLatin1Char(')');
    return texts;
}

EmployeeChoice choiceOfSuggestion(const QString &suggestion)
{
    const qsizetype open = suggestion.lastIndexOf(QStringLiteral(" ("));
    // Text that isn't in the offered form is taken whole as the name, with an empty code.
    if (open < 0 || !suggestion.endsWith(QLatin1Char(')')))
        return {suggestion, QString()};
    // For "Asha (E12)", open is 4 and the size 10: left(4) gives "Asha", and mid(6, 3) gives
    // "E12". The 3 subtracted covers the space and both parentheses. Searching from the end keeps
    // parentheses inside a name intact.
    return {suggestion.left(open), suggestion.mid(open + 2, suggestion.size() - open - 3)};
}

QString codeOfTypedName(const QJsonArray &employees, const QString &name)
{
    // An empty name would otherwise match the first employee whose own name is empty.
    if (name.isEmpty())
        return {};
    for (const QJsonValue &value : employees) {
        const Row employee = value.toObject();
        if (rowText(employee, RecordKeys::first_name).compare(name, Qt::CaseInsensitive) == 0)
            return rowText(employee, RecordKeys::emp_code);
    }
    return {};
}

// Reports only the first missing field, in the order name, code, shift type.
QString weekRefusal(const QString &name, const QString &code, const QString &shiftType)
{
    if (name.isEmpty())
        return QStringLiteral("* Enter Employee Name");
    if (code.isEmpty())
        return QStringLiteral("* Enter Employee ID");
    if (shiftType.isEmpty())
        return QStringLiteral("* Select a Shift Type");
    return {};
}

QString substituteRefusal(const QString &timing, const QString &code, const QString &name,
                          const std::optional<QDate> &from, const std::optional<QDate> &to)
{
    if (timing.isEmpty())
        return QStringLiteral("* Enter Timing");
    if (code.isEmpty())
        return QStringLiteral("* Enter Employee ID");
    if (name.isEmpty())
        return QStringLiteral("* Enter Employee Name");
    // This has to come before the order check, which dereferences both days. Equal days pass, so a
    // substitute may stand in for a single day.
    if (!from || !to)
        return QStringLiteral("* Select both From and To Date.");
    if (*to < *from)
        return QStringLiteral("* 'To Date' must not be before 'From Date'.");
    return {};
}

ShiftAssignment weekRow(const QDateTime &openedAt, const EmployeeChoice &employee, const QString &shiftType,
                        const QString &timing, const QDate &from)
{
    // The substitute fields and modifyDate are left at their defaults. The end day is derived from
    // the start day, which is taken as given and not moved to a week's first day.
    return ShiftAssignment{.date = Formatting::requestDateTimeIso(openedAt),
                           .first_name = employee.name,
                           .emp_code = employee.code,
                           .shiftType = shiftType,
                           .shiftTime = timing,
                           .fromDate = from.toString(Qt::ISODate),
                           .toDate = ShiftWeeks::weekEnd(from).toString(Qt::ISODate)};
}

ShiftAssignment substituteRow(const ShiftAssignment &assigned, const EmployeeChoice &standIn, const QDate &from,
                              const QDate &to, const QDateTime &now)
{
    // An empty type becomes general. An unknown, non-empty type is kept as it stands but gets
    // general's hours, "9:00AM - 6:00PM", through the fallback below.
    const QString shiftType = assigned.shiftType.isEmpty() ? general : assigned.shiftType;
    const QString timing = timingOf(shiftType);
    // Here date holds the day only and modifyDate the full moment, whereas weekRow stores a date
    // with its time in date.
    return ShiftAssignment{.date = now.date().toString(Qt::ISODate),
                           .first_name = assigned.first_name,
                           .emp_code = assigned.emp_code,
                           .alterEmp = standIn.name,
                           .alterEmpID = standIn.code,
                           .shiftType = shiftType,
                           .shiftTime = timing.isEmpty() ? timingOf(general) : timing,
                           .modifyDate = Formatting::requestDateTime(now),
                           .fromDate = from.toString(Qt::ISODate),
                           .toDate = to.toString(Qt::ISODate)};
}

} // namespace ShiftRules
