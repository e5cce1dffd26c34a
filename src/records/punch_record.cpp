/*
 * Reads punches from JSON rows and turns their time text into a day and a clock time. Both text
 * methods go through punchMoment(), so they agree on the zone and on what counts as unreadable.
 * The raw punch_time stays unchanged in the record.
 */
#include "records/punch_record.h"

#include "platform/formatting.h"
#include "records/record_keys.h"

#include <QRegularExpression>

const RecordFields<PunchRecord> &PunchRecord::fields()
{
    using P = PunchRecord;
    namespace Keys = RecordKeys;
    static const RecordFields<P> all{
        {Keys::emp_code, &P::emp_code},
        {Keys::first_name, &P::first_name},
        {Keys::date, &P::date},
        {Keys::punch_time, &P::punch_time},
    };
    return all;
}

QStringList PunchRecord::keys()
{
    return RecordType::keys(fields());
}

PunchRecord PunchRecord::fromRow(const QJsonObject &row)
{
    return RecordType::fromRow(row, fields());
}

std::optional<QDateTime> PunchRecord::punchMoment() const
{
    const std::optional<QDateTime> local = Formatting::parseIsoDateTime(punch_time);
    if (!local)
        return std::nullopt;
    // A zone mark at the end ("Z", "+05:30", "+0530") is shown as the UTC time it names.
    static const QRegularExpression zoned(QStringLiteral("(Z|[+-]\\d{2}:?\\d{2})$"));
    // The search starts after the ten characters of the date, so its hyphens cannot be taken for
    // the sign of an offset.
    const bool hasZone = punch_time.size() > 10 && zoned.match(punch_time.mid(10)).hasMatch();
    // Converting to UTC can move the day: "2024-05-01T01:00:00+05:30" becomes 19:30 on 2024-04-30,
    // and punchDayText() then gives "2024-04-30".
    return hasZone ? local->toUTC() : *local;
}

QString PunchRecord::punchDayText() const
{
    const std::optional<QDateTime> moment = punchMoment();
    return moment ? moment->toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString PunchRecord::punchTimeText() const
{
    const std::optional<QDateTime> moment = punchMoment();
    return moment ? moment->toString(QStringLiteral("HH:mm:ss")) : QString();
}
