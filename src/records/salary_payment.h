#pragma once

#include "platform/json_body.h"
#include "records/record_type.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// One payment of salary (the `salary_payment` table): who, for which days, the hours worked and what was paid,
// every value a text as the payment entry sends it.
struct SalaryPayment
{
    QString entryDate{};
    QString empID{};
    QString empName{};
    QString position{};
    QString fromDate{};
    QString toDate{};
    QString workHours{};
    QString paidSalary{};

    static const RecordFields<SalaryPayment> &fields();
    static QStringList keys();

    JsonBody toBody() const;
    static SalaryPayment fromRow(const QJsonObject &row);

    bool operator==(const SalaryPayment &) const = default;
};
