/*
 * Converts an item's damaged stock to and from JSON by one table of fields, from which the booking
 * body takes a smaller set.
 */
#include "records/damage_stock_row.h"

#include "records/record_keys.h"

const RecordFields<DamageStockRow> &DamageStockRow::fields()
{
    using R = DamageStockRow;
    namespace Keys = RecordKeys;
    static const RecordFields<R> all{
        {Keys::itemGroup, &R::itemGroup}, {Keys::itemName, &R::itemName}, {Keys::qty, &R::qty}, {Keys::date, &R::date}};
    return all;
}

QStringList DamageStockRow::keys()
{
    return RecordType::keys(fields());
}

JsonBody DamageStockRow::bookingBody() const
{
    namespace Keys = RecordKeys;
    // The date stays out of a booking although fromRow reads it. Picking from fields() keeps each
    // key tied to the same member both ways.
    static const RecordFields<DamageStockRow> sent = RecordType::picked(fields(), {Keys::itemGroup, Keys::itemName, Keys::qty});
    return RecordType::toBody(*this, sent);
}

DamageStockRow DamageStockRow::fromRow(const QJsonObject &row)
{
    return RecordType::fromRow(row, fields());
}
