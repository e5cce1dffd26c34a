/*
 * Converts two separate records, a purchase return row and a raw material issue, to and from JSON.
 * Each type has its own key table, which its keys(), toBody() and fromRow() share, so a change to
 * one table leaves the other record alone. Amounts and quantities stay text throughout.
 */
#include "records/purchase_return_row.h"

#include "records/record_keys.h"
#include "records/record_keys.h"

const RecordFields<PurchaseReturnRow> &PurchaseReturnRow::fields()
{
    using R = PurchaseReturnRow;
    namespace Keys = RecordKeys;
    // Each member is a QString, so a key paired with the wrong member still compiles. Sending and
    // reading would then agree with each other while the value sits under the wrong key.
    static const RecordFields<R> all{
        {Keys::date, &R::date},         {Keys::invoiceNo, &R::invoiceNo},   {RecordKeys::preturnNo, &R::preturnNo},
        {Keys::supCode, &R::supCode},   {Keys::supName, &R::supName},       {Keys::supAddress, &R::supAddress},
        {Keys::supMobile, &R::supMobile}, {Keys::pincode, &R::pincode},     {Keys::prodCode, &R::prodCode},
        {Keys::prodName, &R::prodName}, {Keys::unit, &R::unit},             {Keys::qty, &R::qty},
        {Keys::rate, &R::rate},         {Keys::amt, &R::amt},               {Keys::gst, &R::gst},
        {Keys::amtGST, &R::amtGST},     {Keys::total, &R::total},           {RecordKeys::reason, &R::reason},
        {Keys::grandTotal, &R::grandTotal},
    };
    return all;
}

QStringList PurchaseReturnRow::keys()
{
    return RecordType::keys(fields());
}

JsonBody PurchaseReturnRow::toBody() const
{
    return RecordType::toBody(*this, fields());
}

PurchaseReturnRow PurchaseReturnRow::fromRow(const QJsonObject &row)
{
    return RecordType::fromRow(row, fields());
}

const RecordFields<RawMaterialIssue> &RawMaterialIssue::fields()
{
    using R = RawMaterialIssue;
    namespace Keys = RecordKeys;
    // Shares its five keys with the return row, but the member pointers belong to
    // RawMaterialIssue, so the two tables cannot be interchanged.
    static const RecordFields<R> all{{Keys::date, &R::date}, {Keys::prodCode, &R::prodCode},
                                     {Keys::prodName, &R::prodName}, {Keys::unit, &R::unit}, {Keys::qty, &R::qty}};
    return all;
}

QStringList RawMaterialIssue::keys()
{
    return RecordType::keys(fields());
}

JsonBody RawMaterialIssue::toBody() const
{
    return RecordType::toBody(*this, fields());
}

RawMaterialIssue RawMaterialIssue::fromRow(const QJsonObject &row)
{
    return RecordType::fromRow(row, fields());
}
