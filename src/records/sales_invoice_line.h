#pragma once

#include "platform/json_body.h"
#include "records/record_type.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// One stored line of a sales invoice (the `sales_invoice` table): the invoice's header values, which every line of
// the invoice repeats, and one item line. Every value is a text, as the entries send it and as the documents print
// it. The sales entry writes all of it; the older sales entry writes twenty of the keys in an order of its own; the
// sales report, the invoice's view, printed report and edit, and the tax invoice read it.
struct SalesInvoiceLine
{
    QString invoiceNo{};
    QString date{}; // "yyyy-MM-dd HH:mm:ss.zzz"; the server stamps one when it is empty
    QString orderNo{}; // every order the invoice was raised against, joined by ", "
    QString custCode{};
    QString custName{};
    QString custAddress{};
    QString custMobile{}; // the server answers it as a number when it is all digits; read back as its digits
    QString gstin{};
    QString deliveryType{};
    QString payType{};
    QString unit{};
    QString itemGroup{};
    QString itemName{};
    QString totalCone{};
    QString rate{};
    QString gst{};
    QString qty{};
    QString amt{};
    QString amtGST{};
    QString total{};
    QString grandTotal{};
    QString salesQty{};
    QString pincode{};
    QString pendingQty{};
    QString checkOrderNo{}; // the sales orders behind the chosen pending orders
    QString individualOrderNo{}; // the order this item line comes from
    QString orderDate{};
    QString noNdate{}; // "order number/order date"
    QString transportNo{};
    QString saleInvNo{}; // the sales return entry's mark on an invoice returned against; no sales entry sends it

    // Every field: those the sales entry sends, in its order, then the return entry's mark.
    static const RecordFields<SalesInvoiceLine> &fields();
    static QStringList keys();
    // What the sales entry sends: every field but the mark.
    static const RecordFields<SalesInvoiceLine> &entryFields();
    // The older sales entry's twenty keys, in its order.
    static const RecordFields<SalesInvoiceLine> &olderEntryFields();

    JsonBody toBody() const;
    JsonBody olderEntryBody() const;
    static SalesInvoiceLine fromRow(const QJsonObject &row);

    // The order number the readers show: the one the invoice was checked against when the entry recorded one,
    // else the order it was raised from.
    QString shownOrderNo() const;

    bool operator==(const SalesInvoiceLine &) const = default;
};
