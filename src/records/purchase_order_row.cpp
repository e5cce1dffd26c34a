/*
 * Converts one purchase order item to and from JSON with a single key table shared by keys(),
 * toBody() and fromRow(). A new member has to be entered in that table to be sent and read back;
 * numbers and dates pass through as text, without conversion.
 */
#include "records/purchase_order_row.h"

#include "records/record_keys.h"

const RecordFields<PurchaseOrderRow> &PurchaseOrderRow::fields()
{
    using R = PurchaseOrderRow;
    namespace Keys = RecordKeys;
    static const RecordFields<R> all{
        {Keys::deliveryDate, &R::deliveryDate}, {Keys::prodCode, &R::prodCode}, {Keys::prodName, &R::prodName},
        {Keys::unit, &R::unit},                 {Keys::qty, &R::qty},           {Keys::date, &R::date},
        {Keys::poNo, &R::poNo},                 {Keys::supName, &R::supName},   {Keys::supCode, &R::supCode},
    };
    return all;
}

QStringList PurchaseOrderRow::keys()
{
    return RecordType::keys(fields());
}

JsonBody PurchaseOrderRow::toBody() const
{
    return RecordType::toBody(*this, fields());
}

PurchaseOrderRow PurchaseOrderRow::fromRow(const QJsonObject &row)
{
    return RecordType::fromRow(row, fields());
}
