/*
 * Pins the stock routes down to the byte: each case seeds tables, posts a body, and compares
 * status, answer and the rows left behind, so a refusal also has to prove that it wrote nothing.
 * The routes differ on purpose in what they accept, such as digits sent as text, unknown keys or
 * stock below 0, and the tables keep those differences side by side. Expected JSON has its keys in
 * alphabetical order, as QJsonObject writes them. Rows are compared in stored order, with ids
 * counted from the seeding.
 */
#include "core/route_registry.h"
#include "support/route_fixture.h"
#include "support/server_http_client.h"
#include "support/test_main.h"

#include <QtTest>

// The raw material stock moves, answer for answer: what each path answers (status and bytes) and the stock it
// leaves, on a fresh database where a reel of the product is stored before its stock rows and the product has a
// second stock row that no move may touch; the printed-cone stock reads; and the day's changes of the printed-cone
// stock and of the finished stock, with the dated rows they keep.
class TestStockMoves : public QObject, RouteFixture
{
    Q_OBJECT

    // id, qty and modifyDate of every raw material row, in the order stored.
    QByteArray stock() const
    {
        // Goes through the public list rather than the table, so the list path is checked along
        // the way. A row reads like 2:[5,"2026-12-01 08:00:00.000"]; the JSON array keeps null,
        // number and text apart, and the blank after the last row is trimmed.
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

    // Every row of `table`, in the order stored; a date the server gave (any not sent in 2024) reads as "now".
    QByteArray rowsOf(const QString &table) const
    {
        // The cases send dates of 2024, which the lookahead leaves as they are. The pattern also
        // fixes the form of a date the server gives, down to three digits of milliseconds: any
        // other form would not become "now" and the comparison would fail. A null date reads as an
        // empty text, does not match, and stays null.
        static const QRegularExpression given(QStringLiteral("^20(?!24)\\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"));
        QByteArray rows;
        for (const QJsonValue &value : server->rows(table)) {
            QJsonObject row = value.toObject();
            if (given.match(row.value("date").toString()).hasMatch())
                row.insert("date", "now");
            rows += QJsonDocument(row).toJson(QJsonDocument::Compact) + ' ';
        }
        return rows.trimmed();
    }

    // The answer of a refusal, its text as written in JSON.
    static QByteArray error(const char *text) { return QByteArray(R"({"error":")") + text + "\"}"; }

    // The columns of a table of changes: the path, the body, the status and bytes answered, and the rows of the
    // stock table and of the table of dated changes afterwards.
    static void addChangeColumns()
    {
        // The values of a row are matched to these columns by position and type. A bare string
        // literal is streamed as a QString, which is why the rows wrap theirs in QByteArray.
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("stockAfter");
        QTest::addColumn<QByteArray>("changesAfter");
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY2(startServer(), qPrintable(server->errorString()));
        // Row 1 is the reel, with a serial number and no quantity; a move that took the first row
        // of CB7 without looking further would land on it. Rows 2 and 3 are both stock of CB7, so
        // a total of 12 exists, but moves work on row 2 alone. Row 4 holds a part quantity, which
        // no body could add in one move.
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

        // What stock() gives for the seeded rows; each refusal below must leave exactly this.
        const QByteArray unchanged = R"(1:[null,null] 2:[5,"2026-12-01 08:00:00.000"] 3:[7,null] 4:[0.5,null])";
        // The additions of a purchase's stock entry
        QTest::newRow("addition to the first stock row of the code")
            << QByteArray("/addRawMaterial")
            << QByteArray(R"({"prodCode":"CB7","prodName":"CORE BOARD","unit":"NOS","qty":25,"modifyDate":"2026-12-16 09:00:00.000"})")
            << 200 << QByteArray(R"({"date":"2026-12-01 08:00:00.000","id":2,"modifyDate":"2026-12-16 09:00:00.000","prodCode":"CB7","prodName":"CORE BOARD","qty":30,"sNo":null,"totalweight":null,"unit":"NOS"})")
            << QByteArray(R"(1:[null,null] 2:[30,"2026-12-16 09:00:00.000"] 3:[7,null] 4:[0.5,null])");
        // 5 + 2 = 7. Row 3 holds 7 as well, so it is the id that shows which row was changed.
        QTest::newRow("addition without a modify date keeps the one stored")
            << QByteArray("/addRawMaterial") << QByteArray(R"({"prodCode":"CB7","qty":2})") << 200 << QByteArray(R"({"date":"2026-12-01 08:00:00.000","id":2,"modifyDate":"2026-12-01 08:00:00.000","prodCode":"CB7","prodName":"CORE BOARD","qty":7,"sNo":null,"totalweight":null,"unit":"NOS"})")
            << QByteArray(R"(1:[null,null] 2:[7,"2026-12-01 08:00:00.000"] 3:[7,null] 4:[0.5,null])");
        // A modify date of the wrong type is passed over here, not refused. The cone paths further
        // down treat a date of the wrong type differently.
        QTest::newRow("addition with a modify date that is no text keeps the one stored")
            << QByteArray("/addRawMaterial") << QByteArray(R"({"prodCode":"CB7","qty":2,"modifyDate":5})") << 200
            << QByteArray(R"({"date":"2026-12-01 08:00:00.000","id":2,"modifyDate":"2026-12-01 08:00:00.000","prodCode":"CB7","prodName":"CORE BOARD","qty":7,"sNo":null,"totalweight":null,"unit":"NOS"})") << QByteArray(R"(1:[null,null] 2:[7,"2026-12-01 08:00:00.000"] 3:[7,null] 4:[0.5,null])");
        // An addition takes a negative amount and may leave the stock below 0: 0.5 - 1 = -0.5. The
        // taking path refuses both.
        QTest::newRow("addition below nothing")
            << QByteArray("/addRawMaterial") << QByteArray(R"({"prodCode":"PX","qty":-1})") << 200 << QByteArray(R"({"date":null,"id":4,"modifyDate":null,"prodCode":"PX","prodName":"PASTE","qty":-0.5,"sNo":null,"totalweight":null,"unit":"KG"})")
            << QByteArray(R"(1:[null,null] 2:[5,"2026-12-01 08:00:00.000"] 3:[7,null] 4:[-0.5,null])");
        QTest::newRow("addition to a product without stock")
            << QByteArray("/addRawMaterial") << QByteArray(R"({"prodCode":"ZZ","qty":1})") << 404 << QByteArray(R"({"error":"No raw material stock of ZZ"})")
            << unchanged;
        // The code is not converted from a number. A missing code gets the same answer, as the
        // next row shows.
        QTest::newRow("addition to a code sent as a number")
            << QByteArray("/addRawMaterial") << QByteArray(R"({"prodCode":7,"qty":1})") << 400 << QByteArray("{\"error\":\"\\\"prodCode\\\" must be a text\"}")
            << unchanged;
        QTest::newRow("addition without a code")
            << QByteArray("/addRawMaterial") << QByteArray(R"({"qty":1})") << 400 << QByteArray("{\"error\":\"\\\"prodCode\\\" must be a text\"}") << unchanged;
        // Raw material quantities must be JSON numbers. The cone and finishing paths, in contrast,
        // also take a text of digits.
        QTest::newRow("addition of a quantity sent as text")
            << QByteArray("/addRawMaterial") << QByteArray(R"({"prodCode":"CB7","qty":"1"})") << 400 << QByteArray("{\"error\":\"\\\"qty\\\" must be a whole number\"}")
            << unchanged;
        // The amount moved must be whole even though a stored quantity, like that of PX, need not
        // be.
        QTest::newRow("addition of a part quantity")
            << QByteArray("/addRawMaterial") << QByteArray(R"({"prodCode":"CB7","qty":1.5})") << 400 << QByteArray("{\"error\":\"\\\"qty\\\" must be a whole number\"}")
            << unchanged;
        // A key that is a column of the table is accepted but not written: sNo stays null in the
        // answer while 5 + 1 = 6 is stored. The taking path refuses the same body.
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
        // The limit is inclusive: taking 5 of 5 leaves a row with 0, and the row itself is kept.
        QTest::newRow("taking all there is")
            << QByteArray("/updateRawMaterial") << QByteArray(R"({"prodCode":"CB7","qty":5})") << 200 << QByteArray(R"({"date":"2026-12-01 08:00:00.000","id":2,"modifyDate":"2026-12-01 08:00:00.000","prodCode":"CB7","prodName":"CORE BOARD","qty":0,"sNo":null,"totalweight":null,"unit":"NOS"})")
            << QByteArray(R"(1:[null,null] 2:[0,"2026-12-01 08:00:00.000"] 3:[7,null] 4:[0.5,null])");
        // Row 3 would cover the 6 asked for, but just the first stock row is counted, and the text
        // names its 5.
        QTest::newRow("taking beyond the stock")
            << QByteArray("/updateRawMaterial") << QByteArray(R"({"prodCode":"CB7","qty":6})") << 409 << QByteArray(R"({"error":"Only 5 of CB7 in stock"})")
            << unchanged;
        // The refusal prints the stored quantity with its fraction, not rounded.
        QTest::newRow("taking beyond a part stock")
            << QByteArray("/updateRawMaterial") << QByteArray(R"({"prodCode":"PX","qty":1})") << 409 << QByteArray(R"({"error":"Only 0.5 of PX in stock"})")
            << unchanged;
        QTest::newRow("taking from a product without stock")
            << QByteArray("/updateRawMaterial") << QByteArray(R"({"prodCode":"ZZ","qty":1})") << 404 << QByteArray(R"({"error":"No raw material stock of ZZ"})")
            << unchanged;
        // Without this refusal a negative taking would work as an addition.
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
        // The same body is accepted by /addRawMaterial. The keys taken here are narrower than the
        // columns of the table.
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
        // The answer is compared as bytes, so key order and number format count. The stock is read
        // last, which catches both a refusal that wrote and a success that touched a second row.
        const RawReply reply = send("POST", target, body);
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.body, answer);
        QCOMPARE(stock(), stockAfter);
    }

