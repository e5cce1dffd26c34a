#pragma once

#include "support/server_http_client.h"
#include "support/test_data_server.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>

// The value of `key` in each row, as text ("" where a row has none or a non-text value).
QStringList values(const QJsonArray &rows, const QString &key);

// What a route test needs around the paths it drives: a fresh real data server per case and requests sent over
// HTTP as the screens send them. Start it in init(), stop it in cleanup():
//
//     class TestOrderRoutes : public QObject, RouteFixture
//     ...
//     void init() { QVERIFY2(startServer(), qPrintable(server->errorString())); }
//     void cleanup() { stopServer(); }
//     ...
//     QCOMPARE(values(send("GET", "/quotationNo").json().array(), "quotNo"), (QStringList{"Q001"}));
struct RouteFixture
{
    std::unique_ptr<TestDataServer> server;

    // False when the data server did not start (its error is in server->errorString()).
    [[nodiscard]] bool startServer(RouteDeclarer declare = {});
    void stopServer() { server.reset(); }

    // One request on a fresh connection, a body sent as JSON.
    RawReply send(const QByteArray &verb, const QByteArray &target, const QByteArray &body = {}) const;
    RawReply send(const QByteArray &verb, const QByteArray &target, const QJsonObject &body) const;
    // The records a GET answers, which must answer 200.
    QJsonArray listed(const QByteArray &target) const;
    // POST of `record` wrapped under `wrapper`, as the entries send a row.
    RawReply post(const QByteArray &target, const QString &wrapper, const QJsonObject &record) const;

    // The body of a table of writes: the case's `verb`, `target` and `body` (QByteArray) are sent with
    // `contentType`; it answers `status` (int), an error carries "error", and afterwards the `table` (QString)
    // holds the `rows` (QByteArray, a JSON array of the values looked for). Call it from the test function.
    void sentWriteLeavesRows(const QByteArray &contentType = "application/json") const;
    // The columns of that table, declared in a `_data()` function: verb, target, body, status, table and rows.
    static void addWriteColumns();
};
