#pragma once

#include "records/salary_payment.h"
#include "kit/entry_form.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The checks and the record of the salary payment entry, and the checks of the fingerprint device form.
namespace PaymentRules {

inline const QString idLabel = QStringLiteral("Employee ID");
inline const QString nameLabel = QStringLiteral("Employee Name");
inline const QString fromLabel = QStringLiteral("From Date");
inline const QString toLabel = QStringLiteral("Enter To date");
inline const QString positionLabel = QStringLiteral("Position");
inline const QString hoursLabel = QStringLiteral("Working Hours");
inline const QString paidLabel = QStringLiteral("Paid Salary");
inline const QString positionMessage = QStringLiteral("* select a position");

QStringList positions();

// The field check that shows `message(label, values)` under the field.
FieldCheck checkOf(QString (*message)(const QString &label, const FormValues &values), const QString &label);
// The "Submit" (green), "Reset" (blue) and "Cancel" (red) row of the payment and device forms.
QList<EntryFormButton> submitResetCancel();

// Every field's check of the payment form, by label.
QString paymentMessage(const QString &label, const FormValues &values);
// "* select a position" while none is chosen ("" or "Position").
QString positionRefusal(const QString &position);

struct PaymentForm
{
    QString empID;
    QString name;
    QString position;
    QDate from; // invalid while none is chosen
    QDate to;
    QString hours;
    QString paid;
};
// The record a passing Submit sends, stamped with the moment of the submit.
SalaryPayment record(const PaymentForm &form, const QDateTime &submitted);

// The fingerprint device form.
inline const QString fpIdLabel = QStringLiteral("FP ID");
inline const QString deviceNameLabel = QStringLiteral("FB Device Name");
inline const QString ipLabel = QStringLiteral("IP Address");
QString deviceMessage(const QString &label, const FormValues &values);

} // namespace PaymentRules
