#include "masters/product_codes.h"

#include <QJsonObject>
#include <QSet>

namespace ProductCodes {

std::optional<QString> nextCode(const QString &lastCode)
{
    if (lastCode.isEmpty())
        return QString();
    bool ok = false;
    const qlonglong number = lastCode.mid(2).toLongLong(&ok);
    if (!ok || number < 0)
        return std::nullopt;
    return QStringLiteral("PC") + QString::number(number + 1).rightJustified(3, QLatin1Char('0'));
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

} // namespace ProductCodes
