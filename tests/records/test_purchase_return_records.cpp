#include "records/purchase_return_row.h"

#include "support/declared_columns.h"
#include "support/route_fixture.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// The purchase return row and the raw material issue row against the tables the data server declares, each sent
// through its insert path and read back through the lists its readers use.
class TestPurchaseReturnRecords : public QObject, RouteFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY2(startServer(), qPrintable(server->errorString())); }
    void cleanup() { stopServer(); }

    // The return table also holds a reel's weight, which a return row never carries: every other column is a key
    // of the row, in the table's order.
    void keysAreTheDeclaredColumnsInOrder()
    {
        QStringList returnColumns = declaredColumns(QStringLiteral("purchase_return"));
        returnColumns.removeOne(QStringLiteral("totalWeight"));
        QCOMPARE(PurchaseReturnRow::keys(), returnColumns);
        QCOMPARE(RawMaterialIssue::keys(), declaredColumns(QStringLiteral("rawmeterial_entry")));
    }

    // The mobile number comes back from the report's list as a number and reads as the digits sent.
    void aReturnRowReadsBackAsSent()
    {
        const PurchaseReturnRow row{.date = "2026-12-16 09:30:00.000", .invoiceNo = "PI0007", .preturnNo = "PR2612/042",
                                    .supCode = "S001", .supName = "Reel House", .supAddress = "Salem",
                                    .supMobile = "9123456789", .pincode = "636001", .prodCode = "CB7",
                                    .prodName = "CORE BOARD", .unit = "NOS", .qty = "4", .rate = "12.5", .amt = "50.00",
                                    .gst = "18", .amtGST = "9.00", .total = "59.00", .reason = "Damage",
                                    .grandTotal = "59.00"};
        QCOMPARE(post("/purchase_ret_item", "dataToInsertPurchaseReturnItem", row.toBody().toObject()).status, 200);
        const QJsonArray listed = send("GET", "/get_preturn/").json().array();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(PurchaseReturnRow::fromRow(listed.first().toObject()), row);
        const QJsonArray viewed = send("GET", "/get_preturn_view?preturnNo=PR2612%2F042").json().array();
        QCOMPARE(viewed.size(), 1);
        QCOMPARE(PurchaseReturnRow::fromRow(viewed.first().toObject()), row);
    }

    void anIssueRowReadsBackAsSent()
    {
        const RawMaterialIssue issue{.date = "2026-12-16 00:00:00.000", .prodCode = "CB7", .prodName = "CORE BOARD",
                                     .unit = "NOS", .qty = "3"};
        QCOMPARE(post("/rawmeterial_entry", "dataToInsertSupItem1", issue.toBody().toObject()).status, 200);
        const QJsonArray listed = send("GET", "/get_Raw_Material_report/").json().array();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(RawMaterialIssue::fromRow(listed.first().toObject()), issue);
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestPurchaseReturnRecords)
#include "test_purchase_return_records.moc"
