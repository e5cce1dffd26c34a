/*
 * Holds the checks and the record of the payment form, and the checks of the device form. A check
 * answers with the text to show under its field, and an empty text means the field passes.
 * `checkOf` wraps a message function and one label into the shape a form field takes, so one
 * function can serve all the fields of a form.
 */
#include "employees/payment_rules.h"

#include "platform/formatting.h"
#include "kit/report_filter.h"

#include <QHash>

namespace PaymentRules {

QStringList positions()
{
    return {QStringLiteral("Operator"), QStringLiteral("Assistant")};
}

// Copies the function pointer and the label into the check, so it doesn't depend on the caller's
// variables. The form mode is ignored: the same rule holds in each mode.
FieldCheck checkOf(QString (*message)(const QString &label, const FormValues &values), const QString &label)
{
    return [message, label](const FormValues &values, FormMode) { return message(label, values); };
}

QList<EntryFormButton> submitResetCancel()
{
    return {{QStringLiteral("Submit"), Qt::darkGreen}, {QStringLiteral("Reset"), Qt::blue},
            {QStringLiteral("Cancel"), Qt::red}};
}

QString paymentMessage(const QString &label, const FormValues &values)
{
    // Covers only the plain "must not be empty" fields. A label missing here and below gets an
    // empty text from the lookup, so a new field passes unchecked until it is added.
    static const QHash<QString, QString> messages{{idLabel, QStringLiteral("* Enter Employee ID")},
                                                  {nameLabel, QStringLiteral("* Enter Employee Name")},
                                                  {hoursLabel, QStringLiteral("* Enter Working Hours")},
                                                  {paidLabel, QStringLiteral("* Enter Paid Salary")}};
    if (label == fromLabel)
        return enterFromDateValidator(values.value(label));
    if (label == toLabel)
        return enterToDateValidator(values.value(label));
    if (label == positionLabel)
        return positionRefusal(values.value(label));
    return values.value(label).isEmpty() ? messages.value(label) : QString();
}

QString positionRefusal(const QString &position)
{
    // The match is exact and case-sensitive: "Operator" passes, "operator" is refused.
    return positions().contains(position) ? QString() : positionMessage;
}

SalaryPayment record(const PaymentForm &form, const QDateTime &submitted)
{
    // An unchosen date is sent as an empty text, a chosen one as year-month-day, such as
    // 2024-03-05.
    const auto day = [](const QDate &date) { return date.isValid() ? date.toString(Qt::ISODate) : QString(); };
    return SalaryPayment{.entryDate = Formatting::requestDateTime(submitted),
                         .empID = form.empID,
                         .empName = form.name,
                         .position = form.position,
                         .fromDate = day(form.from),
                         .toDate = day(form.to),
                         .workHours = form.hours,
                         .paidSalary = form.paid};
}

QString deviceMessage(const QString &label, const FormValues &values)
{
    static const QHash<QString, QString> messages{{fpIdLabel, QStringLiteral("* Enter FP Id")},
                                                  {deviceNameLabel, QStringLiteral("* Enter FB Device Name")},
                                                  {ipLabel, QStringLiteral("* Enter IP Address")}};
    return values.value(label).isEmpty() ? messages.value(label) : QString();
}

} // namespace PaymentRules
