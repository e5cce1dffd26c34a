#include "dataserver/json_subset.h"
#include "support/route_fixture.h"
#include "support/test_main.h"

#include <QtTest>

// The delivery challan, hand-bill challan and sales row paths through the real HTTP front, each case on a fresh
// database holding two sales invoices (the first of two lines).
class TestChallanRoutes : public QObject, RouteFixture
{
    Q_OBJECT

    static QJsonObject challan(const QString &dcNo, const QString &invoiceNo, const QString &mobile)
    {
        return QJsonObject{{"dcNo", dcNo}, {"invoiceNo", invoiceNo}, {"date", "2025-03-05 00:00:00.000"},
                           {"orderNo", "SO-1"}, {"custCode", "C001"}, {"custName", "Abc Traders"},
                           {"custMobile", mobile}, {"custAddress", "Salem"}, {"pincode", "636001"},
                           {"supplyPlace", "Salem"}, {"transNo", "AB12CD3456"}, {"grandTotal", "1180.00"}};
    }
    static QJsonObject handBillRow(const QString &dcNo, const QString &custName, const QJsonValue &itemName)
    {
        return QJsonObject{{"dcNo", dcNo}, {"invoiceNo", ""}, {"date", "2025-03-05 00:00:00.000"}, {"orderNo", ""},
                           {"custName", custName}, {"custMobile", "9876543210"}, {"custAddress", "Erode"},
                           {"pincode", "638001"}, {"supplyPlace", "Erode"}, {"transNo", "TN33AB1"},
                           {"itemGroup", itemName.isNull() ? QJsonValue() : QJsonValue("7-70")},
                           {"itemName", itemName}, {"qty", "3"}, {"rateperunit", "12.34"}, {"amount", "1000"},
                           {"gstAmnt", "180"}, {"totalAmnt", "1180.0"}, {"grandTotal", "1180.0"}};
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY2(startServer(), qPrintable(server->errorString()));
        const auto line = [](const QString &invoiceNo, const QString &itemName, const QString &qty) {
            return QJsonObject{{"invoiceNo", invoiceNo}, {"orderNo", "SO-1"}, {"custCode", "C001"},
                               {"custName", "Abc Traders"}, {"itemGroup", "7-70"}, {"itemName", itemName},
                               {"qty", qty}, {"rate", "0.45"}, {"amtGST", "18.25"}, {"total", "120.50"},
                               {"grandTotal", "240.75"}, {"transportNo", "AB12CD3456"}};
        };
        server->seed(QStringLiteral("sales_invoice"),
                     QJsonArray{line("IN2503/001", "CONE A", "10"), line("IN2503/002", "CONE C", "1"),
                                line("IN2503/001", "CONE B", "20")});
    }
    void cleanup() { stopServer(); }

    // Each write as the entries send it, and the table it leaves.
    void write_data()
    {
        addWriteColumns();

        QTest::newRow("challan, every value text")
            << QByteArray("POST") << QByteArray("/DC")
            << QJsonDocument(QJsonObject{{"dataToInsert", challan("DC2503/001", "IN2503/001", "9876543210")}}).toJson()
            << 200 << "delivery_challan"
            << QByteArray(R"([{"dcNo":"DC2503/001","custMobile":"9876543210","grandTotal":"1180.00"}])");
        QTest::newRow("challan under another wrapper")
            << QByteArray("POST") << QByteArray("/DC") << QByteArray(R"({"dataToInsertorditem":{"dcNo":"DC2503/001"}})")
            << 400 << "delivery_challan" << QByteArray("[]");
        QTest::newRow("challan with an unknown key")
            << QByteArray("POST") << QByteArray("/DC")
            << QByteArray(R"({"dataToInsert":{"dcNo":"DC2503/001","itemName":"CONE A"}})") << 400
            << "delivery_challan" << QByteArray("[]");
        QTest::newRow("hand-bill row without an item")
            << QByteArray("POST") << QByteArray("/handbill_DC")
            << QJsonDocument(QJsonObject{{"dataToInsertorditem", handBillRow("DC2503/001", "Abc", QJsonValue())}}).toJson()
            << 200 << "handbill_dc"
            << QByteArray(R"([{"dcNo":"DC2503/001","itemGroup":null,"itemName":null,"totalAmnt":"1180.0"}])");
        QTest::newRow("hand-bill row with a customer code")
            << QByteArray("POST") << QByteArray("/handbill_DC")
            << QByteArray(R"({"dataToInsertorditem":{"dcNo":"DC2503/001","custCode":"C001"}})") << 400
            << "handbill_dc" << QByteArray("[]");
        QTest::newRow("hand-bill row unwrapped")
            << QByteArray("POST") << QByteArray("/handbill_DC") << QByteArray(R"({"dcNo":"DC2503/001"})") << 400
            << "handbill_dc" << QByteArray("[]");
    }
    void write() { sentWriteLeavesRows(); }

    // A number is one challan: the second challan under it is refused whole, another number is stored.
    void aTakenChallanNumberIsRefused()
    {
        QCOMPARE(post("/DC", "dataToInsert", challan("DC2503/001", "IN2503/001", "9876543210")).status, 200);
        const RawReply again = post("/DC", "dataToInsert", challan("DC2503/001", "IN2503/002", ""));
        QCOMPARE(again.status, 409);
        QVERIFY(again.json().object().contains("error"));
        QCOMPARE(post("/DC", "dataToInsert", challan("DC2503/002", "IN2503/001", "")).status, 200);
        QCOMPARE(values(server->rows("delivery_challan"), "invoiceNo"), (QStringList{"IN2503/001", "IN2503/001"}));
    }

