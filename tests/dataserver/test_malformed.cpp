/*
 * Sends hand-built bytes to a data server held to small limits, then checks the reply and what
 * ended up in the customer table. The byte builders at the top feed a table of refused requests
 * that run one by one through a single check, while other cases hold a connection open to see how
 * it ends. A fresh server with one seeded customer stands behind each data row, so a row count of
 * 1 proves that a request wrote nothing. The rules for numbers and strings are also tested on the
 * JSON text function alone, without a request.
 */
#include "core_test_routes.h"
#include "support/test_main.h"

#include "core/request_body.h"
#include "support/server_http_client.h"
#include "support/test_data_server.h"

#include <QtTest>

namespace {

// Low enough to cross with a few hundred bytes: a 300-byte query breaks the 256 of the request
// line, a 600-byte header the 512 of the headers, and a declared 1025 the 1024 of the body.
// Changing a limit means changing the cases built around it.
HttpLimits smallLimits()
{
    HttpLimits limits;
    limits.maxRequestLine = 256;
    limits.maxHeaderBytes = 512;
    limits.maxBodyBytes = 1024;
    return limits;
}

QByteArray post(const QByteArray &body)
{
    return RawHttp::request("POST", "/Customer", body);
}

// Each line in head must bring its own CRLF, as the blank line that ends the headers follows it
// directly. No Content-Length is added, so a case can leave it out, repeat it or get it wrong.
QByteArray withHeaders(const QByteArray &head, const QByteArray &body = {})
{
    return "POST /Customer HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" + head + "\r\n" + body;
}

} // namespace

