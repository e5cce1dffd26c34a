#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The shift types a shift record names.
namespace ShiftTypes {
inline const QString general = QStringLiteral("General");
inline const QString morning = QStringLiteral("Morning");
inline const QString night = QStringLiteral("Night");
} // namespace ShiftTypes

// The weeks a shift is assigned in. A General week begins on a Saturday, a Morning or Night week on a Monday; a week
// runs seven days. The week pickers of the shift creation and of production entry offer only these days.
namespace ShiftWeeks {

// The next Saturday after today, never today (Monday gives five days on, Saturday seven, Sunday six), at the time
// of day of `now`.
QDateTime nextSaturday(const QDateTime &now);
// Today when it is a Monday, else the next Monday (Tuesday gives six days on, Sunday one), at the time of `now`.
QDateTime nextMonday(const QDateTime &now);
// The last day of the week beginning on `from`.
QDate weekEnd(const QDate &from);
// The days the pickers let the user choose.
bool isSelectableMonday(const QDate &day);
bool isSelectableSaturday(const QDate &day);
// Whether the shift type's week begins on a Saturday.
bool isGeneralWeek(const QString &shiftType);

} // namespace ShiftWeeks
