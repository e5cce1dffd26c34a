#include "support/route_fixture.h"

#include <QJsonDocument>

QStringList values(const QJsonArray &rows, const QString &key)
{
    QStringList out;
    for (const QJsonValue &row : rows)
        out << row.toObject().value(key).toString();
    return out;
}

bool RouteFixture::startServer(RouteDeclarer declare)
{
    server = std::make_unique<TestDataServer>(std::move(declare));
    return server->isRunning();
}

RawReply RouteFixture::send(const QByteArray &verb, const QByteArray &target, const QByteArray &body) const
{
    return RawHttp::send(server->port(), verb, target, body, {{"Content-Type", "application/json; charset=UTF-8"}});
}

RawReply RouteFixture::send(const QByteArray &verb, const QByteArray &target, const QJsonObject &body) const
{
    return send(verb, target, body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact));
}

RawReply RouteFixture::post(const QByteArray &target, const QString &wrapper, const QJsonObject &record) const
{
    return send("POST", target, QJsonObject{{wrapper, record}});
}