// Requests a client should never send, each answered with the right status and a JSON error, with nothing
// written, and the server still serving afterwards.
class TestMalformed : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        server = std::make_unique<TestDataServer>(declareCoreTestRoutes, smallLimits());
        QVERIFY2(server->isRunning(), qPrintable(server->errorString()));
        server->seed(QStringLiteral("customer"), QJsonArray{QJsonObject{{"custCode", "C001"}}});
    }
    void cleanup() { server.reset(); }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");

        // This is 36 bytes long, so the cases below that declare +36, a list of 36 or 0x24 have
        // the right number and are refused for its form alone.
        const QByteArray valid = R"({"dataToInsert":{"custCode":"C002"}})";
        QTest::newRow("bad JSON") << post(R"({"dataToInsert":{"custCode":)") << 400;
        QTest::newRow("JSON array body") << post("[1,2]") << 400;
        QTest::newRow("empty body") << post("") << 400;
        QTest::newRow("missing wrapper") << post(R"({"custCode":"C002"})") << 400;
        QTest::newRow("wrapper is not an object") << post(R"({"dataToInsert":"C002"})") << 400;
        QTest::newRow("key beside the wrapper") << post(R"({"dataToInsert":{"custCode":"C2"},"x":1})") << 400;
        QTest::newRow("unknown key") << post(R"({"dataToInsert":{"custCode":"C2","custColour":"red"}})") << 400;
        QTest::newRow("wrong type") << post(R"({"dataToInsert":{"custCode":"C2","custMobile":"98x"}})") << 400;
        QTest::newRow("unknown path") << RawHttp::request("POST", "/Customers", valid) << 404;
        QTest::newRow("path differs only by a trailing slash") << RawHttp::request("POST", "/Customer/", valid) << 404;

        QTest::newRow("declared body over the limit")
            << withHeaders("Content-Length: 1025\r\n", QByteArray(1025, ' ')) << 413;
        // The number is past what 64 bits hold, and still counts as too large (413) rather than
        // malformed (400).
        QTest::newRow("declared body far over the limit") << withHeaders("Content-Length: 99999999999999999999\r\n")
                                                         << 413;
        QTest::newRow("missing Content-Length") << withHeaders("", valid) << 400;
        // A repeated length is refused even where both values agree.
        QTest::newRow("duplicated Content-Length, same value")
            << withHeaders("Content-Length: " + QByteArray::number(valid.size()) + "\r\nContent-Length: "
                           + QByteArray::number(valid.size()) + "\r\n", valid)
            << 400;
        QTest::newRow("duplicated Content-Length, other case")
            << withHeaders("Content-Length: 2\r\ncontent-length: 40\r\n", valid) << 400;
        QTest::newRow("Content-Length not a number") << withHeaders("Content-Length: abc\r\n", valid) << 400;
        QTest::newRow("Content-Length negative") << withHeaders("Content-Length: -5\r\n", valid) << 400;
        QTest::newRow("Content-Length with a sign") << withHeaders("Content-Length: +36\r\n", valid) << 400;
        QTest::newRow("Content-Length as a list") << withHeaders("Content-Length: 36, 36\r\n", valid) << 400;
        QTest::newRow("Content-Length in hex") << withHeaders("Content-Length: 0x24\r\n", valid) << 400;
        // A well-formed chunked body: the size line is in hex, 36 giving 24, and a zero chunk ends
        // it. The 501 is therefore for the encoding itself and not for a broken body.
        QTest::newRow("chunked body")
            << withHeaders("Transfer-Encoding: chunked\r\n", QByteArray::number(valid.size(), 16) + "\r\n" + valid
                                                                 + "\r\n0\r\n\r\n")
            << 501;
        QTest::newRow("chunked beside a length")
            << withHeaders("Content-Length: 36\r\nTransfer-Encoding: chunked\r\n", valid) << 501;
        QTest::newRow("expect other than 100-continue")
            << withHeaders("Content-Length: 36\r\nExpect: 200-ok\r\n", valid) << 417;
        // No body follows, as a client waiting for 100 Continue would hold it back, so the refusal
        // has to come from the declared length alone.
        QTest::newRow("expect 100-continue for a body over the limit")
            << withHeaders("Content-Length: 1025\r\nExpect: 100-continue\r\n") << 413;
        // This is 2^53 + 1, which a double would turn into 9007199254740992.
        QTest::newRow("whole number beyond what is stored exactly")
            << post(R"({"dataToInsert":{"custCode":"C2","custMobile":9007199254740993}})") << 400;
        QTest::newRow("fraction with more digits than are stored")
            << post(R"({"dataToInsert":{"custCode":"C2","custLimit":0.10000000000000000001}})") << 400;
        QTest::newRow("number too large for a double")
            << post(R"({"dataToInsert":{"custCode":"C2","custLimit":1e400}})") << 400;
        QTest::newRow("raw control character in a string") << post("{\"dataToInsert\":{\"custCode\":\"C\x01\"}}") << 400;
        QTest::newRow("raw tab in a string") << post("{\"dataToInsert\":{\"custCode\":\"C\t2\"}}") << 400;
        QTest::newRow("raw line feed in a key") << post("{\"dataToInsert\":{\"cust\nCode\":\"C2\"}}") << 400;
        QTest::newRow("lone surrogate escape in an insert")
            << post(R"({"dataToInsert":{"custCode":"S1","custName":"a\ud800b"}})") << 400;
        QTest::newRow("lone surrogate escape in an update")
            << RawHttp::request("PUT", "/updateCustomer/1", R"({"custName":"a\udc00"})") << 400;
        QTest::newRow("lone surrogate escape in a key")
            << post(R"({"dataToInsert":{"custCode":"S1","\ud800custName":"x"}})") << 400;
        // The length covers only the {}, and a complete valid insert follows. Were the rest taken
        // as a second request, C002 would be stored and refused would count 2 rows.
        QTest::newRow("hidden second request after a short length")
            << withHeaders("Content-Length: 2\r\n", "{}" + post(valid)) << 400;
        // Both inserts are valid on their own, yet neither may be stored: the bytes past the
        // declared body refuse the request in front of them too.
        QTest::newRow("two requests in one send") << post(valid) + post(valid) << 400;

        QTest::newRow("request line too long")
            << RawHttp::request("GET", "/getCustomer?" + QByteArray(300, 'a')) << 414;
        QTest::newRow("headers too large")
            << RawHttp::request("GET", "/getCustomer", {}, {{"X-Filler", QByteArray(600, 'b')}}) << 431;
        QTest::newRow("malformed request line") << QByteArray("GET /getCustomer\r\nHost: x\r\n\r\n") << 400;
        QTest::newRow("target not a path") << QByteArray("GET getCustomer HTTP/1.1\r\nHost: x\r\n\r\n") << 400;
        QTest::newRow("bare line feeds") << QByteArray("GET /getCustomer HTTP/1.1\nHost: x\r\n\r\n") << 400;
        QTest::newRow("header without a colon")
            << QByteArray("GET /getCustomer HTTP/1.1\r\nHost x\r\n\r\n") << 400;
        QTest::newRow("folded header")
            << QByteArray("GET /getCustomer HTTP/1.1\r\nHost: x\r\n  folded\r\n\r\n") << 400;
        QTest::newRow("unknown method") << QByteArray("BREW /getCustomer HTTP/1.1\r\nHost: x\r\n\r\n") << 501;
        QTest::newRow("other protocol version")
            << QByteArray("GET /getCustomer HTTP/2.0\r\nHost: x\r\n\r\n") << 400;
        // The length is given because the bytes hold zeros; built from the literal alone, the
        // array would end at the first of them.
        QTest::newRow("binary noise") << QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", 16)
                                      << 400;
    }

    void refused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);

        const RawReply reply = RawHttp::exchange(server->port(), bytes);
        QCOMPARE(reply.status, status);
        QVERIFY2(!reply.json().object().value(QStringLiteral("error")).toString().isEmpty(), reply.body.constData());
        // Only the seeded C001 may be there, which also catches a request that is refused after
        // its insert went through.
        QCOMPARE(server->rows(QStringLiteral("customer")).size(), 1);
        QCOMPARE(RawHttp::send(server->port(), "GET", "/getCustomer").status, 200);
    }

    // Cases for jsonTextFault itself, on both sides of each boundary. A number is at fault when a
    // double would not give its value back, a string when it holds a raw control character or half
    // a surrogate pair.
    void jsonTextFaults_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("faulty");
        QTest::newRow("largest exact whole number") << QByteArray("[9007199254740992]") << false;
        QTest::newRow("one beyond it") << QByteArray("[9007199254740993]") << true;
        QTest::newRow("negative one beyond it") << QByteArray("[-9007199254740993]") << true;
        QTest::newRow("decimal fraction as a double reads it back") << QByteArray("[0.1, 12.50, -3.25]") << false;
        // The last number is far above 2^53 and still fine, as 10^20 has an exact double: the rule
        // is about lost digits, not size.
        QTest::newRow("exponents") << QByteArray("[1e2, 1.5E-3, 2e+21, 100000000000000000000]") << false;
        QTest::newRow("zeros") << QByteArray("[0, -0, 0.0, 0e5]") << false;
        QTest::newRow("digits a double drops") << QByteArray("[0.30000000000000001]") << true;
        QTest::newRow("too large") << QByteArray("[1e309]") << true;
        // This would be read as 0 although something other than zero was sent; the zeros above are
        // written as zero and pass.
        QTest::newRow("too small to be anything but zero") << QByteArray("[1e-400]") << true;
        QTest::newRow("numbers inside strings are text") << QByteArray(R"({"a":"9007199254740993"})") << false;
        // A scan that took the escaped quote for the end of the string would read the digits after
        // it as a number and report them.
        QTest::newRow("escaped quote does not end a string") << QByteArray("{\"a\":\"x\\\"9007199254740993\"}") << false;
        QTest::newRow("escaped control characters") << QByteArray("{\"a\":\"\\t\\n\\u0001\"}") << false;
        // The 11 counts the zero byte in, which would otherwise cut the text off inside the
        // string.
        QTest::newRow("raw NUL in a string") << QByteArray("{\"a\":\"x\0y\"}", 11) << true;
        QTest::newRow("raw carriage return in a string") << QByteArray("{\"a\":\"x\ry\"}") << true;
        QTest::newRow("blanks between tokens") << QByteArray("{\n\t\"a\" : 1\r\n}") << false;
        QTest::newRow("bytes above ASCII") << QByteArray("{\"a\":\"\xc3\xa9\"}") << false;
        QTest::newRow("surrogate pair") << QByteArray(R"({"a":"x\ud83d\ude00y"})") << false;
        QTest::newRow("surrogate pair in upper case") << QByteArray(R"({"a":"\uD83D\uDE00"})") << false;
        QTest::newRow("lone high surrogate before a letter") << QByteArray(R"({"a":"a\ud800b"})") << true;
        QTest::newRow("lone high surrogate at the end") << QByteArray(R"({"a":"a\ud800"})") << true;
        // An escape does follow the high surrogate, but it is the letter A and not the low half
        // that is needed.
        QTest::newRow("high surrogate before another escape") << QByteArray(R"({"a":"\ud800\u0041"})") << true;
        QTest::newRow("two high surrogates") << QByteArray(R"({"a":"\ud800\ud800"})") << true;
        QTest::newRow("lone low surrogate") << QByteArray(R"({"a":"\udc00x"})") << true;
        // The first backslash escapes the second, so what follows is plain characters and no
        // surrogate.
        QTest::newRow("escaped backslash before u is text") << QByteArray(R"({"a":"\\ud800"})") << false;
    }

    // The function answers an empty text when it finds no fault. Only that is compared, so the
    // wording of a fault may change freely.
    void jsonTextFaults()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, faulty);
        QCOMPARE(!jsonTextFault(text).isEmpty(), faulty);
    }

    void exactNumbersAreStoredAsSent()
    {
        const RawReply reply = RawHttp::exchange(
            server->port(),
            post(R"({"dataToInsert":{"custCode":"C2","custMobile":9007199254740992,"custLimit":0.1}})"));
        QCOMPARE(reply.status, 200);
        const QJsonObject stored = server->rows(QStringLiteral("customer")).last().toObject();
        QCOMPARE(stored.value("custMobile").toInteger(), Q_INT64_C(9007199254740992));
        QCOMPARE(stored.value("custLimit").toDouble(), 0.1);
    }

    void surrogatePairIsStoredAsSent()
    {
        const RawReply reply = RawHttp::exchange(
            server->port(), post(R"({"dataToInsert":{"custCode":"C2","custName":"a\ud83d\ude00b"}})"));
        QCOMPARE(reply.status, 200);
        // The two escapes are one character, U+1F600, with the UTF-8 bytes f0 9f 98 80. The
        // literal is split before the b because b is a hex digit and would be read into the escape
        // in front of it.
        QCOMPARE(server->rows(QStringLiteral("customer")).last().toObject().value("custName").toString(),
                 QString::fromUtf8("a\xf0\x9f\x98\x80" "b"));
    }

    // Without a usable Content-Length there is no telling where the body ends and the next request
    // begins, so the connection cannot be kept: the reply says close, and the server then does
    // close.
    void refusedRequestClosesTheConnection()
    {
        RawConnection connection(server->port());
        connection.send(withHeaders("Content-Length: abc\r\n"));
        const RawReply reply = connection.readReply();
        QCOMPARE(reply.status, 400);
        QCOMPARE(reply.header("Connection"), QByteArray("close"));
        QVERIFY(connection.waitForClose());
    }

    void bodyOverTheLimitSentAnywayIsReadAwayAndRefused()
    {
        // The client keeps sending after the refusal; the answer must still reach it.
        RawConnection connection(server->port());
        // Declares 200000 and sends it as 20 blocks of 10000, far over the limit of 1024. Closing
        // a socket with unread bytes can reset the connection and lose a reply already sent, hence
        // the reading away.
        connection.send(withHeaders("Content-Length: 200000\r\n"));
        for (int i = 0; i < 20; ++i)
            connection.send(QByteArray(10000, 'x'));
        QCOMPARE(connection.readReply().status, 413);
        QCOMPARE(server->rows(QStringLiteral("customer")).size(), 1);
    }

    void connectionClosedMidRequest_data()
    {
        QTest::addColumn<QByteArray>("part");
        // Complete, this request would be stored, so a row count of 1 afterwards shows that a cut
        // one is dropped.
        const QByteArray whole = post(R"({"dataToInsert":{"custCode":"C002"}})");
        QTest::newRow("inside the request line") << whole.first(8);
        QTest::newRow("inside the headers") << whole.first(whole.indexOf("Content-Length") + 5);
        QTest::newRow("inside the body") << whole.first(whole.size() - 5);
    }

    void connectionClosedMidRequest()
    {
        QFETCH(QByteArray, part);
        {
            RawConnection connection(server->port());
            QVERIFY(connection.isConnected());
            connection.send(part);
            // The server must have taken the connection before the end of this block closes it.
            // Otherwise the 0 awaited below could hold before anything had happened.
            QTRY_COMPARE(server->service().front().liveConnections(), 1);
        }
        QTRY_COMPARE(server->service().front().liveConnections(), 0);
        QCOMPARE(server->rows(QStringLiteral("customer")).size(), 1);
        QCOMPARE(RawHttp::send(server->port(), "GET", "/getCustomer").status, 200);
    }

    void validRequestAtTheLimitsIsServed()
    {
        // A body of exactly the limit, a request line and headers just inside theirs.
        const QByteArray code(1024 - QByteArray(R"({"dataToInsert":{"custCode":""}})").size(), 'Z');
        // Wrapper and key take 32 bytes, so the code is 992 letters and the body lands on exactly
        // 1024. The template may hold only one @, since replace fills in the code at each.
        const QByteArray body = QByteArray(R"({"dataToInsert":{"custCode":"@"}})").replace('@', code);
        QCOMPARE(body.size(), 1024);
        const RawReply reply = RawHttp::send(server->port(), "POST", "/Customer", body,
                                             {{"X-Filler", QByteArray(300, 'b')}});
        QCOMPARE(reply.status, 200);
        QCOMPARE(server->rows(QStringLiteral("customer")).size(), 2);
    }

private:
    std::unique_ptr<TestDataServer> server;
};

CONEDESK_TEST_GUILESS_MAIN(TestMalformed)
#include "test_malformed.moc"
