/*
 * Moves a finishing day's packs and cones for an item between the record and JSON, using one table
 * for the key list, the body and the row read back.
 */
#include "records/finishing_output.h"

#include "records/record_keys.h"
#include "records/record_keys.h"

const RecordFields<FinishingOutput> &FinishingOutput::fields()
{
    using R = FinishingOutput;
    namespace Keys = RecordKeys;
    // Both amounts are held as text, so any arithmetic on them needs a conversion first.
    static const RecordFields<R> all{
        {Keys::qty, &R::qty},           {Keys::totalcones, &R::totalcones}, {Keys::itemGroup, &R::itemGroup},
        {Keys::itemName, &R::itemName}, {Keys::date, &R::date},
    };
    return all;
}

QStringList FinishingOutput::keys()
{
    return RecordType::keys(fields());
}

JsonBody FinishingOutput::toBody() const
{
    return RecordType::toBody(*this, fields());
}

FinishingOutput FinishingOutput::fromRow(const QJsonObject &row)
{
    return RecordType::fromRow(row, fields());
}