    // The report's list: in insertion order, the mobile a whole number and an empty one null; the entry's
    // already-saved test gets the invoice and date alone.
    void challansListAsTheReportReadsThem()
    {
        QCOMPARE(post("/DC", "dataToInsert", challan("DC2503/002", "IN2503/002", "9876543210")).status, 200);
        QCOMPARE(post("/DC", "dataToInsert", challan("DC2503/001", "IN2503/001", "")).status, 200);
        const QJsonArray listed = send("GET", "/getDC/").json().array();
        QCOMPARE(values(listed, "dcNo"), (QStringList{"DC2503/002", "DC2503/001"}));
        QCOMPARE(listed.at(0).toObject().value("custMobile"), QJsonValue(9876543210.0));
        QVERIFY(listed.at(1).toObject().value("custMobile").isNull());
        QCOMPARE(listed.at(0).toObject().value("grandTotal"), QJsonValue("1180.00"));
        const QJsonArray saved = send("GET", "/checkinvoice_fordc").json().array();
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved.at(1).toObject().keys(), (QStringList{"date", "invoiceNo"}));
    }

    // The number first stored last comes back alone, never the last as text sorts, and the two kinds of challan
    // count apart.
    void numbersInTheOrderStored()
    {
        for (const QString &number : {QStringLiteral("DC2503/999"), QStringLiteral("DC2503/1000")})
            QCOMPARE(post("/DC", "dataToInsert", challan(number, "IN2503/001", "")).status, 200);
        for (const QString &number : {QStringLiteral("DC2503/010"), QStringLiteral("DC2503/010"),
                                      QStringLiteral("DC2502/011")})
            QCOMPARE(post("/handbill_DC", "dataToInsertorditem", handBillRow(number, "Abc", "CONE A")).status, 200);
        const QJsonArray dcNumbers = send("GET", "/getDcno").json().array();
        QCOMPARE(values(dcNumbers, "dcNo"), QStringList{"DC2503/1000"});
        QCOMPARE(dcNumbers.first().toObject().keys(), QStringList{"dcNo"});
        QCOMPARE(values(send("GET", "/gethand_billdcno").json().array(), "dcNo"), QStringList{"DC2502/011"});
    }

    // The rows of one hand-bill challan, the number decoded from the query; an empty or unknown number has none.
    // A number that holds another customer's rows was taken by another desk: its row is refused.
    void handBillRowsByNumber()
    {
        QCOMPARE(post("/handbill_DC", "dataToInsertorditem", handBillRow("DC2503/001", "Abc", "CONE A")).status, 200);
        QCOMPARE(post("/handbill_DC", "dataToInsertorditem", handBillRow("DC2503/002", "Xyz", "CONE A")).status, 200);
        QCOMPARE(post("/handbill_DC", "dataToInsertorditem", handBillRow("DC2503/001", "Abc", QJsonValue())).status, 200);
        QCOMPARE(post("/handbill_DC", "dataToInsertorditem", handBillRow("DC2503/001", "Xyz", "CONE B")).status, 409);
        const QJsonArray rows = send("GET", "/hand_dc_item_view?dcNo=DC2503%2F001").json().array();
        QCOMPARE(values(rows, "dcNo"), (QStringList{"DC2503/001", "DC2503/001"}));
        QCOMPARE(rows.at(0).toObject().value("itemName"), QJsonValue("CONE A"));
        QVERIFY(rows.at(1).toObject().value("itemName").isNull());
        QCOMPARE(send("GET", "/hand_dc_item_view?dcNo=").json().array(), QJsonArray());
        QCOMPARE(send("GET", "/hand_dc_item_view?dcNo=DC9999%2F001").json().array(), QJsonArray());
        const QJsonArray all = send("GET", "/gethand_billDC/").json().array();
        QCOMPARE(all.size(), 3);
        QCOMPARE(all.at(0).toObject().value("custMobile"), QJsonValue(9876543210.0));
    }

    // The item rows of an invoice as both challan readers take them, in the order stored.
    void invoiceItemsByNumber_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("entry") << QByteArray("/dc_entries");
        QTest::newRow("document") << QByteArray("/dc_item_view");
    }
    void invoiceItemsByNumber()
    {
        QFETCH(QByteArray, path);
        const QJsonArray rows = send("GET", path + "?invoiceNo=IN2503%2F001").json().array();
        QCOMPARE(values(rows, "itemName"), (QStringList{"CONE A", "CONE B"}));
        QVERIFY(jsonContains(rows.first(), QJsonObject{{"itemGroup", "7-70"}, {"qty", "10"}, {"rate", "0.45"},
                                                       {"amtGST", "18.25"}, {"total", "120.50"}}));
        QCOMPARE(send("GET", path + "?invoiceNo=").json().array(), QJsonArray());
        QCOMPARE(send("GET", path + "?invoiceNo=IN9999%2F001").json().array(), QJsonArray());
    }

    // Every sales row, with the texts the challan entries fill from.
    void salesRowsForTheEntries()
    {
        const QJsonArray rows = send("GET", "/getSales").json().array();
        QCOMPARE(values(rows, "invoiceNo"), (QStringList{"IN2503/001", "IN2503/002", "IN2503/001"}));
        QVERIFY(jsonContains(rows.first(), QJsonObject{{"orderNo", "SO-1"}, {"custCode", "C001"},
                                                       {"custName", "Abc Traders"}, {"transportNo", "AB12CD3456"},
                                                       {"grandTotal", "240.75"}}));
    }
};

CONEDESK_TEST_MAIN(TestChallanRoutes)
#include "test_challan_routes.moc"
