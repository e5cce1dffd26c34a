#include "records/damage_stock_row.h"
#include "records/sales_return_row.h"

#include "support/declared_columns.h"
#include "support/route_fixture.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// The sales return row and the damage stock row against the tables the data server declares, each sent through
// its own paths and read back.
class TestSalesReturnRecords : public QObject, RouteFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY2(startServer(), qPrintable(server->errorString())); }
    void cleanup() { stopServer(); }

    void keysAreTheDeclaredColumnsInOrder()
    {
        QCOMPARE(SalesReturnRow::keys(), declaredColumns(QStringLiteral("sales_return")));
        QCOMPARE(DamageStockRow::keys(), declaredColumns(QStringLiteral("damage_stock")));
    }

    void aReturnRowReadsBackAsSent()
    {
        const SalesReturnRow row{.date = "2026-12-16 10:05:09.123", .invoiceNo = "IN2612/001",
                                 .salRetNo = "SR2612/001", .custCode = "C001", .itemGroup = "CONE",
                                 .itemName = "4 INCH", .gst = "18", .qty = "4", .rate = "2.5", .amt = "1000.00",
                                 .amtGST = "180.00", .total = "1180.00", .saleInvNo = "SR001", .salesQty = "",
                                 .totQty = "", .grandtotal = "1180.00", .pincode = "638001"};
        QCOMPARE(post("/sales_returns", "dataToInsertSalesReturn", row.toBody().toObject()).status, 200);
        const QJsonArray rows = send("GET", "/get_sales_returns_individual_report?salRetNo=SR2612%2F001").json().array();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(SalesReturnRow::fromRow(rows.first().toObject()), row);
    }

    // The first booking of an item makes its row with the packs as sent; the list reads it back with its date.
    void aDamageBookingReadsBack()
    {
        const DamageStockRow booked{.itemGroup = "CONE", .itemName = "4 INCH", .qty = "7"};
        QCOMPARE(booked.bookingBody().keys(), (QStringList{"itemGroup", "itemName", "qty"}));
        QCOMPARE(post("/damage_entry", "dataToInsertdamage", booked.bookingBody().toObject()).status, 200);
        const QJsonArray rows = send("GET", "/damage_get_report").json().array();
        QCOMPARE(rows.size(), 1);
        DamageStockRow read = DamageStockRow::fromRow(rows.first().toObject());
        QVERIFY(!read.date.isEmpty());
        read.date.clear();
        QCOMPARE(read, booked);
        QVERIFY(read.sameItem("CONE", "4 INCH"));
        QVERIFY(!read.sameItem("CONE", "4 inch"));
    }
};

CONEDESK_TEST_MAIN(TestSalesReturnRecords)
#include "test_sales_return_records.moc"
