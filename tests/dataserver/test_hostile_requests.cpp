/*
 * Feeds raw bytes, malformed or right at a limit, to a running data server and checks what comes
 * back on the same connection. A fresh server holding customer C001 is built for each data row,
 * with deadlines so long that a quick answer can only come from looking at the bytes. The helpers
 * put together requests whose declared length and extra header lines are chosen freely. A row of
 * the main table then states the answer, whether the connection closes and which customer codes
 * remain.
 */
#include "core_test_routes.h"
#include "support/test_main.h"

#include "support/server_http_client.h"
#include "support/test_data_server.h"

#include <QtTest>

namespace {

// Both bodies are 36 bytes long, the number that rows below write by hand as Content-Length. A
// changed body has to keep that length. A SMUG among the customers would mean that the hidden
// request was carried out.
const QByteArray hostileInsertC002 = R"({"dataToInsert":{"custCode":"C002"}})";
const QByteArray insertSmug = R"({"dataToInsert":{"custCode":"SMUG"}})";

// Timeouts far beyond what a row waits: an answer or a close seen within the wait comes from the screen itself.
HttpLimits patientLimits()
{
    HttpLimits limits;
    limits.firstByteTimeoutMs = 60000;
    limits.headTimeoutMs = 60000;
    limits.bodyTimeoutMs = 60000;
    // Kept well below the 5 s a row waits for the close, which the other three values far exceed.
    limits.lingerMs = 300;
    return limits;
}

// extraLines goes in unchanged, so each line must bring its own CRLF. length is only declared: the
// row for a body over the limit announces 2097152 bytes and sends none of them.
QByteArray hostilePostHead(const QByteArray &extraLines, qsizetype length)
{
    return "POST /Customer HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" + extraLines
        + "Content-Length: " + QByteArray::number(length) + "\r\n\r\n";
}

QByteArray postWith(const QByteArray &extraLines, const QByteArray &body = hostileInsertC002)
{
    return hostilePostHead(extraLines, body.size()) + body;
}

// Every field gets a name of its own. hostilePostHead adds Host, Content-Type and Content-Length,
// so a row that wants 100 in all passes 100 - 3 here and ends up with 97 + 3.
QByteArray fields(int count)
{
    QByteArray lines;
    for (int i = 0; i < count; ++i)
        lines += "X-Field-" + QByteArray::number(i) + ": " + QByteArray::number(i) + "\r\n";
    return lines;
}

QStringList codesOf(const QJsonArray &rows)
{
    QStringList codes;
    for (const QJsonValue &row : rows)
        codes << row.toObject().value(QStringLiteral("custCode")).toString();
    return codes;
}

} // namespace

