/*
 * Sends purchase orders, purchases and raw material stock through their insert paths and checks
 * that the rows read back equal the records sent. RouteFixture supplies the server with its post
 * and send helpers, and init and cleanup give each test function a fresh start and stop, so no
 * test relies on rows left by another. Items and reels share a record type but use different body
 * methods and paths, and the tests check both the form of each body and the record it becomes
 * again.
 */
#include "records/purchase_order_row.h"
#include "records/purchase_row.h"
#include "records/raw_material_stock.h"

#include "support/declared_columns.h"
#include "support/route_fixture.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// The purchase order row, the purchase row and the raw material stock row against the tables the data server
// declares, and each sent through its own paths and read back.
class TestPurchaseRecords : public QObject, RouteFixture
{
    Q_OBJECT

    static PurchaseRow itemLine()
    {
        // The figures agree with each other: 10 at 12.5 is 125.00, 18 percent GST on that is 22.5,
        // and together they make 147.5. The serial number and weight stay unset, and the empty
        // payment type is the case that has to travel as null.
        return PurchaseRow{.date = "2026-12-16 09:30:00.000", .prodCode = "CB7", .prodName = "CORE BOARD",
                           .unit = "NOS", .qty = "10", .rate = "12.5", .amt = "125.00", .gst = "18",
                           .amtGST = "22.5", .purchaseDate = "2026-12-15", .poNo = "PO2612/001",
                           .supName = "Reel House", .supCode = "S001", .supAddress = "Salem", .pincode = "636001",
                           .supMobile = "9123456789", .grandTotal = "147.5", .extraCharge = "", .discount = "",
                           .invoiceNo = "INV-7", .payType = "", .returnTotal = "0.00"};
    }

private Q_SLOTS:
    // Runs before each test function; when it fails, QTest skips that function, so the tests may
    // use the server without checking it again.
    void init() { QVERIFY2(startServer(), qPrintable(server->errorString())); }
    void cleanup() { stopServer(); }

    // A key added to a record or to its table, and not to the other, fails here.
    void keysAreTheDeclaredColumnsInOrder()
    {
        QCOMPARE(PurchaseOrderRow::keys(), declaredColumns(QStringLiteral("po_items")));
        QCOMPARE(PurchaseRow::keys(), declaredColumns(QStringLiteral("purchase_entry_item")));
        QCOMPARE(RawMaterialStock::keys(), declaredColumns(QStringLiteral("raw_material")));
    }

    void anOrderRowReadsBackAsSent()
    {
        const PurchaseOrderRow row{.deliveryDate = "20-12-2026", .prodCode = "CB7", .prodName = "CORE BOARD",
                                   .unit = "NOS", .qty = "40", .date = "2026-12-16 09:30:00.000",
                                   .poNo = "PO2612/001", .supName = "Reel House", .supCode = "S001"};
        QCOMPARE(row.toBody().keys(), PurchaseOrderRow::keys());
        QCOMPARE(post("/po_items", "dataToInsertSupItem1", row.toBody().toObject()).status, 200);
        // The slash of PO2612/001 is percent-encoded as %2F in the query value.
        const QJsonArray rows = send("GET", "/po_view_item?poNo=PO2612%2F001").json().array();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(PurchaseOrderRow::fromRow(rows.first().toObject()), row);
    }

