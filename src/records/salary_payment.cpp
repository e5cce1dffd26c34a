#include "records/salary_payment.h"

#include "records/record_keys.h"

const RecordFields<SalaryPayment> &SalaryPayment::fields()
{
    using S = SalaryPayment;
    namespace Keys = RecordKeys;
    static const RecordFields<S> all{
        {Keys::entryDate, &S::entryDate}, {Keys::empID, &S::empID},       {Keys::empName, &S::empName},
        {Keys::position, &S::position},   {Keys::fromDate, &S::fromDate}, {Keys::toDate, &S::toDate},
        {Keys::workHours, &S::workHours}, {Keys::paidSalary, &S::paidSalary},
    };
    return all;
}

QStringList SalaryPayment::keys()
{
    return RecordType::keys(fields());
}

JsonBody SalaryPayment::toBody() const
{
    return RecordType::toBody(*this, fields());
}

SalaryPayment SalaryPayment::fromRow(const QJsonObject &row)
{
    return RecordType::fromRow(row, fields());
}
