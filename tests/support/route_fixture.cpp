#include "support/route_fixture.h"

#include "dataserver/json_subset.h"

#include <QJsonDocument>
#include <QTest>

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

QJsonArray RouteFixture::listed(const QByteArray &target) const
{
    const RawReply reply = send("GET", target);
    [&] { QCOMPARE(reply.status, 200); }();
    return reply.json().array();
}

void RouteFixture::addWriteColumns()
{
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QByteArray>("rows"); // the whole table afterwards must contain these rows
}

void RouteFixture::sentWriteLeavesRows(const QByteArray &contentType) const
{
    QFETCH(QByteArray, verb);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, table);
    QFETCH(QByteArray, rows);

    const QList<QPair<QByteArray, QByteArray>> headers{{"Content-Type", contentType}};
    const RawReply reply = RawHttp::send(server->port(), verb, target, body, headers);
    QCOMPARE(reply.status, status);
    if (status != 200)
        QVERIFY2(reply.json().object().contains(QStringLiteral("error")), reply.body.constData());
    const QJsonArray stored = server->rows(table);
    QVERIFY2(jsonContains(stored, QJsonDocument::fromJson(rows).array()),
             QJsonDocument(stored).toJson().constData());
}
