#include "records/attendance_row.h"

#include "records/record_keys.h"

const RecordFields<AttendanceRow> &AttendanceRow::fields()
{
    using A = AttendanceRow;
    namespace Keys = RecordKeys;
    static const RecordFields<A> all{
        {Keys::emp_code, &A::emp_code},
        {Keys::first_name, &A::first_name},
        {Keys::inDate, &A::inDate},
        {Keys::shiftType, &A::shiftType},
        {Keys::check_in, &A::check_in},
        {Keys::lunch_out, &A::lunch_out},
        {Keys::lunch_in, &A::lunch_in},
        {Keys::check_out, &A::check_out},
        {Keys::latecheck_in, &A::latecheck_in},
        {Keys::late_lunch, &A::late_lunch},
        {Keys::earlycheck_out, &A::earlycheck_out},
        {Keys::req_time, &A::req_time},
        {Keys::act_time, &A::act_time},
        {Keys::salaryType, &A::salaryType},
        {Keys::salary, &A::salary},
        {Keys::remark, &A::remark},
    };
    return all;
}

QStringList AttendanceRow::keys()
{
    return RecordType::keys(fields());
}

const RecordFields<AttendanceRow> &AttendanceRow::correctionFields()
{
    namespace Keys = RecordKeys;
    static const RecordFields<AttendanceRow> correction = RecordType::picked(
        fields(), {Keys::emp_code, Keys::inDate, Keys::first_name, Keys::shiftType, Keys::check_in, Keys::lunch_out,
                   Keys::lunch_in, Keys::check_out, Keys::late_lunch, Keys::latecheck_in, Keys::earlycheck_out,
                   Keys::req_time, Keys::act_time, Keys::remark});
    return correction;
}

JsonBody AttendanceRow::conversionBody() const
{
    JsonBody body;
    for (const RecordField<AttendanceRow> &field : fields()) {
        const QString &value = this->*field.member;
        bool whole = false;
        const qlonglong minutes = value.toLongLong(&whole);
        if (field.key == RecordKeys::late_lunch && whole)
            body.add(field.key, QJsonValue(minutes));
        else if (field.key == RecordKeys::shiftType && value.isNull())
            body.add(field.key, QJsonValue(QJsonValue::Null));
        else
            body.add(field.key, value);
    }
    return body;
}

JsonBody AttendanceRow::correctionBody() const
{
    return RecordType::toBody(*this, correctionFields());
}

AttendanceRow AttendanceRow::fromRow(const QJsonObject &row)
{
    return RecordType::fromRow(row, fields());
}
