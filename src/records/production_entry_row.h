#pragma once

#include "platform/json_body.h"
#include "records/record_type.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// One batch of finished cones booked on a finishing machine (the `production_entry` table): the machine, the item,
// the quantity good (total less damage), the total and damaged cones. The production entry writes it and reads it
// back for its duplicate question; the machine production report reads it.
struct ProductionEntryRow
{
    QString date{}; // "dd-MM-yyyy"
    QString machineName{};
    QString itemGroup{};
    QString itemName{};
    QString qty{};
    QString num_of_cones{};
    QString damage{};
    QString createDate{};

    static const RecordFields<ProductionEntryRow> &fields();
    static QStringList keys();

    JsonBody toBody() const;
    static ProductionEntryRow fromRow(const QJsonObject &row);
    // The same machine, item and day: the entry asks before it books such a batch again.
    bool sameBatchAs(const ProductionEntryRow &other) const;

    bool operator==(const ProductionEntryRow &) const = default;
};