// Requests built to be read two ways, or to hold a connection without ever finishing, each sent as raw bytes to
// the real server: one answer (or none) for each, the connection closed where it must be, nothing written but
// what a valid request writes.
class TestHostileRequests : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before every data row, not once per function, so a write from one row
    // cannot show up in the next.
    void init()
    {
        server = std::make_unique<TestDataServer>(declareCoreTestRoutes, patientLimits());
        QVERIFY2(server->isRunning(), qPrintable(server->errorString()));
        server->seed(QStringLiteral("customer"), QJsonArray{QJsonObject{{"custCode", "C001"}}});
    }
    void cleanup() { server.reset(); }

    void answeredOnce_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QStringList>("customersAfter");
        const QStringList untouched{"C001"};
        const QStringList written{"C001", "C002"};

        // Framing: the screen and Qt's parser must never disagree about where a request ends.
        QTest::newRow("bare line feeds smuggle a second request")
            << QByteArray("GET /getCustomer HTTP/1.1\nContent-Length: abc\n\nPOST /Customer HTTP/1.1\nContent-Length: "
                          "36\n\n" + insertSmug)
            << 400 << true << untouched;
        QTest::newRow("bare line feeds hide an Expect")
            << QByteArray("POST /Customer HTTP/1.1\nExpect: 100-continue\nContent-Length: 36\n\n" + insertSmug) << 400
            << true << untouched;
        // Read with CRLF as the only line end, this head has one length with a line feed in its
        // value; read with a bare line feed as an end too, it has two, 36 and 2. It is refused
        // rather than resolved.
        QTest::newRow("bare line feed hides a second Content-Length")
            << QByteArray("POST /Customer HTTP/1.1\r\nContent-Length: 36\nContent-Length: 2\r\n\r\n" + insertSmug)
            << 400 << true << untouched;
        QTest::newRow("bare line feeds, no blank line ever") << QByteArray("GET /getCustomer HTTP/1.1\nHost: x\n")
                                                             << 400 << true << untouched;
        QTest::newRow("bare carriage return inside a header value") << postWith("X-Note: a\rb\r\n") << 400 << true
                                                                    << untouched;
        QTest::newRow("NUL inside a header value") << postWith(QByteArray("X-Note: a\0b\r\n", 14)) << 400 << true
                                                   << untouched;
        QTest::newRow("escape byte inside a header value") << postWith("X-Note: a\x1b[2Jb\r\n") << 400 << true
                                                           << untouched;
        QTest::newRow("DEL inside a header value") << postWith("X-Note: a\x7f\r\n") << 400 << true << untouched;
        // The one control character these rows let through in a value, and the connection stays
        // open afterwards.
        QTest::newRow("tab inside a header value is text") << postWith("X-Note: a\tb\r\n") << 200 << false
                                                           << written;
        QTest::newRow("100 header fields are served") << postWith(fields(100 - 3)) << 200 << false << written;
        // 98 extra fields and the 3 of the head make 101, one past the last count served.
        QTest::newRow("101 header fields") << postWith(fields(101 - 3)) << 431 << true << untouched;

        // Expect: the answer to a body over the limit comes before the body.
        QTest::newRow("100-continue for a body over the limit")
            << hostilePostHead("Expect: 100-continue\r\n", 2 * 1024 * 1024) << 413 << true << untouched;
        QTest::newRow("an Expect other than 100-continue")
            << postWith("Expect: something-else\r\n") << 417 << true << untouched;

        // Protocols this server does not speak: one answer, then the connection closes.
        QTest::newRow("WebSocket upgrade")
            << QByteArray("GET /getCustomer HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
                          "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n")
            << 501 << true << untouched;
        QTest::newRow("TLS hello, no blank line")
            << QByteArray("\x16\x03\x01\x00\xa5\x01\x00\x00\xa1\x03\x03\x5e\x01\x9b\x3c\x00\x00\x02\x13\x01", 20) << 400
            << true << untouched;
        // The length 26 is given because a QByteArray built from a plain literal stops at the
        // first NUL, here after the 12 bytes "GET /getCust".
        QTest::newRow("NUL in the request line, no blank line")
            << QByteArray("GET /getCust\0omer HTTP/1.1", 26) << 400 << true << untouched;
        QTest::newRow("blank doubled in the request line, no blank line")
            << QByteArray("GET  /getCustomer HTTP/1.1\r\n") << 400 << true << untouched;
    }

    void answeredOnce()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(bool, closes);
        QFETCH(QStringList, customersAfter);
        QCOMPARE(codesOf(server->rows(QStringLiteral("customer"))), QStringList{"C001"});

        RawConnection connection(server->port());
        connection.send(bytes);
        const RawReply reply = connection.readReply(5000);
        QCOMPARE(reply.status, status);
        QVERIFY2(reply.status == 200 || !reply.json().object().value(QStringLiteral("error")).toString().isEmpty(),
                 reply.body.constData());
        if (closes) {
            QCOMPARE(reply.header("Connection"), QByteArray("close"));
            QVERIFY(connection.waitForClose(5000));
        } else {
            QTest::qWait(50); // any second answer would have arrived by now
            QVERIFY(connection.isConnected());
        }
        // Bytes left over would be a second answer, the sign that the remainder was taken for
        // another request.
        QCOMPARE(connection.unread(), QByteArray());
        QCOMPARE(codesOf(server->rows(QStringLiteral("customer"))), customersAfter);
        QCOMPARE(RawHttp::send(server->port(), "GET", "/getCustomer").status, 200);
    }

    void expectContinue_data()
    {
        QTest::addColumn<bool>("waitsForContinue");
        QTest::newRow("client waits for 100 Continue") << true;
        QTest::newRow("client sends its body at once") << false;
    }

    // readReply() hands over an interim 100 as a reply of its own. So when head and body go out
    // together, a first reply of 200 shows that no 100 was sent to a client that did not wait for
    // it.
    void expectContinue()
    {
        QFETCH(bool, waitsForContinue);
        RawConnection connection(server->port());
        const QByteArray head = hostilePostHead("Expect: 100-continue\r\n", hostileInsertC002.size());
        if (waitsForContinue) {
            connection.send(head);
            const RawReply interim = connection.readReply();
            QCOMPARE(interim.status, 100);
            connection.send(hostileInsertC002);
        } else {
            connection.send(head + hostileInsertC002);
        }
        const RawReply reply = connection.readReply();
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.json().object().value(QStringLiteral("custCode")).toString(), QStringLiteral("C002"));
        QCOMPARE(connection.unread(), QByteArray());
        QCOMPARE(codesOf(server->rows(QStringLiteral("customer"))), (QStringList{"C001", "C002"}));
    }

private:
    std::unique_ptr<TestDataServer> server;
};

CONEDESK_TEST_GUILESS_MAIN(TestHostileRequests)
#include "test_hostile_requests.moc"
