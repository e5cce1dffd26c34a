/*
 * Carries a day's work row to and from JSON through one table that pairs each key with the member
 * holding its value. The key list, the outgoing body and the row read back work from that same
 * table, so a new member has to be entered there to travel in either direction. A separate test
 * compares the header values of two rows.
 */
#include "records/daily_work_status_row.h"

#include "records/record_keys.h"
#include "records/record_keys.h"

const RecordFields<DailyWorkStatusRow> &DailyWorkStatusRow::fields()
{
    using R = DailyWorkStatusRow;
    namespace Keys = RecordKeys;
    static const RecordFields<R> all{
        {Keys::machineType, &R::machineType},
        {Keys::shiftType, &R::shiftType},
        {Keys::person1, &R::person1},
        {Keys::person2, &R::person2},
        {Keys::person3, &R::person3},
        {Keys::op_code, &R::op_code},
        {Keys::ass_code1, &R::ass_code1},
        {Keys::ass_code2, &R::ass_code2},
        {Keys::machineName, &R::machineName},
        {Keys::productionQty, &R::productionQty},
        {Keys::extraproduction, &R::extraproduction},
        {Keys::createDate, &R::createDate},
        {Keys::fromDate, &R::fromDate},
        {Keys::toDate, &R::toDate},
        {Keys::gsm, &R::gsm},
        {Keys::finish_reel, &R::finish_reel},
        {Keys::finish_weight, &R::finish_weight},
        {Keys::itemGroup, &R::itemGroup},
        {Keys::itemName, &R::itemName},
        {Keys::num_of_production, &R::num_of_production},
        {Keys::sNo_id, &R::sNo_id},
        {Keys::id_sNo, &R::id_sNo},
    };
    return all;
}

QStringList DailyWorkStatusRow::keys()
{
    return RecordType::keys(fields());
}

JsonBody DailyWorkStatusRow::toBody() const
{
    return RecordType::toBody(*this, fields());
}

DailyWorkStatusRow DailyWorkStatusRow::fromRow(const QJsonObject &row)
{
    return RecordType::fromRow(row, fields());
}

// The four values are compared as exact text, so letter case counts and createDate must be written
// alike on both sides. Items, persons and quantities play no part: two rows with different items
// still match.
bool DailyWorkStatusRow::sameDayAndMachine(const DailyWorkStatusRow &other) const
{
    return machineType == other.machineType && shiftType == other.shiftType && machineName == other.machineName
           && createDate == other.createDate;
}
