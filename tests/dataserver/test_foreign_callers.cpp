#include "core_test_routes.h"
#include "support/test_main.h"

#include "core/request_screen.h"
#include "platform/data_server.h"
#include "support/route_fixture.h"
#include "support/server_http_client.h"
#include "support/test_data_server.h"

#include <QCoroTask>
#include <QtTest>

namespace {

using CallerHeaders = QList<QPair<QByteArray, QByteArray>>;

QByteArray callerInsert(const QByteArray &code)
{
    return R"({"dataToInsert":{"custCode":")" + code + R"("}})";
}

// A request with exactly these header lines (a Content-Length is added for a body).
QByteArray callerRequest(const QByteArray &verb, const QByteArray &target, const CallerHeaders &headers,
                       const QByteArray &body = {})
{
    QByteArray bytes = verb + ' ' + target + " HTTP/1.1\r\n";
    for (const auto &[name, value] : headers)
        bytes += name + ": " + value + "\r\n";
    if (!body.isEmpty() || verb == "POST" || verb == "PUT")
        bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return bytes + "\r\n" + body;
}

QStringList customerCodes(const QJsonArray &rows)
{
    return values(rows, QStringLiteral("custCode"));
}

} // namespace

// The data server answers only its own client on this machine. A web page in the office's browser reaches
// 127.0.0.1 too: it may send a form or plain text anywhere without asking first (each refused here unless it is
// JSON), its browser marks what it sends (Origin, Sec-Fetch-Site), and a page whose name was re-pointed at this
// machine sends its own name as the Host. Each such request goes as raw bytes to the real server, beside the
// same request as the client sends it, which is answered.
class TestForeignCallers : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDataServer> server;
    QByteArray own; // the Host the client sends: "127.0.0.1:<port>"

