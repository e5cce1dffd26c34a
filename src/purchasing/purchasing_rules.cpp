#include "purchasing/purchasing_rules.h"

#include "platform/formatting.h"
#include "kit/counted_number.h"
#include "kit/list_helpers.h"
#include "records/record_keys.h"

#include <QRegularExpression>

#include <algorithm>

namespace PurchasingRules {

QString nextSupplierCode(const QStringList &codes)
{
    const CountedNumber supplierCode{QStringLiteral("S")};
    qlonglong largest = 0;
    for (const QString &code : codes) {
        if (code.size() != 4 || !code.startsWith(supplierCode.prefix))
            continue;
        largest = std::max(largest, CountedNumber::counterIn(code, 1, CountedNumber::Reading::DigitsOnly).value_or(0));
    }
    return supplierCode.numbered(largest + 1);
}

std::optional<Product> productOfSuggestion(const QString &suggestion)
{
    static const QRegularExpression pattern(QStringLiteral("^(.+?) - (.+)$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(suggestion);
    if (!match.hasMatch())
        return std::nullopt;
    return Product{match.captured(1).trimmed(), match.captured(2).trimmed()};
}

bool isReel(const QString &prodName)
{
    return prodName.startsWith(QStringLiteral("GSM"));
}

QStringList supplierNames(const QList<QJsonObject> &suppliers, const QString &typed)
{
    QStringList names;
    if (typed.isEmpty())
        return names;
    for (const QJsonObject &supplier : suppliers) {
        const QString name = jsonText(supplier.value(RecordKeys::supName));
        const QString code = jsonText(supplier.value(RecordKeys::supCode));
        if ((name.contains(typed, Qt::CaseInsensitive) || code.contains(typed, Qt::CaseInsensitive)) &&
            !names.contains(name))
            names << name;
    }
    return names;
}

QString supplierShown(const QList<QJsonObject> &suppliers, const QString &name)
{
    const std::optional<QJsonObject> supplier = registeredSupplier(suppliers, name);
    return QStringLiteral("%1 (%2)").arg(name, supplier ? jsonText(supplier->value(RecordKeys::supCode)) : QString());
}

std::optional<QJsonObject> registeredSupplier(const QList<QJsonObject> &suppliers, const QString &name)
{
    for (const QJsonObject &supplier : suppliers) {
        if (jsonText(supplier.value(RecordKeys::supName)) == name)
            return supplier;
    }
    return std::nullopt;
}

QStringList supplierCodes(const QList<QJsonObject> &suppliers)
{
    QStringList codes;
    for (const QJsonObject &supplier : suppliers)
        codes << jsonText(supplier.value(RecordKeys::supCode));
    return codes;
}

QString supplierRefusal(const Supplier &supplier)
{
    if (supplier.supName.isEmpty())
        return QStringLiteral("* Enter a Supplier/Company Name");
    if (supplier.supAddress.isEmpty())
        return QStringLiteral("* Enter a Supplier Address");
    if (supplier.pincode.isEmpty())
        return QStringLiteral("* Enter a Supplier pincode");
    if (supplier.pincode.size() != 6)
        return QStringLiteral("* Enter a valid pincode");
    if (supplier.supMobile.isEmpty())
        return QStringLiteral("* Enter a Supplier Mobile");
    // The register keeps the mobile as a number: ten digits, nothing else.
    static const QRegularExpression tenDigits(QStringLiteral("^[0-9]{10}$"));
    if (!tenDigits.match(supplier.supMobile).hasMatch())
        return QStringLiteral("* Mobile number should be 10 digits");
    return {};
}

QString codeToRegister(const QString &supCode, const QStringList &known)
{
    if (!supCode.isEmpty() && !known.contains(supCode))
        return supCode;
    return nextSupplierCode(known);
}

JsonBody supplierRecord(const Supplier &supplier, const QDateTime &opened)
{
    namespace Keys = RecordKeys;
    return JsonBody()
        .add(Keys::date, Formatting::requestDateTime(opened))
        .add(Keys::supName, supplier.supName)
        .add(Keys::supCode, supplier.supCode)
        .add(Keys::supAddress, supplier.supAddress)
        .add(Keys::pincode, supplier.pincode)
        .add(Keys::supMobile, supplier.supMobile);
}

} // namespace PurchasingRules