    // The printed-cone stock of a gsm in one status, as the day's entry reads it before a change.
    void coneStockReadsAsBefore_data()
    {
        // The path alone chooses the status, so the body carries just the gsm and the answer just
        // a count. Rows are seeded in coneStockReadsAsBefore().
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");

        const QByteArray with = "/fetch_with_printing";
        const QByteArray without = "/fetch_without_printing";
        QTest::newRow("with printing") << with << QByteArray(R"({"gsm":"120"})") << 200 << QByteArray(R"({"numofcones":1100})");
        QTest::newRow("without printing") << without << QByteArray(R"({"gsm":"120"})") << 200 << QByteArray(R"({"numofcones":40})");
        // Gsm 90 has a row, but in the other status; the two stocks are not mixed, and a missing
        // one counts as 0 rather than as a 404.
        QTest::newRow("a gsm without that status") << without << QByteArray(R"({"gsm":"90"})") << 200 << QByteArray(R"({"numofcones":0})");
        QTest::newRow("a gsm with no count stored") << with << QByteArray(R"({"gsm":"90"})") << 200 << QByteArray(R"({"numofcones":0})");
        QTest::newRow("a gsm not stocked") << with << QByteArray(R"({"gsm":"75"})") << 200 << QByteArray(R"({"numofcones":0})");
        // The empty text is a value like any other and finds the row stored with it, hence 7.
        QTest::newRow("an empty gsm") << with << QByteArray(R"({"gsm":""})") << 200 << QByteArray(R"({"numofcones":7})");
        // No gsm and a null gsm find nothing, and in particular not the row seeded without a gsm,
        // whose 9 would show up here.
        QTest::newRow("no gsm") << with << QByteArray(R"({})") << 200 << QByteArray(R"({"numofcones":0})");
        QTest::newRow("a null gsm") << with << QByteArray(R"({"gsm":null})") << 200 << QByteArray(R"({"numofcones":0})");
        QTest::newRow("a gsm sent as a number") << with << QByteArray(R"({"gsm":120})") << 400 << QByteArray("{\"error\":\"\\\"gsm\\\" must be a text\"}");
        // The status belongs to the path, so a body may not name one, even though it is a column
        // of the table.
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
        // Each count differs from the others, so a wrong answer tells which row was read. The row
        // of gsm 90 has no count, and the last row has no gsm.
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

    // The day's changes of the printed-cone stock: each adds to (or takes from) the stock of the body's gsm in its
    // status, making that stock at 0 when the gsm has none, and keeps a dated row of the change.
    void coneStockChangesAnswerAsBefore_data()
    {
        addChangeColumns();
        // The seeded rows as rowsOf() gives them. The count left out for gsm 90 reads as 0.
        // Successful cases derive their expected stock from this text by replacing one count or
        // appending a row.
        const QByteArray stock = R"({"gsm":"120","id":1,"numofcones":1100,"status":"with printing"} )"
                                 R"({"gsm":"120","id":2,"numofcones":40,"status":"without printing"} )"
                                 R"({"gsm":"90","id":3,"numofcones":0,"status":"with printing"})";
        // Expected table of changes after a refusal: no dated row at all.
        const QByteArray none;
        const QByteArray winding = "/updateproductiondailywork";
        const QByteArray printed = "/updateprinting_production";
        const QByteArray unprinted = "/updatewithoutprinting_production";
        const QByteArray printing = "/updatewithprinting_production";

        // 1100 + 500 = 1600. The dated row keeps the amount moved, not the new total, and keeps it
        // as text; "added" records the direction.
        QTest::newRow("winding cones sent as digits")
            << winding
            << QByteArray(R"({"gsm":"120","itemGroup":"7-70","itemName":"Cone A","numofcones":"500","status":"with printing","date":"2024-05-01 18:00:00.000"})")
            << 200 << QByteArray(R"({"gsm":"120","id":1,"numofcones":1600,"status":"with printing"})")
            << QByteArray(stock).replace("1100", "1600")
            << QByteArray(R"({"date":"2024-05-01 18:00:00.000","fromDate":null,"gsm":"120","id":1,"itemGroup":"7-70","itemName":"Cone A","movement":"added","numofcones":"500","status":"with printing","toDate":null})");
        // Gsm 75 has no stock, so row 4 is made at 0 and then raised to 500. The amount is
        // answered as a number and kept as the text "500" in the dated row, whichever way it was
        // sent. Item texts not sent are stored empty, and the missing date is filled in by the
        // server.
        QTest::newRow("winding cones of a gsm without stock, sent as a number, undated")
            << winding << QByteArray(R"({"gsm":"75","numofcones":500,"status":"without printing"})")
            << 200 << QByteArray(R"({"gsm":"75","id":4,"numofcones":500,"status":"without printing"})")
            << stock + R"( {"gsm":"75","id":4,"numofcones":500,"status":"without printing"})"
            << QByteArray(R"({"date":"now","fromDate":null,"gsm":"75","id":1,"itemGroup":"","itemName":"","movement":"added","numofcones":"500","status":"without printing","toDate":null})");
        // "0070" is read as 70, and the dated row keeps the number read, not the text sent. A null
        // date counts as not sent, and a null item group is stored as an empty text. The key is
        // part of the text replaced, so just the count of 0 is hit.
        QTest::newRow("winding cones with leading zeros and null texts")
            << winding << QByteArray(R"({"gsm":"90","numofcones":"0070","status":"with printing","date":null,"itemGroup":null})")
            << 200 << QByteArray(R"({"gsm":"90","id":3,"numofcones":70,"status":"with printing"})")
            << QByteArray(stock).replace(R"("numofcones":0,)", R"("numofcones":70,)")
            << QByteArray(R"({"date":"now","fromDate":null,"gsm":"90","id":1,"itemGroup":"","itemName":"","movement":"added","numofcones":"70","status":"with printing","toDate":null})");
        // A change of 0 is accepted and still leaves its dated row. An empty date is treated like
        // a missing one.
        QTest::newRow("winding cones of none")
            << winding << QByteArray(R"({"gsm":"120","numofcones":0,"status":"with printing","date":""})")
            << 200 << QByteArray(R"({"gsm":"120","id":1,"numofcones":1100,"status":"with printing"})") << stock
            << QByteArray(R"({"date":"now","fromDate":null,"gsm":"120","id":1,"itemGroup":"","itemName":"","movement":"added","numofcones":"0","status":"with printing","toDate":null})");
        // The gsm is compared as a whole: 120A does not find the stock of 120 but gets a row of
        // its own.
        QTest::newRow("winding cones of a gsm differing in case make its own stock")
            << winding << QByteArray(R"({"gsm":"120A","numofcones":1,"status":"with printing"})")
            << 200 << QByteArray(R"({"gsm":"120A","id":4,"numofcones":1,"status":"with printing"})")
            << stock + R"( {"gsm":"120A","id":4,"numofcones":1,"status":"with printing"})"
            << QByteArray(R"({"date":"now","fromDate":null,"gsm":"120A","id":1,"itemGroup":"","itemName":"","movement":"added","numofcones":"1","status":"with printing","toDate":null})");
        // The direction is set by the path, so the amount must not be negative. This row and those
        // after it, down to the amount not sent, share one text for every unusable amount.
        QTest::newRow("winding cones below nothing")
            << winding << QByteArray(R"({"gsm":"120","numofcones":-1,"status":"with printing"})") << 400
            << error(R"(\"numofcones\" must be a whole number of at least 0)") << stock << none;
        QTest::newRow("winding cones in part")
            << winding << QByteArray(R"({"gsm":"120","numofcones":1.5,"status":"with printing"})") << 400
            << error(R"(\"numofcones\" must be a whole number of at least 0)") << stock << none;
        // A text may hold digits alone; a sign is refused even where the number would be valid.
        QTest::newRow("winding cones as a signed text")
            << winding << QByteArray(R"({"gsm":"120","numofcones":"+5","status":"with printing"})") << 400
            << error(R"(\"numofcones\" must be a whole number of at least 0)") << stock << none;
        QTest::newRow("winding cones as an empty text")
            << winding << QByteArray(R"({"gsm":"120","numofcones":"","status":"with printing"})") << 400
            << error(R"(\"numofcones\" must be a whole number of at least 0)") << stock << none;
        // The length of a digit text is limited too. This number would fit a 64-bit integer and is
        // refused all the same.
        QTest::newRow("winding cones of thirteen digits")
            << winding << QByteArray(R"({"gsm":"120","numofcones":"1234567890123","status":"with printing"})") << 400
            << error(R"(\"numofcones\" must be a whole number of at least 0)") << stock << none;
        QTest::newRow("winding cones not sent")
            << winding << QByteArray(R"({"gsm":"120","status":"with printing"})") << 400
            << error(R"(\"numofcones\" must be a whole number of at least 0)") << stock << none;
        // Gsm 75 has no stock, so the unchanged table also shows that no row was made for it
        // before the status was checked.
        QTest::newRow("winding cones in an unknown status")
            << winding << QByteArray(R"({"gsm":"75","numofcones":5,"status":"printed"})") << 400
            << error(R"(\"status\" must be \"with printing\" or \"without printing\")") << stock << none;
        // The amount is unusable as well, but the missing status is what gets reported: the status
        // is checked before the amount.
        QTest::newRow("winding cones without a status")
            << winding << QByteArray(R"({"gsm":"75","numofcones":"x"})") << 400 << error(R"(\"status\" is required)")
            << stock << none;
        // All three values are unusable, and the gsm is named. Together with the row above this
        // fixes the order of the checks: gsm, status, amount.
        QTest::newRow("winding cones without a gsm")
            << winding << QByteArray(R"({"gsm":"","numofcones":"x","status":"x"})") << 400
            << error(R"(\"gsm\" is required)") << stock << none;
        QTest::newRow("winding cones of a gsm sent as a number")
            << winding << QByteArray(R"({"gsm":120,"numofcones":5,"status":"with printing"})") << 400
            << error(R"(\"gsm\" must be a text)") << stock << none;
        // The table of changes has a column of this name, as the dated rows above show, but the
        // path does not fill it from the body.
        QTest::newRow("winding cones with a key the path does not take")
            << winding << QByteArray(R"({"gsm":"120","numofcones":5,"status":"with printing","fromDate":"x"})") << 400
            << error(R"(Unknown key \"fromDate\")") << stock << none;
        // The stock row of a new gsm must not outlive the refusal, even though the fault lies in a
        // text that goes to the dated row alone.
        QTest::newRow("winding cones of a new gsm with an item group that is no text")
            << winding << QByteArray(R"({"gsm":"75","numofcones":5,"status":"with printing","itemGroup":7})") << 400
            << error(R"(\"itemGroup\" must be a text)") << stock << none;
        // Unlike the modify date of /addRawMaterial, a date of the wrong type is an error here,
        // because the dated row would have to store it.
        QTest::newRow("winding cones of a new gsm with a date that is no text")
            << winding << QByteArray(R"({"gsm":"75","numofcones":5,"status":"with printing","date":5})") << 400
            << error(R"(\"date\" must be a text)") << stock << none;
        QTest::newRow("winding cones in a body that is no object")
            << winding << QByteArray(R"([1])") << 400 << error("Expected a JSON object") << stock << none;

        // 1100 + 300 = 1400, in the same stock that winding adds to. This path takes no item, so
        // both item texts are empty in the dated row.
        QTest::newRow("printed cones")
            << printed << QByteArray(R"({"gsm":"120","numofcones":"300","status":"with printing","date":"2024-05-02 18:00:00.000"})")
            << 200 << QByteArray(R"({"gsm":"120","id":1,"numofcones":1400,"status":"with printing"})")
            << QByteArray(stock).replace("1100", "1400")
            << QByteArray(R"({"date":"2024-05-02 18:00:00.000","fromDate":null,"gsm":"120","id":1,"itemGroup":"","itemName":"","movement":"added","numofcones":"300","status":"with printing","toDate":null})");
        // The status is a valid one but not for this path, which gives its own text instead of the
        // one for an unknown status.
        QTest::newRow("printed cones without printing")
            << printed << QByteArray(R"({"gsm":"120","numofcones":"300","status":"without printing"})") << 400
            << error(R"(This path takes the status \"with printing\")") << stock << none;
        QTest::newRow("printed cones of an item")
            << printed << QByteArray(R"({"gsm":"120","numofcones":"300","status":"with printing","itemName":"Cone A"})")
            << 400 << error(R"(Unknown key \"itemName\")") << stock << none;

        // 40 - 50 = -10. Cone stock may go below 0, where a raw material taking would answer 409.
        // The dated row holds the amount as a positive 50, and "taken" carries the direction.
        QTest::newRow("unprinted cones taken below nothing")
            << unprinted << QByteArray(R"({"gsm":"120","numofcones":50,"status":"without printing"})")
            << 200 << QByteArray(R"({"gsm":"120","id":2,"numofcones":-10,"status":"without printing"})")
            << QByteArray(stock).replace(R"("numofcones":40,)", R"("numofcones":-10,)")
            << QByteArray(R"({"date":"now","fromDate":null,"gsm":"120","id":1,"itemGroup":"","itemName":"","movement":"taken","numofcones":"50","status":"without printing","toDate":null})");
        // Gsm 90 is stocked with printing alone, so a second row is made for it at 0 and falls to
        // -50. Row 3 keeps its count, as the status is part of what identifies a stock.
        QTest::newRow("unprinted cones taken from a gsm without stock")
            << unprinted << QByteArray(R"({"gsm":"90","numofcones":"50","status":"without printing"})")
            << 200 << QByteArray(R"({"gsm":"90","id":4,"numofcones":-50,"status":"without printing"})")
            << stock + R"( {"gsm":"90","id":4,"numofcones":-50,"status":"without printing"})"
            << QByteArray(R"({"date":"now","fromDate":null,"gsm":"90","id":1,"itemGroup":"","itemName":"","movement":"taken","numofcones":"50","status":"without printing","toDate":null})");
        QTest::newRow("unprinted cones with printing")
            << unprinted << QByteArray(R"({"gsm":"120","numofcones":50,"status":"with printing"})") << 400
            << error(R"(This path takes the status \"without printing\")") << stock << none;

        // 1100 - 200 = 900. Although it takes cones, this path works on the stock with printing,
        // and unlike the printed-cone path above it accepts the item.
        QTest::newRow("cones taken for printing")
            << printing
            << QByteArray(R"({"gsm":"120","itemGroup":"7-70","itemName":"Cone A","numofcones":"200","status":"with printing","date":"2024-05-03 09:00:00.000"})")
            << 200 << QByteArray(R"({"gsm":"120","id":1,"numofcones":900,"status":"with printing"})")
            << QByteArray(stock).replace("1100", "900")
            << QByteArray(R"({"date":"2024-05-03 09:00:00.000","fromDate":null,"gsm":"120","id":1,"itemGroup":"7-70","itemName":"Cone A","movement":"taken","numofcones":"200","status":"with printing","toDate":null})");
        QTest::newRow("cones taken for printing without printing")
            << printing << QByteArray(R"({"gsm":"120","numofcones":"200","status":"without printing"})") << 400
            << error(R"(This path takes the status \"with printing\")") << stock << none;
    }
    void coneStockChangesAnswerAsBefore()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, stockAfter);
        QFETCH(QByteArray, changesAfter);
        // The third row has no count, which covers adding to a stock whose amount was not given.
        server->seed(QStringLiteral("printed_cone_stock"),
                     QJsonArray{QJsonObject{{"gsm", "120"}, {"status", "with printing"}, {"numofcones", 1100}},
                                QJsonObject{{"gsm", "120"}, {"status", "without printing"}, {"numofcones", 40}},
                                QJsonObject{{"gsm", "90"}, {"status", "with printing"}}});
        const RawReply reply = send("POST", target, body);
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.body, answer);
        // Both tables are read after every case: a stock change without its dated row, or a dated
        // row without its stock change, would fail one of these two lines.
        QCOMPARE(rowsOf(QStringLiteral("printed_cone_stock")), stockAfter);
        QCOMPARE(rowsOf(QStringLiteral("winding_printing_production")), changesAfter);
    }

    // A finishing machine's day adds its packs and cones to the item's finished stock, making the item's row when
    // it has none.
    void finishingOutputAnswersAsBefore_data()
    {
        addChangeColumns();
        // The one seeded item as stored, with unit 0 and a null date that the seed left out.
        const QByteArray stock = R"({"date":null,"id":1,"itemGroup":"7-70","itemName":"Cone A","qty":3,"totalcones":1500,"unit":0})";
        const QByteArray finishing = "/update_finishing_dailywork";
        // Writes the JSON of a newly made row, which is row 2 after the seeded one. The date is
        // put in as given, so the caller supplies the quotes around a text.
        const auto row = [](const QByteArray &group, const QByteArray &name, int packs, int cones, const QByteArray &date) {
            return "{\"date\":" + date + ",\"id\":2,\"itemGroup\":\"" + group + "\",\"itemName\":\"" + name
                   + "\",\"qty\":" + QByteArray::number(packs) + ",\"totalcones\":" + QByteArray::number(cones)
                   + ",\"unit\":0}";
        };

        // 3 + 2 = 5 packs and 1500 + 1499 = 2999 cones. The date sent is not written to a row that
        // already exists, so it stays null. No change is recorded in the winding table, which is
        // why the last column is empty throughout.
        QTest::newRow("packs and cones as digits")
            << finishing << QByteArray(R"({"qty":"2","totalcones":"1499","itemGroup":"7-70","itemName":"Cone A","date":"2024-05-01 18:00:00.000"})")
            << 200 << QByteArray(R"({"date":null,"id":1,"itemGroup":"7-70","itemName":"Cone A","qty":5,"totalcones":2999,"unit":0})")
            << QByteArray(R"({"date":null,"id":1,"itemGroup":"7-70","itemName":"Cone A","qty":5,"totalcones":2999,"unit":0})")
            << QByteArray();
        // The date is not looked at when the item has its row, so even a number passes: 1500 + 10
        // = 1510, with the 3 packs unchanged. The same date is refused below, where a row has to
        // be made.
        QTest::newRow("packs and cones as numbers, with a date that is no text")
            << finishing << QByteArray(R"({"qty":0,"totalcones":10,"itemGroup":"7-70","itemName":"Cone A","date":5})")
            << 200 << QByteArray(R"({"date":null,"id":1,"itemGroup":"7-70","itemName":"Cone A","qty":3,"totalcones":1510,"unit":0})")
            << QByteArray(R"({"date":null,"id":1,"itemGroup":"7-70","itemName":"Cone A","qty":3,"totalcones":1510,"unit":0})")
            << QByteArray();
        // A new row does take the date from the body, and its packs and cones start from 0.
        QTest::newRow("an item without stock makes its row, dated as sent")
            << finishing << QByteArray(R"({"qty":"1","totalcones":"499","itemGroup":"5 Deg","itemName":"Cone B","date":"2024-05-01 18:00:00.000"})")
            << 200 << row("5 Deg", "Cone B", 1, 499, "\"2024-05-01 18:00:00.000\"")
            << stock + ' ' + row("5 Deg", "Cone B", 1, 499, "\"2024-05-01 18:00:00.000\"") << QByteArray();
        // The name differs from the stored one in case alone and still gets its own row, even with
        // nothing to add. The answer holds the real time the server gave, which cannot be known
        // here, so DATE stands in its place until the test fills it in; the stock column uses
        // "now" as rowsOf() does.
        QTest::newRow("an item without stock, undated")
            << finishing << QByteArray(R"({"qty":0,"totalcones":0,"itemGroup":"7-70","itemName":"cone a"})")
            << 200 << row("7-70", "cone a", 0, 0, "\"now\"").replace("\"now\"", "DATE")
            << stock + ' ' + row("7-70", "cone a", 0, 0, "\"now\"") << QByteArray();
        // Making the row would need the date, so the wrong type matters now, and no row is left
        // behind.
        QTest::newRow("an item without stock, with a date that is no text")
            << finishing << QByteArray(R"({"qty":1,"totalcones":1,"itemGroup":"5 Deg","itemName":"Cone B","date":5})")
            << 400 << error(R"(\"date\" must be a text)") << stock << QByteArray();
        // Missing and empty item texts get the same answer, while one of the wrong type is told
        // apart, as the next rows show.
        QTest::newRow("no item group")
            << finishing << QByteArray(R"({"qty":1,"totalcones":1,"itemName":"Cone A"})") << 400
            << error(R"(\"itemGroup\" is required)") << stock << QByteArray();
        QTest::newRow("an empty item name")
            << finishing << QByteArray(R"({"qty":1,"totalcones":1,"itemGroup":"7-70","itemName":""})") << 400
            << error(R"(\"itemName\" is required)") << stock << QByteArray();
        QTest::newRow("an item name sent as a number")
            << finishing << QByteArray(R"({"qty":1,"totalcones":1,"itemGroup":"7-70","itemName":7})") << 400
            << error(R"(\"itemName\" must be a text)") << stock << QByteArray();
        // The cones of this body are valid, and yet neither amount is added: packs and cones move
        // together or not at all.
        QTest::newRow("packs below nothing")
            << finishing << QByteArray(R"({"qty":"-1","totalcones":"500","itemGroup":"7-70","itemName":"Cone A"})") << 400
            << error(R"(\"qty\" must be a whole number of at least 0)") << stock << QByteArray();
        // The item has no stock, so this also shows that no row is made when one of the two
        // amounts is missing.
        QTest::newRow("cones not sent")
            << finishing << QByteArray(R"({"qty":1,"itemGroup":"5 Deg","itemName":"Cone B"})") << 400
            << error(R"(\"totalcones\" must be a whole number of at least 0)") << stock << QByteArray();
        QTest::newRow("cones in part")
            << finishing << QByteArray(R"({"qty":1,"totalcones":"1.5","itemGroup":"7-70","itemName":"Cone A"})") << 400
            << error(R"(\"totalcones\" must be a whole number of at least 0)") << stock << QByteArray();
        // The unit is a column of the table, but this path does not let a body set it.
        QTest::newRow("a key the path does not take")
            << finishing << QByteArray(R"({"qty":1,"totalcones":1,"itemGroup":"7-70","itemName":"Cone A","unit":1})") << 400
            << error(R"(Unknown key \"unit\")") << stock << QByteArray();
        QTest::newRow("a body that is no object")
            << finishing << QByteArray(R"(["x"])") << 400 << error("Expected a JSON object") << stock << QByteArray();
    }
    void finishingOutputAnswersAsBefore()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, stockAfter);
        QFETCH(QByteArray, changesAfter);
        server->seed(QStringLiteral("finished_stock"),
                     QJsonArray{QJsonObject{{"itemGroup", "7-70"}, {"itemName", "Cone A"}, {"qty", 3},
                                            {"totalcones", 1500}}});
        const RawReply reply = send("POST", target, body);
        QCOMPARE(reply.status, status);
        // A date the server gave is the one it stored.
        const QByteArray stored = rowsOf(QStringLiteral("finished_stock"));
        // A row just made is the last one, so its stored date is put in place of DATE, and the
        // answer must carry the very same time. For the other cases the answer has no DATE and the
        // replacement does nothing.
        const QString given = server->rows(QStringLiteral("finished_stock")).last().toObject().value("date").toString();
        answer.replace("DATE", '"' + given.toUtf8() + '"');
        QCOMPARE(reply.body, answer);
        QCOMPARE(stored, stockAfter);
        QCOMPARE(rowsOf(QStringLiteral("winding_printing_production")), changesAfter);
    }

    // A move that cannot keep its dated row (a column its table lacks) is the server's own fault: the row it made
    // and the amount it moved go with it.
    void aMoveThatCannotKeepItsRowWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        // Covers both ways the stock can have changed before the dated row fails: B has no row and
        // would be made, A has one and would go from 1 to 3.
        QTest::newRow("onto a row it made") << QByteArray(R"({"name":"B","count":2})");
        QTest::newRow("onto a stored row") << QByteArray(R"({"name":"A","count":"2"})");
    }
    void aMoveThatCannotKeepItsRowWritesNothing()
    {
        QFETCH(QByteArray, body);
        // The server from init() is replaced by one with routes of this test's own; cleanup()
        // later stops this one.
        stopServer();
        QVERIFY2(startServer([](RouteRegistry &r) {
                     r.table(QStringLiteral("pile"), {text(QStringLiteral("name")), integer(QStringLiteral("count"), 0)});
                     // The table has no column colour, while the path below is told to copy colour
                     // into it. The body never sends that key, so the failure comes from the
                     // declaration and not from the request.
                     r.table(QStringLiteral("pile_move"), {dateTime(QStringLiteral("date")), text(QStringLiteral("name")),
                                                           text(QStringLiteral("count"))});
                     r.path("POST", QStringLiteral("addPile"),
                            Operation::addTo(QStringLiteral("pile"), {QStringLiteral("name")}, QStringLiteral("count"),
                                             QStringLiteral("count"))
                                .keyedByBody({QStringLiteral("name"), QStringLiteral("count"), QStringLiteral("colour")})
                                .countingAsNumberOrDigits()
                                .makingRowWhenMissing()
                                .keepingDatedRowIn(QStringLiteral("pile_move"), {QStringLiteral("colour")}, {}));
                 }),
                 qPrintable(server->errorString()));
        // Seeded after the restart, since the table exists just on this server.
        server->seed(QStringLiteral("pile"), QJsonArray{QJsonObject{{"name", "A"}, {"count", 1}}});
        const RawReply reply = send("POST", "/addPile", body);
        // A 500 rather than a 400, as nothing in the body is wrong.
        QCOMPARE(reply.status, 500);
        QCOMPARE(reply.body, QByteArray(R"({"error":"Table pile_move has no column colour"})"));
        // A must still hold 1 and B must not exist, so the stock change and the dated row have to
        // succeed or be undone as one.
        QCOMPARE(rowsOf(QStringLiteral("pile")), QByteArray(R"({"count":1,"id":1,"name":"A"})"));
        QCOMPARE(rowsOf(QStringLiteral("pile_move")), QByteArray());
    }

    // A read sent again under its Idempotency-Key answers as it did the first time, as any POST does.
    void aConeStockReadSentAgainAnswersAsBefore()
    {
        // Sends the request itself because the key travels in a header; the same body goes out
        // each time, so the key is all that differs between reads.
        const auto read = [this](const QByteArray &key) {
            return RawHttp::send(server->port(), "POST", "/fetch_with_printing", R"({"gsm":"120"})",
                                 {{"Content-Type", "application/json"}, {"Idempotency-Key", key}})
                .body;
        };
        server->seed(QStringLiteral("printed_cone_stock"),
                     QJsonArray{QJsonObject{{"gsm", "120"}, {"status", "with printing"}, {"numofcones", 1100}}});
        // The first read under a key fixes its answer. The change then lifts the stock from 1100
        // to 1105.
        QCOMPARE(read("read-1"), QByteArray(R"({"numofcones":1100})"));
        QCOMPARE(send("POST", "/updateprinting_production",
                      QByteArray(R"({"gsm":"120","numofcones":5,"status":"with printing"})")).status,
                 200);
        // The repeated key gets the old 1100 although the stock has moved on; a caller who wants
        // the present count has to send a new key, as the last read does.
        QCOMPARE(read("read-1"), QByteArray(R"({"numofcones":1100})"));
        QCOMPARE(read("read-2"), QByteArray(R"({"numofcones":1105})"));
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestStockMoves)
#include "test_stock_moves.moc"
