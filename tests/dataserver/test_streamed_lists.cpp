#include "platform/data_server.h"
#include "routes/all_routes.h"
#include "support/route_fixture.h"
#include "support/test_main.h"

#include <QHash>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QtTest>

#include <memory>
#include <optional>
#include <stdexcept>

namespace {

// An answer as it came over the wire, its chunked body taken apart.
struct WireAnswer
{
    int status = 0;
    QByteArray head;
    QByteArray body;
    int chunks = 0;
    bool whole = false; // the body ended as its framing says (the last chunk, or its Content-Length)

    QByteArray header(const QByteArray &name) const
    {
        for (const QByteArray &line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }
};

// Reads `bytes` of an answer: its head, then a body of its Content-Length or of chunks up to the last one.
// False while more must arrive.
bool parseAnswer(const QByteArray &bytes, WireAnswer &answer)
{
    const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    answer = WireAnswer{};
    answer.head = bytes.left(headEnd);
    answer.status = answer.head.split(' ').value(1).toInt();
    qsizetype at = headEnd + 4;
    if (answer.header("Transfer-Encoding") != "chunked") {
        const qsizetype length = answer.header("Content-Length").toLongLong();
        answer.body = bytes.mid(at, length);
        answer.whole = bytes.size() >= at + length;
        return answer.whole;
    }
    for (;;) {
        const qsizetype lineEnd = bytes.indexOf("\r\n", at);
        if (lineEnd < 0)
            return false;
        bool ok = false;
        const qsizetype size = bytes.mid(at, lineEnd - at).toLongLong(&ok, 16);
        if (!ok || bytes.size() < lineEnd + 2 + size + 2)
            return false;
        if (size == 0) {
            answer.whole = true;
            return true;
        }
        answer.body += bytes.mid(lineEnd + 2, size);
        ++answer.chunks;
        at = lineEnd + 2 + size + 2;
    }
}

// One GET on a fresh connection, read until the answer is whole or the server closes the connection.
WireAnswer getOnTheWire(quint16 port, const QByteArray &target, const QByteArray &version = "HTTP/1.1")
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return {};
    socket.write("GET " + target + " " + version + "\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray bytes;
    WireAnswer answer;
    bool closed = false;
    QObject::connect(&socket, &QTcpSocket::disconnected, [&closed] { closed = true; });
    const bool done = QTest::qWaitFor(
        [&] {
            bytes += socket.readAll();
            return parseAnswer(bytes, answer) || closed || socket.state() == QAbstractSocket::UnconnectedState;
        },
        20000);
    bytes += socket.readAll();
    parseAnswer(bytes, answer);
    if (!done)
        answer.whole = false;
    return answer;
}

// Paths whose answers are made by a test: each piece is three rows' worth of text, and the piece numbered
// `failAt` throws as the database does when it fails.
void declareFailingPieces(RouteRegistry &r)
{
    declareAllRoutes(r);
    const auto failingAt = [](int failAt) {
        return Operation::custom([failAt](RequestContext &) {
            auto made = std::make_shared<int>(0);
            return HttpResponse::streamed([made, failAt]() -> QByteArray {
                const int piece = (*made)++;
                if (piece == failAt)
                    throw StorageError("disk I/O error");
                if (piece == 5)
                    return "]";
                if (piece > 5)
                    return {};
                return (piece == 0 ? "[" : ",") + QByteArray(R"({"n":1},{"n":2},{"n":3})");
            });
        });
    };
    r.path("GET", QStringLiteral("failsAtOnce"), failingAt(0));
    r.path("GET", QStringLiteral("failsLater"), failingAt(3));
    r.path("GET", QStringLiteral("failsNever"), failingAt(-1));
}

QCoro::Task<> collectInto(QCoro::Task<HttpReply> task, std::shared_ptr<std::optional<HttpReply>> into)
{
    *into = co_await task;
}

// What the client the screens use reads for `path`.
HttpReply clientGet(const QString &path)
{
    auto reply = std::make_shared<std::optional<HttpReply>>();
    collectInto(DataServer::shared().get(path), reply);
    if (!QTest::qWaitFor([&] { return reply->has_value(); }, 30000))
        return HttpReply{};
    return **reply;
}

// Invoice rows as the sales entry stores them, with the values a mobile number may hold, and the firms chosen
// for some of the invoices (one of them twice: the last choice counts).
constexpr int invoiceRows = 700; // some runs of rows, so the answer comes in several chunks

QJsonObject invoiceRow(int i)
{
    static const QStringList mobiles{"9876543210", "", "0044", "98765 43210", "1234567890123456",
                                     "123456789012345", "+919876543210", "९८७"};
    return QJsonObject{{"invoiceNo", QStringLiteral("IN%1").arg(i / 7 + 1, 4, 10, QLatin1Char('0'))},
                       {"custName", QStringLiteral("Sri \"Murugan\" Cones \\ %1 ஆ").arg(i)},
                       {"custMobile", mobiles.at(i % mobiles.size())},
                       {"qty", QString::number(i % 40)},
                       {"rate", "14.50"}};
}

} // namespace

// A list is written by the database and sent as it is made: a long answer in chunks, the first of them before the
// later rows are read, in the request's one transaction. What it answers must be what the route answered when it
// built a row object each: the route tests hold the small answers, these the long ones.
class TestStreamedLists : public QObject, RouteFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY2(startServer(declareFailingPieces), qPrintable(server->errorString()));
        QJsonArray rows;
        for (int i = 0; i < invoiceRows; ++i)
            rows.append(invoiceRow(i));
        // A row the client may leave without a number or a mobile.
        rows.append(QJsonObject{{"custName", "No number"}});
        server->seed(QStringLiteral("sales_invoice"), rows);
        server->seed(QStringLiteral("sales_invoice_firm"),
                     QJsonArray{QJsonObject{{"invoiceNo", "IN0001"}, {"admin", "A"}},
                                QJsonObject{{"invoiceNo", "IN0050"}, {"admin", "B"}},
                                QJsonObject{{"invoiceNo", "IN0001"}, {"admin", "C"}},
                                QJsonObject{{"invoiceNo", "IN0099"}}});
        QJsonArray items;
        for (int i = 0; i < invoiceRows; ++i)
            items.append(QJsonObject{{"itemGroup", "7-70"}, {"itemName", QStringLiteral("Cone %1").arg(i)},
                                     {"hsnSac", i % 3 ? QJsonValue("5607") : QJsonValue()}, {"rate", "12"}});
        server->seed(QStringLiteral("item"), items);
    }
    void cleanup() { stopServer(); }

    void aLongListAnswersEveryRowAsBefore_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("rows");
        QTest::newRow("the sales report's rows with their firms") << QByteArray("/get_sales_entry/") << invoiceRows + 1;
        QTest::newRow("the items under the wire name of their code") << QByteArray("/getallitem") << invoiceRows;
        QTest::newRow("the invoice numbers") << QByteArray("/get_balancesheet_for_suggestion/") << invoiceRows / 7;
    }

    void aLongListAnswersEveryRowAsBefore()
    {
        QFETCH(QByteArray, target);
        QFETCH(int, rows);
        const WireAnswer answer = getOnTheWire(server->port(), target);
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.whole);
        const QJsonArray listed = QJsonDocument::fromJson(answer.body).array();
        QCOMPARE(listed.size(), rows);
        QCOMPARE(answer.body, QJsonDocument(expectedRows(target)).toJson(QJsonDocument::Compact));
        if (target != "/get_balancesheet_for_suggestion/") { // a hundred numbers are one piece
            QCOMPARE(answer.header("Transfer-Encoding"), QByteArray("chunked"));
            QVERIFY(answer.header("Content-Length").isEmpty());
            QVERIFY2(answer.chunks > 1, qPrintable(QString::number(answer.chunks)));
        }
    }

    void anHttp10ClientGetsALongListWhole()
    {
        // Chunks are HTTP/1.1's: an older client reads the list by its length.
        const WireAnswer answer = getOnTheWire(server->port(), "/get_sales_entry/", "HTTP/1.0");
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.whole);
        QVERIFY(answer.header("Transfer-Encoding").isEmpty());
        QCOMPARE(answer.body, QJsonDocument(expectedRows("/get_sales_entry/")).toJson(QJsonDocument::Compact));
    }

    void aShortListGoesWholeWithItsLength()
    {
        const WireAnswer answer = getOnTheWire(server->port(), "/sales_item_view?invoiceNo=IN0001");
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.header("Transfer-Encoding").isEmpty());
        QCOMPARE(answer.header("Content-Length").toLongLong(), answer.body.size());
        const QJsonArray rows = QJsonDocument::fromJson(answer.body).array();
        QCOMPARE(rows.size(), 7);
        QCOMPARE(rows.at(0).toObject().value("custMobile"), QJsonValue(9876543210.0));
        QCOMPARE(rows.at(1).toObject().value("custMobile"), QJsonValue(""));
        QCOMPARE(rows.at(2).toObject().value("custMobile"), QJsonValue(44));
    }

    void aFailureBeforeTheFirstRowIsAJsonError_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<bool>("dropTable");
        QTest::newRow("a failing first piece") << QByteArray("/failsAtOnce") << false;
        QTest::newRow("a table the database no longer has") << QByteArray("/get_sales_entry/") << true;
    }

    void aFailureBeforeTheFirstRowIsAJsonError()
    {
        QFETCH(QByteArray, target);
        QFETCH(bool, dropTable);
        if (dropTable)
            server->storage().exec(QStringLiteral("DROP TABLE sales_invoice"));
        const WireAnswer answer = getOnTheWire(server->port(), target);
        QCOMPARE(answer.status, 500);
        QVERIFY(answer.whole);
        QVERIFY(answer.header("Transfer-Encoding").isEmpty());
        QVERIFY2(QJsonDocument::fromJson(answer.body).object().value("error").toString().startsWith("Storage error"),
                 answer.body.constData());
        // The server goes on answering.
        QCOMPARE(getOnTheWire(server->port(), "/getallitem").status, 200);
    }

    void aFailureAfterTheFirstRowsCutsTheAnswer()
    {
        // The head went out as 200: the answer must not end as if whole, or a client would take the rows so far
        // for the whole list.
        const WireAnswer raw = getOnTheWire(server->port(), "/failsLater");
        QCOMPARE(raw.status, 200);
        QCOMPARE(raw.header("Transfer-Encoding"), QByteArray("chunked"));
        QVERIFY(!raw.whole);
        const HttpReply read = clientGet(QStringLiteral("failsLater"));
        QCOMPARE(read.status, 0);
        QVERIFY(!read.error.isEmpty());
        QCOMPARE(getOnTheWire(server->port(), "/failsNever").status, 200);
    }

    void theClientReadsAChunkedAnswer_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("rows");
        QTest::newRow("made by a handler") << "failsNever" << 15;
        QTest::newRow("the sales report's rows") << "get_sales_entry/" << invoiceRows + 1;
    }

    void theClientReadsAChunkedAnswer()
    {
        QFETCH(QString, path);
        QFETCH(int, rows);
        const HttpReply read = clientGet(path);
        QCOMPARE(read.status, 200);
        QCOMPARE(read.array().size(), rows);
        QCOMPARE(read.body, getOnTheWire(server->port(), "/" + path.toUtf8()).body);
    }

