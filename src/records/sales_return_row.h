#pragma once

#include "platform/json_body.h"
#include "records/record_type.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// One stored line of a sales return (the `sales_return` table): the return's number, date, invoice, customer code,
// pincode and grand total, which every line of the return repeats, and one returned item line. Every value is a
// text. The sales return entry writes it; the returns report, the return's view and its document read it.
struct SalesReturnRow
{
    QString date{}; // the entry's opening moment, "yyyy-MM-dd HH:mm:ss.zzz"
    QString invoiceNo{};
    QString salRetNo{};
    QString custCode{};
    QString itemGroup{};
    QString itemName{};
    QString gst{};
    QString qty{};
    QString rate{};
    QString amt{};
    QString amtGST{};
    QString total{};
    QString saleInvNo{}; // always "SR001"
    QString salesQty{};  // always empty
    QString totQty{};    // always empty
    QString grandtotal{}; // the return's grand total; the report answers it as `grandTotal`
    QString pincode{};

    static const RecordFields<SalesReturnRow> &fields();
    static QStringList keys();

    JsonBody toBody() const;
    static SalesReturnRow fromRow(const QJsonObject &row);

    bool operator==(const SalesReturnRow &) const = default;
};
