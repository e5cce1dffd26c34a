#include "records/shift_assignment.h"

#include "records/record_keys.h"

const RecordFields<ShiftAssignment> &ShiftAssignment::fields()
{
    using S = ShiftAssignment;
    namespace Keys = RecordKeys;
    static const RecordFields<S> all{
        {Keys::date, &S::date},
        {Keys::first_name, &S::first_name},
        {Keys::emp_code, &S::emp_code},
        {Keys::alterEmp, &S::alterEmp},
        {Keys::alterEmpID, &S::alterEmpID},
        {Keys::shiftType, &S::shiftType},
        {Keys::shiftTime, &S::shiftTime},
        {Keys::modifyDate, &S::modifyDate},
        {Keys::fromDate, &S::fromDate},
        {Keys::toDate, &S::toDate},
    };
    return all;
}

QStringList ShiftAssignment::keys()
{
    return RecordType::keys(fields());
}

const RecordFields<ShiftAssignment> &ShiftAssignment::weekFields()
{
    namespace Keys = RecordKeys;
    static const RecordFields<ShiftAssignment> week = RecordType::picked(
        fields(), {Keys::date, Keys::first_name, Keys::emp_code, Keys::shiftType, Keys::shiftTime, Keys::fromDate,
                   Keys::toDate});
    return week;
}

JsonBody ShiftAssignment::toBody() const
{
    return RecordType::toBody(*this, fields());
}

JsonBody ShiftAssignment::weekBody() const
{
    return RecordType::toBody(*this, weekFields());
}

ShiftAssignment ShiftAssignment::fromRow(const QJsonObject &row)
{
    return RecordType::fromRow(row, fields());
}

QString ShiftAssignment::alterEmployeeCell(const Row &row)
{
    QString cell = rowText(row, RecordKeys::alterEmp);
    const QJsonValue code = row.value(RecordKeys::alterEmpID);
    if (!code.isUndefined() && !code.isNull())
        cell += QStringLiteral(" - (") + rowText(row, RecordKeys::alterEmpID) + QLatin1Char(')');
    return cell;
}
