#pragma once

#include "platform/json_body.h"
#include "records/record_type.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// One customer of the customer register (the `customer` table), as its readers take it: the sales order and
// invoicing screens fill a customer's particulars from it, the register's report lists it. Every value is read as
// its text; the mobile number, which the register keeps as a number, reads as its digits.
struct CustomerRecord
{
    QString custCode{};
    QString custName{};
    QString custAddress{};
    QString custMobile{};
    QString gstin{};
    QString custPaytype{};
    QString pincode{};
    QString date{};
    QString modifyDate{};

    // Every field, in the order the register declares them.
    static const RecordFields<CustomerRecord> &fields();
    static QStringList keys();

    JsonBody toBody() const;
    static CustomerRecord fromRow(const QJsonObject &row);

    bool operator==(const CustomerRecord &) const = default;
};