    // The item and reel lines go in their own key orders, the grand total as a number and no payment type as
    // null; both read back as the texts sent.
    void purchaseLinesTravelInTheirOwnForms()
    {
        const PurchaseRow item = itemLine();
        // The reel swaps the quantity for a serial number and a weight. The quantity has to be
        // cleared, since the reel body has no key for it and the row could not give it back.
        PurchaseRow reel = item;
        reel.qty.clear();
        reel.sNo = "101";
        reel.totalWeight = "152.5";
        reel.payType = "Cash";
        const JsonBody itemBody = item.itemBody();
        const JsonBody reelBody = reel.reelBody();
        // The 22 fields that itemLine names and the key total make 23.
        QCOMPARE(itemBody.keys().size(), 23);
        // Positions count from 0. An item has nine keys before total; a reel has ten, with sNo and
        // totalWeight in place of qty, so its total is at 10. The two keys after it also change
        // places.
        QCOMPARE(itemBody.keys().mid(9, 3), (QStringList{"total", "purchaseDate", "poNo"}));
        QCOMPARE(reelBody.keys().mid(3, 4), (QStringList{"unit", "sNo", "totalWeight", "rate"}));
        QCOMPARE(reelBody.keys().mid(10, 3), (QStringList{"total", "poNo", "purchaseDate"}));
        QVERIFY(!reelBody.keys().contains("qty"));
        QVERIFY(itemBody.value("grandTotal").isDouble());
        QVERIFY(itemBody.value("payType").isNull());
        QCOMPARE(reelBody.value("payType"), QJsonValue("Cash"));

        QCOMPARE(send("POST", "/purchase_entry_item", itemBody.wrappedIn("dataToInsertSupItem").toJson()).status, 200);
        QCOMPARE(send("POST", "/purchase_entry_item_gsm", reelBody.wrappedIn("dataToInsertSupItemGsm").toJson()).status,
                 200);
        const QJsonArray rows = send("GET", "/purchase_view?invoiceNo=INV-7").json().array();
        QCOMPARE(rows.size(), 2);
        // The number is above the 32-bit range, so fromRow has to give back ten digits without
        // rounding or an exponent.
        QVERIFY(rows.at(0).toObject().value("supMobile").isDouble());
        QCOMPARE(PurchaseRow::fromRow(rows.at(0).toObject()), item);
        QCOMPARE(PurchaseRow::fromRow(rows.at(1).toObject()), reel);
        QVERIFY(PurchaseRow::fromRow(rows.at(1).toObject()).isReel());
    }

    // A product's stock is one row: its first purchase makes it, the next adds to it; a reel is a row of its own.
    void stockRowsReadBackAsStored()
    {
        const RawMaterialStock first{.date = "2026-12-16 09:30:00.000", .prodCode = "CB7", .prodName = "CORE BOARD",
                                     .unit = "NOS", .qty = "25"};
        QCOMPARE(first.newStockBody().value("qty"), QJsonValue("25"));
        QCOMPARE(send("POST", "/Raw_material_entry", first.newStockBody().wrappedIn("dataToInsertRaw").toJson()).status,
                 200);
        // Holds the quantity to add, not the new level: 25 in stock and 15 more must leave 40.
        RawMaterialStock more = first;
        more.qty = "15";
        more.modifyDate = "2026-12-17 10:00:00.000";
        QCOMPARE(more.additionBody().value("qty"), QJsonValue(15));
        // No date is sent with an addition, so the stored row keeps the date of its first
        // purchase.
        QCOMPARE(more.additionBody().keys(), (QStringList{"prodCode", "prodName", "unit", "qty", "modifyDate"}));
        QCOMPARE(send("POST", "/addRawMaterial", more.additionBody().toJson()).status, 200);
        const RawMaterialStock reel{.date = "2026-12-16 09:30:00.000", .prodCode = "AB-1", .prodName = "GSM 120 X",
                                    .unit = "KG", .sNo = "101", .totalweight = "152.5"};
        QCOMPARE(send("POST", "/Raw_material_entry_gsm", reel.reelBody().wrappedIn("dataToInsertRawGsm").toJson()).status,
                 200);
        const QJsonArray rows = server->rows("raw_material");
        QCOMPARE(rows.size(), 2);
        RawMaterialStock raised = first;
        raised.qty = "40";
        raised.modifyDate = more.modifyDate;
        QCOMPARE(RawMaterialStock::fromRow(rows.at(0).toObject()), raised);
        QCOMPARE(RawMaterialStock::fromRow(rows.at(1).toObject()), reel);
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestPurchaseRecords)
#include "test_purchase_records.moc"
