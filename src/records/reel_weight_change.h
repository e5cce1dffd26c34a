#pragma once

#include "platform/json_body.h"
#include "shell/record_type.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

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

    // The id and the weight travel as whole JSON numbers.
    JsonBody toBody() const;
    static ReelWeightChange fromRow(const QJsonObject &row);

    bool operator==(const ReelWeightChange &) const = default;
};