private:
    // The rows as the routes answered them when they built one object per row, from the table as stored.
    QJsonArray expectedRows(const QByteArray &target)
    {
        QJsonArray expected;
        if (target == "/get_sales_entry/") {
            QHash<QString, QString> firmOf;
            for (const QJsonValue &firm : server->rows(QStringLiteral("sales_invoice_firm")))
                firmOf.insert(firm["invoiceNo"].toString(), firm["admin"].toString());
            for (const QJsonValue &value : server->rows(QStringLiteral("sales_invoice"))) {
                QJsonObject row = value.toObject();
                const QString mobile = row["custMobile"].toString();
                static const QRegularExpression digits(QStringLiteral("^[0-9]{1,15}$"));
                if (digits.match(mobile).hasMatch())
                    row["custMobile"] = double(mobile.toLongLong());
                row["admin"] = firmOf.value(row["invoiceNo"].toString());
                expected.append(row);
            }
        } else if (target == "/getallitem") {
            for (const QJsonValue &value : server->rows(QStringLiteral("item"))) {
                QJsonObject row = value.toObject();
                row.insert(QStringLiteral("hsn/sac"), row.take(QStringLiteral("hsnSac")));
                expected.append(row);
            }
        } else {
            QSet<QString> seen;
            for (const QJsonValue &value : server->rows(QStringLiteral("sales_invoice"))) {
                const QString number = value["invoiceNo"].toString();
                if (!number.isEmpty() && !seen.contains(number)) {
                    seen.insert(number);
                    expected.append(QJsonObject{{"invoiceNo", number}});
                }
            }
        }
        return expected;
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestStreamedLists)
#include "test_streamed_lists.moc"
