/*
 * Holds the decisions of the production pages as plain functions without widgets: whom to suggest,
 * which pick, save or update to refuse, how identifiers and weeks are formed and when a record
 * repeats or overlaps a stored one. What the fields hold arrives as Persons, whose texts and codes
 * are parallel lists indexed by Role. Stored data arrives as rows, which rowsOf makes from the
 * server's array. The refusal functions return the message of the first rule broken, and an empty
 * string means the action may go ahead.
 */
#include "production/production_rules.h"

#include "platform/formatting.h"
#include "kit/counted_number.h"
#include "records/record_keys.h"

#include <QSet>

namespace ProductionRules {

namespace Keys = RecordKeys;

namespace {

const QString selectShift = QStringLiteral("* Select a shift");
const QString enterMachine = QStringLiteral("* Enter a machine name");
const QString enterPerson1 = QStringLiteral("* Enter a Person 1");
const QString enterPerson2 = QStringLiteral("* Enter a Person 2");
const QString enterOperator = QStringLiteral("* Enter a Operator");
const QString enterAssistant1 = QStringLiteral("* Enter a Assistant 1");
const QString enterAssistant2 = QStringLiteral("* Enter a Assistant 2");

QString correctEmployee(int number)
{
    return QStringLiteral("* Enter a correct employee name %1").arg(number);
}

// A two-person department has shorter lists, so a role past the end reads as empty instead of
// failing. The role must not be negative.
QString textOf(const Persons &persons, int role)
{
    return role < persons.texts.size() ? persons.texts.at(role) : QString();
}

QString codeOf(const Persons &persons, int role)
{
    return role < persons.codes.size() ? persons.codes.at(role) : QString();
}

// Each text once, in order, less the left-out ones.
QStringList distinct(const QStringList &texts, const QSet<QString> &leftOut)
{
    QStringList kept;
    // Starting from the left-out texts lets one test cover both exclusions and repeats: "A", "B",
    // "A" without "B" gives just "A".
    QSet<QString> seen = leftOut;
    for (const QString &text : texts) {
        if (seen.contains(text))
            continue;
        seen.insert(text);
        kept << text;
    }
    return kept;
}

// Callers must handle an empty result: isDuplicateEntry passes over the row, overlapsStored
// reports it and dayCell shows a blank cell.
std::optional<QDateTime> momentOf(const Row &row, const QString &key)
{
    return Formatting::parseIsoDateTime(rowText(row, key));
}

} // namespace

// An element that is not an object becomes an empty row, so the count and order of the records are
// kept.
QList<Row> rowsOf(const QJsonArray &records)
{
    QList<Row> rows;
    rows.reserve(records.size());
    for (const QJsonValue &row : records)
        rows << row.toObject();
    return rows;
}

// These texts are stored as a winding correction's status, and status is among the keys
// repeatedKeys compares for winding. Rewording them would stop new records from matching the
// stored ones.
QString statusOf(Work work)
{
    return work == Work::WithPrinting ? QStringLiteral("With Printing") : QStringLiteral("Without Printing");
}

// Gives an empty string both when there is no last identifier and when no number can be counted on
// from it; shownEntryId turns that into the first number.
QString nextEntryId(const QString &prefix, const std::optional<QString> &lastId)
{
    // The counter follows the last identifier's two letters, whatever they are.
    constexpr qsizetype counterAt = 2;
    if (!lastId)
        return {};
    return CountedNumber{prefix}.after(*lastId, counterAt).value_or(QString());
}

// Takes the last row as the latest, so the rows must come in the order in which the identifiers
// were given. An empty identifier counts as none.
std::optional<QString> lastEntryIdOf(const QList<Row> &codes, const QString &idKey)
{
    if (codes.isEmpty())
        return std::nullopt;
    const QString last = jsonText(codes.last().value(idKey));
    if (last.isEmpty())
        return std::nullopt;
    return last;
}

// With the prefix "AB" and nothing to count on from, this shows "AB001".
QString shownEntryId(const QString &prefix, const QString &nextId)
{
    return nextId.isEmpty() ? prefix + QStringLiteral("001") : nextId;
}

Week openingWeek(const QDateTime &now, int days)
{
    return {now, now.addDays(days)};
}

// Adds 6 days because both ends count: a week picked from the 3rd runs to the 9th. Both ends lie
// at midnight, whereas openingWeek keeps the time of day.
Week pickedWeek(const QDate &first)
{
    const QDateTime from(first, QTime(0, 0));
    return {from, from.addDays(6)};
}

// The starting day itself counts, so a Monday asked for a Monday comes back unchanged, while a
// Wednesday moves on five days. The moment must be valid: an invalid date has weekday 0 and the
// loop would not end.
QDateTime firstWeekdayFrom(const QDateTime &now, Qt::DayOfWeek day)
{
    QDateTime moment = now;
    while (moment.date().dayOfWeek() != day)
        moment = moment.addDays(1);
    return moment;
}

// Builds texts such as "Anna (E12)", the form codeOfLabel takes apart again. A missing or null
// part is written as the word "null".
QString personLabel(const Row &person, const QString &nameKey, const QString &codeKey)
{
    const auto part = [&person](const QString &key) {
        const QJsonValue value = person.value(key);
        return value.isUndefined() || value.isNull() ? QStringLiteral("null") : jsonText(value);
    };
    return part(nameKey) + QStringLiteral(" (") + part(codeKey) + QLatin1Char(')');
}

// Takes what stands between the first "(" and the next ")". In "Anna (E12)" they are at 5 and 9,
// so three characters from 6 give "E12". A label without such a pair gives an empty code, and a
// name must not contain parentheses itself.
QString codeOfLabel(const QString &label)
{
    const qsizetype open = label.indexOf(QLatin1Char('('));
    if (open < 0)
        return {};
    const qsizetype close = label.indexOf(QLatin1Char(')'), open + 1);
    if (close < 0)
        return {};
    return label.mid(open + 1, close - open - 1);
}

QString firstWordOf(const QString &label)
{
    const qsizetype blank = label.indexOf(QLatin1Char(' '));
    return blank < 0 ? label : label.left(blank);
}

// With two persons the third text and code come back empty from value(), which also clears
// whatever the record held there before.
void putPersons(DepartmentEntry &record, const Persons &persons)
{
    record.opOneName = persons.texts.value(First);
    record.assOne = persons.texts.value(Second);
    record.asstwo = persons.texts.value(Third);
    record.emp_code1 = persons.codes.value(First);
    record.emp_code2 = persons.codes.value(Second);
    record.emp_code3 = persons.codes.value(Third);
}

// Collects two lists in one pass: all labels, and those passing the typed start of the name,
// having a code and not being the operator's. Which list is used, and what is left out of it,
// depends on picked and on the role.
QStringList tabSuggestions(const QList<Row> &persons, Role role, const QString &typed, const Persons &current,
                           const QStringList &picked)
{
    QStringList all;
    QStringList passing;
    // Lowered like the codes it is compared with, so a difference in case does not let the
    // operator through.
    const QString operatorCode = codeOf(current, First).toLower();
    for (const Row &person : persons) {
        const QString label = personLabel(person, Keys::first_name, Keys::emp_code);
        all << label;
        const QString code = rowText(person, Keys::emp_code).toLower();
        if (rowText(person, Keys::first_name).toLower().startsWith(typed.toLower()) && !code.isEmpty()
            && code != operatorCode)
            passing << label;
    }
    // Once something is picked, the typed text and the operator no longer matter: the full list is
    // offered less the picked labels.
    if (!picked.isEmpty())
        return distinct(all, QSet<QString>(picked.cbegin(), picked.cend()));
    QSet<QString> leftOut;
    switch (role) {
    case First:
        for (int other = Second; other < current.texts.size(); ++other)
            leftOut.insert(textOf(current, other));
        break;
    case Second:
        // An empty Second field offers the full list, the operator included; pickRefusal still
        // turns down a code that another field holds.
        if (typed.isEmpty())
            return distinct(all, {});
        break;
    case Third:
        leftOut = {textOf(current, First), textOf(current, Second)};
        break;
    }
    return distinct(passing, leftOut);
}

// Works like tabSuggestions on the substitutes' keys, but drops rows without an alterEmpID key
// altogether and does not filter out the operator's code.
QStringList viewSuggestions(const QList<Row> &substitutes, Role role, const QString &typed, const Persons &current,
                            const QStringList &picked)
{
    QStringList all;
    QStringList passing;
    for (const Row &substitute : substitutes) {
        if (!substitute.contains(Keys::alterEmpID))
            continue;
        const QString label = personLabel(substitute, Keys::alterEmp, Keys::alterEmpID);
        all << label;
        if (rowText(substitute, Keys::alterEmp).toLower().startsWith(typed.toLower()))
            passing << label;
    }
    if (!picked.isEmpty())
        return distinct(all, QSet<QString>(picked.cbegin(), picked.cend()));
    QSet<QString> leftOut;
    // First and Second both leave out the texts of the Second and Third fields; Third leaves out
    // only its own. The First field's text is never left out, so a clash with it shows up only at
    // the pick.
    for (int other = qMax(int(role), int(Second)); other < current.texts.size(); ++other)
        leftOut.insert(textOf(current, other));
    return distinct(passing, leftOut);
}

QString pickRefusal(Role role, const QString &code, const Persons &current, const QString &secondTaken)
{
    const int fields = int(current.codes.size());
    // The bound matters because codeOf gives an empty string for a field that does not exist,
    // which would otherwise match an empty code.
    const auto holds = [&](int other) { return other < fields && codeOf(current, other) == code; };
    switch (role) {
    case First:
        if (holds(Second))
            return secondTaken;
        if (holds(Third))
            return QStringLiteral("Already Assigned the ID in Assistant 2");
        break;
    case Second:
        if (holds(First))
            return QStringLiteral("Already Assigned the ID in Operator 1");
        if (holds(Third))
            return QStringLiteral("Already Assigned the ID in Assistant 2");
        break;
    case Third:
        if (holds(First) || holds(Second))
            return QStringLiteral("Already Assigned the ID in Operator or Assistant");
        break;
    }
    return {};
}

QString viewPickRefusal(Role role, const QString &code, const Persons &current, const QString &secondTaken)
{
    // Tested first because an unfilled field also holds an empty code, so pickRefusal would report
    // it as already assigned.
    if (code.isEmpty())
        return emptyCodeMessage;
    return pickRefusal(role, code, current, secondTaken);
}

// Anything but "2" or "3", an empty text included, counts as one worker.
int shownWorkers(const QString &workers)
{
    if (workers == QLatin1String("3"))
        return 3;
    return workers == QLatin1String("2") ? 2 : 1;
}

namespace {
QString shiftAndMachineRefusal(const TabValues &values)
{
    if (values.shiftType == noShift)
        return selectShift;
    if (values.machine.isEmpty())
        return enterMachine;
    return {};
}

// Both texts are tested before either code, so an empty field is reported as empty, and the code
// messages are left for a name that is filled in but has no code.
QString twoPersonRefusal(const Persons &persons, const QString &code1Message, const QString &code2Message)
{
    if (textOf(persons, First).isEmpty())
        return enterPerson1;
    if (textOf(persons, Second).isEmpty())
        return enterPerson2;
    if (codeOf(persons, First).isEmpty())
        return code1Message;
    if (codeOf(persons, Second).isEmpty())
        return code2Message;
    return {};
}

// Equal moments pass, so a range may start and end on the same day.
QString rangeRefusal(const ViewValues &values)
{
    return values.to < values.from ? toBeforeFromMessage : QString();
}
} // namespace

QString windingSaveRefusal(Work work, const TabValues &values)
{
    const QString first = shiftAndMachineRefusal(values);
    // Work with printing needs only a shift and a machine; its persons are not checked.
    if (!first.isEmpty() || work == Work::WithPrinting)
        return first;
    const Persons &p = values.persons;
    // Sets how many fields must be filled. With "2", the First and Second texts and codes are
    // required and an empty Third is passed over. Texts come first, then the codes in the order
    // Second, Third, First.
    const int workers = shownWorkers(values.workers);
    if (textOf(p, First).isEmpty())
        return enterOperator;
    if (workers >= 2 && textOf(p, Second).isEmpty())
        return enterAssistant1;
    if (workers == 3 && textOf(p, Third).isEmpty())
        return enterAssistant2;
    if (workers >= 2 && codeOf(p, Second).isEmpty())
        return QStringLiteral("* Enter a correct Assistant 1");
    if (workers == 3 && codeOf(p, Third).isEmpty())
        return QStringLiteral("* Enter a correct Assistant 2");
    if (codeOf(p, First).isEmpty())
        return QStringLiteral("* Enter a correct Operator ");
    return {};
}

QString printingSaveRefusal(const TabValues &values)
{
    const QString first = shiftAndMachineRefusal(values);
    if (!first.isEmpty())
        return first;
    return twoPersonRefusal(values.persons, correctEmployee(1), correctEmployee(2));
}

// Both kinds of work check the same things in the same order; only the wording for a missing code
// differs.
QString finishingSaveRefusal(Work work, const TabValues &values)
{
    if (work == Work::WithoutPrinting)
        return printingSaveRefusal(values);
    const QString first = shiftAndMachineRefusal(values);
    if (!first.isEmpty())
        return first;
    return twoPersonRefusal(values.persons, QStringLiteral("* Enter a correct Person 1 "),
                            QStringLiteral("* Enter a correct Person 2"));
}

// Unlike the save, this needs all three persons whatever the number of workers, and ends with the
// range.
QString windingUpdateRefusal(const ViewValues &values)
{
    const Persons &p = values.persons;
    if (values.shiftType == noShift)
        return selectShift;
    if (textOf(p, First).isEmpty())
        return enterOperator;
    if (textOf(p, Second).isEmpty())
        return enterAssistant1;
    if (textOf(p, Third).isEmpty())
        return enterAssistant2;
    // Runs backwards, so with all three codes missing the message names employee 3.
    for (int role = Third; role >= First; --role) {
        if (codeOf(p, role).isEmpty())
            return correctEmployee(role + 1);
    }
    return rangeRefusal(values);
}

QString twoPersonUpdateRefusal(const ViewValues &values)
{
    if (values.shiftType == noShift)
        return selectShift;
    const QString persons = twoPersonRefusal(values.persons, correctEmployee(1), correctEmployee(2));
    // The range is judged only once the persons pass, so one message at a time reaches the page.
    return persons.isEmpty() ? rangeRefusal(values) : persons;
}

// The shift date is compared as an exact moment, not as a day, so the caller must pass the same
// time of day as the stored rows hold.
bool isDuplicateEntry(const QList<Row> &stored, const QDateTime &shiftDate, const QString &machine,
                      const QString &shiftType)
{
    for (const Row &row : stored) {
        const std::optional<QDateTime> day = momentOf(row, Keys::shiftdate);
        if (day && *day == shiftDate && rowText(row, Keys::machName) == machine
            && rowText(row, Keys::shiftType) == shiftType)
            return true;
    }
    return false;
}

bool repeatsStored(const QList<Row> &stored, const QJsonObject &record, const QStringList &keys)
{
    for (const Row &row : stored) {
        bool same = true;
        for (const QString &key : keys) {
            // A stored row that lacks one of the keys cannot count as a repeat. With an empty key
            // list, any stored row would.
            if (!row.contains(key) || jsonText(row.value(key)) != jsonText(record.value(key))) {
                same = false;
                break;
            }
        }
        if (same)
            return true;
    }
    return false;
}

// Winding alone also compares asstwo and status, so two winding records that differ only in status
// are not repeats.
QStringList repeatedKeys(ProductionDepartment department)
{
    QStringList keys{Keys::machName, Keys::shiftType, Keys::opOneName, Keys::fromDate, Keys::toDate, Keys::assOne};
    if (department == ProductionDepartment::Winding)
        keys << Keys::asstwo;
    keys << Keys::shiftdate;
    if (department == ProductionDepartment::Winding)
        keys << Keys::status;
    return keys;
}

// True when a stored row meets the range and holds the same codes in the same positions: E1, E2
// does not match a stored E2, E1. It returns at the first such row, so unreadable is complete only
// when the result is false.
bool overlapsStored(const QList<Row> &stored, const QDateTime &from, const QDateTime &to, const QStringList &codes,
                    const QStringList &codeKeys, QStringList *unreadable)
{
    for (const Row &row : stored) {
        const std::optional<QDateTime> storedFrom = momentOf(row, Keys::fromDate);
        const std::optional<QDateTime> storedTo = momentOf(row, Keys::toDate);
        // A row without two readable ends cannot be placed in time, so it is reported by its id,
        // if the caller wants that, and passed over.
        if (!storedFrom || !storedTo) {
            if (unreadable)
                *unreadable << jsonText(row.value(Keys::id));
            continue;
        }
        // Touching ends count as overlapping. Against a stored 1st to 7th, a range from the 7th to
        // the 13th goes on to the code test, while one from the 8th to the 14th is skipped.
        if (to < *storedFrom || from > *storedTo)
            continue;
        bool sameCodes = true;
        for (int i = 0; i < codeKeys.size(); ++i) {
            const QJsonValue value = row.value(codeKeys.at(i));
            // A code that is missing or not a string never matches, not even against an empty one.
            if (!value.isString() || value.toString() != codes.value(i)) {
                sameCodes = false;
                break;
            }
        }
        if (sameCodes)
            return true;
    }
    return false;
}

QString dayCell(const Row &row, const QString &key)
{
    const std::optional<QDateTime> moment = momentOf(row, key);
    // Turned into local time before the day is taken, or the day could be off: 20:00 UTC on the
    // 1st is already the 2nd at five and a half hours ahead.
    return moment ? Formatting::displayDate(moment->toLocalTime()) : QString();
}

// Shows a missing or null value as "null", as personLabel does, which sets it apart from a stored
// empty text.
QString textCell(const Row &row, const QString &key)
{
    const QJsonValue value = row.value(key);
    return value.isUndefined() || value.isNull() ? QStringLiteral("null") : jsonText(value);
}

} // namespace ProductionRules
