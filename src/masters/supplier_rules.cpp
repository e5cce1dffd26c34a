#include "masters/supplier_rules.h"

#include "masters/customer_rules.h"

QString nextSupplierCode(const QStringList &codesInRegisterOrder)
{
    return nextPartyCode(QLatin1Char('S'), codesInRegisterOrder);
}

namespace SupplierEntryRules {

QString codeMessage(const QString &code)
{
    return code.isEmpty() ? QStringLiteral("* Enter Supplier Code") : QString();
}

QString nameMessage(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("* Enter Supplier/Company Name") : QString();
}

// The supplier entry shares the customer entry's wording for the mobile number and the GSTIN.
QString mobileMessage(const QString &mobile)
{
    return CustomerEntryRules::mobileMessage(mobile);
}

QString gstinMessage(const QString &gstin)
{
    return CustomerEntryRules::gstinMessage(gstin);
}

} // namespace SupplierEntryRules

QString supplierViewMessage(const QString &name, const QString &address, const QString &pincode,
                            const QString &mobile)
{
    if (name.isEmpty())
        return QStringLiteral("* Enter a Supplier/Company Name");
    if (address.isEmpty())
        return QStringLiteral("* Enter a Supplier Address");
    if (pincode.isEmpty())
        return QStringLiteral("* Enter a Pincode");
    if (pincode.size() != 6)
        return QStringLiteral("* Enter a valid pincode");
    if (mobile.isEmpty())
        return QStringLiteral("* Enter a Supplier Mobile Number ");
    if (mobile.size() != 10)
        return QStringLiteral("* Mobile Number should be\n 10 Digit");
    return {};
}
