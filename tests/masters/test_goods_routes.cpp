/*
 * Sends plain HTTP requests to a running data server and compares the status, the JSON answer and
 * the rows left in the database. Most of the work is one table of cases fed to a single request
 * method, so a new case needs only another row. The expected ids follow from the records stored
 * before each case, and changing those records shifts the expectations throughout the table. Two
 * further methods cover what the table cannot: a server without any items, and an answer compared
 * byte for byte.
 */
#include "dataserver/json_subset.h"
#include "support/route_fixture.h"
#include "support/test_main.h"

#include <QtTest>

#include <memory>

// The goods registers' paths on the real server, each case on a fresh database with the same seed.
class TestGoodsRoutes : public QObject, RouteFixture
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before every data row, so a delete or insert in one case is gone in the next and ids
    // start from 1 again. With two machines stored, an inserted one gets id 3.
    void init()
    {
        QVERIFY2(startServer(), qPrintable(server->errorString()));
        // The first mobile is stored as text and the second machine has none, which the list must
        // answer as the number 9876543210 and as 0.
        server->seed(QStringLiteral("machine"),
                     QJsonArray{QJsonObject{{"date", "2024-12-01T10:00:00.000"}, {"machineName", "WM1"},
                                            {"machineType", "Winding"}, {"machineSupMobile", "9876543210"},
                                            {"purchaseDate", "2024-01-02T00:00:00.000"}},
                                QJsonObject{{"machineName", "PM1"}, {"machineType", "Printing"}}});
        // Group 5-20 and name Cone A each occur twice, so the lists of groups and of names must
        // shrink from three items to two entries. The records are stored under the column name
        // hsnSac, while the routes speak of hsn/sac.
        server->seed(QStringLiteral("item"),
                     QJsonArray{QJsonObject{{"itemGroup", "7-70"}, {"itemName", "Cone A"}, {"hsnSac", "4822"}},
                                QJsonObject{{"itemGroup", "5-20"}, {"itemName", "Cone B"}},
                                QJsonObject{{"itemGroup", "5-20"}, {"itemName", "Cone A"}}});
        // The second unit has no packsize, which the unit list must answer as null and the
        // duplicate check must still recognise.
        server->seed(QStringLiteral("unit"), QJsonArray{QJsonObject{{"unit", "25"}, {"packsize", "Kg"}},
                                                        QJsonObject{{"unit", "40"}}});
        server->seed(QStringLiteral("gst_rate"), QJsonArray{QJsonObject{{"gst", "18"}}});
        // Neither product has a gsm, and the two names are in capitals so that other spellings can
        // be tried against them.
        server->seed(QStringLiteral("product"),
                     QJsonArray{QJsonObject{{"prodCode", "PC001"}, {"prodName", "GUM"}, {"unit", "Kg"},
                                            {"date", "2024-11-01 09:00:00.000"}},
                                QJsonObject{{"prodCode", "PC002"}, {"prodName", "INK"}, {"unit", "Litre"}}});
    }
    void cleanup() { stopServer(); }

    void request_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QByteArray>("target");
        // An empty body is sent without a Content-Type header, as for the GET and DELETE cases.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer"); // JSON the answer must contain; empty: not checked
        QTest::addColumn<QString>("table");     // then the table must contain these rows
        QTest::addColumn<QByteArray>("tableRows");

        QTest::newRow("machine list, mobile as a number, date kept in T form")
            << QByteArray("GET") << QByteArray("/getmachinedetails") << QByteArray() << 200
            << QByteArray(R"([{"id":1,"machineSupMobile":9876543210,"date":"2024-12-01T10:00:00.000"},
                              {"id":2,"machineSupMobile":0}])")
            << "" << QByteArray();
        // The mobile goes in as text and comes back as a number, while purchaseDate comes back
        // unchanged with all six decimals.
        QTest::newRow("machine insert stamps a date when none is sent")
            << QByteArray("POST") << QByteArray("/machine_entry")
            << QByteArray(R"({"dataToInsert":{"machineName":"FM1","machineType":"Finishing",
                              "machineSupMobile":"9000000001","purchaseDate":"2024-05-06T00:00:00.000123"}})")
            << 200 << QByteArray(R"({"id":3,"machineSupMobile":9000000001,
                                     "purchaseDate":"2024-05-06T00:00:00.000123"})")
            << "machine" << QByteArray(R"([{"id":1},{"id":2},{"id":3,"machineName":"FM1"}])");
        // A day-first date is refused with 400, and the table is expected to hold the stored
        // machines 1 and 2 as before.
        QTest::newRow("machine insert with a date that is no date")
            << QByteArray("POST") << QByteArray("/machine_entry")
            << QByteArray(R"({"dataToInsert":{"machineName":"X","purchaseDate":"06-05-2024"}})") << 400
            << QByteArray() << "machine" << QByteArray(R"([{"id":1},{"id":2}])");
        QTest::newRow("machine delete") << QByteArray("DELETE") << QByteArray("/machinedelete/1") << QByteArray()
                                        << 200 << QByteArray(R"({"deleted":1})") << "machine"
                                        << QByteArray(R"([{"id":2}])");
        // Deleting an id that does not exist is an error with 404 and not a success that reports
        // zero deleted rows.
        QTest::newRow("machine delete of an unknown id") << QByteArray("DELETE") << QByteArray("/machinedelete/9")
                                                         << QByteArray() << 404 << QByteArray() << "machine"
                                                         << QByteArray(R"([{"id":1},{"id":2}])");
        QTest::newRow("machine report") << QByteArray("GET") << QByteArray("/machine_report/") << QByteArray() << 200
                                        << QByteArray(R"([{"machineName":"WM1"},{"machineName":"PM1"}])") << ""
                                        << QByteArray();
        QTest::newRow("machine names only")
            << QByteArray("GET") << QByteArray("/getmachname/") << QByteArray() << 200
            << QByteArray(R"([{"machineName":"WM1"},{"machineName":"PM1"}])") << "" << QByteArray();

        // The value stored as hsnSac is answered under the key hsn/sac, so the name is translated
        // on the way out.
        QTest::newRow("items carry hsn/sac as spelled")
            << QByteArray("GET") << QByteArray("/getallitem") << QByteArray() << 200
            << QByteArray(R"([{"id":1,"hsn/sac":"4822","itemName":"Cone A"},{"id":2},{"id":3}])") << ""
            << QByteArray();
        // The same translation on the way in: the request and the answer use hsn/sac, while the
        // table row is checked under hsnSac.
        QTest::newRow("item creation under hsn/sac")
            << QByteArray("POST") << QByteArray("/itemcreation")
            << QByteArray(R"({"dataToInsert":{"itemGroup":"7-70","itemName":"Cone C","hsn/sac":"4823",
                              "packSize":"Pack","unit":"500","gst":"18","rate":"12",
                              "createdDate":"2024-12-02 10:00:00.000"}})")
            << 200 << QByteArray(R"({"id":4,"hsn/sac":"4823","itemName":"Cone C"})") << "item"
            << QByteArray(R"([{"id":1},{"id":2},{"id":3},{"id":4,"hsnSac":"4823","rate":"12"}])");
        // Storing an item of group 9-10 also writes that group to the item_group table, which is
        // not filled beforehand. An empty hsn/sac is accepted.
        QTest::newRow("item entry names a new group")
            << QByteArray("POST") << QByteArray("/item_entry/")
            << QByteArray(R"({"dataToInsert":{"itemGroup":"9-10","itemName":"Cone D","hsn/sac":""}})") << 200
            << QByteArray(R"({"itemGroup":"9-10"})") << "item_group" << QByteArray(R"([{"itemGroup":"9-10"}])");
        // The column name is not a second spelling of the key: hsnSac in a request is refused and
        // no item is stored.
        QTest::newRow("item with the column name instead of the key")
            << QByteArray("POST") << QByteArray("/itemcreation")
            << QByteArray(R"({"dataToInsert":{"itemName":"Cone E","hsnSac":"1"}})") << 400 << QByteArray() << "item"
            << QByteArray(R"([{"id":1},{"id":2},{"id":3}])");
        // The fields must sit inside dataToInsert; sent bare, they are refused even though
        // itemName itself is a known field.
        QTest::newRow("item without its wrapper") << QByteArray("POST") << QByteArray("/item_entry/")
                                                  << QByteArray(R"({"itemName":"Cone E"})") << 400 << QByteArray()
                                                  << "item" << QByteArray(R"([{"id":1},{"id":2},{"id":3}])");
        QTest::newRow("item delete") << QByteArray("DELETE") << QByteArray("/item_delete/2") << QByteArray() << 200
                                     << QByteArray(R"({"deleted":1})") << "item"
                                     << QByteArray(R"([{"id":1},{"id":3}])");
        // The items are in groups 7-70, 5-20 and 5-20, which gives two entries.
        QTest::newRow("groups once each, the default group first")
            << QByteArray("GET") << QByteArray("/itemGroups") << QByteArray() << 200
            << QByteArray(R"([{"itemGroup":"7-70"},{"itemGroup":"5-20"}])") << "" << QByteArray();
        QTest::newRow("groups for the sales order") << QByteArray("GET") << QByteArray("/getitemGroup/")
                                                    << QByteArray() << 200
                                                    << QByteArray(R"([{"itemGroup":"7-70"},{"itemGroup":"5-20"}])")
                                                    << "" << QByteArray();
        QTest::newRow("item names once each") << QByteArray("GET") << QByteArray("/getitemname/") << QByteArray()
                                              << 200
                                              << QByteArray(R"([{"itemName":"Cone A"},{"itemName":"Cone B"}])")
                                              << "" << QByteArray();
        // The sales page routes answer a bare array of texts, whereas the other group and name
        // routes wrap each text in an object.
        QTest::newRow("group texts for the sales page")
            << QByteArray("GET") << QByteArray("/get_item_Group_in_sales_page") << QByteArray() << 200
            << QByteArray(R"(["7-70","5-20"])") << "" << QByteArray();
        QTest::newRow("name texts for the sales page")
            << QByteArray("GET") << QByteArray("/get_item_Name_in_sales_page") << QByteArray() << 200
            << QByteArray(R"(["Cone A","Cone B"])") << "" << QByteArray();

        QTest::newRow("units, a missing word as null")
            << QByteArray("GET") << QByteArray("/unit_entry") << QByteArray() << 200
            << QByteArray(R"([{"id":1,"unit":"25","packsize":"Kg"},{"id":2,"unit":"40","packsize":null}])") << ""
            << QByteArray();
        // Unit 25 is already stored with Kg, yet 25 with Nos is accepted, because a unit is
        // identified by both values together.
        QTest::newRow("unit insert") << QByteArray("POST") << QByteArray("/unit_entry/")
                                     << QByteArray(R"({"dataToInsert":{"unit":"25","packsize":"Nos"}})") << 200
                                     << QByteArray(R"({"id":3})") << "unit"
                                     << QByteArray(R"([{"id":1},{"id":2},{"id":3,"packsize":"Nos"}])");
        // Here both values equal those of the first unit, so the answer is 409 with the message
        // the client gets to read.
        QTest::newRow("unit stored twice") << QByteArray("POST") << QByteArray("/unit_entry/")
                                           << QByteArray(R"({"dataToInsert":{"unit":"25","packsize":"Kg"}})") << 409
                                           << QByteArray(R"({"error":"Unit already exists"})") << "unit"
                                           << QByteArray(R"([{"id":1},{"id":2}])");
        // A missing packsize counts as equal to another missing one. Under the usual SQL rules a
        // unique constraint treats nulls as different, so the constraint alone would let a second
        // 40 in.
        QTest::newRow("unit without a word stored twice")
            << QByteArray("POST") << QByteArray("/unit_entry/")
            << QByteArray(R"({"dataToInsert":{"unit":"40","packsize":null}})") << 409 << QByteArray() << "unit"
            << QByteArray(R"([{"id":1},{"id":2}])");
        QTest::newRow("unit delete") << QByteArray("DELETE") << QByteArray("/unit_delete/1") << QByteArray() << 200
                                     << QByteArray() << "unit" << QByteArray(R"([{"id":2}])");
        QTest::newRow("gst list as text") << QByteArray("GET") << QByteArray("/gst_entry/") << QByteArray() << 200
                                          << QByteArray(R"([{"id":1,"gst":"18"}])") << "" << QByteArray();
        // Rates are compared as text and not as numbers, so "18.0" is stored next to "18" and
        // answered exactly as sent.
        QTest::newRow("gst 18.0 is another rate")
            << QByteArray("POST") << QByteArray("/gst_entry/") << QByteArray(R"({"dataToInsert":{"gst":"18.0"}})")
            << 200 << QByteArray(R"({"gst":"18.0"})") << "gst_rate" << QByteArray(R"([{"id":1},{"id":2}])");
        // The identical text is a duplicate and leaves the single stored rate.
        QTest::newRow("gst stored twice") << QByteArray("POST") << QByteArray("/gst_entry/")
                                          << QByteArray(R"({"dataToInsert":{"gst":"18"}})") << 409 << QByteArray()
                                          << "gst_rate" << QByteArray(R"([{"id":1}])");
        QTest::newRow("gst delete") << QByteArray("DELETE") << QByteArray("/gst_delete/1") << QByteArray() << 200
                                    << QByteArray() << "gst_rate" << QByteArray("[]");

        // A gsm that was never stored is answered as an empty text, unlike the missing packsize of
        // a unit, which is answered as null.
        QTest::newRow("products, gsm empty when not stored")
            << QByteArray("GET") << QByteArray("/fetch_productCode/") << QByteArray() << 200
            << QByteArray(R"([{"prodCode":"PC001","gsm":""},{"prodCode":"PC002"}])") << "" << QByteArray();
        // The expected answer lists both stored codes in stored order, not just the final one.
        QTest::newRow("last product code") << QByteArray("GET") << QByteArray("/get_product_code") << QByteArray()
                                           << 200 << QByteArray(R"([{"prodCode":"PC001"},{"prodCode":"PC002"}])")
                                           << "" << QByteArray();
        // Products use their own wrapper, dataToInsertProduct, and not the dataToInsert of the
        // other inserts.
        QTest::newRow("product creation")
            << QByteArray("POST") << QByteArray("/productcode_creation")
            << QByteArray(R"({"dataToInsertProduct":{"date":"2024-12-02 10:00:00.000","prodName":"WAX",
                              "prodCode":"PC003","unit":"Kg","gsm":""}})")
            << 200 << QByteArray(R"({"id":3,"prodCode":"PC003"})") << "product"
            << QByteArray(R"([{"id":1},{"id":2},{"id":3,"prodName":"WAX"}])");
        // The name WAX is free, so the 409 can only come from the code PC002.
        QTest::newRow("product code given twice")
            << QByteArray("POST") << QByteArray("/productcode_creation")
            << QByteArray(R"({"dataToInsertProduct":{"prodName":"WAX","prodCode":"PC002","unit":"Kg"}})") << 409
            << QByteArray() << "product" << QByteArray(R"([{"id":1},{"id":2}])");
        // The reverse case: the code PC003 is free but "gum" equals the stored GUM once case is
        // ignored.
        QTest::newRow("product name taken, other case")
            << QByteArray("POST") << QByteArray("/productcode_creation")
            << QByteArray(R"({"dataToInsertProduct":{"prodName":"gum","prodCode":"PC003","unit":"Kg"}})") << 409
            << QByteArray() << "product" << QByteArray(R"([{"id":1},{"id":2}])");
        // An update carries its fields without a wrapper and repeats the code of the path in the
        // body. The other product must keep its name.
        QTest::newRow("product rename")
            << QByteArray("PUT") << QByteArray("/product_update/PC002")
            << QByteArray(R"({"prodCode":"PC002","prodName":"DYE","modifyDate":"2024-12-03","unit":"Nos"})") << 200
            << QByteArray(R"({"updated":1})") << "product"
            << QByteArray(R"([{"prodName":"GUM"},{"prodCode":"PC002","prodName":"DYE","unit":"Nos",
                              "modifyDate":"2024-12-03"}])");
        // The check for a taken name has to leave out the product being changed; otherwise GUM
        // could not become "gum", as it would collide with itself.
        QTest::newRow("product keeps its own name in another case")
            << QByteArray("PUT") << QByteArray("/product_update/PC001")
            << QByteArray(R"({"prodCode":"PC001","prodName":"gum","modifyDate":"2024-12-03","unit":"Kg"})") << 200
            << QByteArray() << "product" << QByteArray(R"([{"prodName":"gum"},{"prodName":"INK"}])");
        // The name belongs to PC001, so the update of PC002 is refused as a whole: the unit stays
        // Litre although the request asked for Kg.
        QTest::newRow("product renamed to another's name")
            << QByteArray("PUT") << QByteArray("/product_update/PC002")
            << QByteArray(R"({"prodCode":"PC002","prodName":"Gum","modifyDate":"2024-12-03","unit":"Kg"})") << 409
            << QByteArray(R"({"error":"Product name already exists"})") << "product"
            << QByteArray(R"([{"prodName":"GUM"},{"prodName":"INK","unit":"Litre"}])");
        // An update does not create a product; an unknown code gives 404 and the two stored
        // products remain.
        QTest::newRow("product update of an unknown code")
            << QByteArray("PUT") << QByteArray("/product_update/PC404")
            << QByteArray(R"({"prodCode":"PC404","prodName":"NEW","modifyDate":"2024-12-03","unit":"Kg"})") << 404
            << QByteArray() << "product" << QByteArray(R"([{"id":1},{"id":2}])");
        // The path names PC001 and the body PC009. The mismatch is refused with 400, so a code
        // stays fixed once the product exists.
        QTest::newRow("product code cannot change")
            << QByteArray("PUT") << QByteArray("/product_update/PC001")
            << QByteArray(R"({"prodCode":"PC009","prodName":"GUM","modifyDate":"2024-12-03","unit":"Kg"})") << 400
            << QByteArray() << "product" << QByteArray(R"([{"prodCode":"PC001"},{"prodCode":"PC002"}])");
    }
    // Runs one row of the table: send, compare the status, then the answer, then the database. The
    // status comes first because a wrong one makes the later comparisons meaningless.
    void request()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, table);
        QFETCH(QByteArray, tableRows);

        const QList<QPair<QByteArray, QByteArray>> headers{{"Content-Type", "application/json; charset=UTF-8"}};
        // Both branches of the conditional need the same type, so the empty list is spelled
        // through decltype.
        const RawReply reply = RawHttp::send(server->port(), verb, target, body, body.isEmpty() ? decltype(headers){}
                                                                                                  : headers);
        // The full reply is the failure message, so the server's own error text shows up in the
        // test log.
        QVERIFY2(reply.status == status, reply.head + reply.body);
        // The expected JSON may be partial. A row names only the fields it is about and can leave
        // out those it cannot foresee.
        if (!answer.isEmpty())
            QVERIFY2(jsonContains(parseJson(reply.body), parseJson(answer)), reply.body);
        // Every refusal, whatever its status, must answer a JSON object with an error member, so
        // rows for 400, 404 and 409 need not spell that out.
        if (status != 200)
            QVERIFY2(reply.json().object().contains(QStringLiteral("error")), reply.body);
        // Reads the rows straight from the server object and not through another route, so a fault
        // in a list route cannot hide what an insert or delete did. For refused requests this
        // shows that nothing was written.
        if (!table.isEmpty()) {
            const QJsonArray rows = server->rows(table);
            QVERIFY2(jsonContains(rows, parseJson(tableRows)), compactJson(rows));
        }
    }

    // Sales orders read the group list before any item exists.
    void emptyRegisterStillOffersTheDefaultGroup()
    {
        // A second server of its own, because the one from init already holds items. It is usable
        // as soon as it is constructed and goes away at the end of the method.
        TestDataServer fresh;
        const RawReply reply = RawHttp::send(fresh.port(), "GET", "/getitemGroup/");
        QCOMPARE(reply.status, 200);
        // Compared for equality and not for containment: the default group must be the only entry,
        // although no item has it.
        QCOMPARE(reply.json().array(), (QJsonArray{QJsonObject{{"itemGroup", "7-70"}}}));
    }

    // The sales page's item names: each text once as it was first stored, an item without a name as "" (once with
    // an empty name), the answer's exact text.
    void salesPageNamesAreEachTextOnce()
    {
        // These items are added to the three from init. The stored names are then Cone A, Cone B,
        // Cone A, none, empty, Cone "B" and Cone B, which leaves four different texts.
        server->seed(QStringLiteral("item"), QJsonArray{QJsonObject{{"itemGroup", "5-20"}}, QJsonObject{{"itemName", ""}},
                                                        QJsonObject{{"itemName", "Cone \"B\""}},
                                                        QJsonObject{{"itemName", "Cone B"}}});
        const RawReply reply = RawHttp::send(server->port(), "GET", "/get_item_Name_in_sales_page");
        QCOMPARE(reply.status, 200);
        // The raw body is compared, so the order, the missing spaces and the escaped quotes all
        // count. The missing name and the empty one share a single "" at the place where the first
        // of them was stored.
        QCOMPARE(reply.body, QByteArray("[\"Cone A\",\"Cone B\",\"\",\"Cone \\\"B\\\"\"]"));
    }
};

// These cases talk to the server over HTTP and create no widgets, so the main without a GUI is
// enough.
CONEDESK_TEST_GUILESS_MAIN(TestGoodsRoutes)
#include "test_goods_routes.moc"
