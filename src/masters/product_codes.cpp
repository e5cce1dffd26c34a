#include "masters/product_codes.h"

#include "kit/counted_number.h"

#include <QJsonObject>
#include <QSet>

namespace ProductCodes {

QStringList units()
{
    return {QStringLiteral("Kg"), QStringLiteral("Litre"), QStringLiteral("Nos"), QStringLiteral("Pack")};
}

std::optional<QString> nextCode(const QString &lastCode)
{
    if (lastCode.isEmpty())
        return QString();
    constexpr qsizetype counterAt = 2;
    return CountedNumber{QStringLiteral("PC")}.after(lastCode, counterAt);
}

QString codeToGive(const QString &nextCode)
{
    return nextCode.isEmpty() ? firstCode : nextCode;
}

QList<ProductRow> distinctByCode(const QJsonArray &records)
{
    QList<ProductRow> products;
    QSet<QString> seen;
    for (const QJsonValue &value : records) {
        const ProductRow record = value.toObject();
        const QString code = record.value(QStringLiteral("prodCode")).toString();
        if (seen.contains(code))
            continue;
        seen.insert(code);
        products << record;
    }
    return products;
}

bool nameExists(const QList<ProductRow> &products, const QString &name)
{
    const QString wanted = name.toLower();
    for (const ProductRow &product : products)
        if (product.value(QStringLiteral("prodName")).toString().toLower() == wanted)
            return true;
    return false;
}

QString creationMessage(const QString &name, const QString &unit, const QList<ProductRow> &products)
{
    if (name.isEmpty())
        return enterNameMessage;
    if (name == QLatin1String("0") || name == QLatin1String("00"))
        return validNameMessage;
    if (unit.isEmpty())
        return selectUnitMessage;
    if (name.size() <= 2)
        return shortNameMessage;
    if (nameExists(products, name))
        return nameExistsMessage;
    return {};
}

} // namespace ProductCodes
