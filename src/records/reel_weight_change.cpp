#include "records/reel_weight_change.h"

#include "shell/record_keys.h"
#include "shell/record_keys.h"

const RecordFields<ReelWeightChange> &ReelWeightChange::fields()
{
    using R = ReelWeightChange;
    namespace Keys = RecordKeys;
    static const RecordFields<R> all{
        {Keys::prodName, &R::prodName},      {Keys::id, &R::id},
        {Keys::sNo, &R::sNo},                {Keys::reelWeight, &R::totalweight},
        {Keys::modifyDate, &R::modifyDate},
    };
    return all;
}

QStringList ReelWeightChange::keys()
{
    return RecordType::keys(fields());
}

JsonBody ReelWeightChange::toBody() const
{
    JsonBody body = RecordType::toBody(*this, fields());
    body.add(RecordKeys::id, id.trimmed().toLongLong());
    body.add(RecordKeys::reelWeight, totalweight.trimmed().toLongLong());
    return body;
}

ReelWeightChange ReelWeightChange::fromRow(const QJsonObject &row)
{
    return RecordType::fromRow(row, fields());
}
