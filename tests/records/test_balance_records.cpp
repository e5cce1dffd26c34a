/*
 * Checks that sales and purchase balance rows survive the trip to the data server unchanged. Each
 * test gets a server of its own from init(), so the lists hold just the row that the test posts. A
 * row is turned into a body, its keys are compared with the record's, and it is then posted and
 * read back as a record. The key test ties the same keys to the declared tables.
 */
#include "records/balance_rows.h"

#include "support/declared_columns.h"
#include "support/route_fixture.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// The sales and purchase balance rows against the tables the data server declares, each sent through its insert
// path and read back through its list.
class TestBalanceRecords : public QObject, RouteFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY2(startServer(), qPrintable(server->errorString())); }
    void cleanup() { stopServer(); }

    void keysAreTheDeclaredColumnsInOrder()
    {
        // The sizes are pinned besides the names, so a column added to both the record and the
        // table still fails here until the number is changed.
        QCOMPARE(SalesBalanceRow::keys().size(), 17);
        QCOMPARE(SalesBalanceRow::keys(), declaredColumns(QStringLiteral("balanace_sheet")));
        QCOMPARE(PurchaseBalanceRow::keys().size(), 15);
        QCOMPARE(PurchaseBalanceRow::keys(), declaredColumns(QStringLiteral("balanace_sheet_purchase")));
    }

    void aSalesRowReadsBackAsSent()
    {
        // The figures fit together, 200 - 177.50 = 22.50 credit and 150.0 - 118.00 = 32.0 balance,
        // but they travel as texts. "150.0" and "118.00" must therefore keep their different
        // decimals.
        const SalesBalanceRow row{.invoiceNo = "INV010, INV002", .date = "2024-01-05 10:00:00.000",
                                  .custCode = "C001", .custName = "Arun Mills", .chequeAmt = "200",
                                  .deductionAmt = "5", .receivedAmt = "150", .grandTotal = "177.50",
                                  .deductionType = "TDS", .chequeNo = "123456", .bankName = "Statebank",
                                  .credit = "22.50", .debit = "0.00", .individual_invoice = "INV010",
                                  .individual_Amt = "118.00", .individual_cheque = "150.0",
                                  .individual_balance = "32.0"};
        // Order is checked on the body itself, because a QJsonObject sorts its keys and would lose
        // it.
        QCOMPARE(row.toBody().keys(), SalesBalanceRow::keys());
        QCOMPARE(post("/balanace_sheet", "dataToInsert", row.toBody().toObject()).status, 200);
        const QJsonArray rows = send("GET", "/getBalance/").json().array();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(SalesBalanceRow::fromRow(rows.first().toObject()), row);
    }

    // No payment type travels as null and reads back empty; a chosen one as its text.
    void aPurchaseRowCarriesItsPaymentType_data()
    {
        QTest::addColumn<QString>("payType");
        QTest::newRow("none chosen") << QString();
        QTest::newRow("NEFT") << QStringLiteral("NEFT");
    }
    void aPurchaseRowCarriesItsPaymentType()
    {
        QFETCH(QString, payType);
        const PurchaseBalanceRow row{.invoiceNo = "P-7", .date = "2024-01-05 10:00:00.000", .supCode = "S001",
                                     .supName = "Reel House", .chequeAmt = "200", .grandTotal = "118.00",
                                     .payType = payType, .chequeNo = "", .transId = "TX1", .credit = "82.00",
                                     .debit = "0.00", .individual_invoice = "P-7", .individual_Amt = "118.00",
                                     .individual_cheque = "200.0", .individual_balance = "82.0"};
        const JsonBody body = row.toBody();
        QCOMPARE(body.keys(), PurchaseBalanceRow::keys());
        // Holds in both directions: an empty type must be null and "NEFT" must not be.
        QCOMPARE(body.value("payType").isNull(), payType.isEmpty());
        // Unlike the payment type, an empty cheque number stays an empty text and does not become
        // null.
        QCOMPARE(body.value("chequeNo"), QJsonValue(""));
        QCOMPARE(post("/balanace_sheet_purchase", "dataToInsert", body.toObject()).status, 200);
        const QJsonArray rows = send("GET", "/getPurchaseBalance/").json().array();
        QCOMPARE(rows.size(), 1);
        // A null QString equals an empty one, so the row with no type chosen still compares equal
        // after the round trip.
        QCOMPARE(PurchaseBalanceRow::fromRow(rows.first().toObject()), row);
    }
};

CONEDESK_TEST_MAIN(TestBalanceRecords)
#include "test_balance_records.moc"
