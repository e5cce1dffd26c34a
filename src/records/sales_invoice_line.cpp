#include "records/sales_invoice_line.h"

#include "records/record_keys.h"

const RecordFields<SalesInvoiceLine> &SalesInvoiceLine::fields()
{
    using L = SalesInvoiceLine;
    namespace Keys = RecordKeys;
    static const RecordFields<L> all{
        {Keys::invoiceNo, &L::invoiceNo},
        {Keys::date, &L::date},
        {Keys::orderNo, &L::orderNo},
        {Keys::custCode, &L::custCode},
        {Keys::custName, &L::custName},
        {Keys::custAddress, &L::custAddress},
        {Keys::custMobile, &L::custMobile},
        {Keys::gstin, &L::gstin},
        {Keys::deliveryType, &L::deliveryType},
        {Keys::payType, &L::payType},
        {Keys::unit, &L::unit},
        {Keys::itemGroup, &L::itemGroup},
        {Keys::itemName, &L::itemName},
        {Keys::totalCone, &L::totalCone},
        {Keys::rate, &L::rate},
        {Keys::gst, &L::gst},
        {Keys::qty, &L::qty},
        {Keys::amt, &L::amt},
        {Keys::amtGST, &L::amtGST},
        {Keys::total, &L::total},
        {Keys::grandTotal, &L::grandTotal},
        {Keys::salesQty, &L::salesQty},
        {Keys::pincode, &L::pincode},
        {Keys::pendingQty, &L::pendingQty},
        {Keys::checkOrderNo, &L::checkOrderNo},
        {Keys::individualOrderNo, &L::individualOrderNo},
        {Keys::orderDate, &L::orderDate},
        {Keys::noNdate, &L::noNdate},
        {Keys::transportNo, &L::transportNo},
        {Keys::saleInvNo, &L::saleInvNo},
    };
    return all;
}

const RecordFields<SalesInvoiceLine> &SalesInvoiceLine::entryFields()
{
    static const RecordFields<SalesInvoiceLine> sent = [] {
        QStringList keys = SalesInvoiceLine::keys();
        keys.removeAll(RecordKeys::saleInvNo);
        return RecordType::picked(fields(), keys);
    }();
    return sent;
}

QStringList SalesInvoiceLine::keys()
{
    return RecordType::keys(fields());
}

const RecordFields<SalesInvoiceLine> &SalesInvoiceLine::olderEntryFields()
{
    // The item's rate before its unit, and nothing of pending orders, transport or GST.
    namespace Keys = RecordKeys;
    static const RecordFields<SalesInvoiceLine> older = RecordType::picked(
        fields(), {Keys::invoiceNo, Keys::date, Keys::orderNo, Keys::custCode, Keys::custName, Keys::custAddress,
                   Keys::custMobile, Keys::gstin, Keys::deliveryType, Keys::payType, Keys::itemGroup, Keys::itemName,
                   Keys::rate, Keys::unit, Keys::qty, Keys::amt, Keys::amtGST, Keys::total, Keys::grandTotal,
                   Keys::salesQty});
    return older;
}

JsonBody SalesInvoiceLine::toBody() const
{
    return RecordType::toBody(*this, entryFields());
}

JsonBody SalesInvoiceLine::olderEntryBody() const
{
    return RecordType::toBody(*this, olderEntryFields());
}

SalesInvoiceLine SalesInvoiceLine::fromRow(const QJsonObject &row)
{
    return RecordType::fromRow(row, fields());
}

QString SalesInvoiceLine::shownOrderNo() const
{
    return checkOrderNo.isEmpty() ? orderNo : checkOrderNo;
}
