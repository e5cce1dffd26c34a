#pragma once

#include "platform/json_body.h"
#include "records/record_type.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// One row of a receipt against sales invoices (the `balanace_sheet` table): the sales balance sheet writes one per
// invoice of the receipt, each repeating the receipt's particulars (the joined invoice numbers, the date, the
// customer, the amounts and the credit or debit) beside its own invoice, amount, received and balance cells; the
// sales balance report and its document read them back.
struct SalesBalanceRow
{
    QString invoiceNo{};
    QString date{};
    QString custCode{};
    QString custName{};
    QString chequeAmt{};
    QString deductionAmt{};
    QString receivedAmt{};
    QString grandTotal{};
    QString deductionType{};
    QString chequeNo{};
    QString bankName{};
    QString credit{};
    QString debit{};
    QString individual_invoice{};
    QString individual_Amt{};
    QString individual_cheque{};
    QString individual_balance{};

    static const RecordFields<SalesBalanceRow> &fields();
    static QStringList keys();
    JsonBody toBody() const;
    static SalesBalanceRow fromRow(const QJsonObject &row);

    bool operator==(const SalesBalanceRow &) const = default;
};

// One row of a payment against purchase invoices (the `balanace_sheet_purchase` table), written by the purchase
// balance sheet as its sales twin writes its rows and read back by the purchase balance report and its document.
// No payment type chosen travels as null; a cheque number is never asked for and travels empty.
struct PurchaseBalanceRow
{
    QString invoiceNo{};
    QString date{};
    QString supCode{};
    QString supName{};
    QString chequeAmt{};
    QString grandTotal{};
    QString payType{};
    QString chequeNo{};
    QString transId{};
    QString credit{};
    QString debit{};
    QString individual_invoice{};
    QString individual_Amt{};
    QString individual_cheque{};
    QString individual_balance{};

    static const RecordFields<PurchaseBalanceRow> &fields();
    static QStringList keys();
    // Every field as its text, but an empty payment type as null.
    JsonBody toBody() const;
    static PurchaseBalanceRow fromRow(const QJsonObject &row);

    bool operator==(const PurchaseBalanceRow &) const = default;
};
