/*
 * Converts raw material stock rows to and from JSON, with one outgoing shape each for first stock,
 * an addition and a reel. The three bodies pick their keys from the table in fields(), which
 * fromRow() uses whole.
 */
#include "records/raw_material_stock.h"

#include "records/record_keys.h"

const RecordFields<RawMaterialStock> &RawMaterialStock::fields()
{
    using R = RawMaterialStock;
    namespace Keys = RecordKeys;
    // The weight is keyed by reelWeight, spelled "totalweight". JSON keys are case-sensitive, so
    // the purchase line's "totalWeight" would not match it.
    static const RecordFields<R> all{
        {Keys::date, &R::date}, {Keys::prodCode, &R::prodCode}, {Keys::prodName, &R::prodName},
        {Keys::unit, &R::unit}, {Keys::qty, &R::qty},           {Keys::sNo, &R::sNo},
        {Keys::reelWeight, &R::totalweight}, {Keys::modifyDate, &R::modifyDate},
    };
    return all;
}

QStringList RawMaterialStock::keys()
{
    return RecordType::keys(fields());
}

JsonBody RawMaterialStock::newStockBody() const
{
    namespace Keys = RecordKeys;
    static const RecordFields<RawMaterialStock> sent =
        RecordType::picked(fields(), {Keys::date, Keys::prodCode, Keys::prodName, Keys::unit, Keys::qty});
    return RecordType::toBody(*this, sent);
}

JsonBody RawMaterialStock::additionBody() const
{
    namespace Keys = RecordKeys;
    static const RecordFields<RawMaterialStock> sent =
        RecordType::picked(fields(), {Keys::prodCode, Keys::prodName, Keys::unit, Keys::qty, Keys::modifyDate});
    JsonBody body = RecordType::toBody(*this, sent);
    // Replaces the text quantity with a whole number: " 25 " is sent as 25. Text that is not a
    // whole number, including an empty one, converts to 0.
    body.add(Keys::qty, qty.trimmed().toLongLong());
    return body;
}

JsonBody RawMaterialStock::reelBody() const
{
    namespace Keys = RecordKeys;
    // A reel is described by its serial number and weight, so qty stays out even if the record
    // holds one.
    static const RecordFields<RawMaterialStock> sent = RecordType::picked(
        fields(), {Keys::date, Keys::prodCode, Keys::prodName, Keys::unit, Keys::sNo, Keys::reelWeight});
    return RecordType::toBody(*this, sent);
}

RawMaterialStock RawMaterialStock::fromRow(const QJsonObject &row)
{
    return RecordType::fromRow(row, fields());
}
