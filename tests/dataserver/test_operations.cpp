/*
 * Drives the declared routes over HTTP and compares the status, the JSON answer and the rows left
 * in the tables. Most tests are a data table with one runner, so a new case is usually a new row
 * and not new code. The expected ids and counts rest on what init seeds, two customers and one
 * stock item: the next customer gets id 3 and the next stock item id 2. Tests that need bookings
 * or lines seed them on top, before their own request.
 */
#include "core_test_routes.h"
#include "support/route_fixture.h"
#include "support/test_main.h"
#include "json_subset.h"

#include <QRegularExpression>
#include <QtTest>

// The generic operations through the real HTTP front, each case on a fresh database with the same seed.
class TestOperations : public QObject, RouteFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // This has to come first, as it sets up the server that the seeding and the requests use.
        QVERIFY2(startServer(declareCoreTestRoutes), qPrintable(server->errorString()));
        // Arun has a mobile, an address and a date, Bala only a code and a name, so the cases see
        // both stored values and what an absent one reads as. The mobile is seeded as text and
        // read back as a number.
        server->seed(QStringLiteral("customer"),
                     QJsonArray{QJsonObject{{"custCode", "C001"}, {"custName", "Arun"}, {"custMobile", "9876543210"},
                                            {"custAddress", "Salem"}, {"date", "2024-12-01 10:00:00.000"}},
                                QJsonObject{{"custCode", "C002"}, {"custName", "Bala"}}});
        server->seed(QStringLiteral("stock"),
                     QJsonArray{QJsonObject{{"itemName", "Cone 4"}, {"qty", 10}, {"weight", 2.5}}});
    }
    void cleanup() { stopServer(); }

    // Each row is one request with up to two expectations. The expected JSON may leave keys out,
    // so a case names just those it is about; an empty answer or table name skips that check in
    // request.
    void request_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");    // JSON the answer must contain
        QTest::addColumn<QString>("table");        // then the whole table must contain ...
        QTest::addColumn<QByteArray>("tableRows"); // ... these rows

        // Bala's absent values show how NULL reads by column: null for the mobile and the limit,
        // empty text for the address. The refusal cases compare with these same rows to show that
        // nothing changed.
        const QByteArray seededCustomers =
            R"([{"id":1,"custCode":"C001","custName":"Arun","custMobile":9876543210,"custAddress":"Salem"},
                {"id":2,"custCode":"C002","custName":"Bala","custMobile":null,"custAddress":"","custLimit":null}])";
        const QByteArray seededStock = R"([{"id":1,"itemName":"Cone 4","qty":10,"weight":2.5}])";

        QTest::newRow("list all, in insertion order, NULL as declared")
            << QByteArray("GET") << QByteArray("/getCustomer") << QByteArray() << 200 << seededCustomers
            << "customer" << seededCustomers;
        // The path with the slash and the one without it are two routes: this one lists the stock,
        // the next answers an object of its own. Path matching must therefore not trim the slash.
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
        // The query key name filters custName, so a param need not be called what its column is.
        // The mobile arrives as text and has to match a number.
        QTest::newRow("filter by two query params")
            << QByteArray("GET") << QByteArray("/customerBy?name=Arun&custMobile=9876543210") << QByteArray() << 200
            << QByteArray(R"([{"id":1}])") << "" << QByteArray();
        // A value the column cannot hold is a 400 and not an empty list, which would look like a
        // customer that does not exist.
        QTest::newRow("filter value of the wrong type")
            << QByteArray("GET") << QByteArray("/customerBy?name=Arun&custMobile=abc") << QByteArray() << 400
            << QByteArray() << "" << QByteArray();
        // Filtering by the params that did arrive would answer rows the caller did not ask for, so
        // a missing one is refused.
        QTest::newRow("filter param missing") << QByteArray("GET") << QByteArray("/customerBy?name=Arun")
                                              << QByteArray() << 400
                                              << QByteArray() << ""
                                              << QByteArray();
        // The path is split before %2F is decoded, so the order number stays one segment and
        // reaches the param whole. Decoded first, it would fall into three segments and miss the
        // route.
        QTest::newRow("percent-encoded segment") << QByteArray("GET") << QByteArray("/getOrder/WO%2F2412%2F001")
                                                 << QByteArray() << 200
                                                 << QByteArray(R"({"orderNo":"WO/2412/001"})") << "" << QByteArray();
        // The word pending would also fit the param that takes an order number; the exact segment
        // has to win.
        QTest::newRow("literal beats param") << QByteArray("GET") << QByteArray("/getOrder/pending") << QByteArray()
                                             << 200 << QByteArray(R"({"pending":true})") << "" << QByteArray();

        // The answer is the record as stored and not an echo: it has the new id, the mobile turned
        // into a number and the address that was not sent, as empty text.
        QTest::newRow("insert wrapped record")
            << QByteArray("POST") << QByteArray("/Customer")
            << QByteArray(R"({"dataToInsert":{"custCode":"C003","custName":"Chitra","custMobile":"9123456789"}})")
            << 200 << QByteArray(R"({"id":3,"custCode":"C003","custMobile":9123456789,"custAddress":""})")
            << "customer"
            << QByteArray(R"([{"id":1},{"id":2},{"id":3,"custName":"Chitra","custMobile":9123456789}])");
        // Id 1 is Cone 4's. The sent id is dropped instead of overwriting that row or failing, and
        // the new row gets 2. The wrapper of this route is data, not dataToInsert.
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
        // This is 400 where the case above is 404: abc cannot be an id at all, while 99 is one
        // that no row has.
        QTest::newRow("update with an id that is no number")
            << QByteArray("PUT") << QByteArray("/updateCustomer/abc") << QByteArray(R"({"custName":"X"})") << 400
            << QByteArray() << "customer" << seededCustomers;
        // This route wants its record wrapped, while the update by id takes it bare; the next case
        // shows the bare form refused here. The limit is sent as text and stored as the number
        // 1500.5.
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
        // Whether matching nothing is an error depends on the route: 404 here, but 200 with a
        // count of 0 for the delete by code below.
        QTest::newRow("delete of a missing id") << QByteArray("DELETE") << QByteArray("/deleteCustomer/7")
                                                << QByteArray() << 404 << QByteArray() << "customer"
                                                << seededCustomers;
        QTest::newRow("delete by key matching nothing, where that is fine")
            << QByteArray("DELETE") << QByteArray("/deleteCustomerByCode/C999") << QByteArray() << 200
            << QByteArray(R"({"deleted":0})") << "customer" << seededCustomers;

        // With %20 as a blank the item is Cone 4. The amount is added to the stored one, 10 + 5 =
        // 15, and does not replace it.
        QTest::newRow("add to a quantity") << QByteArray("PUT") << QByteArray("/addStock/Cone%204")
                                           << QByteArray(R"({"qty":5})") << 200 << QByteArray(R"({"updated":1})")
                                           << "stock" << QByteArray(R"([{"qty":15,"weight":2.5}])");
        // Text is read as a number first, sign included, so 10 + -3 gives 7.
        QTest::newRow("add an amount sent as text") << QByteArray("PUT") << QByteArray("/addStock/Cone%204")
                                                    << QByteArray(R"({"qty":"-3"})") << 200 << QByteArray()
                                                    << "stock" << QByteArray(R"([{"qty":7}])");
        // The qty takes whole numbers only, so 2.5 is refused rather than rounded; the weight
        // takes fractions, as the last stock case shows.
        QTest::newRow("add a fraction to a whole quantity")
            << QByteArray("PUT") << QByteArray("/addStock/Cone%204") << QByteArray(R"({"qty":2.5})") << 400
            << QByteArray() << "stock" << seededStock;
        // A missing amount is refused and not taken as adding 0.
        QTest::newRow("add without the amount") << QByteArray("PUT") << QByteArray("/addStock/Cone%204")
                                                << QByteArray(R"({})") << 400 << QByteArray() << "stock"
                                                << seededStock;
        QTest::newRow("add to a missing item") << QByteArray("PUT") << QByteArray("/addStock/Cone%209")
                                               << QByteArray(R"({"qty":1})") << 404 << QByteArray() << "stock"
                                               << seededStock;
        // The weight goes from 2.5 to 1.25 while the qty stays 10. Both fractions are exact in
        // binary, so comparing for equality is sound.
        QTest::newRow("take from a quantity") << QByteArray("PUT") << QByteArray("/takeStock/Cone%204")
                                              << QByteArray(R"({"weight":"1.25"})") << 200 << QByteArray()
                                              << "stock" << QByteArray(R"([{"qty":10,"weight":1.25}])");

        QTest::newRow("unknown path") << QByteArray("GET") << QByteArray("/getCustomers") << QByteArray() << 404
                                      << QByteArray(R"({"error":"Unknown path /getCustomers"})") << "" << QByteArray();
        // This is 405 where the case above is 404: the path exists, only not for this verb.
        QTest::newRow("known path, other verb") << QByteArray("POST") << QByteArray("/getCustomer") << QByteArray("{}")
                                                << 405 << QByteArray() << "customer" << seededCustomers;
        // The stock must read as seeded after the 409, so whatever a handler wrote before refusing
        // has to be undone along with it.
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
        // Holds for refusals too, so an error sent as plain text or HTML fails here.
        QCOMPARE(reply.header("Content-Type"), QByteArray("application/json"));
        const QJsonValue actual = parseJson(reply.body);
        // A refusal needs a non-empty error text even in the cases that expect no particular
        // answer.
        if (status != 200)
            QVERIFY2(!actual.toObject().value(QStringLiteral("error")).toString().isEmpty(), reply.body.constData());
        if (!answer.isEmpty())
            QVERIFY2(jsonContains(actual, parseJson(answer)), reply.body.constData());
        // The rows come from the server's table and not from the reply, which catches an answer
        // that claims a change nobody made.
        if (!table.isEmpty()) {
            const QJsonArray rows = server->rows(table);
            QVERIFY2(jsonContains(rows, parseJson(tableRows)), compactJson(rows).constData());
        }
    }

    // Absent, null and empty text all count as no date and get the stamp; a date that was given
    // has to survive to the millisecond.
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
        // A second of slack on either side, as this clock reading and the server's stamp are taken
        // apart from each other.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const RawReply reply =
            RawHttp::send(server->port(), "POST", "/Customer", R"({"dataToInsert":)" + record + "}");
        QCOMPARE(reply.status, 200);
        const QString date = server->rows(QStringLiteral("customer")).last().toObject().value("date").toString();
        if (!stamped) {
            QCOMPARE(date, QStringLiteral("2023-01-02 03:04:05.678"));
            return;
        }
        // The stamp has a blank before the time, exactly three decimals and no zone. Without the
        // anchors a longer text, such as one with a Z at the end, would pass as well.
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

        // Ten digits are more than 32 bits hold (4294967295 at most), so this fails if the number
        // is narrowed anywhere on its way.
        QTest::newRow("mobile as text -> number") << "custMobile" << QByteArray(R"("9876543210")") << 200 << QByteArray("9876543210");
        QTest::newRow("mobile as number") << "custMobile" << QByteArray("9876543210") << 200 << QByteArray("9876543210");
        // 12.0 is whole by value although it is written with a decimal point; 12.5 below is not,
        // and is refused instead of rounded.
        QTest::newRow("whole number written as 12.0") << "custMobile" << QByteArray(R"("12.0")") << 200 << QByteArray("12");
        // An empty text means that there is no number, which is null and not 0.
        QTest::newRow("blank number -> null") << "custMobile" << QByteArray(R"("")") << 200 << QByteArray("null");
        QTest::newRow("integer from letters") << "custMobile" << QByteArray(R"("abc")") << 400 << QByteArray();
        QTest::newRow("integer from a fraction") << "custMobile" << QByteArray("12.5") << 400 << QByteArray();
        QTest::newRow("integer from bool") << "custMobile" << QByteArray("true") << 400 << QByteArray();
        // 1e300 is whole by value, but far beyond 2^53, up to which each whole number has an exact
        // double.
        QTest::newRow("integer too large for JSON") << "custMobile" << QByteArray("1e300") << 400 << QByteArray();
        QTest::newRow("real from text") << "custLimit" << QByteArray(R"("2500.75")") << 200 << QByteArray("2500.75");
        QTest::newRow("real from letters") << "custLimit" << QByteArray(R"("12a")") << 400 << QByteArray();
        // A text column takes no number unless declared so (routes' own tables: test_bad_rows.cpp).
        QTest::newRow("text from number") << "custName" << QByteArray("42") << 400 << QByteArray();
        // Read as a number and written back, 007 would become 7.
        QTest::newRow("text keeps digits as text") << "custName" << QByteArray(R"("007")") << 200 << QByteArray(R"("007")");
        QTest::newRow("text from object") << "custName" << QByteArray(R"({"a":1})") << 400 << QByteArray();
        QTest::newRow("text from array") << "custName" << QByteArray("[1]") << 400 << QByteArray();
        QTest::newRow("unicode text") << "custName" << QByteArray(R"("முருகன் & Co")") << 200 << QByteArray(R"("முருகன் & Co")");
        // The text column reads a null as its fallback, here empty text, where the blank mobile
        // above stays null.
        QTest::newRow("null text with a fallback") << "custAddress" << QByteArray("null") << 200 << QByteArray(R"("")");
        // The T and all six decimals come back as sent: a valid date is checked but not rewritten
        // to the form of the stamp.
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

        // The sent value is JSON as it stands, quotes included. A case must not use custCode as
        // its key, since the body has one already and would then hold it twice.
        const QByteArray body = "{\"dataToInsert\":{\"custCode\":\"C9\",\"" + key.toUtf8() + "\":" + sent + "}}";
        const RawReply reply = RawHttp::send(server->port(), "POST", "/Customer", body);
        QCOMPARE(reply.status, status);
        const QJsonArray rows = server->rows(QStringLiteral("customer"));
        if (status != 200) {
            QCOMPARE(rows.size(), 2);
            return;
        }
        QCOMPARE(rows.size(), 3);
        // QJsonDocument has an array or an object at its top, not a bare number or text, so the
        // value is wrapped in an array to be parsed.
        const QJsonValue expected = QJsonDocument::fromJson("[" + stored + "]").array().first();
        // Row and reply are held to the same value, so the reply cannot show the text 12.0 while
        // the table holds 12.
        QCOMPARE(rows.last().toObject().value(key), expected);
        QCOMPARE(reply.json().object().value(key), expected);
    }

    // A period's bounds over stored dates in both of the forms the screens write ("T" or a blank before the time).
    void listsKeepTheRowsTheyDeclare_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("names"); // "guest" of the bookings, or "custCode" of the customers

        // b-start lies on the first moment of 2 March and c-end-evening on the last millisecond of
        // 4 March, so both bounds are tried at their edge. Comparing with the bare text 2024-03-04
        // would lose the second one.
        QTest::newRow("whole days: both ends kept, the To day whole")
            << QByteArray("/bookingsFrom?fromDate=2024-03-02&toDate=2024-03-04") << 200
            << QStringList{"b-start", "c-end-evening", "e-long"};
        // The times sent with the bounds have no effect. Taken at their word, 23:59:59 on the From
        // day would lose b-start and midnight on the To day c-end-evening.
        QTest::newRow("whole days: a date text with its time names its day")
            << QByteArray("/bookingsFrom?fromDate=2024-03-02%2023:59:59.000&toDate=2024-03-04T00:00:00") << 200
            << QStringList{"b-start", "c-end-evening", "e-long"};
        QTest::newRow("whole days: one day") << QByteArray("/bookingsFrom?fromDate=2024-03-04&toDate=2024-03-04")
                                             << 200 << QStringList{"c-end-evening"};
        // A From after the To is no error but an empty list with 200.
        QTest::newRow("whole days: reversed days keep nothing")
            << QByteArray("/bookingsFrom?fromDate=2024-03-04&toDate=2024-03-02") << 200 << QStringList{};
        // The period of the first case without its end days: b-start on 2 March and c-end-evening
        // on 4 March go, e-long on 3 March stays.
        QTest::newRow("exclusive: neither end") << QByteArray("/bookingsBetween?fromDate=2024-03-02&toDate=2024-03-04")
                                                << 200 << QStringList{"e-long"};
        // Here both dates of a booking count. a-before runs from 1 to 5 March and e-long from 3 to
        // 9 March, so each shares a day with 5 to 6 March, while d-after starts on the 7th.
        QTest::newRow("overlap: a booking sharing a day with the period")
            << QByteArray("/bookingsDuring?fromDate=2024-03-05&toDate=2024-03-06") << 200
            << QStringList{"a-before", "e-long"};
        QTest::newRow("overlap: touching the first day")
            << QByteArray("/bookingsDuring?fromDate=2024-03-01&toDate=2024-03-01") << 200 << QStringList{"a-before"};
        // Other bookings fall into this year as well, so it is the guest in the path that narrows
        // the list to one.
        QTest::newRow("period with a key") << QByteArray("/bookingsOf/e-long?fromDate=2024-01-01&toDate=2024-12-31")
                                           << 200 << QStringList{"e-long"};
        QTest::newRow("a day missing") << QByteArray("/bookingsFrom?fromDate=2024-03-02") << 400 << QStringList{};
        QTest::newRow("a day sent empty") << QByteArray("/bookingsFrom?fromDate=&toDate=2024-03-04") << 400
                                          << QStringList{};
        // The text fits the pattern, but February 2024 has 29 days: the calendar is checked, not
        // just the digits.
        QTest::newRow("a day that is no date") << QByteArray("/bookingsFrom?fromDate=2024-02-30&toDate=2024-03-04")
                                               << 400 << QStringList{};
        QTest::newRow("a day in another pattern") << QByteArray("/bookingsFrom?fromDate=02-03-2024&toDate=2024-03-04")
                                                  << 400 << QStringList{};

        // Only the first of the two C002 rows counts, c002 is a code of its own because case
        // matters, and the rows with an empty or a null code do not appear.
        QTest::newRow("first row per code, in the order first stored, empty codes left out")
            << QByteArray("/firstPerCode") << 200 << QStringList{"C001", "C002", "c002"};
        // C001 is Arun's and falls to the route's test. c002 comes ahead of C002 although it was
        // stored later, so here the route's order decides and not that of storing.
        QTest::newRow("first rows through a test and an order")
            << QByteArray("/firstPerCodeNotArun") << 200 << QStringList{"c002", "C002"};
    }
    void listsKeepTheRowsTheyDeclare()
    {
        QFETCH(QByteArray, target);
        QFETCH(int, status);
        QFETCH(QStringList, names);
        // As text, a T sorts after a blank, so two dates of one day in different forms do not
        // compare by their time. f-undated has no dates at all, and no case expects it.
        server->seed(QStringLiteral("booking"),
                     QJsonArray{QJsonObject{{"guest", "a-before"}, {"fromDate", "2024-03-01 08:00:00.000"},
                                            {"toDate", "2024-03-05T10:00:00.000"}},
                                QJsonObject{{"guest", "b-start"}, {"fromDate", "2024-03-02T00:00:00.000"},
                                            {"toDate", "2024-03-02T00:00:00.000"}},
                                QJsonObject{{"guest", "c-end-evening"}, {"fromDate", "2024-03-04 23:59:59.999"},
                                            {"toDate", "2024-03-04 23:59:59.999"}},
                                QJsonObject{{"guest", "d-after"}, {"fromDate", "2024-03-07 00:00:00.000"},
                                            {"toDate", "2024-03-08 00:00:00.000"}},
                                QJsonObject{{"guest", "e-long"}, {"fromDate", "2024-03-03 12:00:00.000"},
                                            {"toDate", "2024-03-09 12:00:00.000"}},
                                QJsonObject{{"guest", "f-undated"}}});
        // After the seeded C001 Arun and C002 Bala: a second C002, a code differing in case, and rows without one.
        server->seed(QStringLiteral("customer"),
                     QJsonArray{QJsonObject{{"custCode", "C002"}, {"custName", "Bala again"}},
                                QJsonObject{{"custCode", ""}, {"custName", "No code"}},
                                QJsonObject{{"custName", "Null code"}},
                                QJsonObject{{"custCode", "c002"}, {"custName", "Chitra"}}});

        const RawReply reply = RawHttp::send(server->port(), "GET", target);
        QVERIFY2(reply.status == status, reply.body.constData());
        if (status != 200) {
            QVERIFY(reply.json().object().contains(QStringLiteral("error")));
            return;
        }
        const QJsonArray rows = reply.json().array();
        // The two kinds of list share no naming column, so the start of the path tells which key
        // to read.
        const QString key = target.startsWith("/booking") ? QStringLiteral("guest") : QStringLiteral("custCode");
        QStringList got;
        for (const QJsonValue &row : rows)
            got << row.toObject().value(key).toString();
        // Compared as a sequence, so the order of a list is tested along with its content.
        QCOMPARE(got, names);
        // The key list of a QJsonObject is complete and sorted, so an id or another column
        // slipping into the answer fails here.
        if (target == "/firstPerCode") // only the kept keys
            QCOMPARE(rows.first().toObject().keys(), (QStringList{"custCode", "custName"}));
    }

    // The answer is the record itself and not a list of one, so there is no empty list to stand
    // for no match, and that is a 404.
    void aFirstRowIsAnsweredAlone()
    {
        const RawReply found = RawHttp::send(server->port(), "GET", "/oneCustomer/C002");
        QCOMPARE(found.status, 200);
        QCOMPARE(found.json().object().value("custName"), QJsonValue("Bala"));
        QCOMPARE(RawHttp::send(server->port(), "GET", "/oneCustomer/C404").status, 404);
    }

    // One number holds one customer's rows: by code where both rows have one, else by name.
    void insertGuardsRefuseWithoutWriting_data()
    {
        // stored is what the table holds beforehand and row is what is sent. A 200 means the row
        // was added, a 409 that a guard kept it out.
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QJsonArray>("stored");
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<int>("status");

        const QJsonObject arun{{"docNo", "D1"}, {"code", "C1"}, {"name", "Arun"}};
        const QJsonObject arunWithoutCode{{"docNo", "D1"}, {"name", "Arun"}};
        // Both rows have a code, so the name does not count: Arun K under C1 is the same customer,
        // and Arun under C2, in the next case, is another.
        QTest::newRow("same code") << QByteArray("/line") << QJsonArray{arun}
                                   << QJsonObject{{"docNo", "D1"}, {"code", "C1"}, {"name", "Arun K"}} << 200;
        QTest::newRow("other code") << QByteArray("/line") << QJsonArray{arun}
                                    << QJsonObject{{"docNo", "D1"}, {"code", "C2"}, {"name", "Arun"}} << 409;
        QTest::newRow("other code under another number") << QByteArray("/line") << QJsonArray{arun}
                                                         << QJsonObject{{"docNo", "D2"}, {"code", "C2"}} << 200;
        // With no code in the sent row the name decides, so Arun passes and Bala, next, does not.
        // In the two cases after that the code is missing on the stored side, and the name decides
        // again.
        QTest::newRow("no code, same name") << QByteArray("/line") << QJsonArray{arun} << arunWithoutCode << 200;
        QTest::newRow("no code, other name") << QByteArray("/line") << QJsonArray{arun}
                                             << QJsonObject{{"docNo", "D1"}, {"name", "Bala"}} << 409;
        QTest::newRow("a code where the stored rows have none, same name")
            << QByteArray("/line") << QJsonArray{arunWithoutCode} << arun << 200;
        QTest::newRow("a code where the stored rows have none, other name")
            << QByteArray("/line") << QJsonArray{arunWithoutCode}
            << QJsonObject{{"docNo", "D1"}, {"code", "C1"}, {"name", "Bala"}} << 409;
        // The sent row agrees with the first stored row of D1 but not with the second, C9. A check
        // that stopped at the first row would let it in.
        QTest::newRow("second customer found after a first of the same")
            << QByteArray("/line") << QJsonArray{arun, QJsonObject{{"docNo", "D1"}, {"code", "C9"}}} << arun << 409;
        // C1 and C2 would clash under D1, but an empty number ties no rows together.
        QTest::newRow("rows without a number are no document")
            << QByteArray("/line") << QJsonArray{QJsonObject{{"docNo", ""}, {"code", "C1"}}}
            << QJsonObject{{"docNo", ""}, {"code", "C2"}} << 200;
        // This route goes by the name alone, so the other code does no harm; in the next case an
        // equal code does not help against another name.
        QTest::newRow("names only: same name, other code") << QByteArray("/namedLine") << QJsonArray{arun}
                                                           << QJsonObject{{"docNo", "D1"}, {"code", "C2"}, {"name", "Arun"}}
                                                           << 200;
        QTest::newRow("names only: other name") << QByteArray("/namedLine") << QJsonArray{arun}
                                                << QJsonObject{{"docNo", "D1"}, {"code", "C1"}, {"name", "Bala"}} << 409;
        // D7 is free, so it is the code and name, already stored together under D1, that refuse
        // the row.
        QTest::newRow("same values") << QByteArray("/uniqueLine") << QJsonArray{arun}
                                     << QJsonObject{{"number", "D7"}, {"code", "C1"}, {"name", "Arun"}} << 409;
        // Neither row has a code. A plain = in SQL does not hold between two nulls, so the guard
        // has to count them as equal in some other way.
        QTest::newRow("same values, a null matching a null")
            << QByteArray("/uniqueLine") << QJsonArray{arunWithoutCode} << QJsonObject{{"number", "D7"}, {"name", "Arun"}}
            << 409;
        QTest::newRow("values differing in one column") << QByteArray("/uniqueLine") << QJsonArray{arun}
                                                        << QJsonObject{{"number", "D7"}, {"code", "C1"}} << 200;
        // The key number is taken for docNo as well. D1 is refused although code and name differ
        // from the stored row's.
        QTest::newRow("a taken value, sent under the other key")
            << QByteArray("/uniqueLine") << QJsonArray{arun} << QJsonObject{{"number", "D1"}} << 409;
        // An empty value names nothing: a second row without a number is no number taken twice.
        QTest::newRow("an empty value is never taken")
            << QByteArray("/uniqueLine") << QJsonArray{QJsonObject{{"docNo", ""}, {"code", "C1"}}}
            << QJsonObject{{"docNo", ""}, {"code", "C2"}} << 200;
        // The codes differ so that the rule on equal values stays out of it; the case is about two
        // absent numbers not clashing.
        QTest::newRow("a missing value is never taken")
            << QByteArray("/uniqueLine") << QJsonArray{QJsonObject{{"code", "C1"}}} << QJsonObject{{"code", "C2"}}
            << 200;
    }
    void insertGuardsRefuseWithoutWriting()
    {
        QFETCH(QByteArray, path);
        QFETCH(QJsonArray, stored);
        QFETCH(QJsonObject, row);
        QFETCH(int, status);
        server->seed(QStringLiteral("line"), stored);
        const RawReply reply = RawHttp::send(server->port(), "POST", path,
                                             QJsonDocument(QJsonObject{{"row", row}}).toJson(QJsonDocument::Compact));
        QVERIFY2(reply.status == status, reply.body.constData());
        const QJsonArray rows = server->rows(QStringLiteral("line"));
        // A refused insert must leave the count as it was, and an accepted one adds exactly one
        // row.
        QCOMPARE(rows.size(), stored.size() + (status == 200 ? 1 : 0));
        if (status != 200)
            QVERIFY(!reply.json().object().value(QStringLiteral("error")).toString().isEmpty());
    }

    // A refusal says what the table holds already: the guard's own text, or the column and its value.
    void insertGuardsSayWhy_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QString>("error");
        // D7 is free, which leaves code and name as the reason. In the next case C2 without a name
        // is new, which leaves the number, and the text gives the column with the value.
        QTest::newRow("same values") << QJsonObject{{"number", "D7"}, {"code", "C1"}, {"name", "Arun"}}
                                     << "Line already exists";
        QTest::newRow("a taken value") << QJsonObject{{"docNo", "D1"}, {"code", "C2"}} << "docNo D1 already exists";
    }
    void insertGuardsSayWhy()
    {
        QFETCH(QJsonObject, row);
        QFETCH(QString, error);
        server->seed(QStringLiteral("line"), QJsonArray{QJsonObject{{"docNo", "D1"}, {"code", "C1"}, {"name", "Arun"}}});
        const RawReply reply = RawHttp::send(server->port(), "POST", "/uniqueLine",
                                             QJsonDocument(QJsonObject{{"row", row}}).toJson(QJsonDocument::Compact));
        QCOMPARE(reply.status, 409);
        QCOMPARE(reply.json().object().value(QStringLiteral("error")).toString(), error);
    }

    // The guard tells one save from another by the Save-Token its writes carry: a row of a second save under a
    // number that holds rows of a first is refused, whoever the customer; a write without a token keeps the
    // customer rule. Each step is "token number code status", "-" for no token.
    void numberGuardTellsSavesApart_data()
    {
        QTest::addColumn<QJsonArray>("stored");
        QTest::addColumn<QStringList>("steps");
        const QJsonArray none;
        // B writes for the same customer as A and is refused all the same. A can go on under D1
        // afterwards, so the refused attempt does not take the number from it.
        QTest::newRow("two saves of one customer") << none << QStringList{"A D1 C1 200", "B D1 C1 409", "A D1 C1 200"};
        // Once B has written under D2 the number is B's: A is refused there although it has rows
        // under D1, and B may add more.
        QTest::newRow("a second save under its own number")
            << none << QStringList{"A D1 C1 200", "B D2 C1 200", "A D2 C1 409", "B D2 C1 200"};
        // Within one save the customer rule does not apply. Without a token, C2 under a D1 that
        // holds C1 is refused, as the last case shows.
        QTest::newRow("one save, two customers' rows") << none << QStringList{"A D1 C1 200", "A D1 C2 200"};
        // The seeded row came without a token, so A may not join it even for the same customer,
        // but is free to start D2.
        QTest::newRow("rows no save claimed")
            << QJsonArray{QJsonObject{{"docNo", "D1"}, {"code", "C1"}}} << QStringList{"A D1 C1 409", "A D2 C1 200"};
        // A write without a token may join the number A began as long as the customer is the same.
        // C2 is refused there and starts D3 instead, where a second row of C2 follows.
        QTest::newRow("writes without a token: the customer rule")
            << none << QStringList{"A D1 C1 200", "- D1 C1 200", "- D1 C2 409", "- D3 C2 200", "- D3 C2 200"};
    }
    void numberGuardTellsSavesApart()
    {
        QFETCH(QJsonArray, stored);
        QFETCH(QStringList, steps);
        server->seed(QStringLiteral("line"), stored);
        qsizetype rows = stored.size();
        // The steps build on each other: the rows one leaves behind are what the next is judged
        // against, so their order is part of the case.
        for (const QString &step : std::as_const(steps)) {
            const QStringList parts = step.split(QLatin1Char(' '));
            QList<QPair<QByteArray, QByteArray>> headers;
            // For a dash the header is left out altogether, which is not the same request as one
            // with an empty token.
            if (parts.at(0) != QLatin1String("-"))
                headers << qMakePair(QByteArray("Save-Token"), parts.at(0).toUtf8());
            // The name is set to the code, so two customers differ in both, and the rule gives the
            // same verdict whichever of them it compares.
            const QJsonObject row{{"docNo", parts.at(1)}, {"code", parts.at(2)}, {"name", parts.at(2)}};
            const RawReply reply = RawHttp::send(server->port(), "POST", "/line",
                                                 QJsonDocument(QJsonObject{{"row", row}}).toJson(QJsonDocument::Compact),
                                                 headers);
            // One data row holds several steps, so the message names the one that failed.
            QVERIFY2(reply.status == parts.at(3).toInt(), qPrintable(step + ": " + QString::fromUtf8(reply.body)));
            if (reply.status == 200)
                ++rows;
            // Checked after each step, so a refused write that still left a row is caught at that
            // step and not at the end.
            QCOMPARE(server->rows(QStringLiteral("line")).size(), rows);
        }
    }

    // Row 2 has the highest id. A plain SQLite rowid is the highest present plus one and would
    // hand out 2 again; getting 3 shows that a deleted id is not reused, so an old reference to it
    // cannot come to mean another customer.
    void idsKeepGrowingAfterADelete()
    {
        QCOMPARE(RawHttp::send(server->port(), "DELETE", "/deleteCustomer/2").status, 200);
        const RawReply reply =
            RawHttp::send(server->port(), "POST", "/Customer", R"({"dataToInsert":{"custCode":"C003"}})");
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.json().object().value("id").toInteger(), 3);
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestOperations)
#include "test_operations.moc"
