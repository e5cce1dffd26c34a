#pragma once

#include "platform/json_body.h"
#include "records/record_type.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// The weight left on a paper reel after a winding day ("updateRawMaterial_daily_work", bare): the reel named by its
// stock row's id, its product and serial number.
struct ReelWeightChange
{
    QString prodName{};
    QString id{};
    QString sNo{};
    QString totalweight{};
    QString modifyDate{};

    static const RecordFields<ReelWeightChange> &fields();
    static QStringList keys();

    // The weight as it travels, a JSON number: a whole number of kilograms as typed, or a reel's stored decimal
    // weight as it reads ("150.5" stays 150.5). None for a text that is neither (empty, "1,000", "1a5", "-3"): such
    // a weight is refused before anything is sent, never sent as 0.
    static std::optional<double> weightOf(const QString &text);

    // The id travels as a whole JSON number, the weight as `weightOf` reads it (null when it reads as nothing).
    JsonBody toBody() const;
    static ReelWeightChange fromRow(const QJsonObject &row);

    bool operator==(const ReelWeightChange &) const = default;
};
