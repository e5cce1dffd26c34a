/*
 * Turns a delivery challan into a JSON body and a JSON row back into a challan, both driven by a
 * single table of keys and members.
 */
#include "records/delivery_challan.h"

#include "records/record_keys.h"

const RecordFields<DeliveryChallan> &DeliveryChallan::fields()
{
    using R = DeliveryChallan;
    namespace Keys = RecordKeys;
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference. Equality compares the members themselves and does not consult this table.
    static const RecordFields<R> all{
        {Keys::dcNo, &R::dcNo},           {Keys::invoiceNo, &R::invoiceNo},     {Keys::date, &R::date},
        {Keys::orderNo, &R::orderNo},     {Keys::custCode, &R::custCode},       {Keys::custName, &R::custName},
        {Keys::custMobile, &R::custMobile}, {Keys::custAddress, &R::custAddress}, {Keys::pincode, &R::pincode},
        {Keys::supplyPlace, &R::supplyPlace}, {Keys::transNo, &R::transNo},     {Keys::grandTotal, &R::grandTotal},
    };
    return all;
}

QStringList DeliveryChallan::keys()
{
    return RecordType::keys(fields());
}

JsonBody DeliveryChallan::toBody() const
{
    return RecordType::toBody(*this, fields());
}

DeliveryChallan DeliveryChallan::fromRow(const QJsonObject &row)
{
    return RecordType::fromRow(row, fields());
}
