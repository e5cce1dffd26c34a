#include "purchase_returns/preturn_view.h"
#include "purchase_returns/purchase_return_document.h"
#include "purchase_returns/purchase_return.h"

#include "platform/type_ahead_field.h"
#include "kit/entry_form.h"
#include "kit/line_table.h"
#include "platform/pdf_preview.h"
#include "support/pdf_probe.h"
#include "support/screen_fixture.h"
#include "support/test_app_files.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTableWidget>
#include <QtTest>

namespace {

QJsonObject billLine(const QString &supCode, const QString &prodCode, const QString &prodName, const QString &grandTotal)
{
    return QJsonObject{{"invoiceNo", "101"},       {"prodCode", prodCode},   {"prodName", prodName},
                       {"unit", "NOS"},            {"qty", "4"},             {"rate", "10"},
                       {"amt", "40.00"},           {"gst", "0"},             {"amtGST", "0.00"},
                       {"total", "40.00"},
                       {"supCode", supCode},       {"supName", supCode + " Traders"},
                       {"grandTotal", grandTotal}, {"returnTotal", "0.00"}};
}

} // namespace

// Two suppliers' bills numbered "101" at the purchase return entry against the real data server: each is offered
// with its supplier, brings its own supplier and rows, and a return of one leaves the other to be returned.
class TestSupplierBillReturn : public QObject, private ScreenWithFilesFixture
{
    Q_OBJECT

    PurchaseReturn *openEntry()
    {
        return openLoadedWhen<PurchaseReturn>(
            [](auto *screen) { return screen->startUpFinished() && screen->pendingRowLoads() == 0; });
    }
    static QStringList offered(PurchaseReturn *screen, const QString &typed)
    {
        ui::fill(screen, PurchaseReturn::invoiceLabel, QString());
        ui::type(screen, PurchaseReturn::invoiceLabel, typed);
        return screen->invoiceField()->shownTexts();
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY2(startScreensWithFiles(QSize(1400, 1000)), qPrintable(startFailure()));
        server->seed("purchase_entry_item",
                     QJsonArray{billLine("ALPHA", "CB7", "CORE BOARD", "50.00"), billLine("BETA", "PX", "PASTE", "80.00")});
        server->seed("raw_material",
                     QJsonArray{QJsonObject{{"prodCode", "CB7"}, {"prodName", "CORE BOARD"}, {"unit", "NOS"}, {"qty", 30}},
                                QJsonObject{{"prodCode", "PX"}, {"prodName", "PASTE"}, {"unit", "NOS"}, {"qty", 30}}});
    }
    void cleanup() { stopScreensWithFiles(); }

    // Each supplier's bill is offered apart and brings its own supplier, total and rows.
    void eachSuppliersBillIsOffered_data()
    {
        QTest::addColumn<QString>("suggestion");
        QTest::addColumn<QString>("supCode");
        QTest::addColumn<QString>("grandTotal");
        QTest::addColumn<QString>("product");
        QTest::newRow("ALPHA's") << "101 - ALPHA Traders (ALPHA)" << "ALPHA" << "40.00" << "CB7";
        QTest::newRow("BETA's") << "101 - BETA Traders (BETA)" << "BETA" << "40.00" << "PX";
    }
    void eachSuppliersBillIsOffered()
    {
        QFETCH(QString, suggestion);
        QFETCH(QString, supCode);
        QFETCH(QString, product);
        PurchaseReturn *screen = openEntry();
        QCOMPARE(offered(screen, "10"), (QStringList{"101 - ALPHA Traders (ALPHA)", "101 - BETA Traders (BETA)"}));
        ui::chooseSuggestion(screen, PurchaseReturn::invoiceLabel, "10", suggestion);
        QCOMPARE(screen->invoiceField()->text(), QStringLiteral("101"));
        QTRY_VERIFY(screen->pendingRowLoads() == 0 && screen->lines()->rowCount() == 1);
        QCOMPARE(screen->supplierForm()->value(PurchaseReturn::codeLabel), supCode);
        QCOMPARE(screen->supplierForm()->value(PurchaseReturn::nameLabel), supCode + " Traders");
        QCOMPARE(ui::cellText(screen, "Product Code", 0), product);
        QTEST(screen->grandTotalText(), "grandTotal");
        QCOMPARE(screen->errorText(), QString());
    }

