#include "masters/customer_rules.h"

#include "kit/counted_number.h"
#include "kit/list_helpers.h"

#include <optional>

namespace {
std::optional<qlonglong> codeNumber(const QString &code)
{
    return CountedNumber::counterIn(code, 1, CountedNumber::Reading::DigitsOnly);
}
} // namespace

QString nextPartyCode(QChar prefix, const QStringList &codesInRegisterOrder)
{
    qlonglong next = 1;
    if (!codesInRegisterOrder.isEmpty()) {
        if (const auto last = codeNumber(codesInRegisterOrder.last())) {
            next = *last + 1;
        } else {
            qlonglong largest = 0;
            for (const QString &code : codesInRegisterOrder)
                largest = std::max(largest, codeNumber(code).value_or(0));
            next = largest + 1;
        }
    }
    return CountedNumber{prefix}.numbered(next);
}

QString nextCustomerCode(const QStringList &codesInRegisterOrder)
{
    return nextPartyCode(QLatin1Char('C'), codesInRegisterOrder);
}

namespace CustomerEntryRules {

QString codeMessage(const QString &code)
{
    return code.isEmpty() ? QStringLiteral("* Enter Customer Code") : QString();
}

QString addressMessage(const QString &address)
{
    return address.isEmpty() ? QStringLiteral("* Enter Address") : QString();
}

QString nameMessage(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("* Enter Customer/Company Name") : QString();
}

QString mobileMessage(const QString &mobile)
{
    if (mobile.isEmpty())
        return QStringLiteral("* Enter Mobile Number");
    if (mobile.size() < 10)
        return QStringLiteral("* Mobile Number should be 10 digits");
    return {};
}

QString gstinMessage(const QString &gstin)
{
    if (gstin.isEmpty())
        return QStringLiteral("* Enter GSTIN");
    if (!isValidGstin(gstin))
        return QStringLiteral("* Enter a valid GSTIN");
    return {};
}

QStringList paymentTypes()
{
    return {noPaymentType, QStringLiteral("Cash"), QStringLiteral("Online"), QStringLiteral("Credit")};
}

} // namespace CustomerEntryRules

QString customerEditMessage(const QString &name, const QString &mobile, const QString &address,
                            const QString &pincode, const QString &gstin)
{
    if (name.isEmpty())
        return QStringLiteral("* Enter a Customer Name");
    if (mobile.isEmpty())
        return QStringLiteral("* Enter a Customer Mobile");
    if (mobile.size() != 10)
        return QStringLiteral("* Mobile number should be 10 digits");
    if (address.isEmpty())
        return QStringLiteral("* Enter a Customer Address");
    if (pincode.isEmpty())
        return QStringLiteral("* Enter a pincode");
    if (pincode.size() != 6)
        return QStringLiteral("* Enter a valid pincode");
    if (gstin.isEmpty())
        return QStringLiteral("* Enter a GSTIN");
    if (!isValidGstin(gstin))
        return QStringLiteral("* Invalid GSTIN");
    return {};
}
