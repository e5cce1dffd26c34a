/*
 * Converts purchase invoice lines to and from JSON, with separate outgoing shapes for item lines
 * and paper reels. Reading uses the full table in fields(); sending picks the item or reel subset
 * and passes it to onTheWire(), which gives two values their JSON types. The members themselves
 * stay text, so those conversions affect just the outgoing body.
 */
#include "records/purchase_row.h"

#include "platform/formatting.h"
#include "records/record_keys.h"
#include "records/record_keys.h"

namespace {

// Both outgoing shapes pass through here so that they treat the grand total and payment type
// alike. The two values are added after toBody() because they take the place of the plain texts it
// put there.
JsonBody onTheWire(const PurchaseRow &row, const RecordFields<PurchaseRow> &fields)
{
    JsonBody body = RecordType::toBody(row, fields);
    body.add(RecordKeys::grandTotal, Formatting::decimalOrZero(row.grandTotal));
    // An empty payType goes out as JSON null rather than "", while a filled one such as "Cash"
    // stays a string.
    body.add(RecordKeys::payType, row.payType.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(row.payType));
    return body;
}

} // namespace

const RecordFields<PurchaseRow> &PurchaseRow::fields()
{
    using R = PurchaseRow;
    namespace Keys = RecordKeys;
    static const RecordFields<R> all{
        {Keys::date, &R::date},
        {Keys::prodCode, &R::prodCode},
        {Keys::prodName, &R::prodName},
        {Keys::unit, &R::unit},
        {Keys::qty, &R::qty},
        {Keys::sNo, &R::sNo},
        {Keys::totalWeight, &R::totalWeight},
        {Keys::rate, &R::rate},
        {Keys::amt, &R::amt},
        {Keys::gst, &R::gst},
        {Keys::amtGST, &R::amtGST},
        {Keys::total, &R::total},
        {Keys::purchaseDate, &R::purchaseDate},
        {Keys::poNo, &R::poNo},
        {Keys::supName, &R::supName},
        {Keys::supCode, &R::supCode},
        {Keys::supAddress, &R::supAddress},
        {Keys::pincode, &R::pincode},
        {Keys::supMobile, &R::supMobile},
        {Keys::grandTotal, &R::grandTotal},
        {Keys::extraCharge, &R::extraCharge},
        {Keys::discount, &R::discount},
        {Keys::invoiceNo, &R::invoiceNo},
        {Keys::payType, &R::payType},
        {Keys::returnTotal, &R::returnTotal},
        {RecordKeys::returnQty, &R::returnQty},
    };
    return all;
}

QStringList PurchaseRow::keys()
{
    return RecordType::keys(fields());
}

const RecordFields<PurchaseRow> &PurchaseRow::itemFields()
{
    namespace Keys = RecordKeys;
    // Omits sNo and totalWeight, which belong to reels, and returnQty, which is in neither
    // outgoing shape but is still read by fromRow().
    static const RecordFields<PurchaseRow> item = RecordType::picked(
        fields(), {Keys::date, Keys::prodCode, Keys::prodName, Keys::unit, Keys::qty, Keys::rate, Keys::amt, Keys::gst,
                   Keys::amtGST, Keys::total, Keys::purchaseDate, Keys::poNo, Keys::supName, Keys::supCode,
                   Keys::supAddress, Keys::pincode, Keys::supMobile, Keys::grandTotal, Keys::extraCharge,
                   Keys::discount, Keys::invoiceNo, Keys::payType, Keys::returnTotal});
    return item;
}

const RecordFields<PurchaseRow> &PurchaseRow::reelFields()
{
    namespace Keys = RecordKeys;
    // Omits qty as well as returnQty. isReel() relies on this: a line read back with a quantity
    // would no longer count as a reel, even with its sNo filled.
    static const RecordFields<PurchaseRow> reel = RecordType::picked(
        fields(), {Keys::date, Keys::prodCode, Keys::prodName, Keys::unit, Keys::sNo, Keys::totalWeight, Keys::rate,
                   Keys::amt, Keys::gst, Keys::amtGST, Keys::total, Keys::poNo, Keys::purchaseDate, Keys::supName,
                   Keys::supCode, Keys::supAddress, Keys::pincode, Keys::supMobile, Keys::grandTotal,
                   Keys::extraCharge, Keys::discount, Keys::invoiceNo, Keys::payType, Keys::returnTotal});
    return reel;
}

JsonBody PurchaseRow::itemBody() const
{
    return onTheWire(*this, itemFields());
}

JsonBody PurchaseRow::reelBody() const
{
    return onTheWire(*this, reelFields());
}

PurchaseRow PurchaseRow::fromRow(const QJsonObject &row)
{
    return RecordType::fromRow(row, fields());
}
