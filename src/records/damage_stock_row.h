#pragma once

#include "platform/json_body.h"
#include "records/record_type.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The damaged stock of one item (the `damage_stock` table): one row per item group and item name, compared exactly,
// whose `qty` (whole packs, as text) every sales return of the item raises; `date` is the last booking's. The sales
// return entry books onto it; the damage report lists it and prints it.
struct DamageStockRow
{
    QString itemGroup{};
    QString itemName{};
    QString qty{};
    QString date{};

    static const RecordFields<DamageStockRow> &fields();
    static QStringList keys();

    // The first booking of an item ("damage_entry", wrapped): item group, item name and packs.
    JsonBody bookingBody() const;
    static DamageStockRow fromRow(const QJsonObject &row);
    // The same item: group and name equal, letter case included.
    bool sameItem(const QString &group, const QString &name) const { return itemGroup == group && itemName == name; }

    bool operator==(const DamageStockRow &) const = default;
};
