#pragma once

#include "platform/json_body.h"
#include "records/record_type.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// One item of a purchase order (the `po_items` table): the purchase order entry writes one per item row, all of
// them sharing the order's number, date, supplier and delivery date; the order documents, report and views, the
// purchase entry's PO numbers and the pending purchase orders read them back. Every value is text.
struct PurchaseOrderRow
{
    QString deliveryDate{};
    QString prodCode{};
    QString prodName{};
    QString unit{};
    QString qty{};
    QString date{};
    QString poNo{};
    QString supName{};
    QString supCode{};

    static const RecordFields<PurchaseOrderRow> &fields();
    static QStringList keys();

    JsonBody toBody() const;
    static PurchaseOrderRow fromRow(const QJsonObject &row);

    bool operator==(const PurchaseOrderRow &) const = default;
};
