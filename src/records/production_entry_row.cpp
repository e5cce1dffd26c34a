/*
 * Converts a finished-cone batch to and from JSON by one key table, and decides whether two rows
 * describe the same batch. That decision uses fewer members than operator==, which compares them
 * all.
 */
#include "records/production_entry_row.h"

#include "records/record_keys.h"
#include "records/record_keys.h"

const RecordFields<ProductionEntryRow> &ProductionEntryRow::fields()
{
    using R = ProductionEntryRow;
    namespace Keys = RecordKeys;
    static const RecordFields<R> all{
        {Keys::date, &R::date},
        {Keys::machineName, &R::machineName},
        {Keys::itemGroup, &R::itemGroup},
        {Keys::itemName, &R::itemName},
        {Keys::qty, &R::qty},
        {Keys::num_of_cones, &R::num_of_cones},
        {Keys::damage, &R::damage},
        {Keys::createDate, &R::createDate},
    };
    return all;
}

QStringList ProductionEntryRow::keys()
{
    return RecordType::keys(fields());
}

JsonBody ProductionEntryRow::toBody() const
{
    return RecordType::toBody(*this, fields());
}

ProductionEntryRow ProductionEntryRow::fromRow(const QJsonObject &row)
{
    return RecordType::fromRow(row, fields());
}

bool ProductionEntryRow::sameBatchAs(const ProductionEntryRow &other) const
{
    // Quantities, damage and createDate are ignored: rows with qty "90" and "120" still match when
    // machine, item and date agree. The comparison is on exact text, so both dates must be written
    // in the same format.
    return machineName == other.machineName && itemGroup == other.itemGroup && itemName == other.itemName
           && date == other.date;
}
