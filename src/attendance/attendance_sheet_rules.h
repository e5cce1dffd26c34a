#pragma once

#include "kit/list_helpers.h"

#include <QColor>
#include <QDate>
#include <QSet>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// What the attendance report, the salary screen and their sheets show of an attendance row: missing punches,
// remarks, late lunch punches, and the time and duration forms.
namespace AttendanceSheet {

// A punch is missing when absent or null, empty, or "0" or "00:00:00" once its blanks are trimmed.
bool isMissing(const QJsonValue &punch);

// The report's remark: "A", "P", "HD", or "" for any combination the rules leave open.
QString calculateRemark(const Row &row);
// The printed remark: the same rules, with "A" for every combination the report leaves open.
QString calculateRemarkForPDF(const Row &row);
// The colour the report shows a remark in: "A" red, "P" green, any other ("HD", "") orange.
QColor remarkColour(const QString &remark);

// Whether a lunch punch is really the day's check-out: an hour from 16 to 22 on the General shift, from 17 to 22
// on the Morning shift; never on another shift, for "00:00:00" or for a text that is no time of day.
bool isBetweenLunchOutTime(const QString &punch, const QString &shiftType);

// Hours, minutes and seconds of a text of three whole numbers split by ":" ("8:5:0" too); nothing for any other.
std::optional<std::array<int, 3>> clockNumbers(const QString &text);

// "h:mm AM"; "0" for "0", "00:00:00" and any text that is not three whole numbers split by ":".
QString formatTime(const QString &punch);
// The report's duration of a text of whole minutes: "11 h 30 m", "1 h", "45 m"; "" for 0, a negative value or
// no whole number.
QString formatDuration(const QString &minutes);
// The salary screen's: the minutes taken to the nearest whole (halves away from zero), written as above.
QString shortDuration(double minutes);
// The salary sheet's: both parts always, "0 h 45 m", "10 h 0 m".
QString longDuration(double minutes);

// The report's cells of the four punches: a late lunch punch shows "0" and stands as the check-out.
struct PunchCells
{
    QString checkIn;
    QString lunchOut;
    QString lunchIn;
    QString checkOut;
};
PunchCells reportPunchCells(const Row &row);
// The sheet tests only the lunch out of the General shift.
PunchCells sheetPunchCells(const Row &row);

// "inDate" as "yyyy-MM-dd" (a date or an ISO date-time, in local time); "" when missing or unreadable.
QString dayCell(const Row &row);
// The day a row's "inDate" names; invalid when it cannot be read.
QDate dayOf(const Row &row);

// The days from `from` to `to` (both included) on which no row falls; none when `from` is after `to`.
QList<QDate> absentDays(const QList<Row> &rows, QDate from, QDate to);
// The same from the days that have a row (dayOf of each).
QList<QDate> absentDays(const QSet<QDate> &worked, QDate from, QDate to);

// The counts of the shown rows over the chosen days; both 0 while a date is missing.
struct DayCounts
{
    int present = 0;
    int absent = 0;
};
DayCounts dayCounts(const QList<Row> &shown, QDate from, QDate to);
// The same from the count of the rows shown and the days that have one.
DayCounts dayCounts(qsizetype shown, const QSet<QDate> &worked, QDate from, QDate to);
// An extra production as the table shows it: "12.0" as 12, "12.50" as 12.5, a missing one as 0.
QString extraProductionCell(const Row &row);

} // namespace AttendanceSheet
