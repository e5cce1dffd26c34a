#include "records/delivery_challan.h"
#include "records/hand_bill_challan_row.h"

#include "support/declared_columns.h"
#include "support/route_fixture.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// The delivery challan and the hand-bill challan row against the tables the data server declares, each sent
// through its insert path and read back through its lists.
class TestChallanRecords : public QObject, RouteFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY2(startServer(), qPrintable(server->errorString())); }
    void cleanup() { stopServer(); }

    // A key added to a record or to its table, and not to the other, fails here.
    void keysAreTheDeclaredColumnsInOrder()
    {
        QCOMPARE(DeliveryChallan::keys(), declaredColumns(QStringLiteral("delivery_challan")));
        QCOMPARE(HandBillChallanRow::keys(), declaredColumns(QStringLiteral("handbill_dc")));
    }

    // The mobile comes back as a number from the report's list and reads as the digits sent.
    void aChallanReadsBackAsSent()
    {
        const DeliveryChallan challan{.dcNo = "DC2503/001", .invoiceNo = "IN2503/001", .date = "2025-03-05 00:00:00.000",
                                      .orderNo = "SO-1", .custCode = "C001", .custName = "Abc Traders",
                                      .custMobile = "9876543210", .custAddress = "Salem", .pincode = "636001",
                                      .supplyPlace = "Salem", .transNo = "AB12CD3456", .grandTotal = "1180.00"};
        QCOMPARE(challan.toBody().keys(), DeliveryChallan::keys());
        QCOMPARE(post("/DC", "dataToInsert", challan.toBody().toObject()).status, 200);
        const QJsonArray rows = send("GET", "/getDC/").json().array();
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows.first().toObject().value("custMobile").isDouble());
        QCOMPARE(DeliveryChallan::fromRow(rows.first().toObject()), challan);
    }

    // A line without an item travels with null item texts and reads back as empty ones.
    void aHandBillRowReadsBackAsSent()
    {
        const HandBillChallanRow row{.dcNo = "DC2503/001", .date = "2025-03-05 00:00:00.000", .custName = "Abc",
                                     .custMobile = "9876543210", .itemGroup = "", .itemName = "", .qty = "",
                                     .totalAmnt = "0.0", .grandTotal = "0.0"};
        const JsonBody body = row.toBody();
        QCOMPARE(body.keys(), HandBillChallanRow::keys());
        QVERIFY(body.value("itemGroup").isNull());
        QVERIFY(body.value("itemName").isNull());
        QCOMPARE(body.value("qty"), QJsonValue(""));
        QCOMPARE(post("/handbill_DC", "dataToInsertorditem", body.toObject()).status, 200);
        const QJsonArray rows = send("GET", "/hand_dc_item_view?dcNo=DC2503%2F001").json().array();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(HandBillChallanRow::fromRow(rows.first().toObject()), row);
    }
};

CONEDESK_TEST_MAIN(TestChallanRecords)
#include "test_challan_records.moc"
