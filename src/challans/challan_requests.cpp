/*
 * Supplies the step of a save that picks the challan's number, handing a failed read or an
 * uncountable last number back inside the result.
 */
#include "challans/challan_requests.h"

#include "challans/challan_rules.h"
#include "platform/console.h"
#include "records/record_requests.h"

#include <QDate>

namespace {

QCoro::Task<MultiRowSave::Numbers> readNext(QString path, QString what)
{
    const RequestOutcome read = co_await Records::list(path, {}, what);
    if (!read.ok())
        co_return MultiRowSave::Numbers{{}, read.failure};
    const CountedNumber::Next next = ChallanRules::nextNumber(read.records, QDate::currentDate());
    if (next.number.isEmpty())
        co_return MultiRowSave::Numbers{{}, QStringLiteral("Error: ") + next.problem};
    console(next.number);
    co_return MultiRowSave::Numbers{{next.number}, {}};
}

} // namespace

namespace ChallanRequests {

MultiRowSave::NumberReader numberReader(QString path, QString what)
{
    // readNext takes both texts by value, so the suspended read owns its copies and does not
    // depend on this lambda still existing.
    return [path, what] { return readNext(path, what); };
}

} // namespace ChallanRequests
