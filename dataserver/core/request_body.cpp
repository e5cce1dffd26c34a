#include "core/request_body.h"

#include "core/route_registry.h"
#include "core/table.h"
#include "core/value_codec.h"

#include <QJsonDocument>
#include <QJsonParseError>

QJsonObject requestObject(const HttpRequest &request)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    if (error.error != QJsonParseError::NoError)
        throw RequestError{400, QStringLiteral("Malformed JSON: %1").arg(error.errorString())};
    if (!document.isObject())
        throw RequestError{400, QStringLiteral("Expected a JSON object")};
    return document.object();
}

QJsonObject wrappedRecord(const HttpRequest &request, const QString &wrapper)
{
    const QJsonObject body = requestObject(request);
    if (wrapper.isEmpty())
        return body;
    const auto found = body.constFind(wrapper);
    if (found == body.constEnd())
        throw RequestError{400, QStringLiteral("Missing \"%1\"").arg(wrapper)};
    if (!found->isObject())
        throw RequestError{400, QStringLiteral("\"%1\" must be a JSON object").arg(wrapper)};
    for (auto it = body.constBegin(); it != body.constEnd(); ++it) {
        if (it.key() != wrapper)
            throw RequestError{400, QStringLiteral("Unknown key \"%1\"").arg(it.key())};
    }
    return found->toObject();
}

QVariantMap columnValues(const Table &table, const QJsonObject &record,
                         const std::function<QString(const QString &)> &rename)
{
    QVariantMap values;
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        if (it.key() == QLatin1String(Table::idColumn))
            continue;
        const Column *column = table.column(rename ? rename(it.key()) : it.key());
        if (!column)
            throw RequestError{400, QStringLiteral("Unknown key \"%1\"").arg(it.key())};
        values.insert(column->name, ValueCodec::fromJson(*column, it.value()));
    }
    return values;
}