private Q_SLOTS:
    // One server for the class, so that the rows' bytes can name its port.
    void initTestCase()
    {
        HttpLimits limits;
        limits.lingerMs = 50; // a refused connection closes soon after its answer
        server = std::make_unique<TestDataServer>(declareCoreTestRoutes, limits);
        QVERIFY2(server->isRunning(), qPrintable(server->errorString()));
        own = "127.0.0.1:" + QByteArray::number(server->port());
        server->seed(QStringLiteral("customer"), QJsonArray{QJsonObject{{"custCode", "C001"}}});
    }
    void cleanupTestCase() { server.reset(); }

    void answeredOrRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("stored"); // the code the request stores when it is answered

        const QByteArray port = QByteArray::number(server->port());
        const auto post = [&](const QByteArray &code, CallerHeaders headers) {
            return callerRequest("POST", "/Customer", headers, callerInsert(code));
        };
        const auto get = [](CallerHeaders headers) { return callerRequest("GET", "/getCustomer", headers); };
        const QByteArray json = "application/json; charset=UTF-8";
        const QByteArray evil = "http://evil.example";

        // What the client sends, in both its forms, and what other programs on this machine send.
        QTest::newRow("the client's JSON with its charset")
            << post("A01", {{"Host", own}, {"Content-Type", json}}) << 200 << "A01";
        QTest::newRow("the client's plain JSON") << post("A02", {{"Host", own}, {"Content-Type", "application/json"}})
                                                 << 200 << "A02";
        QTest::newRow("the type in capitals") << post("A03", {{"Host", own}, {"Content-Type", "Application/JSON"}})
                                              << 200 << "A03";
        QTest::newRow("localhost") << post("A04", {{"Host", "localhost:" + port}, {"Content-Type", json}}) << 200
                                   << "A04";
        QTest::newRow("the loopback of IPv6") << post("A05", {{"Host", "[::1]:" + port}, {"Content-Type", json}})
                                              << 200 << "A05";
        QTest::newRow("no port: the host alone") << post("A06", {{"Host", "127.0.0.1"}, {"Content-Type", json}})
                                                 << 200 << "A06";
        QTest::newRow("a read needs no type") << get({{"Host", own}}) << 200 << "";
        QTest::newRow("typed into the address bar") << get({{"Host", own}, {"Sec-Fetch-Site", "none"}}) << 200 << "";
        QTest::newRow("a delete without a body needs no type")
            << callerRequest("DELETE", "/deleteCustomerByCode/NONE", {{"Host", own}}) << 200 << "";

        // A body a page may send without asking first, or none that says what it is.
        for (const QByteArray &type : {QByteArray("text/plain"), QByteArray("text/plain; charset=UTF-8"),
                                       QByteArray("application/x-www-form-urlencoded"),
                                       QByteArray("multipart/form-data; boundary=x"), QByteArray("application/jsonp"),
                                       QByteArray("text/plain; application/json"),
                                       QByteArray("application/json, text/plain")})
            QTest::addRow("a body of %s", type.constData())
                << post("R01", {{"Host", own}, {"Content-Type", type}}) << 415 << "";
        QTest::newRow("a body without a type") << post("R02", {{"Host", own}}) << 415 << "";
        QTest::newRow("JSON and text both named")
            << post("R03", {{"Host", own}, {"Content-Type", "application/json"}, {"Content-Type", "text/plain"}})
            << 415 << "";
        QTest::newRow("an update of plain text")
            << callerRequest("PUT", "/updateCustomerByCode/C001", {{"Host", own}, {"Content-Type", "text/plain"}},
                           R"({"dataToUpdate":{"custName":"changed"}})")
            << 415 << "";

        // What a browser marks as sent by a page.
        for (const QByteArray &type : {QByteArray("text/plain"), QByteArray("application/x-www-form-urlencoded"),
                                       QByteArray("multipart/form-data; boundary=x"), json})
            QTest::addRow("a page's %s", type.constData())
                << post("R04", {{"Host", own}, {"Origin", evil}, {"Content-Type", type}}) << 403 << "";
        QTest::newRow("a page of this very address")
            << post("R05", {{"Host", own}, {"Origin", "http://" + own}, {"Content-Type", json}}) << 403 << "";
        QTest::newRow("a sandboxed page") << post("R06", {{"Host", own}, {"Origin", "null"}, {"Content-Type", json}})
                                          << 403 << "";
        QTest::newRow("a page's read") << get({{"Host", own}, {"Origin", evil}}) << 403 << "";
        QTest::newRow("a preflight")
            << callerRequest("OPTIONS", "/Customer",
                           {{"Host", own}, {"Origin", evil}, {"Access-Control-Request-Method", "POST"}})
            << 403 << "";
        for (const QByteArray &site : {QByteArray("cross-site"), QByteArray("same-site"), QByteArray("same-origin")})
            QTest::addRow("a read marked %s", site.constData()) << get({{"Host", own}, {"Sec-Fetch-Site", site}})
                                                                << 403 << "";
        QTest::newRow("a write marked cross-site")
            << post("R07", {{"Host", own}, {"Sec-Fetch-Site", "cross-site"}, {"Content-Type", json}}) << 403 << "";

        // A page whose name was re-pointed at 127.0.0.1 sends its own name.
        QTest::newRow("a read for another name") << get({{"Host", "evil.example:" + port}}) << 421 << "";
        QTest::newRow("a write for another name")
            << post("R08", {{"Host", "evil.example:" + port}, {"Content-Type", json}}) << 421 << "";
        QTest::newRow("a name that begins like ours") << get({{"Host", "localhost.evil.example:" + port}}) << 421
                                                      << "";
        QTest::newRow("another port") << get({{"Host", "127.0.0.1:1"}}) << 421 << "";
        QTest::newRow("no Host") << get({}) << 400 << "";
        QTest::newRow("two Hosts") << get({{"Host", own}, {"Host", "evil.example:" + port}}) << 400 << "";
    }
    void answeredOrRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(QString, stored);
        const QJsonArray before = server->rows(QStringLiteral("customer"));

        RawConnection connection(server->port());
        connection.send(bytes);
        const RawReply reply = connection.readReply();
        QCOMPARE(reply.status, status);
        if (status == 200) {
            QStringList codes = customerCodes(before);
            if (!stored.isEmpty())
                codes << stored;
            QCOMPARE(customerCodes(server->rows(QStringLiteral("customer"))), codes);
            return;
        }
        QVERIFY2(!reply.json().object().value(QStringLiteral("error")).toString().isEmpty(), reply.body.constData());
        QVERIFY(connection.waitForClose());
        // Nothing written: no row added, none changed.
        QCOMPARE(server->rows(QStringLiteral("customer")), before);
    }

    // The client's own requests, each verb with and without a body, as its network manager sends them: the Host
    // names the address it was given, nothing marks a page, and every one is answered.
    void theClientsOwnRequestsAreAnswered()
    {
        DataServer &client = DataServer::shared();
        QCOMPARE(client.baseUrl().port(), int(server->port()));
        server->clearRequests();
        const QList<HttpReply> replies{
            QCoro::waitFor(client.get(QStringLiteral("getCustomer"))),
            QCoro::waitFor(client.post(QStringLiteral("Customer"), callerInsert("K01"))),
            QCoro::waitFor(client.post(QStringLiteral("Customer"), callerInsert("K02"), DataServer::jsonPlain)),
            QCoro::waitFor(client.put(QStringLiteral("updateCustomerByCode/K01"),
                                      QByteArray(R"({"dataToUpdate":{"custName":"kept"}})"))),
            QCoro::waitFor(client.del(QStringLiteral("deleteCustomerByCode/K02"))),
            QCoro::waitFor(client.del(QStringLiteral("deleteCustomerByCode/NONE"), QByteArray("{}"))),
        };
        for (const HttpReply &reply : replies)
            QVERIFY2(reply.ok(), qPrintable(reply.failure() + u' ' + QString::fromUtf8(reply.body)));
        QVERIFY(server->drainRequests());
        QCOMPARE(server->requests().size(), replies.size());
        for (const TestDataServer::LoggedRequest &request : server->requests()) {
            QCOMPARE(request.header("Host"), own);
            QVERIFY(request.header("Origin").isNull());
            QVERIFY(request.header("Sec-Fetch-Site").isNull());
        }
        QVERIFY(customerCodes(server->rows(QStringLiteral("customer"))).contains(QStringLiteral("K01")));
        QVERIFY(!customerCodes(server->rows(QStringLiteral("customer"))).contains(QStringLiteral("K02")));
    }

    void hostNamesTheServer_data()
    {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<QString>("reached"); // the address the connection reached (the one given with --host)
        QTest::addColumn<bool>("names");
        const QString loopback = QStringLiteral("127.0.0.1");
        const QString office = QStringLiteral("192.168.1.20");
        QTest::newRow("the loopback address") << QByteArray("127.0.0.1:3309") << loopback << true;
        QTest::newRow("localhost") << QByteArray("localhost:3309") << loopback << true;
        QTest::newRow("localhost in capitals") << QByteArray("LocalHost:3309") << loopback << true;
        QTest::newRow("the IPv6 loopback") << QByteArray("[::1]:3309") << loopback << true;
        QTest::newRow("the IPv6 loopback written out") << QByteArray("[0:0:0:0:0:0:0:1]:3309") << loopback << true;
        QTest::newRow("the host alone") << QByteArray("127.0.0.1") << loopback << true;
        QTest::newRow("the address given") << QByteArray("192.168.1.20:3309") << office << true;
        QTest::newRow("the address given, reached over IPv6 too")
            << QByteArray("192.168.1.20:3309") << QStringLiteral("::ffff:192.168.1.20") << true;
        QTest::newRow("the loopback beside the address given") << QByteArray("127.0.0.1:3309") << office << true;
        QTest::newRow("another address") << QByteArray("192.168.1.21:3309") << office << false;
        QTest::newRow("another machine's address") << QByteArray("192.168.1.20:3309") << loopback << false;
        QTest::newRow("another port") << QByteArray("127.0.0.1:3310") << loopback << false;
        QTest::newRow("a port as a longer number") << QByteArray("127.0.0.1:103309") << loopback << false;
        QTest::newRow("an empty port") << QByteArray("127.0.0.1:") << loopback << false;
        QTest::newRow("a port that is no number") << QByteArray("127.0.0.1:33o9") << loopback << false;
        QTest::newRow("a name") << QByteArray("evil.example:3309") << loopback << false;
        QTest::newRow("a name ending like ours") << QByteArray("evil.localhost.example:3309") << loopback << false;
        QTest::newRow("localhost with a dot") << QByteArray("localhost.:3309") << loopback << false;
        QTest::newRow("an IPv6 address unbracketed") << QByteArray("::1") << loopback << false;
        QTest::newRow("an IPv4 address bracketed") << QByteArray("[127.0.0.1]:3309") << loopback << false;
        QTest::newRow("a name bracketed") << QByteArray("[localhost]:3309") << loopback << false;
        QTest::newRow("an unclosed bracket") << QByteArray("[::1:3309") << loopback << false;
        QTest::newRow("empty") << QByteArray("") << loopback << false;
        QTest::newRow("a port alone") << QByteArray(":3309") << loopback << false;
        QTest::newRow("credentials before the name") << QByteArray("u@127.0.0.1:3309") << loopback << false;
    }
    void hostNamesTheServer()
    {
        QFETCH(QByteArray, host);
        QFETCH(QString, reached);
        QFETCH(bool, names);
        QCOMPARE(RequestScreen::namesServer(host, {QHostAddress(reached), 3309}), names);
    }
};

CONEDESK_TEST_MAIN(TestForeignCallers)
#include "test_foreign_callers.moc"
