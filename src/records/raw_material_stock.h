#pragma once

#include "platform/json_body.h"
#include "records/record_type.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// One row of the raw material stock (the `raw_material` table): a product's stock, whose `qty` every purchase of
// it raises, or one paper reel with its serial number and weight. The purchase entry writes them; the raw material
// screens list them and the raw material issue and daily work status take from them.
struct RawMaterialStock
{
    QString date{};
    QString prodCode{};
    QString prodName{};
    QString unit{};
    QString qty{};
    QString sNo{};
    QString totalweight{};
    QString modifyDate{};

    static const RecordFields<RawMaterialStock> &fields();
    static QStringList keys();

    // A product's first stock ("Raw_material_entry"): `qty` as typed, a text.
    JsonBody newStockBody() const;
    // What a purchase adds to a product in stock ("addRawMaterial", bare): `qty` a whole JSON number.
    JsonBody additionBody() const;
    // A reel's stock row ("Raw_material_entry_gsm").
    JsonBody reelBody() const;
    static RawMaterialStock fromRow(const QJsonObject &row);

    bool operator==(const RawMaterialStock &) const = default;
};
