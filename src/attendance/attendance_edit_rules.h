#pragma once

#include "records/attendance_row.h"
#include "kit/entry_form.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <optional>

// The attendance edit's rules: which loaded row fills the form, what the derived minutes become as the times
// change, and what SAVE refuses.
namespace AttendanceEdit {

// The form's labels, in the order of the form.
namespace Labels {
inline const QString code = QStringLiteral("Employee code");
inline const QString date = QStringLiteral("Date");
inline const QString name = QStringLiteral("Employee Name");
inline const QString shiftType = QStringLiteral("Shift Type");
inline const QString checkIn = QStringLiteral("Check In");
inline const QString lunchOut = QStringLiteral("Lunch Out");
inline const QString lunchIn = QStringLiteral("Lunch In");
inline const QString checkOut = QStringLiteral("Check Out");
inline const QString lateCheckIn = QStringLiteral("Late Checkin");
inline const QString lunchLate = QStringLiteral("Lunch Late");
inline const QString earlyCheckOut = QStringLiteral("Early CheckOut");
inline const QString reqTime = QStringLiteral("Req Time");
inline const QString actualTime = QStringLiteral("Actual Time");
inline const QString remark = QStringLiteral("Remark");
} // namespace Labels

// The twelve fields a loaded row fills (all but the code and the date), with the key each shows.
const QList<std::pair<QString, QString>> &filledFields();

// The distinct codes of the loaded rows that start with the typed text, letter case aside; none for "".
QStringList codeSuggestions(const QJsonArray &rows, const QString &typed);
// The first loaded row of exactly this code on this day.
std::optional<AttendanceRow> rowOf(const QJsonArray &rows, const QString &code, const QString &day);

// Minutes of the day of "H:M:S" (three whole numbers; the seconds add nothing below a minute); nothing for any
// other text.
std::optional<int> convertToMinutes(const QString &time);
// The Actual Time the four times give: a night shift (by "night" in any case) counts from the check-in to
// 23:59:59 and on to the check-out; another counts the two halves of the day. Nothing (the field keeps its text)
// while a time is empty or unreadable.
std::optional<QString> calculateActTime(const FormValues &values);

// Late Checkin, Early CheckOut and Lunch Late, worked out together from times of day "HH:mm:ss"; nothing (the
// fields keep their texts) when one of the times does not read.
struct LateValues
{
    QString late;
    QString early;
    QString lunch;
};
std::optional<LateValues> calculateLateTime(const FormValues &values);

// The first thing SAVE refuses, as the error line says it; "" when it sends.
QString saveRefusal(const FormValues &values);

// The correction the form sends.
AttendanceRow correctionOf(const FormValues &values);

} // namespace AttendanceEdit
