/*
 * Turns lists of punch rows into attendance rows, console lines and the lines of the tabs.
 * groupsOf gathers the punches without sorting them, so the order given decides which punch is the
 * check-in, the lunch out and so on. convert lets a group through to rowOf and the calculate
 * functions once allRead has passed it, because punchAt takes each moment for granted. The tab
 * lines skip that gate: their text helpers answer an unreadable punch with a null text, and the
 * line stays.
 */
#include "attendance/punch_conversion.h"

#include "records/record_keys.h"

#include <QHash>

namespace PunchConversion {

namespace {

const QString timeFormat = QStringLiteral("HH:mm:ss");
const QString dayFormat = QStringLiteral("yyyy-MM-dd");

// A text as given, "" kept apart from the null that stands for no value.
QString nonNullText(const QString &text)
{
    return text.isNull() ? QString(QLatin1String("")) : text;
}

// The shift names are matched exactly, case included; -1 tells calculateLate that the shift has no
// known hour and the value stays empty.
int checkInHour(const QString &shiftType)
{
    if (shiftType == QLatin1String("Morning"))
        return 8;
    if (shiftType == QLatin1String("Night"))
        return 20;
    if (shiftType == QLatin1String("General"))
        return 9;
    return -1;
}

// Night ends at 8 in the morning after it began, which is why calculateEarlyLeave sets this hour
// on the check-out's own day and not on the check-in's.
int checkOutHour(const QString &shiftType)
{
    if (shiftType == QLatin1String("Morning"))
        return 20;
    if (shiftType == QLatin1String("Night"))
        return 8;
    if (shiftType == QLatin1String("General"))
        return 18;
    return -1;
}

// Signed: the result is negative when `to` lies before `from`, and 119 seconds give 1.
qint64 wholeMinutes(const QDateTime &from, const QDateTime &to)
{
    return from.secsTo(to) / 60; // integer division cuts toward zero
}

// `place` must lie inside the group and its punch must read; neither is tested here, so callers
// check the size and rely on allRead.
PunchMoment punchAt(const PunchGroup &group, int place)
{
    return *momentOf(group.punches.at(place));
}

// A place past the end gives a null text: a group of two punches has a check-in and a lunch out,
// but no lunch in or check-out.
QString timeOf(const PunchGroup &group, int place)
{
    return place < group.punches.size() ? punchAt(group, place).local.toString(timeFormat) : QString();
}

bool allRead(const PunchGroup &group)
{
    for (const Row &punch : group.punches) {
        if (!momentOf(punch))
            return false;
    }
    return true;
}

QString localTimeText(const Row &punch)
{
    const std::optional<PunchMoment> moment = momentOf(punch);
    return moment ? moment->local.toString(timeFormat) : QString();
}

QString localDayText(const Row &punch)
{
    const std::optional<PunchMoment> moment = momentOf(punch);
    return moment ? moment->local.toString(dayFormat) : QString();
}

// Differs from localDayText for a UTC text: "2024-03-01T20:00:00Z" is written on 1 March, but at
// five hours ahead of UTC its local day is 2 March.
QString writtenDayText(const Row &punch)
{
    const std::optional<PunchMoment> moment = momentOf(punch);
    return moment ? moment->writtenDay.toString(dayFormat) : QString();
}

} // namespace

std::optional<PunchMoment> momentOf(const Row &punch)
{
    QString text = rowText(punch, RecordKeys::punch_time).trimmed();
    if (text.size() > 10 && text.at(10) == QLatin1Char(' '))
        text[10] = QLatin1Char('T');
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    const QDate written = QDate::fromString(text.left(10), Qt::ISODate);
    // "yyyy-MM-ddTHH:mm" has 16 characters. Without the length test a bare "2024-03-01" would read
    // as a punch at midnight.
    if (!moment.isValid() || !written.isValid() || text.size() < 16)
        return std::nullopt;
    return PunchMoment{moment.toLocalTime(), written};
}

// `places` maps each joined key to its group's index, so punches of one key join the same group
// even when others stand between them. The group's code comes from its first punch, whatever the
// keys are.
QList<PunchGroup> groupsOf(const QJsonArray &punches, const QStringList &keys)
{
    QList<PunchGroup> groups;
    QHash<QString, qsizetype> places;
    for (const QJsonValue &value : punches) {
        const Row punch = value.toObject();
        QStringList parts;
        for (const QString &key : keys)
            parts.append(rowText(punch, key));
        const QString key = parts.join(QLatin1Char('_'));
        auto place = places.constFind(key);
        if (place == places.cend()) {
            // The iterator is taken anew from insert, since inserting can move the hash's entries;
            // groups.size() is the index the append below fills.
            place = places.insert(key, groups.size());
            groups.append(PunchGroup{rowText(punch, RecordKeys::emp_code), {}});
        }
        groups[*place].punches.append(punch);
    }
    return groups;
}

// Null for an empty group or an unknown shift, "0" when in time. A Morning check-in at 08:12:40 is
// 760 seconds past 08:00 and gives "12".
QString calculateLate(const PunchGroup &group)
{
    if (group.punches.isEmpty())
        return QString();
    const int hour = checkInHour(rowText(group.punches.first(), RecordKeys::shiftType));
    if (hour < 0)
        return QString();
    const PunchMoment checkIn = punchAt(group, 0);
    const QDateTime threshold(checkIn.writtenDay, QTime(hour, 0));
    return QString::number(checkIn.local > threshold ? wholeMinutes(threshold, checkIn.local) : 0);
}

// Needs the fourth punch, the check-out. On the General shift a check-out at 17:29:30 is 1830
// seconds short of 18:00 and gives "30"; one at 18:00 or later gives "0".
QString calculateEarlyLeave(const PunchGroup &group)
{
    if (group.punches.size() < 4)
        return QString();
    const int hour = checkOutHour(rowText(group.punches.first(), RecordKeys::shiftType));
    if (hour < 0)
        return QString();
    const PunchMoment checkOut = punchAt(group, 3);
    const QDateTime threshold(checkOut.writtenDay, QTime(hour, 0));
    return QString::number(checkOut.local < threshold ? wholeMinutes(checkOut.local, threshold) : 0);
}

// The first 30 minutes are free: lunch from 13:00 to 13:42 gives "12", and 13:00:00 to 13:30:59 is
// cut to 30 and gives "0".
QString calculateLateLunch(const PunchGroup &group)
{
    if (group.punches.size() < 3)
        return QString();
    const qint64 lunch = wholeMinutes(punchAt(group, 1).local, punchAt(group, 2).local);
    return QString::number(lunch > 30 ? lunch - 30 : 0);
}

// Adds the pairs 1-2, 3-4 and so on, each cut to whole minutes by itself: 09:00 to 13:00 and 13:30
// to 18:00 give 240 + 270 = 510. An odd count leaves a punch without a partner, so the whole sum
// is 0.
int calculateActTime(const PunchGroup &group)
{
    const qsizetype count = group.punches.size();
    if (count == 0 || count % 2 != 0)
        return 0;
    qint64 minutes = 0;
    for (qsizetype place = 0; place + 1 < count; place += 2)
        minutes += wholeMinutes(punchAt(group, int(place)).local, punchAt(group, int(place + 1)).local);
    return int(minutes);
}

AttendanceRow rowOf(const PunchGroup &group)
{
    const Row &first = group.punches.first();
    // With five or more punches the row is still made, with its times and late values, but it
    // counts as absent: remark "A", no work time, salary "0" and no salary type.
    const bool counted = group.punches.size() < 5;
    AttendanceRow row;
    row.emp_code = group.code;
    row.first_name = rowText(first, RecordKeys::first_name);
    row.inDate = punchAt(group, 0).writtenDay.toString(dayFormat);
    // A day with no shift row covering it has no shift type: the row carries null, as the view gave it.
    row.shiftType = first.value(RecordKeys::shiftType).isString() ? nonNullText(rowText(first, RecordKeys::shiftType))
                                                                   : QString();
    row.check_in = timeOf(group, 0);
    row.lunch_out = timeOf(group, 1);
    row.lunch_in = timeOf(group, 2);
    row.check_out = timeOf(group, 3);
    row.latecheck_in = calculateLate(group);
    row.late_lunch = calculateLateLunch(group);
    row.earlycheck_out = calculateEarlyLeave(group);
    row.req_time = QStringLiteral("690");
    row.act_time = QString::number(counted ? calculateActTime(group) : 0);
    row.salaryType = counted ? rowText(first, RecordKeys::salaryType) : QString();
    row.salary = counted ? rowText(first, RecordKeys::salary) : QStringLiteral("0");
    row.remark = counted ? QStringLiteral("P") : QStringLiteral("A");
    return row;
}

Conversion convert(const QJsonArray &punches)
{
    Conversion run;
    for (const PunchGroup &group : groupsOf(punches, {RecordKeys::emp_code})) {
        // Compares the texts as given and comes before allRead, so two equal unreadable texts are
        // reported as the same lunch time.
        if (group.punches.size() > 2
            && rowText(group.punches.at(1), RecordKeys::punch_time) == rowText(group.punches.at(2), RecordKeys::punch_time)) {
            run.consoleLines.append(QStringLiteral("Error: Lunch Out and Lunch In times are the same for emp_code ")
                                    + group.code);
            continue;
        }
        if (!allRead(group)) {
            run.consoleLines.append(QStringLiteral("Error: a punch time that is no date-time for emp_code ") + group.code
                                    + QStringLiteral("; no row made for it"));
            continue;
        }
        const AttendanceRow row = rowOf(group);
        run.rows.append(row);
        run.consoleLines.append(QStringLiteral("Check-In: ") + row.check_in);
        run.consoleLines.append(QStringLiteral("Lunch_out: ") + row.lunch_out);
    }
    return run;
}

// Keyed by punch date too, an employee with punches on two dates gets two lines; otherwise one
// line, showing the first four punches of both dates together.
QList<QStringList> dayLines(const QJsonArray &punches, bool perPunchDate)
{
    QStringList keys{RecordKeys::emp_code};
    if (perPunchDate)
        keys.append(RecordKeys::punch_date);
    QList<QStringList> lines;
    for (const PunchGroup &group : groupsOf(punches, keys)) {
        const Row &first = group.punches.first();
        QStringList line{rowText(first, RecordKeys::emp_code), rowText(first, RecordKeys::first_name),
                         localDayText(first)};
        for (int place = 0; place < 4; ++place)
            line.append(place < group.punches.size() ? localTimeText(group.punches.at(place)) : QString());
        lines.append(line);
    }
    return lines;
}

QList<QStringList> processNightShiftEntries(const QJsonArray &punches)
{
    QList<Row> night;
    for (const QJsonValue &value : punches) {
        if (rowText(value.toObject(), RecordKeys::shiftType) == QLatin1String("Night"))
            night.append(value.toObject());
    }
    QList<QStringList> rows;
    for (qsizetype start = 0; start < night.size();) {
        const Row &first = night.at(start);
        const QString code = rowText(first, RecordKeys::emp_code);
        qsizetype end = start + 1;
        // The first punch of a run is taken even if unreadable; a later unreadable one ends the
        // run and starts the next. Punches of E1, E1, E2, E1 make three rows.
        while (end < night.size() && rowText(night.at(end), RecordKeys::emp_code) == code && momentOf(night.at(end)))
            ++end;
        // The run's last readable punch: the first one alone when it is the only readable one.
        const Row *last = nullptr;
        for (qsizetype place = start; place < end; ++place) {
            if (momentOf(night.at(place)))
                last = &night.at(place);
        }
        // A run of one punch has no Check Out, although its Out Date repeats its own day when it
        // reads.
        rows.append(QStringList{code, rowText(first, RecordKeys::first_name), writtenDayText(first),
                     last ? writtenDayText(*last) : QString(), localTimeText(first),
                     end - start > 1 ? localTimeText(night.at(end - 1)) : QString()});
        // `end` is at least start + 1, so the loop moves on even when a punch makes a run alone.
        start = end;
    }
    return rows;
}

} // namespace PunchConversion
