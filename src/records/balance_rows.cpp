#include "records/balance_rows.h"

#include "records/record_keys.h"

const RecordFields<SalesBalanceRow> &SalesBalanceRow::fields()
{
    using R = SalesBalanceRow;
    namespace Keys = RecordKeys;
    static const RecordFields<R> all{
        {Keys::invoiceNo, &R::invoiceNo},
        {Keys::date, &R::date},
        {Keys::custCode, &R::custCode},
        {Keys::custName, &R::custName},
        {Keys::chequeAmt, &R::chequeAmt},
        {Keys::deductionAmt, &R::deductionAmt},
        {Keys::receivedAmt, &R::receivedAmt},
        {Keys::grandTotal, &R::grandTotal},
        {Keys::deductionType, &R::deductionType},
        {Keys::chequeNo, &R::chequeNo},
        {Keys::bankName, &R::bankName},
        {Keys::credit, &R::credit},
        {Keys::debit, &R::debit},
        {Keys::individual_invoice, &R::individual_invoice},
        {Keys::individual_Amt, &R::individual_Amt},
        {Keys::individual_cheque, &R::individual_cheque},
        {Keys::individual_balance, &R::individual_balance},
    };
    return all;
}

QStringList SalesBalanceRow::keys()
{
    return RecordType::keys(fields());
}

JsonBody SalesBalanceRow::toBody() const
{
    return RecordType::toBody(*this, fields());
}

SalesBalanceRow SalesBalanceRow::fromRow(const QJsonObject &row)
{
    return RecordType::fromRow(row, fields());
}

const RecordFields<PurchaseBalanceRow> &PurchaseBalanceRow::fields()
{
    using R = PurchaseBalanceRow;
    namespace Keys = RecordKeys;
    static const RecordFields<R> all{
        {Keys::invoiceNo, &R::invoiceNo},
        {Keys::date, &R::date},
        {Keys::supCode, &R::supCode},
        {Keys::supName, &R::supName},
        {Keys::chequeAmt, &R::chequeAmt},
        {Keys::grandTotal, &R::grandTotal},
        {Keys::payType, &R::payType},
        {Keys::chequeNo, &R::chequeNo},
        {Keys::transId, &R::transId},
        {Keys::credit, &R::credit},
        {Keys::debit, &R::debit},
        {Keys::individual_invoice, &R::individual_invoice},
        {Keys::individual_Amt, &R::individual_Amt},
        {Keys::individual_cheque, &R::individual_cheque},
        {Keys::individual_balance, &R::individual_balance},
    };
    return all;
}

QStringList PurchaseBalanceRow::keys()
{
    return RecordType::keys(fields());
}

JsonBody PurchaseBalanceRow::toBody() const
{
    JsonBody body = RecordType::toBody(*this, fields());
    body.add(RecordKeys::payType, payType.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(payType));
    return body;
}

PurchaseBalanceRow PurchaseBalanceRow::fromRow(const QJsonObject &row)
{
    return RecordType::fromRow(row, fields());
}
