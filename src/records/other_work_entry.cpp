/*
 * Maps an other-work record to and from JSON through one table that pairs each key with its
 * member. The full table serves keys(), toBody() and fromRow(), while substituteBody() works from
 * a narrower one picked out of it. A member missing from the table is neither sent nor read,
 * although operator== still compares it.
 */
#include "records/other_work_entry.h"

#include "records/record_keys.h"

const RecordFields<OtherWorkEntry> &OtherWorkEntry::fields()
{
    using O = OtherWorkEntry;
    namespace Keys = RecordKeys;
    static const RecordFields<O> all{
        {Keys::createdate, &O::createdate}, {Keys::others_working_ID, &O::others_working_ID},
        {Keys::shiftdate, &O::shiftdate},   {Keys::opOneName, &O::opOneName},
        {Keys::emp_code1, &O::emp_code1},   {Keys::shiftType, &O::shiftType},
        {Keys::fromDate, &O::fromDate},     {Keys::toDate, &O::toDate},
        {Keys::workingType, &O::workingType},
    };
    return all;
}

QStringList OtherWorkEntry::keys()
{
    return RecordType::keys(fields());
}

const RecordFields<OtherWorkEntry> &OtherWorkEntry::substituteFields()
{
    namespace Keys = RecordKeys;
    // Leaves out others_working_ID, so an identifier held by the record stays out of the
    // substitute's body. A key added to fields() is not sent with a substitute until it is named
    // here too.
    static const RecordFields<OtherWorkEntry> substitute =
        RecordType::picked(fields(), {Keys::createdate, Keys::shiftdate, Keys::opOneName, Keys::emp_code1,
                                      Keys::shiftType, Keys::fromDate, Keys::toDate, Keys::workingType});
    return substitute;
}

JsonBody OtherWorkEntry::toBody() const
{
    return RecordType::toBody(*this, fields());
}

JsonBody OtherWorkEntry::substituteBody() const
{
    return RecordType::toBody(*this, substituteFields());
}

OtherWorkEntry OtherWorkEntry::fromRow(const QJsonObject &row)
{
    return RecordType::fromRow(row, fields());
}
