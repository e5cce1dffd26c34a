#include "records/sales_return_row.h"

#include "records/record_keys.h"

const RecordFields<SalesReturnRow> &SalesReturnRow::fields()
{
    using R = SalesReturnRow;
    namespace Keys = RecordKeys;
    static const RecordFields<R> all{
        {Keys::date, &R::date},         {Keys::invoiceNo, &R::invoiceNo}, {Keys::salRetNo, &R::salRetNo},
        {Keys::custCode, &R::custCode}, {Keys::itemGroup, &R::itemGroup}, {Keys::itemName, &R::itemName},
        {Keys::gst, &R::gst},           {Keys::qty, &R::qty},             {Keys::rate, &R::rate},
        {Keys::amt, &R::amt},           {Keys::amtGST, &R::amtGST},       {Keys::total, &R::total},
        {Keys::saleInvNo, &R::saleInvNo}, {Keys::salesQty, &R::salesQty}, {Keys::totQty, &R::totQty},
        {Keys::returnGrandtotal, &R::grandtotal}, {Keys::pincode, &R::pincode},
    };
    return all;
}

QStringList SalesReturnRow::keys()
{
    return RecordType::keys(fields());
}

JsonBody SalesReturnRow::toBody() const
{
    return RecordType::toBody(*this, fields());
}

SalesReturnRow SalesReturnRow::fromRow(const QJsonObject &row)
{
    return RecordType::fromRow(row, fields());
}
