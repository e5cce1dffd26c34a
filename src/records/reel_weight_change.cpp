#include "records/reel_weight_change.h"

#include "records/record_keys.h"

#include <QRegularExpression>

#include <cmath>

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

std::optional<double> ReelWeightChange::weightOf(const QString &text)
{
    // Digits, and a point with digits after it: no sign, no separators, no exponent, at most a sensible length.
    static const QRegularExpression plain(QStringLiteral("^\\d{1,9}(\\.\\d{1,6})?$"));
    const QString trimmed = text.trimmed();
    if (!plain.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double weight = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(weight))
        return std::nullopt;
    return weight;
}

JsonBody ReelWeightChange::toBody() const
{
    JsonBody body = RecordType::toBody(*this, fields());
    body.add(RecordKeys::id, id.trimmed().toLongLong());
    const std::optional<double> weight = weightOf(totalweight);
    body.add(RecordKeys::reelWeight, weight ? QJsonValue(*weight) : QJsonValue(QJsonValue::Null));
    return body;
}

ReelWeightChange ReelWeightChange::fromRow(const QJsonObject &row)
{
    return RecordType::fromRow(row, fields());
}
