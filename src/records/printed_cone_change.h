#pragma once

#include "platform/json_body.h"
#include "records/record_type.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// One change of the printed-cone stock of a gsm (the dated rows of `winding_printing_production`): cones wound with
// or without printing added, or taken by printing and finishing. The daily work status save sends it bare; the
// winding and printing production report reads the dated rows.
struct PrintedConeChange
{
    QString gsm{};
    QString itemGroup{};
    QString itemName{};
    QString numofcones{};
    QString status{}; // "with printing" or "without printing"
    QString date{};

    inline static const QString withPrinting = QStringLiteral("with printing");
    inline static const QString withoutPrinting = QStringLiteral("without printing");

    static const RecordFields<PrintedConeChange> &fields();
    static QStringList keys();

    // With the item ("updateproductiondailywork", "updatewithprinting_production").
    JsonBody toBody() const;
    // Without it ("updateprinting_production", "updatewithoutprinting_production").
    JsonBody withoutItemBody() const;
    static PrintedConeChange fromRow(const QJsonObject &row);

    bool operator==(const PrintedConeChange &) const = default;
};
