#include "records/row_values.h"

#include <QLocale>

#include <cmath>

QString jsonText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {};
    }
}

QString rowText(const Row &row, const QString &key)
{
    return jsonText(row.value(key));
}

bool stockRowMatches(const Row &row, const QString &itemGroup, const QString &itemName)
{
    return rowText(row, QStringLiteral("itemGroup")) == itemGroup
        && rowText(row, QStringLiteral("itemName")) == itemName;
}
