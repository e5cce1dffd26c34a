#include "sales_orders/order_save_checks.h"

#include "sales_orders/sales_order_rules.h"
#include "kit/list_helpers.h"

#include <QRegularExpression>

namespace OrderSaveChecks {

QString nameMessage(const QString &name, bool atLeastThreeLetters)
{
    if (name.isEmpty())
        return QStringLiteral("* Enter a Customer/Company Name");
    if (atLeastThreeLetters && name.size() < 3)
        return QStringLiteral("* Customer/Company Name should have at least 3 letters");
    return {};
}

QString mobileMessage(const QString &mobile)
{
    if (mobile.isEmpty())
        return QStringLiteral("* Enter a Customer Mobile");
    if (mobile.size() != 10)
        return QStringLiteral("* Mobile number should be 10 digits");
    return {};
}

QString gstinMessage(const QString &gstin)
{
    if (gstin.isEmpty())
        return QStringLiteral("* Enter a GSTIN");
    if (!isValidGstin(gstin))
        return QStringLiteral("* Invalid GSTIN");
    return {};
}

QString formCheck(const FormValues &values, FormMode mode)
{
    const bool numbered = mode == withoutOrderNumber;
    if (!numbered && values.value(orderNumberLabel).isEmpty())
        return QStringLiteral("* Enter a Order Number");
    QString message = nameMessage(values.value(customerNameLabel), numbered);
    if (message.isEmpty())
        message = mobileMessage(values.value(mobileLabel));
    if (!message.isEmpty())
        return message;
    if (values.value(addressLabel).isEmpty())
        return QStringLiteral("* Enter a Customer Address");
    if (numbered) {
        static const QRegularExpression pincodePattern(QStringLiteral("^[0-9]{6}$"));
        const QString pincode = values.value(pincodeLabel);
        if (pincode.isEmpty())
            return QStringLiteral("* Enter a pincode");
        if (!pincodePattern.match(pincode).hasMatch())
            return QStringLiteral("* Enter a valid pincode with exactly 6 digits");
    }
    return gstinMessage(values.value(gstinLabel));
}

QString rowRefusal(const QList<RowData> &rows, int index)
{
    const RowData &row = rows.at(index);
    if (index > 0 && row.itemGroup == rows.at(index - 1).itemGroup && row.itemName == rows.at(index - 1).itemName)
        return QStringLiteral("Already Exist the Products");
    if (SalesOrderRules::isRefusedZero(row.quantity))
        return QStringLiteral("Quantity cannot be 0");
    return {};
}

} // namespace OrderSaveChecks
