/*
 * Converts one item line of a hand-bill challan to and from JSON through a single field table. The
 * outgoing body departs from the table in one respect, the two item names that may be null, while
 * reading a row back uses the table as it stands.
 */
#include "records/hand_bill_challan_row.h"

#include "records/record_keys.h"

const RecordFields<HandBillChallanRow> &HandBillChallanRow::fields()
{
    using R = HandBillChallanRow;
    namespace Keys = RecordKeys;
    static const RecordFields<R> all{
        {Keys::dcNo, &R::dcNo},
        {Keys::invoiceNo, &R::invoiceNo},
        {Keys::date, &R::date},
        {Keys::orderNo, &R::orderNo},
        {Keys::custName, &R::custName},
        {Keys::custMobile, &R::custMobile},
        {Keys::custAddress, &R::custAddress},
        {Keys::pincode, &R::pincode},
        {Keys::supplyPlace, &R::supplyPlace},
        {Keys::transNo, &R::transNo},
        {Keys::itemGroup, &R::itemGroup},
        {Keys::itemName, &R::itemName},
        {Keys::qty, &R::qty},
        {Keys::rateperunit, &R::rateperunit},
        {Keys::amount, &R::amount},
        {Keys::gstAmnt, &R::gstAmnt},
        {Keys::totalAmnt, &R::totalAmnt},
        {Keys::grandTotal, &R::grandTotal},
    };
    return all;
}

QStringList HandBillChallanRow::keys()
{
    return RecordType::keys(fields());
}

JsonBody HandBillChallanRow::toBody() const
{
    JsonBody body = RecordType::toBody(*this, fields());
    // Just these two keys get null for an empty text; an empty qty or amount keeps the form the
    // general conversion gave it. The keys are already in the body, so the second add has to
    // replace the first value.
    const auto textOrNull = [](const QString &text) {
        return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
    };
    body.add(RecordKeys::itemGroup, textOrNull(itemGroup));
    body.add(RecordKeys::itemName, textOrNull(itemName));
    return body;
}

HandBillChallanRow HandBillChallanRow::fromRow(const QJsonObject &row)
{
    return RecordType::fromRow(row, fields());
}
