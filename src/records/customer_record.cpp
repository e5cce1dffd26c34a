#include "records/customer_record.h"

#include "records/record_keys.h"

const RecordFields<CustomerRecord> &CustomerRecord::fields()
{
    using C = CustomerRecord;
    namespace Keys = RecordKeys;
    static const RecordFields<C> all{
        {Keys::custCode, &C::custCode},     {Keys::custName, &C::custName}, {Keys::custAddress, &C::custAddress},
        {Keys::custMobile, &C::custMobile}, {Keys::gstin, &C::gstin},       {Keys::custPaytype, &C::custPaytype},
        {Keys::pincode, &C::pincode},       {Keys::date, &C::date},         {Keys::modifyDate, &C::modifyDate},
    };
    return all;
}

QStringList CustomerRecord::keys()
{
    return RecordType::keys(fields());
}

JsonBody CustomerRecord::toBody() const
{
    return RecordType::toBody(*this, fields());
}

CustomerRecord CustomerRecord::fromRow(const QJsonObject &row)
{
    return RecordType::fromRow(row, fields());
}
