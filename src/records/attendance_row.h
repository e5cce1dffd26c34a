#pragma once

#include "platform/json_body.h"
#include "records/record_type.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// One employee's attendance of one day (`attendance`): made from the day's punches by the attendance entry's
// conversion, corrected by the attendance edit, and read by the attendance report, the salary screen and their
// sheets. Times are "HH:mm:ss", minutes whole numbers, every value a text; the overall list adds the day's
// `calculated_extraproduction`.
struct AttendanceRow
{
    QString emp_code{};
    QString first_name{};
    QString inDate{};
    QString shiftType{};
    QString check_in{};
    QString lunch_out{};
    QString lunch_in{};
    QString check_out{};
    QString latecheck_in{};
    QString late_lunch{};
    QString earlycheck_out{};
    QString req_time{};
    QString act_time{};
    QString salaryType{};
    QString salary{};
    QString remark{};

    static const RecordFields<AttendanceRow> &fields();
    static QStringList keys();
    // The fourteen keys a correction sends, in its order (the pay stays as converted).
    static const RecordFields<AttendanceRow> &correctionFields();

    // The converted row: every key, the late lunch minutes as a number ("" when the day has no lunch in).
    JsonBody conversionBody() const;
    JsonBody correctionBody() const;
    static AttendanceRow fromRow(const QJsonObject &row);

    bool operator==(const AttendanceRow &) const = default;
};
