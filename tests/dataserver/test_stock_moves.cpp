#include "support/route_fixture.h"
#include "support/server_http_client.h"
#include "support/test_main.h"

#include <QtTest>

// The raw material stock moves, answer for answer: what each path answers (status and bytes) and the stock it
// leaves, on a fresh database where a reel of the product is stored before its stock rows and the product has a
// second stock row that no move may touch; and the printed-cone stock reads.
class TestStockMoves : public QObject, RouteFixture
{
    Q_OBJECT

    // id, qty and modifyDate of every raw material row, in the order stored.
    QByteArray stock() const
    {
        const RawReply reply = send("GET", "/get_Raw_Material/");
        QByteArray rows;
        for (const QJsonValue &value : reply.json().array()) {
            const QJsonObject row = value.toObject();
            rows += QByteArray::number(row.value("id").toInteger()) + ':'
                    + QJsonDocument(QJsonArray{row.value("qty"), row.value("modifyDate")}).toJson(QJsonDocument::Compact)
                    + ' ';
        }
        return rows.trimmed();
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY2(startServer(), qPrintable(server->errorString()));
        server->seed(QStringLiteral("raw_material"),
                     QJsonArray{QJsonObject{{"prodCode", "CB7"}, {"prodName", "CORE BOARD"}, {"unit", "NOS"},
                                            {"sNo", "101"}, {"totalweight", "152.5"}},
                                QJsonObject{{"date", "2026-12-01 08:00:00.000"}, {"prodCode", "CB7"},
                                            {"prodName", "CORE BOARD"}, {"unit", "NOS"}, {"qty", 5},
                                            {"modifyDate", "2026-12-01 08:00:00.000"}},
                                QJsonObject{{"prodCode", "CB7"}, {"prodName", "CORE BOARD"}, {"unit", "NOS"}, {"qty", 7}},
                                QJsonObject{{"prodCode", "PX"}, {"prodName", "PASTE"}, {"unit", "KG"}, {"qty", 0.5}}});
    }
    void cleanup() { stopServer(); }

    void movesAnswerAsBefore_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("stockAfter");

