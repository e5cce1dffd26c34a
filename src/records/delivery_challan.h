#pragma once

#include "platform/json_body.h"
#include "records/record_type.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// A delivery challan raised for a sales invoice (the `delivery_challan` table): the challan entry writes one per
// challan; its report, its documents and the entry's already-saved test read them back. It carries no items: they
// are always the rows of its invoice. Every value is text.
struct DeliveryChallan
{
    QString dcNo{};
    QString invoiceNo{};
    QString date{};
    QString orderNo{};
    QString custCode{};
    QString custName{};
    QString custMobile{};
    QString custAddress{};
    QString pincode{};
    QString supplyPlace{};
    QString transNo{};
    QString grandTotal{};

    static const RecordFields<DeliveryChallan> &fields();
    static QStringList keys();

    JsonBody toBody() const;
    static DeliveryChallan fromRow(const QJsonObject &row);

    bool operator==(const DeliveryChallan &) const = default;
};
