/*
 * Posts item creations to two routes and compares the status, the answer's bytes and the resulting
 * rows of the item and item_group tables with written-out JSON. init() starts a server for each
 * data row and seeds one item and one group, both with id 1; send() posts the row's body, and
 * rowsOf() then turns each table into one line of text. Accepted items are expected as the seeded
 * row plus one with id 2, refused ones as no change at all.
 */
#include "support/route_fixture.h"
#include "support/test_main.h"

#include <QtTest>

// The item creations of the item screens, answer for answer: the status and bytes answered, the items stored and the
// groups the register keeps beside them, on a fresh database holding an item and a group of its own.
class TestItemWrites : public QObject, RouteFixture
{
    Q_OBJECT

    // Every row of `table`, in the order stored.
    QByteArray rowsOf(const QString &table) const
    {
        // QJsonObject keeps its keys sorted, so the compact text does not depend on the order in
        // which a row was filled and can be compared byte for byte. Rows are parted by a blank and
        // the last blank is trimmed; an empty table gives an empty text.
        QByteArray rows;
        for (const QJsonValue &value : server->rows(table))
            rows += QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact) + ' ';
        return rows.trimmed();
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY2(startServer(), qPrintable(server->errorString()));
        server->seed(QStringLiteral("item"),
                     QJsonArray{QJsonObject{{"itemGroup", "5-20"}, {"itemName", "Cone A"}, {"hsnSac", "4822"}}});
        server->seed(QStringLiteral("item_group"), QJsonArray{QJsonObject{{"itemGroup", "5-20"}}});
    }
    void cleanup() { stopServer(); }

    void creationsAnswerAsBefore_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("itemsAfter");
        QTest::addColumn<QByteArray>("groupsAfter");

        // The seeded row as rowsOf() prints it, with columns that have no value as null. Cases
        // that add a row append it after a leading blank, the separator used there.
        const QByteArray items =
            R"({"createdDate":null,"gst":null,"hsnSac":"4822","id":1,"itemGroup":"5-20","itemName":"Cone A","packSize":null,"rate":null,"unit":null})";
        const QByteArray groups = R"({"id":1,"itemGroup":"5-20"})";
        const QByteArray creation = "/itemcreation";
        const QByteArray entry = "/item_entry/";
        // Builds the expected error through QJsonDocument, which escapes the quotes around a key
        // name.
        const auto error = [](const char *text) {
            return QJsonDocument(QJsonObject{{"error", text}}).toJson(QJsonDocument::Compact);
        };

        // Group 7-70 is not in item_group and is not added either: the default group is the
        // exception to keeping new ones. The answer uses the key "hsn/sac" as the request did,
        // while the stored row has the column name hsnSac.
        QTest::newRow("an item of the default group")
            << creation
            << QByteArray(R"({"dataToInsert":{"itemGroup":"7-70","itemName":"Cone C","hsn/sac":"4823","packSize":"Pack","unit":"500","gst":"18","rate":"12","createdDate":"2024-12-02 10:00:00.000"}})")
            << 200
            << QByteArray(R"({"createdDate":"2024-12-02 10:00:00.000","gst":"18","hsn/sac":"4823","id":2,"itemGroup":"7-70","itemName":"Cone C","packSize":"Pack","rate":"12","unit":"500"})")
            << items + R"( {"createdDate":"2024-12-02 10:00:00.000","gst":"18","hsnSac":"4823","id":2,"itemGroup":"7-70","itemName":"Cone C","packSize":"Pack","rate":"12","unit":"500"})"
            << groups;
        // An empty text that was sent stays empty, in contrast to the keys left out, which come
        // back as null. The new group 9-10 becomes group row 2.
        QTest::newRow("an item of a new group keeps the group")
            << entry << QByteArray(R"({"dataToInsert":{"itemGroup":"9-10","itemName":"Cone D","hsn/sac":""}})") << 200
            << QByteArray(R"({"createdDate":null,"gst":null,"hsn/sac":"","id":2,"itemGroup":"9-10","itemName":"Cone D","packSize":null,"rate":null,"unit":null})")
            << items + R"( {"createdDate":null,"gst":null,"hsnSac":"","id":2,"itemGroup":"9-10","itemName":"Cone D","packSize":null,"rate":null,"unit":null})"
            << groups + R"( {"id":2,"itemGroup":"9-10"})";
        QTest::newRow("an item of a kept group")
            << creation << QByteArray(R"({"dataToInsert":{"itemGroup":"5-20","itemName":"Cone E"}})") << 200
            << QByteArray(R"({"createdDate":null,"gst":null,"hsn/sac":null,"id":2,"itemGroup":"5-20","itemName":"Cone E","packSize":null,"rate":null,"unit":null})")
            << items + R"( {"createdDate":null,"gst":null,"hsnSac":null,"id":2,"itemGroup":"5-20","itemName":"Cone E","packSize":null,"rate":null,"unit":null})"
            << groups;
        // Groups are compared exactly: "7-70 " with its trailing blank is not the default 7-70, so
        // it is kept. The id 9 in the request has no effect, the item gets 2.
        QTest::newRow("an item of a group differing by a blank keeps its group")
            << creation << QByteArray(R"({"dataToInsert":{"itemGroup":"7-70 ","itemName":"Cone F","id":9}})") << 200
            << QByteArray(R"({"createdDate":null,"gst":null,"hsn/sac":null,"id":2,"itemGroup":"7-70 ","itemName":"Cone F","packSize":null,"rate":null,"unit":null})")
            << items + R"( {"createdDate":null,"gst":null,"hsnSac":null,"id":2,"itemGroup":"7-70 ","itemName":"Cone F","packSize":null,"rate":null,"unit":null})"
            << groups + R"( {"id":2,"itemGroup":"7-70 "})";
        // An empty group is stored with the item but adds no group row.
        QTest::newRow("an item without a group")
            << entry << QByteArray(R"({"dataToInsert":{"itemName":"Cone G","itemGroup":""}})") << 200
            << QByteArray(R"({"createdDate":null,"gst":null,"hsn/sac":null,"id":2,"itemGroup":"","itemName":"Cone G","packSize":null,"rate":null,"unit":null})")
            << items + R"( {"createdDate":null,"gst":null,"hsnSac":null,"id":2,"itemGroup":"","itemName":"Cone G","packSize":null,"rate":null,"unit":null})"
            << groups;
        // The column name belongs to storage only; a request has to say "hsn/sac".
        QTest::newRow("an item sending the column's own name")
            << creation << QByteArray(R"({"dataToInsert":{"itemGroup":"9-10","itemName":"Cone E","hsnSac":"1"}})") << 400
            << error("Unknown key \"hsnSac\"") << items << groups;
        QTest::newRow("an item sending both names")
            << creation << QByteArray(R"({"dataToInsert":{"itemGroup":"9-10","hsn/sac":"2","hsnSac":"1"}})") << 400
            << error("Unknown key \"hsnSac\"") << items << groups;
        // Group 9-10 would be new, so the unchanged groups show that a refused item leaves no
        // group behind.
        QTest::newRow("an item of a new group with an unknown key")
            << entry << QByteArray(R"({"dataToInsert":{"colour":"red","itemGroup":"9-10"}})") << 400
            << error("Unknown key \"colour\"") << items << groups;
        QTest::newRow("an item of a new group sent as a number")
            << entry << QByteArray(R"({"dataToInsert":{"itemGroup":910,"itemName":"Cone H"}})") << 400
            << error("itemGroup: expected a text, got the number 910") << items << groups;
        QTest::newRow("an item without its wrapper")
            << entry << QByteArray(R"({"itemName":"Cone E","itemGroup":"9-10"})") << 400
            << error("Missing \"dataToInsert\"") << items << groups;
        QTest::newRow("an item in a body that is no object")
            << creation << QByteArray(R"([1])") << 400 << error("Expected a JSON object") << items
            << groups;
    }
    void creationsAnswerAsBefore()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, itemsAfter);
        QFETCH(QByteArray, groupsAfter);
        const RawReply reply = send("POST", target, body);
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.body, answer);
        QCOMPARE(rowsOf(QStringLiteral("item")), itemsAfter);
        QCOMPARE(rowsOf(QStringLiteral("item_group")), groupsAfter);
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestItemWrites)
#include "test_item_writes.moc"
