#pragma once

#include "platform/json_body.h"
#include "records/record_type.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// One returned product of a purchase return (the `purchase_return` table): the return entry writes one per row
// ("purchase_ret_item"); the return report, view and documents read them back. Every row of one return repeats its
// date, number, invoice, supplier and grand total.
struct PurchaseReturnRow
{
    QString date{};
    QString invoiceNo{};
    QString preturnNo{};
    QString supCode{};
    QString supName{};
    QString supAddress{};
    QString supMobile{};
    QString pincode{};
    QString prodCode{};
    QString prodName{};
    QString unit{};
    QString qty{};
    QString rate{};
    QString amt{};
    QString gst{};
    QString amtGST{};
    QString total{};
    QString reason{};
    QString grandTotal{};

    // Every field, in the order the entry sends them.
    static const RecordFields<PurchaseReturnRow> &fields();
    static QStringList keys();

    JsonBody toBody() const;
    static PurchaseReturnRow fromRow(const QJsonObject &row);

    bool operator==(const PurchaseReturnRow &) const = default;
};

// One product issued out of the raw material stock (the `rawmeterial_entry` table): the issue entry writes one per
// row, the issue report lists them.
struct RawMaterialIssue
{
    QString date{};
    QString prodCode{};
    QString prodName{};
    QString unit{};
    QString qty{};

    static const RecordFields<RawMaterialIssue> &fields();
    static QStringList keys();

    JsonBody toBody() const;
    static RawMaterialIssue fromRow(const QJsonObject &row);

    bool operator==(const RawMaterialIssue &) const = default;
};
