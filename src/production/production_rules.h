#pragma once

#include "records/department_entry.h"
#include "kit/list_helpers.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of production entry, apart from the screens: entry IDs, shift weeks, the persons' labels, suggestions
// and picks, the SAVE and UPDATE checks, the duplicate tests of an entry and the overlap test of a correction.
namespace ProductionRules {

inline const QString noShift = QStringLiteral("Shift Type");
inline const QString noWorkers = QStringLiteral("Workers");
inline const QString storedMessage = QStringLiteral("This entry is already stored.");
inline const QString emptyCodeMessage = QStringLiteral("Already Assigned the ID in Operator 2");
inline const QString toBeforeFromMessage = QStringLiteral("* To Date must not be before From Date");

// The work a tab screen records: without printing (three tabs) or with printing (two).
enum class Work { WithoutPrinting, WithPrinting };
// The records of a list answer as rows.
QList<Row> rowsOf(const QJsonArray &records);

// What a winding entry sends as its `status`.
QString statusOf(Work work);

// The entry ID after the last one: the prefix and the counter after its first two characters plus one, at least
// three digits ("WI007" -> "WI008", "WI999" -> "WI1000"); "" when there is no last ID or it has no counter.
QString nextEntryId(const QString &prefix, const std::optional<QString> &lastId);
// The ID of the last row of a code list, none when it is empty or carries none.
std::optional<QString> lastEntryIdOf(const QList<Row> &codes, const QString &idKey);
// What the screen shows and saves while the next ID is unknown: "WI001".
QString shownEntryId(const QString &prefix, const QString &nextId);

// A shift week: its first and its last moment.
struct Week
{
    QDateTime from;
    QDateTime to;
};
// The week a tab starts with: the opening moment and that moment plus `days`.
Week openingWeek(const QDateTime &now, int days);
// A picked first day: that day at midnight to six days later.
Week pickedWeek(const QDate &first);
// The first day on or after `now` that falls on `day`, at the time of day of `now` (today when today is one).
QDateTime firstWeekdayFrom(const QDateTime &now, Qt::DayOfWeek day);

// A person offered in a tab: "first name (code)", a missing value written as null.
QString personLabel(const Row &person, const QString &nameKey, const QString &codeKey);
// The text between a label's first "(" and the next ")" ("" when there is none).
QString codeOfLabel(const QString &label);
// The label up to its first blank.
QString firstWordOf(const QString &label);

// The person fields of an entry: the operator (or Person 1), Assistant 1 (or Person 2) and Assistant 2, as many
// as the department names.
enum Role { First = 0, Second = 1, Third = 2 };
struct Persons
{
    QStringList texts; // what each field shows
    QStringList codes; // the code each holds, "" when none was picked (or its text changed since)
};
// The persons into an entry: each field's text as the operator's or an assistant's name, and its code ("" for a
// field there is none of).
void putPersons(DepartmentEntry &record, const Persons &persons);

// The suggestions of a tab's person field, from the persons of the week, each label once in their order. Once any
// label was picked, every label not picked yet, whatever is typed. Otherwise the persons whose first name starts
// with the typed text (letter case aside) and whose code is not empty (nor the operator's, in any case); the
// first field leaves out the labels the other fields show, the third those of the two before it, and the second
// offers everyone while nothing is typed.
QStringList tabSuggestions(const QList<Row> &persons, Role role, const QString &typed, const Persons &current,
                           const QStringList &picked);
// The suggestions of a detail screen's person field, from the substitutes: "name (code)" of each that has a code
// key, each once; once any was picked, every one not picked yet; otherwise those whose name starts with the typed
// text, less the texts shown in the second field and those after it (the third field: its own and after it).
QStringList viewSuggestions(const QList<Row> &substitutes, Role role, const QString &typed, const Persons &current,
                            const QStringList &picked);

// The refusal of a pick: the message of the first other field that holds the picked code ("" when none does).
// An empty code matches an empty code. `secondTaken` is the message of the first field's pick whose code the
// second holds.
QString pickRefusal(Role role, const QString &code, const Persons &current, const QString &secondTaken);
// A detail screen's pick: a label without a code is refused first, then as a tab's pick.
QString viewPickRefusal(Role role, const QString &code, const Persons &current, const QString &secondTaken);

// What a tab's SAVE checks, in its order.
struct TabValues
{
    QString shiftType;
    QString machine;  // "" when none is chosen
    QString workers;  // the winding tab's workers value ("Workers" counts as one)
    Persons persons;
};
QString windingSaveRefusal(Work work, const TabValues &values);
QString printingSaveRefusal(const TabValues &values);
QString finishingSaveRefusal(Work work, const TabValues &values);
// How many person fields the winding tab shows for its workers value.
int shownWorkers(const QString &workers);

// What a detail screen's UPDATE checks, in its order; the range must not end before it starts.
struct ViewValues
{
    QString shiftType;
    Persons persons;
    QDateTime from;
    QDateTime to;
};
QString windingUpdateRefusal(const ViewValues &values);
QString twoPersonUpdateRefusal(const ViewValues &values);

// The first duplicate test: a stored entry of the same shift date (the same moment), machine and shift.
bool isDuplicateEntry(const QList<Row> &stored, const QDateTime &shiftDate, const QString &machine,
                      const QString &shiftType);
// The second: a stored entry whose texts under `keys` are the record's, each present.
bool repeatsStored(const QList<Row> &stored, const QJsonObject &record, const QStringList &keys);
// The keys the second test compares for a department.
QStringList repeatedKeys(ProductionDepartment department);

// The overlap test of a correction: a stored row whose range meets the new one (both ends counting, moments
// compared) and whose persons' codes under `codeKeys` are each the record's. A row whose range cannot be read is
// handed to `unreadable` (its id) and never overlaps.
bool overlapsStored(const QList<Row> &stored, const QDateTime &from, const QDateTime &to,
                    const QStringList &codes, const QStringList &codeKeys, QStringList *unreadable = nullptr);

// The cell of a date column: "dd-MM-yyyy" of the date in local time, "" when missing or unreadable.
QString dayCell(const Row &row, const QString &key);
// The cell of a text column: the text, the word null when the key is missing.
QString textCell(const Row &row, const QString &key);

} // namespace ProductionRules
