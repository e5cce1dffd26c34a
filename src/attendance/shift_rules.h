#pragma once

#include "records/shift_assignment.h"
#include "records/shift_weeks.h"
#include "kit/list_helpers.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace ShiftRules {

inline const QString &general = ShiftTypes::general;
inline const QString &morning = ShiftTypes::morning;
inline const QString &night = ShiftTypes::night;

QStringList shiftTypes();
// The working hours of a shift type; "" for a type that is none of the three.
QString timingOf(const QString &shiftType);

// The day a stored date text stands for, read as a date-time and taken in local time; nothing for a text that is
// no date.
std::optional<QDate> storedDay(const QString &text);
// "dd-MM-yyyy" of the row's date under `key`; "" when the key is missing or holds no date.
QString shownDay(const Row &row, const QString &key);

// Two periods overlap unless one ends before the other begins; a period ending on the day another begins
// overlaps it.
bool periodsOverlap(const QDate &from, const QDate &to, const QDate &otherFrom, const QDate &otherTo);
// Whether a stored row keeps `candidate` out: a row of the same person (the employee of a week, the stand-in of a
// substitute; a stored week never blocks a substitute) whose days share one with the candidate's. A stored row
// whose days cannot be read blocks nothing: its id goes to the console.
bool blocksCandidate(const QJsonArray &stored, const ShiftAssignment &candidate);

// An employee offered as "name (code)" and what choosing the offer takes.
struct EmployeeChoice
{
    QString name;
    QString code;
};
enum class SuggestionMatch { Contains, StartsWith };
enum class SuggestionOrder { ByName, AsListed };
// Every employee of the list whose name or code matches the typed text (every employee for an empty text), each
// offered as "name (code)", so that two employees of one first name can both be chosen.
QStringList employeeSuggestions(const QJsonArray &employees, const QString &typed, SuggestionMatch match,
                                SuggestionOrder order);
// The employee an offer names: the name and the code in its last parentheses.
EmployeeChoice choiceOfSuggestion(const QString &suggestion);
// The code of a typed name: the first employee of the list whose first name is the text, letter case aside; ""
// when none is.
QString codeOfTypedName(const QJsonArray &employees, const QString &name);

// What keeps SUBMIT of a new week from sending; "" when nothing does.
QString weekRefusal(const QString &name, const QString &code, const QString &shiftType);
// What keeps UPDATE of a substitute from sending: the timing, the stand-in's code and name, and both days in order.
QString substituteRefusal(const QString &timing, const QString &code, const QString &name,
                          const std::optional<QDate> &from, const std::optional<QDate> &to);

inline const QString duplicateText = QStringLiteral("This Empolyee already exists within the specified date");

// A new week of the employee from `from`, opened at `openedAt`.
ShiftAssignment weekRow(const QDateTime &openedAt, const EmployeeChoice &employee, const QString &shiftType,
                        const QString &timing, const QDate &from);
// A substitute for the assigned week `assigned` on the days from `from` to `to`, made at `now`.
ShiftAssignment substituteRow(const ShiftAssignment &assigned, const EmployeeChoice &standIn, const QDate &from,
                              const QDate &to, const QDateTime &now);

} // namespace ShiftRules
