/*
 * Turns attendance rows into what the report and the printed sheet show: remarks, punch cells,
 * durations, and the days present and absent. Remarks start from which punches are missing, and a
 * rule set shared by both outputs decides the clear cases before each adds its own answer for the
 * rest. Clock texts are split by clockNumbers and checked for range by clockOf, while days come
 * from dayOf and are compared as dates. Unreadable input gives a plain cell or an empty result
 * instead of an error.
 */
#include "attendance/attendance_sheet_rules.h"

#include "platform/formatting.h"
#include "records/record_keys.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTime>

#include <cmath>
#include <optional>

namespace AttendanceSheet {

namespace {

struct Punches
{
    bool checkIn;
    bool lunchOut;
    bool lunchIn;
    bool checkOut;
};

Punches presentPunches(const Row &row)
{
    // The values are given by position, so their order must follow the members of Punches.
    return {!isMissing(row.value(RecordKeys::check_in)), !isMissing(row.value(RecordKeys::lunch_out)),
            !isMissing(row.value(RecordKeys::lunch_in)), !isMissing(row.value(RecordKeys::check_out))};
}

// The remark of the rules both readers share; nothing where they leave the combination open.
std::optional<QString> sharedRemark(const Row &row)
{
    const Punches p = presentPunches(row);
    if (!p.checkIn && !p.lunchOut && !p.lunchIn && !p.checkOut)
        return QStringLiteral("A");
    if (p.checkIn && !p.lunchOut && !p.lunchIn && p.checkOut)
        return QStringLiteral("P");
    // The lunch-in does not matter here: leaving at lunch without a check-out is a half day either
    // way.
    if (p.checkIn && p.lunchOut && !p.checkOut)
        return QStringLiteral("HD");
    if (p.checkIn && p.lunchOut && p.lunchIn && p.checkOut)
        return QStringLiteral("P");
    return std::nullopt;
}

std::optional<QTime> clockOf(const QString &text)
{
    const std::optional<std::array<int, 3>> numbers = clockNumbers(text);
    if (!numbers)
        return std::nullopt;
    // clockNumbers checks no ranges, so "24:00:00" or "08:60:00" gets this far and is refused by
    // the validity of QTime.
    const QTime time((*numbers)[0], (*numbers)[1], (*numbers)[2]);
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

// With bothParts, 0 gives "0 h 0 m" and 60 gives "1 h 0 m". Without it parts of zero are left out:
// 125 gives "2 h 5 m", 60 gives "1 h" and 0 gives an empty text.
QString durationOf(long long minutes, bool bothParts)
{
    if (minutes < 0)
        minutes = 0;
    const long long hours = minutes / 60;
    const long long rest = minutes % 60;
    if (bothParts)
        return QStringLiteral("%1 h %2 m").arg(hours).arg(rest);
    QStringList parts;
    if (hours > 0)
        parts.append(QStringLiteral("%1 h").arg(hours));
    if (rest > 0)
        parts.append(QStringLiteral("%1 m").arg(rest));
    return parts.join(QLatin1Char(' '));
}

} // namespace

// Needs exactly three whole numbers but not their range or leading zeros: "8:5:0" gives 8, 5, 0
// and "25:00:00" passes. A caller that needs a real time must check it, as clockOf does.
std::optional<std::array<int, 3>> clockNumbers(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return std::nullopt;
    std::array<int, 3> numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        bool whole = false;
        numbers[i] = parts.at(qsizetype(i)).toInt(&whole);
        if (!whole)
            return std::nullopt;
    }
    return numbers;
}

// An all-zero time stands for no punch, so a punch at exactly midnight counts as missing too.
bool isMissing(const QJsonValue &punch)
{
    if (punch.isUndefined() || punch.isNull())
        return true;
    const QString text = jsonText(punch).trimmed();
    return text.isEmpty() || text == QLatin1String("0") || text == QLatin1String("00:00:00");
}

QString calculateRemark(const Row &row)
{
    const Punches p = presentPunches(row);
    // The shared rules leave a lone check-in open, which would otherwise end as an empty remark.
    if (p.checkIn && !p.lunchOut && !p.lunchIn && !p.checkOut)
        return QStringLiteral("A");
    return sharedRemark(row).value_or(QString());
}

QColor remarkColour(const QString &remark)
{
    if (remark == QLatin1String("A"))
        return QColor(Qt::red);
    if (remark == QLatin1String("P"))
        return QColor(Qt::green);
    return QColor(0xFF, 0x98, 0x00); // orange
}

// Differs from calculateRemark where the shared rules decide nothing: check-in, lunch-out and
// check-out without a lunch-in give "A" here and an empty remark there.
QString calculateRemarkForPDF(const Row &row)
{
    return sharedRemark(row).value_or(QStringLiteral("A"));
}

// Tells whether a lunch punch is late enough to be shown as the check-out. Whole hours are
// compared, so the last one counts in full: General runs from 16:00:00 to 22:59:59, Morning from
// 17:00:00. Other shifts have no such window.
bool isBetweenLunchOutTime(const QString &punch, const QString &shiftType)
{
    if (punch == QLatin1String("00:00:00"))
        return false;
    const QTime time = QTime::fromString(punch, QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        return false;
    if (shiftType == QLatin1String("General"))
        return time.hour() >= 16 && time.hour() <= 22;
    if (shiftType == QLatin1String("Morning"))
        return time.hour() >= 17 && time.hour() <= 22;
    return false;
}

QString formatTime(const QString &punch)
{
    const std::optional<QTime> time = clockOf(punch);
    if (punch == QLatin1String("00:00:00") || !time)
        return QStringLiteral("0");
    // The English locale keeps AM and PM the same on every machine: "13:05:00" becomes "1:05 PM".
    return QLocale(QLocale::English).toString(*time, QStringLiteral("h:mm AP"));
}

QString formatDuration(const QString &minutes)
{
    bool whole = false;
    const long long value = minutes.trimmed().toLongLong(&whole);
    return durationOf(whole ? value : 0, false);
}

QString shortDuration(double minutes)
{
    return durationOf(std::llround(minutes), false);
}

QString longDuration(double minutes)
{
    return durationOf(std::llround(minutes), true);
}

PunchCells reportPunchCells(const Row &row)
{
    const QString shift = rowText(row, RecordKeys::shiftType);
    const QString lunchOut = rowText(row, RecordKeys::lunch_out);
    const QString lunchIn = rowText(row, RecordKeys::lunch_in);
    const bool outLate = isBetweenLunchOutTime(lunchOut, shift);
    const bool inLate = isBetweenLunchOutTime(lunchIn, shift);
    // A late lunch punch takes the place of the row's own check-out, and the lunch-out goes first
    // when both are late. In General, a lunch-out of 18:05:00 shows "0" under lunch-out and "6:05
    // PM" under check-out.
    const QString checkOut = outLate ? lunchOut : inLate ? lunchIn : rowText(row, RecordKeys::check_out);
    return {formatTime(rowText(row, RecordKeys::check_in)), outLate ? QStringLiteral("0") : formatTime(lunchOut),
            inLate ? QStringLiteral("0") : formatTime(lunchIn), formatTime(checkOut)};
}

// Narrower than reportPunchCells: only a General lunch-out is moved, and the lunch-in stays in its
// own cell.
PunchCells sheetPunchCells(const Row &row)
{
    const QString lunchOut = rowText(row, RecordKeys::lunch_out);
    const bool outLate = rowText(row, RecordKeys::shiftType) == QLatin1String("General")
                         && isBetweenLunchOutTime(lunchOut, QStringLiteral("General"));
    return {formatTime(rowText(row, RecordKeys::check_in)), outLate ? QStringLiteral("0") : formatTime(lunchOut),
            formatTime(rowText(row, RecordKeys::lunch_in)),
            formatTime(outLate ? lunchOut : rowText(row, RecordKeys::check_out))};
}

QDate dayOf(const Row &row)
{
    const QString text = rowText(row, RecordKeys::inDate);
    const std::optional<QDateTime> moment = Formatting::parseIsoDateTime(text);
    // Converted to local time before the day is taken, because the day of a moment depends on the
    // zone.
    return moment ? moment->toLocalTime().date() : QDate();
}

QString dayCell(const Row &row)
{
    const QDate day = dayOf(row);
    return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QList<QDate> absentDays(const QList<Row> &rows, QDate from, QDate to)
{
    QSet<QDate> worked;
    for (const Row &row : rows)
        worked.insert(dayOf(row));
    return absentDays(worked, from, to);
}

QList<QDate> absentDays(const QSet<QDate> &worked, QDate from, QDate to)
{
    QList<QDate> absent;
    // Both ends count: from the 1st to the 5th with work on the 2nd and 4th gives the 1st, 3rd and
    // 5th. The validity of from must be tested, since an invalid date stays invalid under addDays
    // and sorts before every valid one, so the loop would not end.
    for (QDate day = from; from.isValid() && to.isValid() && day <= to; day = day.addDays(1)) {
        if (!worked.contains(day))
            absent.append(day);
    }
    return absent;
}

DayCounts dayCounts(const QList<Row> &shown, QDate from, QDate to)
{
    if (!from.isValid() || !to.isValid())
        return {};
    QSet<QDate> worked;
    for (const Row &row : shown)
        worked.insert(dayOf(row));
    return dayCounts(shown.size(), worked, from, to);
}

DayCounts dayCounts(qsizetype shown, const QSet<QDate> &worked, QDate from, QDate to)
{
    if (!from.isValid() || !to.isValid())
        return {};
    // The first figure counts rows and the second counts days, so they need not add up to the
    // length of the range.
    return {int(shown), int(absentDays(worked, from, to).size())};
}

QString extraProductionCell(const Row &row)
{
    const QJsonValue value = row.value(RecordKeys::calculated_extraproduction);
    QString text = value.isUndefined() || value.isNull() ? QStringLiteral("0") : jsonText(value);
    // Cuts a fraction of zeros with its point, or the zeros right after the first decimal: "12.00"
    // becomes "12" and "12.50" becomes "12.5", while "100" has no point and stays.
    static const QRegularExpression trailingZeros(QStringLiteral("(\\.0+|(?<=\\.\\d)0+)$"));
    return text.remove(trailingZeros);
}

} // namespace AttendanceSheet
