/*
 * Works out what the attendance edit form derives from its own texts and the loaded rows: code
 * suggestions, the row that fills it, the minutes worked and lost, the refusal before saving and
 * the row to send. An empty optional tells the caller that there is nothing to put in the fields.
 * Times are read in two ways: the minutes worked go through convertToMinutes, which checks no
 * ranges, while the late figures go through timeOfDay, which takes real times of day only.
 */
#include "attendance/attendance_edit_rules.h"

#include "attendance/attendance_sheet_rules.h"
#include "records/record_keys.h"

#include <QSet>
#include <QTime>

namespace AttendanceEdit {

namespace {

// Both digits of each part are needed: "08:05:00" reads, but "8:05:00" does not, although
// convertToMinutes takes it as 485.
std::optional<QTime> timeOfDay(const QString &text)
{
    const QTime time = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

// The shift's name must match exactly, letter case included. Any other text has no threshold, and
// calculateLateTime then leaves that figure at 0.
std::optional<QTime> threshold(const QString &shiftType, const char *morning, const char *general, const char *night)
{
    if (shiftType == QLatin1String("Morning"))
        return timeOfDay(QString::fromLatin1(morning));
    if (shiftType == QLatin1String("General"))
        return timeOfDay(QString::fromLatin1(general));
    if (shiftType == QLatin1String("Night"))
        return timeOfDay(QString::fromLatin1(night));
    return std::nullopt;
}

// Drops the seconds left over, so 10 min 59 s counts as 10. Callers pass the earlier time first,
// which keeps the result from going negative.
int wholeMinutes(const QTime &from, const QTime &to)
{
    return from.secsTo(to) / 60;
}

} // namespace

const QList<std::pair<QString, QString>> &filledFields()
{
    namespace Keys = RecordKeys;
    static const QList<std::pair<QString, QString>> fields{
        {Labels::name, Keys::first_name},       {Labels::shiftType, Keys::shiftType},
        {Labels::checkIn, Keys::check_in},       {Labels::lunchOut, Keys::lunch_out},
        {Labels::lunchIn, Keys::lunch_in},       {Labels::checkOut, Keys::check_out},
        {Labels::lateCheckIn, Keys::latecheck_in}, {Labels::lunchLate, Keys::late_lunch},
        {Labels::earlyCheckOut, Keys::earlycheck_out}, {Labels::reqTime, Keys::req_time},
        {Labels::actualTime, Keys::act_time},    {Labels::remark, Keys::remark},
    };
    return fields;
}

QStringList codeSuggestions(const QJsonArray &rows, const QString &typed)
{
    QStringList codes;
    // Every code starts with "", so without this an empty field would offer the whole list.
    if (typed.isEmpty())
        return codes;
    QSet<QString> seen;
    const QString pattern = typed.toLower();
    for (const QJsonValue &value : rows) {
        const QString code = rowText(value.toObject(), RecordKeys::emp_code);
        // The pattern is compared in lower case but repeats by the exact code, so "E1" and "e1" in
        // the rows are both offered for "e".
        if (code.toLower().startsWith(pattern) && !seen.contains(code)) {
            seen.insert(code);
            codes.append(code);
        }
    }
    return codes;
}

std::optional<AttendanceRow> rowOf(const QJsonArray &rows, const QString &code, const QString &day)
{
    for (const QJsonValue &value : rows) {
        const Row row = value.toObject();
        // The day is compared as text, so it must be written just as the row's inDate is.
        if (rowText(row, RecordKeys::emp_code) == code && rowText(row, RecordKeys::inDate) == day)
            return AttendanceRow::fromRow(row);
    }
    return std::nullopt;
}

std::optional<int> convertToMinutes(const QString &time)
{
    const std::optional<std::array<int, 3>> numbers = AttendanceSheet::clockNumbers(time);
    if (!numbers)
        return std::nullopt;
    // For example, "08:30:45" gives 8 * 60 + 30 + 45 / 60 = 510, the last division being a whole
    // one.
    return (*numbers)[0] * 60 + (*numbers)[1] + (*numbers)[2] / 60;
}

std::optional<QString> calculateActTime(const FormValues &values)
{
    const QString checkIn = values.value(Labels::checkIn);
    const QString lunchOut = values.value(Labels::lunchOut);
    const QString lunchIn = values.value(Labels::lunchIn);
    const QString checkOut = values.value(Labels::checkOut);
    if (checkIn.isEmpty() || lunchOut.isEmpty() || lunchIn.isEmpty() || checkOut.isEmpty())
        return std::nullopt;
    const std::optional<int> in = convertToMinutes(checkIn);
    const std::optional<int> out = convertToMinutes(checkOut);
    if (!in || !out)
        return std::nullopt;
    // The lunch times must be filled here too, but they are not subtracted: 20:00:00 to 08:00:00
    // gives 1439 + 480 - 1200 = 719.
    if (values.value(Labels::shiftType).trimmed().toLower().contains(QLatin1String("night"))) {
        static const int lastMinuteOfDay = *convertToMinutes(QStringLiteral("23:59:59")); // 1439, not 1440
        return QString::number(lastMinuteOfDay + *out - *in);
    }
    const std::optional<int> toLunch = convertToMinutes(lunchOut);
    const std::optional<int> fromLunch = convertToMinutes(lunchIn);
    if (!toLunch || !fromLunch)
        return std::nullopt;
    // The lunch break falls out of the sum: 09:00, 13:00, 13:30 and 18:00 give (780 - 540) + (1080
    // - 810) = 510.
    return QString::number((*toLunch - *in) + (*out - *fromLunch));
}

std::optional<LateValues> calculateLateTime(const FormValues &values)
{
    const QString shift = values.value(Labels::shiftType);
    const std::optional<QTime> checkIn = timeOfDay(values.value(Labels::checkIn));
    const std::optional<QTime> checkOut = timeOfDay(values.value(Labels::checkOut));
    const std::optional<QTime> lunchOut = timeOfDay(values.value(Labels::lunchOut));
    const std::optional<QTime> lunchIn = timeOfDay(values.value(Labels::lunchIn));
    if (!checkIn || !checkOut || !lunchOut || !lunchIn)
        return std::nullopt;
    int late = 0;
    if (const std::optional<QTime> start = threshold(shift, "08:00:00", "09:00:00", "20:00:00"); start && *checkIn >= *start)
        late = wholeMinutes(*start, *checkIn);
    int early = 0;
    if (const std::optional<QTime> end = threshold(shift, "20:00:00", "18:00:00", "08:00:00"); end && *checkOut <= *end)
        early = wholeMinutes(*checkOut, *end);
    int lunch = 0;
    // Thirty minutes of lunch are free: a break of 45 gives 15, one of 30 gives 0. A lunch-in not
    // after the lunch-out also leaves 0.
    if (*lunchOut < *lunchIn) {
        const int lunchBreak = wholeMinutes(*lunchOut, *lunchIn);
        lunch = lunchBreak > 30 ? lunchBreak - 30 : 0;
    }
    return LateValues{QString::number(late), QString::number(early), QString::number(lunch)};
}

QString saveRefusal(const FormValues &values)
{
    if (values.value(Labels::code).isEmpty())
        return QStringLiteral("* Enter a employee code");
    if (values.value(Labels::name).isEmpty())
        return QStringLiteral("* Enter a employee Name");
    if (values.value(Labels::shiftType).isEmpty())
        return QStringLiteral("* select a shift type");
    if (values.value(Labels::date).isEmpty())
        return QStringLiteral("* select a date");
    return QString();
}

AttendanceRow correctionOf(const FormValues &values)
{
    AttendanceRow row;
    row.emp_code = values.value(Labels::code);
    row.inDate = values.value(Labels::date);
    // Each label is matched by key to the record's member, so a field added to filledFields is
    // sent too, provided AttendanceRow::fields lists its key. The code and the date are not in
    // that list and are set above.
    for (const auto &[label, key] : filledFields()) {
        for (const RecordField<AttendanceRow> &field : AttendanceRow::fields()) {
            if (field.key == key)
                row.*field.member = values.value(label);
        }
    }
    return row;
}

} // namespace AttendanceEdit
