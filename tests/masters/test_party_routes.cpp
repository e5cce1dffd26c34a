/*
 * Sends raw HTTP requests to the customer and supplier paths and checks the reply status together
 * with the rows left in the database. The writes are table-driven: write_data lists request,
 * expected status, table and expected rows, and write runs the same fixture routine for each
 * entry. Two further tests cover the date stamped on an entry insert and the lists the read paths
 * return. Every case starts from the two records seeded in init, so a new record gets id 2 and a
 * refused write has to leave record 1 as it was.
 */
#include "dataserver/json_subset.h"
#include "support/route_fixture.h"
#include "support/test_main.h"

#include <QRegularExpression>
#include <QtTest>

// The customer and supplier paths through the real HTTP front, each case on a fresh database holding one
// customer and one supplier.
class TestPartyRoutes : public QObject, RouteFixture
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before each data row as well, so one case's write is never seen by the next. Neither
    // record is given a pincode, and the mobiles are seeded as text; the expected rows below show
    // how both come back.
    void init()
    {
        QVERIFY2(startServer(), qPrintable(server->errorString()));
        server->seed(QStringLiteral("customer"),
                     QJsonArray{QJsonObject{{"custCode", "C001"}, {"custName", "Arun Traders"},
                                            {"custAddress", "Salem"}, {"custMobile", "9876543210"},
                                            {"gstin", "33ABCDE1234F1Z5"}, {"date", "2024-12-01 10:00:00.000"}}});
        server->seed(QStringLiteral("supplier"),
                     QJsonArray{QJsonObject{{"supCode", "S001"}, {"supName", "Reel House"}, {"supAddress", ""},
                                            {"supMobile", "9123456789"}, {"supGSTIN", "33ABCDE1234F1Z5"},
                                            {"supPaytype", "Cash"}, {"date", "2024-12-02 09:30:00.000"}}});
    }
    void cleanup() { stopServer(); }

    // Qt Test calls this before init, so the rows can hold plain values only and must not touch
    // the server.
    void write_data()
    {
        addWriteColumns();

        // What a refused customer write must leave behind. The mobile is a number although it was
        // seeded as text, and the pincode that was never given reads as empty text, not null. Just
        // the listed keys are given; the others, such as the address, are not checked by this
        // constant.
        const QByteArray customerUnchanged =
            R"([{"id":1,"custCode":"C001","custName":"Arun Traders","custMobile":9876543210,"pincode":""}])";
        const QByteArray supplierUnchanged = R"([{"id":1,"supCode":"S001","supMobile":9123456789,"pincode":""}])";

        // The entry form's custGSTIN has to end up under gstin, while custPaytype keeps its name.
        // The stamped date changes with each run, so it is left out here and checked in
        // entryInsertStampsTheDate.
        QTest::newRow("entry insert: GSTIN stored as gstin, paytype kept, date stamped, no pincode")
            << QByteArray("POST") << QByteArray("/Customer")
            << QByteArray(R"({"dataToInsert":{"custCode":"C002","custName":"Bala Mills","custAddress":"Erode",)"
                          R"("custMobile":"9000000001","custGSTIN":"33PQRSX5678K1Z9","custPaytype":"Credit"}})")
            << 200 << "customer"
            << QByteArray(R"([{"id":1},{"id":2,"custCode":"C002","custMobile":9000000001,)"
                          R"("gstin":"33PQRSX5678K1Z9","custPaytype":"Credit","pincode":""}])");
        // The name differs from that of the registered C001, but on this path the code alone is
        // what the case is refused for.
        QTest::newRow("entry insert of a code already in the register is refused")
            << QByteArray("POST") << QByteArray("/Customer")
            << QByteArray(R"({"dataToInsert":{"custCode":"C001","custName":"Other","custAddress":"Erode",)"
                          R"("custMobile":"9000000001","custGSTIN":"33PQRSX5678K1Z9","custPaytype":"Cash"}})")
            << 409 << "customer" << customerUnchanged;
        // The fields must sit inside dataToInsert; sent bare, they are answered with 400 and
        // nothing is stored.
        QTest::newRow("entry insert without its wrapper")
            << QByteArray("POST") << QByteArray("/Customer") << QByteArray(R"({"custCode":"C002"})") << 400
            << "customer" << customerUnchanged;
        // Mobiles are stored as numbers, so text that does not convert is a bad request and no row
        // is added.
        QTest::newRow("entry insert with a mobile that is no number")
            << QByteArray("POST") << QByteArray("/Customer")
            << QByteArray(R"({"dataToInsert":{"custCode":"C002","custMobile":"98765abcde"}})") << 400 << "customer"
            << customerUnchanged;
        // The body stops after an opening brace, so it cannot be parsed at all.
        QTest::newRow("entry insert with malformed JSON") << QByteArray("POST") << QByteArray("/Customer")
                                                          << QByteArray(R"({"dataToInsert":{)") << 400 << "customer"
                                                          << customerUnchanged;
        // This path has its own wrapper, dataToInsertcustomer, and takes gstin under its stored
        // name. The date sent by the client is kept, unlike the entry insert, which sends none and
        // gets one stamped.
        QTest::newRow("quick add keeps its pincode and date")
            << QByteArray("POST") << QByteArray("/customer_entry")
            << QByteArray(R"({"dataToInsertcustomer":{"custCode":"C002","custName":"Chitra","custAddress":"Karur",)"
                          R"("pincode":"639001","custMobile":"9000000002","gstin":"33PQRSX5678K1Z9",)"
                          R"("date":"2024-12-05 08:00:00.000"}})")
            << 200 << "customer"
            << QByteArray(R"([{"id":1},{"id":2,"pincode":"639001","date":"2024-12-05 08:00:00.000",)"
                          R"("custMobile":9000000002}])");
        // Same code, different name: C001 belongs to Arun Traders, so Chitra gets 409. Compare the
        // next case, where the name matches too.
        QTest::newRow("quick add of a code already in the register is refused")
            << QByteArray("POST") << QByteArray("/customer_entry")
            << QByteArray(R"({"dataToInsertcustomer":{"custCode":"C001","custName":"Chitra","custAddress":"Karur",)"
                          R"("pincode":"639001","custMobile":"9000000002"}})")
            << 409 << "customer" << customerUnchanged;
        // Code and name both match, so the answer is 200 but no second row appears. The new mobile
        // and pincode are not taken over either: the expected rows still show 9876543210 and an
        // empty pincode.
        QTest::newRow("quick add of a registered customer (code and name) is that customer, stored once")
            << QByteArray("POST") << QByteArray("/customer_entry")
            << QByteArray(R"({"dataToInsertcustomer":{"custCode":"C001","custName":"Arun Traders",)"
                          R"("custAddress":"Karur","pincode":"639001","custMobile":"9000000002"}})")
            << 200 << "customer" << customerUnchanged;
        QTest::newRow("quick add without its wrapper")
            << QByteArray("POST") << QByteArray("/customer_entry") << QByteArray(R"({"custCode":"C002"})") << 400
            << "customer" << customerUnchanged;
        // The id in the path picks the row. The body carries neither code nor date, and both must
        // survive the update. modifyDate is stored exactly as sent.
        QTest::newRow("edit update keeps the code and the first date")
            << QByteArray("PUT") << QByteArray("/custupdate_update/1")
            << QByteArray(R"({"id":"1","custName":"Arun Traders","custAddress":"Namakkal","pincode":"637001",)"
                          R"("custMobile":"9876500000","gstin":"33ABCDE1234F1Z5","modifyDate":"2024-12-10 11:00:00"})")
            << 200 << "customer"
            << QByteArray(R"([{"id":1,"custCode":"C001","date":"2024-12-01 10:00:00.000","custAddress":"Namakkal",)"
                          R"("pincode":"637001","custMobile":9876500000,"modifyDate":"2024-12-10 11:00:00"}])");
        // Only id 1 exists, so 7 gives 404 and the update must not create a row.
        QTest::newRow("edit update of a customer that is not there")
            << QByteArray("PUT") << QByteArray("/custupdate_update/7")
            << QByteArray(R"({"id":"7","custName":"Nobody"})") << 404 << "customer" << customerUnchanged;

        // The path is spelled with one p, and a request has to use that spelling. An empty address
        // is accepted, and the pincode that is not sent is stored as empty text.
        QTest::newRow("supplier entry insert")
            << QByteArray("POST") << QByteArray("/Suplier")
            << QByteArray(R"({"dataToInsert":{"supCode":"S002","supName":"Dye Works","supAddress":"",)"
                          R"("supMobile":"9000000003","supGSTIN":"33PQRSX5678K1Z9","supPaytype":"Online"}})")
            << 200 << "supplier"
            << QByteArray(R"([{"id":1},{"id":2,"supCode":"S002","supMobile":9000000003,"supPaytype":"Online",)"
                          R"("pincode":""}])");
        QTest::newRow("supplier entry insert of a code already there is refused")
            << QByteArray("POST") << QByteArray("/Suplier")
            << QByteArray(R"({"dataToInsert":{"supCode":"S001","supName":"Again","supAddress":"",)"
                          R"("supMobile":"9000000003","supGSTIN":"33PQRSX5678K1Z9","supPaytype":"Cash"}})")
            << 409 << "supplier" << supplierUnchanged;
        // Purchasing wraps its fields in dataToInsertSup and sends date and pincode itself. It
        // sends no GSTIN, which stays null, whereas a missing pincode becomes empty text.
        QTest::newRow("purchasing's supplier write, with date and pincode")
            << QByteArray("POST") << QByteArray("/supplier_data")
            << QByteArray(R"({"dataToInsertSup":{"date":"2024-12-06 14:15:16.123","supName":"Core Paper",)"
                          R"("supCode":"S002","supAddress":"Tiruppur","pincode":"641601","supMobile":"9000000004"}})")
            << 200 << "supplier"
            << QByteArray(R"([{"id":1},{"id":2,"supCode":"S002","date":"2024-12-06 14:15:16.123",)"
                          R"("pincode":"641601","supMobile":9000000004,"supGSTIN":null}])");
        // The same rule as the customer quick add: S001 with the name Reel House counts as the
        // registered supplier, so the reply is 200 and the stored mobile and pincode stay as they
        // were.
        QTest::newRow("purchasing's write of a registered supplier (code and name) is that supplier, stored once")
            << QByteArray("POST") << QByteArray("/supplier_data")
            << QByteArray(R"({"dataToInsertSup":{"date":"2024-12-06 14:15:16.123","supName":"Reel House",)"
                          R"("supCode":"S001","supAddress":"Tiruppur","pincode":"641601","supMobile":"9000000004"}})")
            << 200 << "supplier" << supplierUnchanged;
        // S001 is held by Reel House, so Core Paper may not take it and gets 409.
        QTest::newRow("purchasing's write under a code another supplier holds is refused")
            << QByteArray("POST") << QByteArray("/supplier_data")
            << QByteArray(R"({"dataToInsertSup":{"date":"2024-12-06 14:15:16.123","supName":"Core Paper",)"
                          R"("supCode":"S001","supAddress":"Tiruppur","pincode":"641601","supMobile":"9000000004"}})")
            << 409 << "supplier" << supplierUnchanged;
        // Wrappers are not interchangeable: dataToInsert is right for the entry path but gives 400
        // here.
        QTest::newRow("purchasing's write under the entry's wrapper")
            << QByteArray("POST") << QByteArray("/supplier_data")
            << QByteArray(R"({"dataToInsert":{"supCode":"S002"}})") << 400 << "supplier" << supplierUnchanged;
        // Code, GSTIN, pay type and date are missing from the body and must keep their values. The
        // modifyDate comes day first here and is stored as that text, without conversion.
        QTest::newRow("supplier view update keeps code, GSTIN and date")
            << QByteArray("PUT") << QByteArray("/supplier_update/1")
            << QByteArray(R"({"id":"1","supName":"Reel House","supAddress":"Salem","pincode":"636001",)"
                          R"("supMobile":"9123400000","modifyDate":"10-12-2024"})")
            << 200 << "supplier"
            << QByteArray(R"([{"id":1,"supCode":"S001","supGSTIN":"33ABCDE1234F1Z5","supPaytype":"Cash",)"
                          R"("date":"2024-12-02 09:30:00.000","supAddress":"Salem","pincode":"636001",)"
                          R"("supMobile":9123400000,"modifyDate":"10-12-2024"}])");
        QTest::newRow("supplier update of an id that is not there")
            << QByteArray("PUT") << QByteArray("/supplier_update/12") << QByteArray(R"({"id":"12"})") << 404
            << "supplier" << supplierUnchanged;
        // Row 1 exists, so the 400 is for the key supColour and not for the id.
        QTest::newRow("supplier update with an unknown key")
            << QByteArray("PUT") << QByteArray("/supplier_update/1") << QByteArray(R"({"supColour":"red"})") << 400
            << "supplier" << supplierUnchanged;
    }
    void write() { sentWriteLeavesRows(); }

    void entryInsertStampsTheDate()
    {
        // No date is sent, so the one read back below was added by the server.
        const QByteArray body = R"({"dataToInsert":{"custCode":"C002","custName":"Bala","custAddress":"Erode",)"
                                R"("custMobile":"9000000001","custGSTIN":"33PQRSX5678K1Z9","custPaytype":"Cash"}})";
        const RawReply reply = RawHttp::send(server->port(), "POST", "/Customer", body,
                                             {{"Content-Type", "application/json; charset=UTF-8"}});
        QCOMPARE(reply.status, 200);
        // The new row comes after the seeded one, so last() is C002.
        const QString date = server->rows(QStringLiteral("customer")).last()[QStringLiteral("date")].toString();
        // Checks the form and not the moment: a space between date and time and exactly three
        // digits of milliseconds, as in 2024-12-05 08:00:00.000. The anchors rule out a T or a
        // time zone suffix.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}$"))
                     .match(date)
                     .hasMatch(),
                 qPrintable(date));
    }

    // Every list path answers the whole register, oldest first, with the keys its readers rely on.
    void lists_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("codeKey");
        QTest::addColumn<QStringList>("keys");
        // Checked for presence alone, so a null value would pass. The customer seeded in init has
        // no pincode, yet the key still has to be in the reply.
        const QStringList customerKeys{"id", "date", "custCode", "custName", "custAddress", "custMobile", "pincode",
                                       "gstin"};
        const QStringList supplierKeys{"id", "date", "supCode", "supName", "supAddress", "pincode", "supMobile"};
        // Each path becomes its own data row, named after the path, so a failure shows which list
        // broke. The code key also tells the test which table to use.
        for (const char *path : {"/getcustall", "/getcustomers/", "/custdetail/", "/fetch_customer_details/",
                                 "/customerdetails/"})
            QTest::newRow(path) << QByteArray(path) << "custCode" << customerKeys;
        for (const char *path : {"/getall", "/getsupplier", "/fetch_supplier/"})
            QTest::newRow(path) << QByteArray(path) << "supCode" << supplierKeys;
    }
    void lists()
    {
        QFETCH(QByteArray, target);
        QFETCH(QString, codeKey);
        QFETCH(QStringList, keys);
        const bool customers = codeKey == QLatin1String("custCode");
        // The newest code goes in before an older-looking one: readers take the last record, not the largest code.
        const QString table = customers ? QStringLiteral("customer") : QStringLiteral("supplier");
        const QString prefix = customers ? QStringLiteral("C") : QStringLiteral("S");
        // Added behind the record from init, which gives 001, 005, 003. Sorting by code would put
        // 003 before 005 and fail the comparison below.
        server->seed(table, QJsonArray{QJsonObject{{codeKey, prefix + "005"}}, QJsonObject{{codeKey, prefix + "003"}}});

        const RawReply reply = RawHttp::send(server->port(), "GET", target);
        QCOMPARE(reply.status, 200);
        const QJsonArray list = reply.json().array();
        QStringList codes;
        for (const QJsonValue &record : list)
            codes << record[codeKey].toString();
        QCOMPARE(codes, (QStringList{prefix + "001", prefix + "005", prefix + "003"}));
        for (const QString &key : keys)
            QVERIFY2(list.first().toObject().contains(key), qPrintable(key));
        const QString mobileKey = customers ? QStringLiteral("custMobile") : QStringLiteral("supMobile");
        // The first record was seeded with a text mobile; readers must get a number.
        QVERIFY(list.first()[mobileKey].isDouble());
        // The last record was seeded with a code and nothing else. toString falls back to "absent"
        // when the value is missing or null, so only a real empty string passes.
        QCOMPARE(list.last()[QStringLiteral("pincode")].toString(QStringLiteral("absent")), QString());
        QVERIFY(list.last()[QStringLiteral("id")].isDouble());
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestPartyRoutes)
#include "test_party_routes.moc"
