#pragma once

#include "platform/json_body.h"
#include "records/record_type.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// One item line of a hand-bill delivery challan (the `handbill_dc` table): the hand-bill entry writes one per item
// line, each repeating the challan's number, date, customer, transport and grand total; the hand-bill report, its
// printed list and the hand-bill document read them back. Every value is text; a line without an item chosen
// sends its item group and name as null.
struct HandBillChallanRow
{
    QString dcNo{};
    QString invoiceNo{};
    QString date{};
    QString orderNo{};
    QString custName{};
    QString custMobile{};
    QString custAddress{};
    QString pincode{};
    QString supplyPlace{};
    QString transNo{};
    QString itemGroup{};
    QString itemName{};
    QString qty{};
    QString rateperunit{};
    QString amount{};
    QString gstAmnt{};
    QString totalAmnt{};
    QString grandTotal{};

    static const RecordFields<HandBillChallanRow> &fields();
    static QStringList keys();

    // Every field as its text, an empty item group or item name as null.
    JsonBody toBody() const;
    static HandBillChallanRow fromRow(const QJsonObject &row);

    bool operator==(const HandBillChallanRow &) const = default;
};
