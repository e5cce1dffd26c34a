#include "core_test_routes.h"
#include "support/test_main.h"
#include "json_subset.h"

#include "support/server_http_client.h"
#include "support/test_data_server.h"

#include <QRegularExpression>
#include <QtTest>

// The generic operations through the real HTTP front, each case on a fresh database with the same seed.
class TestOperations : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        server = std::make_unique<TestDataServer>(declareCoreTestRoutes);
        QVERIFY2(server->isRunning(), qPrintable(server->errorString()));
        server->seed(QStringLiteral("customer"),
                     QJsonArray{QJsonObject{{"custCode", "C001"}, {"custName", "Arun"}, {"custMobile", "9876543210"},
                                            {"custAddress", "Salem"}, {"date", "2024-12-01 10:00:00.000"}},
                                QJsonObject{{"custCode", "C002"}, {"custName", "Bala"}}});
        server->seed(QStringLiteral("stock"),
                     QJsonArray{QJsonObject{{"itemName", "Cone 4"}, {"qty", 10}, {"weight", 2.5}}});
    }
    void cleanup() { server.reset(); }

    void request_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");    // JSON the answer must contain
        QTest::addColumn<QString>("table");        // then the whole table must contain ...
        QTest::addColumn<QByteArray>("tableRows"); // ... these rows

        const QByteArray seededCustomers =
            R"([{"id":1,"custCode":"C001","custName":"Arun","custMobile":9876543210,"custAddress":"Salem"},
                {"id":2,"custCode":"C002","custName":"Bala","custMobile":null,"custAddress":"","custLimit":null}])";
        const QByteArray seededStock = R"([{"id":1,"itemName":"Cone 4","qty":10,"weight":2.5}])";

        QTest::newRow("list all, in insertion order, NULL as declared")
            << QByteArray("GET") << QByteArray("/getCustomer") << QByteArray() << 200 << seededCustomers
            << "customer" << seededCustomers;
        QTest::newRow("trailing slash path") << QByteArray("GET") << QByteArray("/getitemGroup/") << QByteArray()
                                             << 200 << seededStock << "" << QByteArray();
        QTest::newRow("same path without the slash") << QByteArray("GET") << QByteArray("/getitemGroup")
                                                     << QByteArray() << 200 << QByteArray(R"({"route":"bare"})")
                                                     << "" << QByteArray();
        QTest::newRow("filter by path param") << QByteArray("GET") << QByteArray("/getCustomerByCode/C002")
                                              << QByteArray() << 200 << QByteArray(R"([{"id":2}])") << ""
                                              << QByteArray();
        QTest::newRow("filter matching nothing") << QByteArray("GET") << QByteArray("/getCustomerByCode/C999")
                                                 << QByteArray() << 200 << QByteArray("[]") << "" << QByteArray();
        QTest::newRow("filter by two query params")
            << QByteArray("GET") << QByteArray("/customerBy?name=Arun&custMobile=9876543210") << QByteArray() << 200
            << QByteArray(R"([{"id":1}])") << "" << QByteArray();
        QTest::newRow("filter value of the wrong type")
            << QByteArray("GET") << QByteArray("/customerBy?name=Arun&custMobile=abc") << QByteArray() << 400
            << QByteArray() << "" << QByteArray();
        QTest::newRow("filter param missing") << QByteArray("GET") << QByteArray("/customerBy?name=Arun")
                                              << QByteArray() << 400
                                              << QByteArray() << ""
                                              << QByteArray();
        QTest::newRow("percent-encoded segment") << QByteArray("GET") << QByteArray("/getOrder/WO%2F2412%2F001")
                                                 << QByteArray() << 200
                                                 << QByteArray(R"({"orderNo":"WO/2412/001"})") << "" << QByteArray();
        QTest::newRow("literal beats param") << QByteArray("GET") << QByteArray("/getOrder/pending") << QByteArray()
                                             << 200 << QByteArray(R"({"pending":true})") << "" << QByteArray();

        QTest::newRow("insert wrapped record")
            << QByteArray("POST") << QByteArray("/Customer")
            << QByteArray(R"({"dataToInsert":{"custCode":"C003","custName":"Chitra","custMobile":"9123456789"}})")
            << 200 << QByteArray(R"({"id":3,"custCode":"C003","custMobile":9123456789,"custAddress":""})")
            << "customer"
            << QByteArray(R"([{"id":1},{"id":2},{"id":3,"custName":"Chitra","custMobile":9123456789}])");
        QTest::newRow("insert ignores an id sent back")
            << QByteArray("POST") << QByteArray("/Stock") << QByteArray(R"({"data":{"id":1,"itemName":"Cone 5"}})")
            << 200 << QByteArray(R"({"id":2,"itemName":"Cone 5","qty":null})") << "stock"
            << QByteArray(R"([{"id":1},{"id":2}])");

        QTest::newRow("update by id keeps unsent columns")
            << QByteArray("PUT") << QByteArray("/updateCustomer/1") << QByteArray(R"({"custName":"Arun K"})") << 200
            << QByteArray(R"({"updated":1})") << "customer"
            << QByteArray(R"([{"id":1,"custCode":"C001","custName":"Arun K","custMobile":9876543210,
                              "custAddress":"Salem","date":"2024-12-01 10:00:00.000"},{"id":2,"custName":"Bala"}])");
        QTest::newRow("update of a missing id") << QByteArray("PUT") << QByteArray("/updateCustomer/99")
                                                << QByteArray(R"({"custName":"X"})") << 404
                                                << QByteArray(R"({"error":"No matching record"})") << "customer"
                                                << seededCustomers;
        QTest::newRow("update with an id that is no number")
            << QByteArray("PUT") << QByteArray("/updateCustomer/abc") << QByteArray(R"({"custName":"X"})") << 400
            << QByteArray() << "customer" << seededCustomers;
        QTest::newRow("update by key, wrapped")
            << QByteArray("PUT") << QByteArray("/updateCustomerByCode/C002")
            << QByteArray(R"({"dataToUpdate":{"custAddress":"Erode","custLimit":"1500.5"}})") << 200
            << QByteArray(R"({"updated":1})") << "customer"
            << QByteArray(R"([{"id":1,"custAddress":"Salem"},{"id":2,"custAddress":"Erode","custLimit":1500.5}])");
        QTest::newRow("update by key, wrapper missing")
            << QByteArray("PUT") << QByteArray("/updateCustomerByCode/C002") << QByteArray(R"({"custAddress":"E"})")
            << 400 << QByteArray() << "customer" << seededCustomers;

        QTest::newRow("delete by id") << QByteArray("DELETE") << QByteArray("/deleteCustomer/1") << QByteArray()
                                      << 200 << QByteArray(R"({"deleted":1})") << "customer"
                                      << QByteArray(R"([{"id":2}])");
        QTest::newRow("delete of a missing id") << QByteArray("DELETE") << QByteArray("/deleteCustomer/7")
                                                << QByteArray() << 404 << QByteArray() << "customer"
                                                << seededCustomers;
        QTest::newRow("delete by key matching nothing, where that is fine")
            << QByteArray("DELETE") << QByteArray("/deleteCustomerByCode/C999") << QByteArray() << 200
            << QByteArray(R"({"deleted":0})") << "customer" << seededCustomers;

        QTest::newRow("add to a quantity") << QByteArray("PUT") << QByteArray("/addStock/Cone%204")
                                           << QByteArray(R"({"qty":5})") << 200 << QByteArray(R"({"updated":1})")
                                           << "stock" << QByteArray(R"([{"qty":15,"weight":2.5}])");
        QTest::newRow("add an amount sent as text") << QByteArray("PUT") << QByteArray("/addStock/Cone%204")
                                                    << QByteArray(R"({"qty":"-3"})") << 200 << QByteArray()
                                                    << "stock" << QByteArray(R"([{"qty":7}])");
        QTest::newRow("add a fraction to a whole quantity")
            << QByteArray("PUT") << QByteArray("/addStock/Cone%204") << QByteArray(R"({"qty":2.5})") << 400
            << QByteArray() << "stock" << seededStock;
        QTest::newRow("add without the amount") << QByteArray("PUT") << QByteArray("/addStock/Cone%204")
                                                << QByteArray(R"({})") << 400 << QByteArray() << "stock"
                                                << seededStock;
        QTest::newRow("add to a missing item") << QByteArray("PUT") << QByteArray("/addStock/Cone%209")
                                               << QByteArray(R"({"qty":1})") << 404 << QByteArray() << "stock"
                                               << seededStock;
        QTest::newRow("take from a quantity") << QByteArray("PUT") << QByteArray("/takeStock/Cone%204")
                                              << QByteArray(R"({"weight":"1.25"})") << 200 << QByteArray()
                                              << "stock" << QByteArray(R"([{"qty":10,"weight":1.25}])");

        QTest::newRow("unknown path") << QByteArray("GET") << QByteArray("/getCustomers") << QByteArray() << 404
                                      << QByteArray(R"({"error":"Unknown path /getCustomers"})") << "" << QByteArray();
        QTest::newRow("known path, other verb") << QByteArray("POST") << QByteArray("/getCustomer") << QByteArray("{}")
                                                << 405 << QByteArray() << "customer" << seededCustomers;
        QTest::newRow("custom handler refusing after a write leaves nothing")
            << QByteArray("POST") << QByteArray("/halfWrite") << QByteArray("{}") << 409
            << QByteArray(R"({"error":"Refused after writing"})") << "stock" << seededStock;
    }

    void request()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, table);
        QFETCH(QByteArray, tableRows);

        const RawReply reply = RawHttp::send(server->port(), verb, target, body);
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.header("Content-Type"), QByteArray("application/json"));
        const QJsonValue actual = parseJson(reply.body);
        if (status != 200)
            QVERIFY2(!actual.toObject().value(QStringLiteral("error")).toString().isEmpty(), reply.body.constData());
        if (!answer.isEmpty())
            QVERIFY2(jsonContains(actual, parseJson(answer)), reply.body.constData());
        if (!table.isEmpty()) {
            const QJsonArray rows = server->rows(table);
            QVERIFY2(jsonContains(rows, parseJson(tableRows)), compactJson(rows).constData());
        }
    }

    void insertStampsTheDateWhenAbsent_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("stamped");
        QTest::newRow("absent") << QByteArray(R"({"custCode":"C9"})") << true;
        QTest::newRow("null") << QByteArray(R"({"custCode":"C9","date":null})") << true;
        QTest::newRow("empty text") << QByteArray(R"({"custCode":"C9","date":""})") << true;
        QTest::newRow("given") << QByteArray(R"({"custCode":"C9","date":"2023-01-02 03:04:05.678"})") << false;
    }

    void insertStampsTheDateWhenAbsent()
    {
        QFETCH(QByteArray, record);
        QFETCH(bool, stamped);
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const RawReply reply =
            RawHttp::send(server->port(), "POST", "/Customer", R"({"dataToInsert":)" + record + "}");
        QCOMPARE(reply.status, 200);
        const QString date = server->rows(QStringLiteral("customer")).last().toObject().value("date").toString();
        if (!stamped) {
            QCOMPARE(date, QStringLiteral("2023-01-02 03:04:05.678"));
            return;
        }
        static const QRegularExpression localPattern(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}$)"));
        QVERIFY2(localPattern.match(date).hasMatch(), qPrintable(date));
        const QDateTime stored = QDateTime::fromString(date, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        QVERIFY(stored >= before);
        QVERIFY(stored <= QDateTime::currentDateTime().addSecs(1));
    }

    void valuesAreStoredAsTheColumnSays_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("sent");   // JSON value
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("stored"); // JSON value read back

        QTest::newRow("mobile as text -> number") << "custMobile" << QByteArray(R"("9876543210")") << 200 << QByteArray("9876543210");
        QTest::newRow("mobile as number") << "custMobile" << QByteArray("9876543210") << 200 << QByteArray("9876543210");
        QTest::newRow("whole number written as 12.0") << "custMobile" << QByteArray(R"("12.0")") << 200 << QByteArray("12");
        QTest::newRow("blank number -> null") << "custMobile" << QByteArray(R"("")") << 200 << QByteArray("null");
        QTest::newRow("integer from letters") << "custMobile" << QByteArray(R"("abc")") << 400 << QByteArray();
        QTest::newRow("integer from a fraction") << "custMobile" << QByteArray("12.5") << 400 << QByteArray();
        QTest::newRow("integer from bool") << "custMobile" << QByteArray("true") << 400 << QByteArray();
        QTest::newRow("integer too large for JSON") << "custMobile" << QByteArray("1e300") << 400 << QByteArray();
        QTest::newRow("real from text") << "custLimit" << QByteArray(R"("2500.75")") << 200 << QByteArray("2500.75");
        QTest::newRow("real from letters") << "custLimit" << QByteArray(R"("12a")") << 400 << QByteArray();
        QTest::newRow("text from number") << "custName" << QByteArray("42") << 200 << QByteArray(R"("42")");
        QTest::newRow("text keeps digits as text") << "custName" << QByteArray(R"("007")") << 200 << QByteArray(R"("007")");
        QTest::newRow("text from object") << "custName" << QByteArray(R"({"a":1})") << 400 << QByteArray();
        QTest::newRow("text from array") << "custName" << QByteArray("[1]") << 400 << QByteArray();
        QTest::newRow("unicode text") << "custName" << QByteArray(R"("முருகன் & Co")") << 200 << QByteArray(R"("முருகன் & Co")");
        QTest::newRow("null text with a fallback") << "custAddress" << QByteArray("null") << 200 << QByteArray(R"("")");
        QTest::newRow("date-time with T and micros") << "date" << QByteArray(R"("2024-12-15T08:30:00.123456")") << 200
                                                     << QByteArray(R"("2024-12-15T08:30:00.123456")");
        QTest::newRow("date-time in another pattern") << "date" << QByteArray(R"("15-12-2024")") << 400 << QByteArray();
        QTest::newRow("date-time as a number") << "date" << QByteArray("20241215") << 400 << QByteArray();
    }

    void valuesAreStoredAsTheColumnSays()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, sent);
        QFETCH(int, status);
        QFETCH(QByteArray, stored);

        const QByteArray body = "{\"dataToInsert\":{\"custCode\":\"C9\",\"" + key.toUtf8() + "\":" + sent + "}}";
        const RawReply reply = RawHttp::send(server->port(), "POST", "/Customer", body);
        QCOMPARE(reply.status, status);
        const QJsonArray rows = server->rows(QStringLiteral("customer"));
        if (status != 200) {
            QCOMPARE(rows.size(), 2);
            return;
        }
        QCOMPARE(rows.size(), 3);
        const QJsonValue expected = QJsonDocument::fromJson("[" + stored + "]").array().first();
        QCOMPARE(rows.last().toObject().value(key), expected);
        QCOMPARE(reply.json().object().value(key), expected);
    }

    void idsKeepGrowingAfterADelete()
    {
        QCOMPARE(RawHttp::send(server->port(), "DELETE", "/deleteCustomer/2").status, 200);
        const RawReply reply =
            RawHttp::send(server->port(), "POST", "/Customer", R"({"dataToInsert":{"custCode":"C003"}})");
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.json().object().value("id").toInteger(), 3);
    }

private:
    std::unique_ptr<TestDataServer> server;
};

CONEDESK_TEST_GUILESS_MAIN(TestOperations)
#include "test_operations.moc"