        const QByteArray unchanged = R"(1:[null,null] 2:[5,"2026-12-01 08:00:00.000"] 3:[7,null] 4:[0.5,null])";
        // The additions of a purchase's stock entry
        QTest::newRow("addition to the first stock row of the code")
            << QByteArray("/addRawMaterial")
            << QByteArray(R"({"prodCode":"CB7","prodName":"CORE BOARD","unit":"NOS","qty":25,"modifyDate":"2026-12-16 09:00:00.000"})")
            << 200 << QByteArray(R"({"date":"2026-12-01 08:00:00.000","id":2,"modifyDate":"2026-12-16 09:00:00.000","prodCode":"CB7","prodName":"CORE BOARD","qty":30,"sNo":null,"totalweight":null,"unit":"NOS"})")
            << QByteArray(R"(1:[null,null] 2:[30,"2026-12-16 09:00:00.000"] 3:[7,null] 4:[0.5,null])");
        QTest::newRow("addition without a modify date keeps the one stored")
            << QByteArray("/addRawMaterial") << QByteArray(R"({"prodCode":"CB7","qty":2})") << 200 << QByteArray(R"({"date":"2026-12-01 08:00:00.000","id":2,"modifyDate":"2026-12-01 08:00:00.000","prodCode":"CB7","prodName":"CORE BOARD","qty":7,"sNo":null,"totalweight":null,"unit":"NOS"})")
            << QByteArray(R"(1:[null,null] 2:[7,"2026-12-01 08:00:00.000"] 3:[7,null] 4:[0.5,null])");
        QTest::newRow("addition with a modify date that is no text keeps the one stored")
            << QByteArray("/addRawMaterial") << QByteArray(R"({"prodCode":"CB7","qty":2,"modifyDate":5})") << 200
            << QByteArray(R"({"date":"2026-12-01 08:00:00.000","id":2,"modifyDate":"2026-12-01 08:00:00.000","prodCode":"CB7","prodName":"CORE BOARD","qty":7,"sNo":null,"totalweight":null,"unit":"NOS"})") << QByteArray(R"(1:[null,null] 2:[7,"2026-12-01 08:00:00.000"] 3:[7,null] 4:[0.5,null])");
        QTest::newRow("addition below nothing")
            << QByteArray("/addRawMaterial") << QByteArray(R"({"prodCode":"PX","qty":-1})") << 200 << QByteArray(R"({"date":null,"id":4,"modifyDate":null,"prodCode":"PX","prodName":"PASTE","qty":-0.5,"sNo":null,"totalweight":null,"unit":"KG"})")
            << QByteArray(R"(1:[null,null] 2:[5,"2026-12-01 08:00:00.000"] 3:[7,null] 4:[-0.5,null])");
        QTest::newRow("addition to a product without stock")
            << QByteArray("/addRawMaterial") << QByteArray(R"({"prodCode":"ZZ","qty":1})") << 404 << QByteArray(R"({"error":"No raw material stock of ZZ"})")
            << unchanged;
        QTest::newRow("addition to a code sent as a number")
            << QByteArray("/addRawMaterial") << QByteArray(R"({"prodCode":7,"qty":1})") << 400 << QByteArray("{\"error\":\"\\\"prodCode\\\" must be a text\"}")
            << unchanged;
        QTest::newRow("addition without a code")
            << QByteArray("/addRawMaterial") << QByteArray(R"({"qty":1})") << 400 << QByteArray("{\"error\":\"\\\"prodCode\\\" must be a text\"}") << unchanged;
        QTest::newRow("addition of a quantity sent as text")
            << QByteArray("/addRawMaterial") << QByteArray(R"({"prodCode":"CB7","qty":"1"})") << 400 << QByteArray("{\"error\":\"\\\"qty\\\" must be a whole number\"}")
            << unchanged;
        QTest::newRow("addition of a part quantity")
            << QByteArray("/addRawMaterial") << QByteArray(R"({"prodCode":"CB7","qty":1.5})") << 400 << QByteArray("{\"error\":\"\\\"qty\\\" must be a whole number\"}")
            << unchanged;
        QTest::newRow("addition with a key of the table it does not read")
            << QByteArray("/addRawMaterial") << QByteArray(R"({"prodCode":"CB7","qty":1,"sNo":"9"})") << 200
            << QByteArray(R"({"date":"2026-12-01 08:00:00.000","id":2,"modifyDate":"2026-12-01 08:00:00.000","prodCode":"CB7","prodName":"CORE BOARD","qty":6,"sNo":null,"totalweight":null,"unit":"NOS"})") << QByteArray(R"(1:[null,null] 2:[6,"2026-12-01 08:00:00.000"] 3:[7,null] 4:[0.5,null])");
        QTest::newRow("addition with a key the table lacks")
            << QByteArray("/addRawMaterial") << QByteArray(R"({"prodCode":"CB7","qty":1,"colour":"red"})") << 400
            << QByteArray("{\"error\":\"Unknown key \\\"colour\\\"\"}") << unchanged;
        QTest::newRow("addition of a body that is no object")
            << QByteArray("/addRawMaterial") << QByteArray(R"([1])") << 400 << QByteArray(R"({"error":"Expected a JSON object"})") << unchanged;
        // The takings of a purchase return
        QTest::newRow("taking from the first stock row of the code")
            << QByteArray("/updateRawMaterial")
            << QByteArray(R"({"prodCode":"CB7","prodName":"CORE BOARD","unit":"NOS","qty":3,"modifyDate":"2026-12-16 10:00:00.000"})")
            << 200 << QByteArray(R"({"date":"2026-12-01 08:00:00.000","id":2,"modifyDate":"2026-12-16 10:00:00.000","prodCode":"CB7","prodName":"CORE BOARD","qty":2,"sNo":null,"totalweight":null,"unit":"NOS"})")
            << QByteArray(R"(1:[null,null] 2:[2,"2026-12-16 10:00:00.000"] 3:[7,null] 4:[0.5,null])");
        QTest::newRow("taking all there is")
            << QByteArray("/updateRawMaterial") << QByteArray(R"({"prodCode":"CB7","qty":5})") << 200 << QByteArray(R"({"date":"2026-12-01 08:00:00.000","id":2,"modifyDate":"2026-12-01 08:00:00.000","prodCode":"CB7","prodName":"CORE BOARD","qty":0,"sNo":null,"totalweight":null,"unit":"NOS"})")
            << QByteArray(R"(1:[null,null] 2:[0,"2026-12-01 08:00:00.000"] 3:[7,null] 4:[0.5,null])");
        QTest::newRow("taking beyond the stock")
            << QByteArray("/updateRawMaterial") << QByteArray(R"({"prodCode":"CB7","qty":6})") << 409 << QByteArray(R"({"error":"Only 5 of CB7 in stock"})")
            << unchanged;
        QTest::newRow("taking beyond a part stock")
            << QByteArray("/updateRawMaterial") << QByteArray(R"({"prodCode":"PX","qty":1})") << 409 << QByteArray(R"({"error":"Only 0.5 of PX in stock"})")
            << unchanged;
        QTest::newRow("taking from a product without stock")
            << QByteArray("/updateRawMaterial") << QByteArray(R"({"prodCode":"ZZ","qty":1})") << 404 << QByteArray(R"({"error":"No raw material stock of ZZ"})")
            << unchanged;
        QTest::newRow("taking below nothing")
            << QByteArray("/updateRawMaterial") << QByteArray(R"({"prodCode":"CB7","qty":-2})") << 400
            << QByteArray("{\"error\":\"\\\"qty\\\" must not be below 0\"}") << unchanged;
        QTest::newRow("taking a part quantity")
            << QByteArray("/updateRawMaterial") << QByteArray(R"({"prodCode":"CB7","qty":1.5})") << 400
            << QByteArray("{\"error\":\"\\\"qty\\\" must be a whole number\"}") << unchanged;
        QTest::newRow("taking a quantity sent as text")
            << QByteArray("/updateRawMaterial") << QByteArray(R"({"prodCode":"CB7","qty":"1"})") << 400
            << QByteArray("{\"error\":\"\\\"qty\\\" must be a whole number\"}") << unchanged;
        QTest::newRow("taking from a code sent as a number")
            << QByteArray("/updateRawMaterial") << QByteArray(R"({"prodCode":7,"qty":1})") << 400 << QByteArray("{\"error\":\"\\\"prodCode\\\" must be a text\"}")
            << unchanged;
        QTest::newRow("taking with a key of the table it does not read")
            << QByteArray("/updateRawMaterial") << QByteArray(R"({"prodCode":"CB7","qty":1,"sNo":"9"})") << 400
            << QByteArray("{\"error\":\"Unknown key \\\"sNo\\\"\"}") << unchanged;
        QTest::newRow("taking with a key the table lacks")
            << QByteArray("/updateRawMaterial") << QByteArray(R"({"prodCode":"CB7","qty":1,"colour":"red"})") << 400
            << QByteArray("{\"error\":\"Unknown key \\\"colour\\\"\"}") << unchanged;
    }
    void movesAnswerAsBefore()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, stockAfter);
        const RawReply reply = send("POST", target, body);
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.body, answer);
        QCOMPARE(stock(), stockAfter);
    }

    // The printed-cone stock of a gsm in one status, as the day's entry reads it before a change.
    void coneStockReadsAsBefore_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");

        const QByteArray with = "/fetch_with_printing";
        const QByteArray without = "/fetch_without_printing";
        QTest::newRow("with printing") << with << QByteArray(R"({"gsm":"120"})") << 200 << QByteArray(R"({"numofcones":1100})");
        QTest::newRow("without printing") << without << QByteArray(R"({"gsm":"120"})") << 200 << QByteArray(R"({"numofcones":40})");
        QTest::newRow("a gsm without that status") << without << QByteArray(R"({"gsm":"90"})") << 200 << QByteArray(R"({"numofcones":0})");
        QTest::newRow("a gsm with no count stored") << with << QByteArray(R"({"gsm":"90"})") << 200 << QByteArray(R"({"numofcones":0})");
        QTest::newRow("a gsm not stocked") << with << QByteArray(R"({"gsm":"75"})") << 200 << QByteArray(R"({"numofcones":0})");
        QTest::newRow("an empty gsm") << with << QByteArray(R"({"gsm":""})") << 200 << QByteArray(R"({"numofcones":7})");
        QTest::newRow("no gsm") << with << QByteArray(R"({})") << 200 << QByteArray(R"({"numofcones":0})");
        QTest::newRow("a null gsm") << with << QByteArray(R"({"gsm":null})") << 200 << QByteArray(R"({"numofcones":0})");
        QTest::newRow("a gsm sent as a number") << with << QByteArray(R"({"gsm":120})") << 400 << QByteArray("{\"error\":\"\\\"gsm\\\" must be a text\"}");
        QTest::newRow("another key") << without << QByteArray(R"({"gsm":"120","status":"x"})") << 400
                                     << QByteArray("{\"error\":\"Unknown key \\\"status\\\"\"}");
        QTest::newRow("a body that is no object") << with << QByteArray(R"(["120"])") << 400 << QByteArray(R"({"error":"Expected a JSON object"})");
    }
    void coneStockReadsAsBefore()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        server->seed(QStringLiteral("printed_cone_stock"),
                     QJsonArray{QJsonObject{{"gsm", "120"}, {"status", "with printing"}, {"numofcones", 1100}},
                                QJsonObject{{"gsm", "120"}, {"status", "without printing"}, {"numofcones", 40}},
                                QJsonObject{{"gsm", "90"}, {"status", "with printing"}},
                                QJsonObject{{"gsm", ""}, {"status", "with printing"}, {"numofcones", 7}},
                                QJsonObject{{"status", "with printing"}, {"numofcones", 9}}});
        const RawReply reply = send("POST", target, body);
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.body, answer);
    }

    // A read sent again under its Idempotency-Key answers as it did the first time, as any POST does.
    void aConeStockReadSentAgainAnswersAsBefore()
    {
        const auto read = [this](const QByteArray &key) {
            return RawHttp::send(server->port(), "POST", "/fetch_with_printing", R"({"gsm":"120"})",
                                 {{"Content-Type", "application/json"}, {"Idempotency-Key", key}})
                .body;
        };
        server->seed(QStringLiteral("printed_cone_stock"),
                     QJsonArray{QJsonObject{{"gsm", "120"}, {"status", "with printing"}, {"numofcones", 1100}}});
        QCOMPARE(read("read-1"), QByteArray(R"({"numofcones":1100})"));
        QCOMPARE(send("POST", "/updateprinting_production",
                      QByteArray(R"({"gsm":"120","numofcones":5,"status":"with printing"})")).status,
                 200);
        QCOMPARE(read("read-1"), QByteArray(R"({"numofcones":1100})"));
        QCOMPARE(read("read-2"), QByteArray(R"({"numofcones":1105})"));
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestStockMoves)
#include "test_stock_moves.moc"
