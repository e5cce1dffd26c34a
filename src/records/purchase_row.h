#pragma once

#include "platform/json_body.h"
#include "records/record_type.h"
#include "records/supplier_bill.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// One line of a purchase invoice (the `purchase_entry_item` table): the purchase entry writes one per item line
// ("purchase_entry_item") or per paper reel ("purchase_entry_item_gsm"); the purchase reports, views and invoice
// documents read them back, and the purchase returns set `returnTotal`. Item rows carry `qty`, reel rows `sNo` and
// `totalWeight`. Every line repeats the invoice's particulars, its GST amount and its grand total.
struct PurchaseRow
{
    QString date{};
    QString prodCode{};
    QString prodName{};
    QString unit{};
    QString qty{};
    QString sNo{};
    QString totalWeight{};
    QString rate{};
    QString amt{};
    QString gst{};
    QString amtGST{};
    QString total{};
    QString purchaseDate{};
    QString poNo{};
    QString supName{};
    QString supCode{};
    QString supAddress{};
    QString pincode{};
    QString supMobile{};
    QString grandTotal{};
    QString extraCharge{};
    QString discount{};
    QString invoiceNo{};
    QString payType{};
    QString returnTotal{};
    QString returnQty{};

    // Every field, in the order the table declares them.
    static const RecordFields<PurchaseRow> &fields();
    static QStringList keys();
    // What an item line sends, and a reel, each in its own order.
    static const RecordFields<PurchaseRow> &itemFields();
    static const RecordFields<PurchaseRow> &reelFields();

    // The line as the entry sends it: the grand total as a JSON number, no payment type as null.
    JsonBody itemBody() const;
    JsonBody reelBody() const;
    static PurchaseRow fromRow(const QJsonObject &row);
    // A reel's line has a serial number and no quantity.
    bool isReel() const { return qty.isEmpty() && !sNo.isEmpty(); }
    // The supplier's bill the line is of.
    SupplierBill bill() const { return SupplierBill{invoiceNo, supCode, supName}; }

    bool operator==(const PurchaseRow &) const = default;
};
