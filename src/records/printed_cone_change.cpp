/*
 * Carries a printed-cone change between its text members and JSON. The table in fields() serves
 * sending and reading alike, so both use the same key spellings, and withoutItemBody() picks its
 * shorter table from it.
 */
#include "records/printed_cone_change.h"

#include "records/record_keys.h"
#include "records/record_keys.h"

const RecordFields<PrintedConeChange> &PrintedConeChange::fields()
{
    using R = PrintedConeChange;
    namespace Keys = RecordKeys;
    static const RecordFields<R> all{
        {Keys::gsm, &R::gsm},           {Keys::itemGroup, &R::itemGroup}, {Keys::itemName, &R::itemName},
        {Keys::numofcones, &R::numofcones}, {Keys::status, &R::status},   {Keys::date, &R::date},
    };
    return all;
}

QStringList PrintedConeChange::keys()
{
    return RecordType::keys(fields());
}

JsonBody PrintedConeChange::toBody() const
{
    return RecordType::toBody(*this, fields());
}

JsonBody PrintedConeChange::withoutItemBody() const
{
    namespace Keys = RecordKeys;
    // itemGroup and itemName are dropped even when the record has them filled. The list is built
    // on the first call and shared by later ones.
    static const RecordFields<PrintedConeChange> sent =
        RecordType::picked(fields(), {Keys::gsm, Keys::numofcones, Keys::status, Keys::date});
    return RecordType::toBody(*this, sent);
}

PrintedConeChange PrintedConeChange::fromRow(const QJsonObject &row)
{
    return RecordType::fromRow(row, fields());
}
