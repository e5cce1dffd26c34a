#pragma once

#include <QString>
#include <QStringList>

// "S" and at least three digits, following the last record of the register (see nextPartyCode).
QString nextSupplierCode(const QStringList &codesInRegisterOrder);

// The field tests of the supplier entry: the message shown under the field, "" when it passes.
namespace SupplierEntryRules {
QString codeMessage(const QString &code);
QString nameMessage(const QString &name);
QString mobileMessage(const QString &mobile);
QString gstinMessage(const QString &gstin);
} // namespace SupplierEntryRules

// The checks of the supplier view, in the order UPDATE runs them: the first failing message, "" when all pass.
QString supplierViewMessage(const QString &name, const QString &address, const QString &pincode,
                            const QString &mobile);
