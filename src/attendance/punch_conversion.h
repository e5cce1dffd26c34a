#pragma once

#include "records/attendance_row.h"
#include "kit/list_helpers.h"

#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The punches of a working day as the punch views answer them (one row per punch, each employee's punches
// together and in time order) turned into attendance rows and into the lines the attendance tabs show.
namespace PunchConversion {

// A punch's moment: the local moment of its "punch_time" (a local ISO text, or a UTC one ending in Z) and the
// calendar day as the text writes it. Nothing for a text that is no date-time.
struct PunchMoment
{
    QDateTime local;
    QDate writtenDay;
};
std::optional<PunchMoment> momentOf(const Row &punch);

// One employee's punches, in the order the list gives them: punch 1 is the check-in, 2 the lunch out, 3 the
// lunch in, 4 the check-out; later ones only count.
struct PunchGroup
{
    QString code;
    QList<Row> punches;
};
// The punches grouped by the text of `key` (or of several keys joined by "_"), groups in the order their key
// first appears.
QList<PunchGroup> groupsOf(const QJsonArray &punches, const QStringList &keys);

// The minute values of a group whose punches all read (see momentOf). Minutes are whole, each difference of two
// moments cut toward zero first.
QString calculateLate(const PunchGroup &group);
QString calculateEarlyLeave(const PunchGroup &group);
// A whole number as text, or "" with fewer than three punches.
QString calculateLateLunch(const PunchGroup &group);
int calculateActTime(const PunchGroup &group);

// The attendance row of a group whose punches all read.
AttendanceRow rowOf(const PunchGroup &group);

// A run of the conversion: the rows to send, in group order, and the console lines of the groups (a skipped
// group's reason in its place).
struct Conversion
{
    QList<AttendanceRow> rows;
    QStringList consoleLines;
};
// Groups whose lunch out and lunch in are the same punch time, and groups holding a punch time that cannot be
// read, make no row; the groups after them are converted all the same.
Conversion convert(const QJsonArray &punches);

// The Morning tab's lines (one per employee and punch date) and the General tab's (one per employee): code, name,
// local date of punch 1, local times of punches 1 to 4 ("" where a group is shorter or a time unreadable).
QList<QStringList> dayLines(const QJsonArray &punches, bool perPunchDate);

// The Night tab's rows: the night punches taken in runs of one employee's consecutive readable punches; each row
// holds code, name, IN Date, Out Date, Check In and Check Out.
QList<QStringList> processNightShiftEntries(const QJsonArray &punches);

} // namespace PunchConversion
