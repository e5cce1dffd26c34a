#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// The next code of a register whose codes are a letter and a number ("C041" -> "C042", "S999" -> "S1000").
// It follows the last record of the register, not the largest code: the register's own order is what the
// office counts by. A last code whose number cannot be read (never written by this system) falls back to one
// more than the largest readable number, so the code still cannot repeat one in the register. An empty
// register starts at 001.
QString nextPartyCode(QChar prefix, const QStringList &codesInRegisterOrder);

QString nextCustomerCode(const QStringList &codesInRegisterOrder);

// The field tests of the customer entry: the message shown under the field, "" when it passes.
namespace CustomerEntryRules {
QString codeMessage(const QString &code);
QString addressMessage(const QString &address);
QString nameMessage(const QString &name);
QString mobileMessage(const QString &mobile);
QString gstinMessage(const QString &gstin);
inline const QString noPaymentType = QStringLiteral("Payment Type");
inline const QString paymentTypeMessage = QStringLiteral("* select a payment Type");
QStringList paymentTypes(); // the drop-down, placeholder first
} // namespace CustomerEntryRules

// The tests of the customer edit, in the order UPDATE runs them: the first failing message, "" when all pass.
QString customerEditMessage(const QString &name, const QString &mobile, const QString &address,
                            const QString &pincode, const QString &gstin);
