#include "core/value_codec.h"

#include "core/http_message.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

// Doubles hold whole numbers exactly up to 2^53; beyond that a JSON number is no longer the value sent.
constexpr double largestExactWhole = 9007199254740992.0;

[[noreturn]] void reject(const Column &column, const QString &why)
{
    throw RequestError{400, QStringLiteral("%1: %2").arg(column.name, why)};
}

QVariant nullOf(ColumnType type)
{
    switch (type) {
    case ColumnType::Integer: return QVariant(QMetaType::fromType<qlonglong>());
    case ColumnType::Real: return QVariant(QMetaType::fromType<double>());
    default: return QVariant(QMetaType::fromType<QString>());
    }
}

QVariant integerFromDouble(const Column &column, double value)
{
    if (!std::isfinite(value) || std::trunc(value) != value || std::fabs(value) > largestExactWhole)
        reject(column, QStringLiteral("expected a whole number"));
    return QVariant(qlonglong(value));
}

QVariant integerFromText(const Column &column, const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const qlonglong whole = trimmed.toLongLong(&ok);
    if (ok)
        return QVariant(whole);
    const double number = trimmed.toDouble(&ok);
    if (!ok)
        reject(column, QStringLiteral("expected a whole number, got \"%1\"").arg(text));
    return integerFromDouble(column, number);
}

QVariant realFromText(const Column &column, const QString &text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok)
        reject(column, QStringLiteral("expected a number, got \"%1\"").arg(text));
    return QVariant(number);
}

QVariant dateTimeFromText(const Column &column, const QString &text)
{
    // Year-month-day, optionally with a time after a blank or "T", seconds, up to six fraction digits and a zone.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\d{4}-\d{2}-\d{2}([ T]\d{2}:\d{2}(:\d{2}(\.\d{1,6})?)?(Z|[+-]\d{2}:?\d{2})?)?$)"));
    if (!pattern.match(text).hasMatch())
        reject(column, QStringLiteral("expected a date-time, got \"%1\"").arg(text));
    return QVariant(text);
}

QString numberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

namespace ValueCodec {

QVariant fromJson(const Column &column, const QJsonValue &value)
{
    if (value.isNull() || value.isUndefined())
        return nullOf(column.type);
    if (value.isBool() || value.isArray() || value.isObject())
        reject(column, QStringLiteral("wrong type for a %1 column").arg(columnTypeName(column.type)));

    if (value.isString())
        return fromText(column, value.toString());

    const double number = value.toDouble();
    switch (column.type) {
    case ColumnType::Integer: return integerFromDouble(column, number);
    case ColumnType::Real: return QVariant(number);
    case ColumnType::Text:
        if (!column.takesNumbers)
            reject(column, QStringLiteral("expected a text, got the number %1").arg(numberText(number)));
        return QVariant(numberText(number));
    case ColumnType::DateTime: reject(column, QStringLiteral("expected a date-time text"));
    }
    return {};
}

QVariant fromText(const Column &column, const QString &value)
{
    switch (column.type) {
    case ColumnType::Text: return QVariant(value);
    // A number field left empty on a form arrives as "": it is stored as no value, not refused.
    case ColumnType::Integer: return value.isEmpty() ? nullOf(column.type) : integerFromText(column, value);
    case ColumnType::Real: return value.isEmpty() ? nullOf(column.type) : realFromText(column, value);
    case ColumnType::DateTime: return value.isEmpty() ? nullOf(column.type) : dateTimeFromText(column, value);
    }
    return {};
}

QJsonValue toJson(const Column &column, const QVariant &stored)
{
    if (stored.isNull() || !stored.isValid())
        return column.fallback;
    switch (column.type) {
    case ColumnType::Integer: {
        bool ok = false;
        const qlonglong whole = stored.toLongLong(&ok);
        if (ok)
            return QJsonValue(whole);
        const double number = stored.toDouble(&ok);
        return ok ? QJsonValue(number) : QJsonValue(stored.toString());
    }
    case ColumnType::Real: {
        bool ok = false;
        const double number = stored.toDouble(&ok);
        return ok ? QJsonValue(number) : QJsonValue(stored.toString());
    }
    case ColumnType::Text:
        if (stored.typeId() == QMetaType::Double)
            return QJsonValue(numberText(stored.toDouble()));
        return QJsonValue(stored.toString());
    case ColumnType::DateTime: return QJsonValue(stored.toString());
    }
    return {};
}

QString nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

} // namespace ValueCodec
