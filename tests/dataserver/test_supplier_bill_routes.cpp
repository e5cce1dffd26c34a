#include "dataserver/json_subset.h"
#include "support/route_fixture.h"
#include "support/test_main.h"

#include <QtTest>

// Two suppliers who both number a bill "101": every read of a purchase, its returns and its payments tells the two
// bills apart by the supplier, and a read that names no supplier answers as before. Through the real HTTP front on
// a fresh database holding ALPHA's bill 101 (two lines, 50.00), BETA's bill 101 (one line, 80.00) and ALPHA's bill
// 102.
class TestSupplierBillRoutes : public QObject, RouteFixture
{
    Q_OBJECT

    static QJsonObject purchaseLine(const QString &supCode, const QString &invoiceNo, const QString &prodCode,
                                    const QString &grandTotal)
    {
        return QJsonObject{{"invoiceNo", invoiceNo}, {"supCode", supCode}, {"supName", supCode + " Traders"},
                           {"prodCode", prodCode}, {"prodName", "CORE BOARD"}, {"qty", "10"},
                           {"grandTotal", grandTotal}, {"returnTotal", "0.00"}};
    }
    static QJsonObject returnRow(const QString &supCode, const QString &preturnNo)
    {
        return QJsonObject{{"date", "2026-12-16 09:00:00.000"}, {"invoiceNo", "101"}, {"preturnNo", preturnNo},
                           {"supCode", supCode}, {"supName", supCode + " Traders"}, {"prodCode", "CB7"},
                           {"prodName", "CORE BOARD"}, {"qty", "1"}, {"total", "5.00"}, {"grandTotal", "5.00"}};
    }
    static QJsonObject payment(const QString &supCode, const QString &date)
    {
        QJsonObject row{{"invoiceNo", "101"}, {"date", date}, {"supName", supCode + " Traders"},
                        {"chequeAmt", "50"}, {"grandTotal", "50.00"}, {"payType", "NEFT"}, {"chequeNo", ""},
                        {"transId", "TX"}, {"credit", "0.00"}, {"debit", "0.00"}, {"individual_invoice", "101"},
                        {"individual_Amt", "50.00"}, {"individual_cheque", "50.0"}, {"individual_balance", "0.0"}};
        if (!supCode.isEmpty())
            row.insert("supCode", supCode);
        return row;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY2(startServer(), qPrintable(server->errorString()));
        server->seed(QStringLiteral("purchase_entry_item"),
                     QJsonArray{purchaseLine("ALPHA", "101", "CB7", "50.00"), purchaseLine("ALPHA", "101", "PX", "50.00"),
                                purchaseLine("BETA", "101", "CB7", "80.00"), purchaseLine("ALPHA", "102", "CB7", "20.00")});
    }
    void cleanup() { stopServer(); }

