/*
 * Checks that bills sharing an invoice number stay apart by supplier wherever they are read.
 * Before each test a started server and screens are seeded with three purchase lines, which must
 * show as two bills. Each test then opens the purchase report and goes on from it: to the printed
 * list, to one line's view or to one line's document. The tests that follow a single line are
 * data-driven and find it by its row index, so they rely on the newest-first order of the list.
 * Return rows are seeded inside the tests that need them, before the report is opened.
 */
#include "purchasing/no_return_purchase_individual_report.h"
#include "purchasing/purchase_individual_report.h"
#include "purchasing/purchase_report.h"
#include "purchasing/purchase_view.h"

#include "platform/paginated_data_table.h"
#include "platform/type_ahead_field.h"
#include "platform/pdf_preview.h"
#include "support/pdf_probe.h"
#include "support/screen_fixture.h"
#include "support/test_app_files.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

namespace {

// The bill's figures, grandTotal and returnTotal, are repeated on each line of the bill, so both
// ALPHA lines carry 50.00 and 10.00. The returned amount hangs on the supplier code alone: "ALPHA"
// gives 10.00, other codes 0.00.
QJsonObject billLine(const QString &supCode, const QString &prodCode, const QString &date, const QString &grandTotal)
{
    return QJsonObject{{"invoiceNo", "101"},          {"date", date},      {"supCode", supCode},
                       {"supName", supCode + " Traders"}, {"supMobile", "9123456789"}, {"prodCode", prodCode},
                       {"prodName", "CORE BOARD"},   {"unit", "NOS"},     {"qty", "5"},
                       {"rate", "10"},               {"amt", "50.00"},    {"amtGST", "0"},
                       {"total", "50.00"},           {"grandTotal", grandTotal},
                       {"returnTotal", supCode == "ALPHA" ? "10.00" : "0.00"}};
}


} // namespace

