#pragma once

#include "platform/json_body.h"
#include "records/record_type.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// What a finishing machine's day adds to an item's finished stock row ("update_finishing_dailywork", bare): its
// packs and its cones.
struct FinishingOutput
{
    QString qty{};        // packs
    QString totalcones{}; // cones
    QString itemGroup{};
    QString itemName{};
    QString date{};

    static const RecordFields<FinishingOutput> &fields();
    static QStringList keys();

    JsonBody toBody() const;
    static FinishingOutput fromRow(const QJsonObject &row);

    bool operator==(const FinishingOutput &) const = default;
};
