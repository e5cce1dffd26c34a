#pragma once

#include "records/row_values.h"
#include "records/record_type.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// One fingerprint punch as the punch list (`punch`) answers it. The device's import writes them; the punch report
// and its document read them.
struct PunchRecord
{
    QString emp_code{};
    QString first_name{};
    QString date{};
    QString punch_time{};

    static const RecordFields<PunchRecord> &fields();
    static QStringList keys();
    static PunchRecord fromRow(const QJsonObject &row);

    // The moment of the punch as the device wrote it: a zoned value in UTC, one without a zone as it stands.
    // Nothing for a punch time that is missing or no date.
    std::optional<QDateTime> punchMoment() const;
    // "yyyy-MM-dd" and "HH:mm:ss" of the punch time; "" when it cannot be read.
    QString punchDayText() const;
    QString punchTimeText() const;

    bool operator==(const PunchRecord &) const = default;
};