// Two suppliers' bills numbered "101" in the purchase report, its printed list and the purchase view, against the
// real data server: ALPHA's bill of two lines (50.00, 10.00 of it returned) and BETA's of one (80.00) are two lines,
// both counted, and each line's view and document show its own supplier's items and returns.
class TestSupplierBillReads : public QObject, private ScreenWithFilesFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY2(startScreensWithFiles(QSize(1280, 800)), qPrintable(startFailure()));
        // BETA's bill is dated a day after ALPHA's, which puts it at row 0 and ALPHA's at row 1.
        // The data rows below use these indexes, so changing the dates means changing them too.
        server->seed("purchase_entry_item",
                     QJsonArray{billLine("ALPHA", "CB7", "2026-12-10 09:00:00.000", "50.00"),
                                billLine("ALPHA", "PX", "2026-12-10 09:00:00.000", "50.00"),
                                billLine("BETA", "GL2", "2026-12-11 09:00:00.000", "80.00")});
    }
    void cleanup() { stopScreensWithFiles(); }

    // A line per supplier's bill, newest first, the total of both on the screen and on the printed list.
    void eachSuppliersBillIsALine()
    {
        PurchaseReport *screen = openLoaded<PurchaseReport>();
        QCOMPARE(ui::tableColumn(screen->table(), 3), (QStringList{"BETA", "ALPHA"}));
        // The amount is net of returns: ALPHA shows 50.00 - 10.00 = 40.00, and its two lines count
        // once, since grandTotal already covers the whole bill.
        QCOMPARE(ui::tableColumn(screen->table(), 5), (QStringList{"80.00", "40.00"}));
        screen->searchField()->setText(QStringLiteral("101"));
        // Runs the search here so that the total read next belongs to the filtered list. Both
        // bills match "101", so the total stays 80.00 + 40.00 = 120.00; counting ALPHA once per
        // line would give 160.00.
        screen->runPendingSearch();
        QCOMPARE(screen->totalText(), QStringLiteral("Total : ₹120.00"));
        ui::clickButton(screen, QStringLiteral("Print"));
        auto *list = ui::topPage<PurchaseOverallReport>(navigator.get());
        QVERIFY(list);
        // The PDF is built while the event loop runs, so the test waits until building has ended
        // and there are bytes to read.
        QTRY_VERIFY(!list->preview()->isBuilding() && !list->preview()->pdf().isEmpty());
        const QString text = PdfProbe(list->preview()->pdf()).text(0);
        QVERIFY2(text.contains(QStringLiteral("BETA Traders")) && text.contains(QStringLiteral("ALPHA Traders")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("120.00")), qPrintable(text));
    }

    // Each line's eye shows its own supplier's items and returns, not the other supplier's bill of the number.
    void eachLinesViewIsItsSuppliersBill_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("supCode");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("returned");
        // BETA's row expects no returns although ALPHA has one under the same number, so a lookup
        // by number alone fails here.
        QTest::newRow("BETA's") << 0 << "BETA" << QStringList{"GL2"} << QStringList{};
        QTest::newRow("ALPHA's") << 1 << "ALPHA" << QStringList{"CB7", "PX"} << QStringList{"CB7"};
    }
    void eachLinesViewIsItsSuppliersBill()
    {
        QFETCH(int, line);
        QFETCH(QString, supCode);
        QFETCH(QStringList, items);
        QFETCH(QStringList, returned);
        // Seeded before the report is opened, on top of the rows from init().
        server->seed("purchase_return",
                     QJsonArray{QJsonObject{{"invoiceNo", "101"}, {"supCode", "ALPHA"}, {"preturnNo", "PR2612/001"},
                                            {"prodCode", "CB7"}, {"prodName", "CORE BOARD"}, {"unit", "NOS"},
                                            {"rate", "10"}, {"qty", "1"}, {"amt", "10.00"}, {"grandTotal", "10.00"}}});
        PurchaseReport *screen = openLoaded<PurchaseReport>();
        ui::pressRowAction(screen->table(), line, PurchaseReport::ViewColumn);
        auto *view = ui::topPage<purchaseView>(navigator.get());
        QVERIFY(view);
        // The tables are read after the load has ended; before that, an empty returns table could
        // pass for BETA's expected result.
        QTRY_VERIFY(view->hasLoaded());
        QCOMPARE(ui::field<QLineEdit>(view, QStringLiteral("Supplier Code"))->text(), supCode);
        QCOMPARE(ui::tableColumn(view->itemsTable(), 1), items);
        QCOMPARE(ui::tableColumn(view->returnsTable(), 1), returned);
        // The totals text goes with the returns: filled for ALPHA, empty for BETA.
        QCOMPARE(view->totalsText().isEmpty(), returned.isEmpty());
    }

    // Each line's print icon prints its own supplier's bill: the items bought and, where it has returns, the
    // returns of that supplier's bill alone.
    void eachLinesDocumentIsItsSuppliersBill_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("withReturns");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("left");
        // BETA expects the plain document even though the test seeds the return row RT2 for it;
        // its bill lines carry a returnTotal of 0.00. RT2 is in neither list of this row.
        QTest::newRow("BETA's, without returns") << 0 << false << QStringList{"GL2"} << QStringList{"CB7", "PX", "RT1"};
        QTest::newRow("ALPHA's, with returns") << 1 << true << QStringList{"CB7", "PX", "RT1"} << QStringList{"GL2", "RT2"};
    }
    void eachLinesDocumentIsItsSuppliersBill()
    {
        QFETCH(int, line);
        QFETCH(bool, withReturns);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, left);
        // ALPHA's bill has a return; a return row of BETA's under the number stays out of ALPHA's document.
        QJsonArray returns;
        // The two returns share the invoice number and the return number, so the supplier code is
        // what tells them apart. std::pair deduces const char * for both texts, which gives the
        // two elements one type despite their different lengths.
        for (const auto &[supCode, product] : {std::pair{"ALPHA", "RT1"}, std::pair{"BETA", "RT2"}})
            returns.append(QJsonObject{{"invoiceNo", "101"}, {"supCode", supCode}, {"preturnNo", "PR2612/001"},
                                       {"prodCode", product}, {"prodName", "CORE"}, {"unit", "NOS"}, {"rate", "10"},
                                       {"qty", "1"}, {"amt", "10.00"}, {"amtGST", "0"}, {"total", "10.00"},
                                       {"grandTotal", "10.00"}});
        server->seed("purchase_return", returns);
        PurchaseReport *screen = openLoaded<PurchaseReport>();
        ui::pressRowAction(screen->table(), line, PurchaseReport::PrintColumn);
        // Waits for any page other than the report, since the kind of document is known only once
        // it is on top.
        QTRY_VERIFY(ui::topPage(navigator.get()) != screen);
        PdfPreview *preview = nullptr;
        // Each kind of document has its own page class, so both are tried; with neither on top,
        // preview stays null and the check below fails.
        if (auto *returned = qobject_cast<PurchaseIndividualReport *>(ui::topPage(navigator.get())))
            preview = returned->preview();
        else if (auto *plain = qobject_cast<NoReturnPurchaseIndividualReport *>(ui::topPage(navigator.get())))
            preview = plain->preview();
        QVERIFY(preview);
        QCOMPARE(bool(qobject_cast<PurchaseIndividualReport *>(ui::topPage(navigator.get()))), withReturns);
        // An error also ends the wait, so a failed build is reported with its own text by the next
        // check instead of as a timeout.
        QTRY_VERIFY(!preview->isBuilding() && (!preview->pdf().isEmpty() || !preview->errorText().isEmpty()));
        QVERIFY2(preview->errorText().isEmpty(), qPrintable(preview->errorText()));
        const QString text = PdfProbe(preview->pdf()).text(0);
        for (const QString &code : printed)
            QVERIFY2(text.contains(code), qPrintable(code + QStringLiteral(" missing from ") + text));
        // Codes of the other supplier must be absent, which catches a document that prints both
        // bills of the number.
        for (const QString &code : left)
            QVERIFY2(!text.contains(code), qPrintable(code + QStringLiteral(" printed in ") + text));
    }
};

CONEDESK_TEST_MAIN(TestSupplierBillReads)
#include "test_supplier_bill_reads.moc"
