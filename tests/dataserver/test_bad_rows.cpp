#include "support/route_fixture.h"
#include "support/test_main.h"

#include <QtTest>

// Rows no screen sends, on the real paths: a record without the key that names it, a look-up with a key it does
// not read or a value of another type, a number where the record keeps a text. Each is answered 400 with a JSON
// error and writes nothing; what the screens do send still goes in.
class TestBadRows : public QObject, RouteFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY2(startServer(), qPrintable(server->errorString()));
        server->seed(QStringLiteral("product"),
                     QJsonArray{QJsonObject{{"prodCode", "CB7"}, {"prodName", "CORE BOARD"}, {"unit", "NOS"}}});
        server->seed(QStringLiteral("raw_material"), QJsonArray{QJsonObject{{"prodCode", "CB7"}, {"prodName", "CORE BOARD"},
                                                                            {"unit", "NOS"}, {"qty", 5}}});
    }
    void cleanup() { stopServer(); }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("table"); // stays empty ("" for a look-up)
        QTest::addColumn<QString>("said");  // what the error names

        QTest::newRow("shift week without its person")
            << QByteArray("/shift_data")
            << QByteArray(R"({"dataToInsertSup":{"shiftType":"Day","fromDate":"2026-12-14","toDate":"2026-12-20"}})")
            << "shift_data" << QStringLiteral("emp_code");
        QTest::newRow("shift week without its shift")
            << QByteArray("/shift_data")
            << QByteArray(R"({"dataToInsertSup":{"emp_code":"E1","fromDate":"2026-12-14","toDate":"2026-12-20"}})")
            << "shift_data" << QStringLiteral("shiftType");
        QTest::newRow("profile without its code")
            << QByteArray("/employee_entry") << QByteArray(R"({"dataToInsertcustomer":{"first_name":"Ravi"}})")
            << "employee_profile" << QStringLiteral("emp_code");
        QTest::newRow("profile with an empty code")
            << QByteArray("/employee_entry") << QByteArray(R"({"dataToInsertcustomer":{"emp_code":" ","first_name":"Ravi"}})")
            << "employee_profile" << QStringLiteral("emp_code");
        QTest::newRow("ID record without its ID")
            << QByteArray("/employee") << QByteArray(R"({"dataToInsert":{"empName":"Ravi","empID":null}})") << "employee" << QStringLiteral("empID");
        QTest::newRow("other work entry without its ID")
            << QByteArray("/other_working_entry/") << QByteArray(R"({"dataToInsert":{"opOneName":"Ravi"}})")
            << "other_working" << QStringLiteral("others_working_ID");
        QTest::newRow("receipt row without its invoice number")
            << QByteArray("/balanace_sheet") << QByteArray(R"({"dataToInsert":{"individual_invoice":"IN001"}})")
            << "balanace_sheet" << QStringLiteral("invoiceNo");
        QTest::newRow("receipt row without the invoice it pays")
            << QByteArray("/balanace_sheet") << QByteArray(R"({"dataToInsert":{"invoiceNo":"IN001"}})")
            << "balanace_sheet" << QStringLiteral("individual_invoice");
        QTest::newRow("payment row without its invoice number")
            << QByteArray("/balanace_sheet_purchase") << QByteArray(R"({"dataToInsert":{"individual_invoice":"PI1"}})")
            << "balanace_sheet_purchase" << QStringLiteral("invoiceNo");

        QTest::newRow("challan number sent as a number")
            << QByteArray("/DC") << QByteArray(R"({"dataToInsert":{"dcNo":2503,"custName":"Anbu"}})") << "delivery_challan" << QStringLiteral("dcNo");
        QTest::newRow("hand-bill quantity sent as a number")
            << QByteArray("/handbill_DC") << QByteArray(R"({"dataToInsertorditem":{"dcNo":"HB001","custName":"Anbu","qty":5}})")
            << "handbill_dc" << QStringLiteral("qty");
        QTest::newRow("sales return quantity sent as a number")
            << QByteArray("/sales_returns")
            << QByteArray(R"({"dataToInsertSalesReturn":{"salRetNo":"SR001","invoiceNo":"IN001","qty":2}})") << "sales_return" << QStringLiteral("qty");
        QTest::newRow("receipt amount sent as a number")
            << QByteArray("/balanace_sheet")
            << QByteArray(R"({"dataToInsert":{"invoiceNo":"IN001","individual_invoice":"IN001","chequeAmt":500}})")
            << "balanace_sheet" << QStringLiteral("chequeAmt");

        QTest::newRow("purchase row quantity sent as a number")
            << QByteArray("/purchase_entry_item")
            << QByteArray(R"({"dataToInsertSupItem":{"invoiceNo":"B-1","supCode":"S001","qty":5,"grandTotal":50}})")
            << "purchase_entry_item" << QStringLiteral("qty");

        QTest::newRow("product suggestions with an unknown key")
            << QByteArray("/fetchSuggestions") << QByteArray(R"({"pattern":"c","limit":5})") << "" << QStringLiteral("limit");
        QTest::newRow("product suggestions of a number")
            << QByteArray("/fetchSuggestions") << QByteArray(R"({"pattern":7})") << "" << QStringLiteral("pattern");
        QTest::newRow("product unit without the name")
            << QByteArray("/fetchUnitInPO") << QByteArray(R"({"prodCode":"CB7"})") << "" << QStringLiteral("prodName");
        QTest::newRow("product unit of a code sent as a number")
            << QByteArray("/fetchUnitInPO") << QByteArray(R"({"prodCode":7,"prodName":"CORE BOARD"})") << "" << QStringLiteral("prodCode");
        QTest::newRow("stock suggestions with an unknown key")
            << QByteArray("/fetch_Raw_materil_Suggestions") << QByteArray(R"({"pattern":"c","x":1})") << "" << QStringLiteral("\"x\"");
        QTest::newRow("stock unit with an unknown key")
            << QByteArray("/Raw_materil_UnitInPO") << QByteArray(R"({"prodCode":"CB7","prodName":"CORE BOARD","unit":"x"})")
            << "" << QStringLiteral("unit");
        QTest::newRow("stock quantity of a name sent as a number")
            << QByteArray("/Raw_materil_Qty") << QByteArray(R"({"prodCode":"CB7","prodName":1})") << "" << QStringLiteral("prodName");
    }
    void refused()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        QFETCH(QString, table);
        QFETCH(QString, said);
        const RawReply reply = send("POST", target, body);
        QCOMPARE(reply.status, 400);
        QVERIFY2(reply.json().object().value("error").toString().contains(said), reply.body.constData());
        if (!table.isEmpty())
            QCOMPARE(server->rows(table), QJsonArray());
    }

    // What the screens send goes in as before.
    void taken_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("shift week")
            << QByteArray("/shift_data")
            << QByteArray(R"({"dataToInsertSup":{"emp_code":"E1","shiftType":"Day","fromDate":"2026-12-14","toDate":"2026-12-20"}})");
        QTest::newRow("profile") << QByteArray("/employee_entry")
                                 << QByteArray(R"({"dataToInsertcustomer":{"emp_code":"E1","first_name":"Ravi"}})");
        QTest::newRow("ID record") << QByteArray("/employee") << QByteArray(R"({"dataToInsert":{"empID":"E001"}})");
        QTest::newRow("other work entry")
            << QByteArray("/other_working_entry/") << QByteArray(R"({"dataToInsert":{"others_working_ID":"OW001"}})");
        QTest::newRow("other work substitute, which has no ID")
            << QByteArray("/other_working_entry_update") << QByteArray(R"({"dataToInsertSup":{"opOneName":"Ravi"}})");
        QTest::newRow("receipt row")
            << QByteArray("/balanace_sheet")
            << QByteArray(R"({"dataToInsert":{"invoiceNo":"IN001","individual_invoice":"IN001","date":"2026-12-16 09:00:00.000"}})");
        QTest::newRow("purchase row with its grand total as a number, as the purchase entry sends it")
            << QByteArray("/purchase_entry_item")
            << QByteArray(R"({"dataToInsertSupItem":{"invoiceNo":"B-1","supCode":"S001","qty":"5","grandTotal":50.5}})");
        QTest::newRow("purchase row with its grand total as a text")
            << QByteArray("/purchase_entry_item")
            << QByteArray(R"({"dataToInsertSupItem":{"invoiceNo":"B-2","supCode":"S001","qty":"5","grandTotal":"50.50"}})");
        QTest::newRow("product unit") << QByteArray("/fetchUnitInPO")
                                      << QByteArray(R"({"prodCode":"CB7","prodName":"CORE BOARD"})");
        QTest::newRow("stock quantity") << QByteArray("/Raw_materil_Qty")
                                        << QByteArray(R"({"prodCode":"CB7","prodName":"CORE BOARD"})");
    }
    void taken()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        const RawReply reply = send("POST", target, body);
        QVERIFY2(reply.status == 200, reply.body.constData());
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestBadRows)
#include "test_bad_rows.moc"