    // After ALPHA's bill was returned, BETA's bill of the number is still offered and its return stored; ALPHA's
    // is offered no more.
    void theOtherSuppliersBillIsReturnedToo()
    {
        QJsonObject returned = billLine("ALPHA", "CB7", "CORE BOARD", "40.00");
        returned.insert("preturnNo", "PR2612/001");
        returned.remove("returnTotal");
        server->seed("purchase_return", QJsonArray{returned});
        PurchaseReturn *screen = openEntry();
        QCOMPARE(offered(screen, "10"), QStringList{"101 - BETA Traders (BETA)"});
        ui::chooseSuggestion(screen, PurchaseReturn::invoiceLabel, "10", "101 - BETA Traders (BETA)");
        QTRY_VERIFY(screen->pendingRowLoads() == 0 && screen->lines()->rowCount() == 1);
        QCOMPARE(screen->errorText(), QString());
        ui::fillCell(screen, "Quantity", 0, "1");
        ui::fillCell(screen, "Reason", 0, "Damage");
        QSignalSpy finished(screen, &PurchaseReturn::saveFinished);
        ui::clickButton(screen, "SAVE");
        QVERIFY(finished.wait(ui::timeout()));
        QVERIFY2(screen->isStored(), qPrintable(screen->errorText()));
        const QJsonArray returns = server->rows("purchase_return");
        QCOMPARE(returns.size(), 2);
        QCOMPARE(returns.at(1).toObject().value("supCode").toString(), QStringLiteral("BETA"));
        QCOMPARE(returns.at(1).toObject().value("prodCode").toString(), QStringLiteral("PX"));
        QCOMPARE(server->rows("purchase_entry_item").at(1).toObject().value("returnQty").toInteger(), 1);
        QVERIFY(server->rows("purchase_entry_item").at(0).toObject().value("returnQty").isNull());
    }

    // A bill whose number no other supplier's bill has is offered by its number alone, as before.
    void aNumberOfOneSupplierIsOfferedAlone()
    {
        QJsonObject other = billLine("ALPHA", "CB7", "CORE BOARD", "20.00");
        other.insert("invoiceNo", "102");
        server->seed("purchase_entry_item", QJsonArray{other});
        PurchaseReturn *screen = openEntry();
        QCOMPARE(offered(screen, "102"), QStringList{"102"});
    }

    // A return's view and its document show the purchase of the return's own supplier, the view totalled against
    // that bill.
    void aReturnsViewShowsItsSuppliersPurchase()
    {
        QJsonObject returned = billLine("BETA", "PX", "PASTE", "80.00");
        returned.insert("preturnNo", "PR2612/002");
        returned.insert("total", "10.00");
        returned.remove("returnTotal");
        server->seed("purchase_return", QJsonArray{returned});
        const PurchaseReturnRow row{.date = "2026-12-14 10:00:00.000", .invoiceNo = "101", .preturnNo = "PR2612/002",
                                    .supCode = "BETA"};
        auto *document = new PreturnIndividualReport(row);
        navigator->push(document);
        PdfPreview *preview = document->preview();
        QTRY_VERIFY(!preview->isBuilding() && (!preview->pdf().isEmpty() || !preview->errorText().isEmpty()));
        QVERIFY2(preview->errorText().isEmpty(), qPrintable(preview->errorText()));
        const QString printed = PdfProbe(preview->pdf()).text(0);
        QVERIFY2(printed.contains(QStringLiteral("PX")) && !printed.contains(QStringLiteral("CB7")), qPrintable(printed));
        navigator->closeTop();

        auto *view = new preturnView(row);
        QSignalSpy loaded(view, &preturnView::loaded);
        navigator->push(view);
        QVERIFY(loaded.wait(ui::timeout()));
        QCOMPARE(view->purchaseTable()->rowCount(), 1);
        QCOMPARE(view->purchaseTable()->item(0, 1)->text(), QStringLiteral("PX"));
        QCOMPARE(view->grandTotalText(), QStringLiteral("Grand Total: 70.00"));
    }
};

CONEDESK_TEST_MAIN(TestSupplierBillReturn)
#include "test_supplier_bill_return.moc"