    // A bill's rows by its number and supplier; by its number alone, every supplier's rows of it as before.
    void billRowsBySupplier_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QStringList>("suppliers");
        QTest::addColumn<QStringList>("products");
        for (const QByteArray path : {QByteArray("/purchase_view"), QByteArray("/get_purchase_item")}) {
            QTest::addRow("%s of ALPHA", path.constData())
                << path + "?invoiceNo=101&supCode=ALPHA" << QStringList{"ALPHA", "ALPHA"} << QStringList{"CB7", "PX"};
            QTest::addRow("%s of BETA", path.constData())
                << path + "?invoiceNo=101&supCode=BETA" << QStringList{"BETA"} << QStringList{"CB7"};
            QTest::addRow("%s of a supplier without the bill", path.constData())
                << path + "?invoiceNo=102&supCode=BETA" << QStringList{} << QStringList{};
            QTest::addRow("%s of a supplier that tries to be SQL", path.constData())
                << path + "?invoiceNo=101&supCode=ALPHA%27%20OR%20%271%27%3D%271" << QStringList{} << QStringList{};
            QTest::addRow("%s of the empty supplier", path.constData())
                << path + "?invoiceNo=101&supCode=" << QStringList{} << QStringList{};
            QTest::addRow("%s naming no supplier", path.constData())
                << path + "?invoiceNo=101" << QStringList{"ALPHA", "ALPHA", "BETA"} << QStringList{"CB7", "PX", "CB7"};
        }
    }
    void billRowsBySupplier()
    {
        QFETCH(QByteArray, target);
        QFETCH(QStringList, suppliers);
        QFETCH(QStringList, products);
        const QJsonArray rows = listed(target);
        QCOMPARE(values(rows, "supCode"), suppliers);
        QCOMPARE(values(rows, "prodCode"), products);
    }

    // The returns of one supplier's bill; the returned bills each once with their supplier; a second return of
    // one supplier's bill is refused, of the other supplier's bill of the number stored.
    void returnsAreTheSuppliers()
    {
        QCOMPARE(post("/purchase_ret_item", "dataToInsertPurchaseReturnItem", returnRow("ALPHA", "PR2612/001")).status,
                 200);
        QCOMPARE(post("/purchase_ret_item", "dataToInsertPurchaseReturnItem", returnRow("BETA", "PR2612/002")).status,
                 200);
        QCOMPARE(post("/purchase_ret_item", "dataToInsertPurchaseReturnItem", returnRow("BETA", "PR2612/003")).status,
                 409);
        const QJsonArray returned = listed("/get_purchase_return_invoice/");
        QCOMPARE(values(returned, "invoiceNo"), (QStringList{"101", "101"}));
        QCOMPARE(values(returned, "supCode"), (QStringList{"ALPHA", "BETA"}));
        QCOMPARE(values(listed("/purchase_returnview?invoiceNo=101&supCode=BETA"), "preturnNo"),
                 QStringList{"PR2612/002"});
        QCOMPARE(values(listed("/purchase_returnview?invoiceNo=101"), "preturnNo"),
                 (QStringList{"PR2612/001", "PR2612/002"}));
    }

    // The bills a payment may pick, each supplier's once; the values of the bills picked of the supplier named.
    void paymentPicksTheSuppliersBill()
    {
        const QJsonArray offered = listed("/get_balancesheet_for_suggestion_purchase/");
        QCOMPARE(values(offered, "invoiceNo"), (QStringList{"101", "101", "102"}));
        QCOMPARE(values(offered, "supCode"), (QStringList{"ALPHA", "BETA", "ALPHA"}));
        QCOMPARE(values(offered, "supName"), (QStringList{"ALPHA Traders", "BETA Traders", "ALPHA Traders"}));

        const QJsonArray beta = listed("/balance_sheet_values_purchase?invoiceNos=101&supCode=BETA");
        QVERIFY2(jsonContains(beta, QJsonArray{QJsonObject{{"invoiceNo", "101"}, {"grandTotal", "80.00"},
                                                           {"supCode", "BETA"}, {"supName", "BETA Traders"}}}),
                 QJsonDocument(beta).toJson().constData());
        QCOMPARE(beta.size(), 1);
        QCOMPARE(values(listed("/balance_sheet_values_purchase?invoiceNos=102,101&supCode=ALPHA"), "grandTotal"),
                 (QStringList{"20.00", "50.00"}));
        QCOMPARE(values(listed("/balance_sheet_values_purchase?invoiceNos=101"), "supCode"), QStringList{"ALPHA"});
    }

    // A supplier's bill is paid once: the other supplier's bill of the number is stored, a second sheet of the same
    // supplier's bill refused; a row naming no supplier is refused as the number's, whoever paid it.
    void paymentGuardNamesTheSupplier_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("status");
        QTest::newRow("the other supplier's bill") << "ALPHA" << "BETA" << 200;
        QTest::newRow("the same supplier's bill") << "ALPHA" << "ALPHA" << 409;
        QTest::newRow("a row naming no supplier") << "ALPHA" << "" << 409;
        QTest::newRow("after a row naming no supplier") << "" << "BETA" << 409;
    }
    void paymentGuardNamesTheSupplier()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, status);
        QCOMPARE(post("/balanace_sheet_purchase", "dataToInsert", payment(first, "2026-12-16 09:00:00.000")).status,
                 200);
        const RawReply reply = post("/balanace_sheet_purchase", "dataToInsert", payment(second, "2026-12-17 09:00:00.000"));
        QCOMPARE(reply.status, status);
        if (status == 409)
            QCOMPARE(reply.json().object().value("error").toString(), QString("* This invoice Number Already Saved"));
        QCOMPARE(listed("/getPurchaseBalance/").size(), status == 200 ? 2 : 1);
        // One sheet's own rows of the bill go on under it.
        QCOMPARE(post("/balanace_sheet_purchase", "dataToInsert", payment(first, "2026-12-16 09:00:00.000")).status,
                 200);
    }
};

CONEDESK_TEST_MAIN(TestSupplierBillRoutes)
#include "test_supplier_bill_routes.moc"
