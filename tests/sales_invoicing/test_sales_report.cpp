/*
 * Exercises the sales invoice list at three levels: its rules on hand-built rows, the live screen
 * against a seeded data server, and generated PDF bytes read back through a probe. One builder
 * supplies the rows, so a test states just the fields it is about. The firm's address is written
 * to the settings once, before the first test, because a later test measures that text on the
 * printed page. Server and window are started and stopped around each test, and a screen test
 * seeds its rows before it opens the screen.
 */
#include "platform/paginated_data_table.h"
#include "platform/pdf_document.h"
#include "platform/system_settings.h"
#include "support/test_main.h"
#include "platform/type_ahead_field.h"
#include "sales_invoicing/sales_invoice_report_pdf.h"
#include "sales_invoicing/sales_invoice_view.h"
#include "sales_invoicing/sales_report.h"
#include "sales_invoicing/sales_report_pdf.h"
#include "sales_invoicing/tax_invoice_edit.h"
#include "shell/app_services.h"
#include "shell/letterhead.h"
#include "support/pdf_probe.h"
#include "support/screen_fixture.h"
#include "support/test_app_files.h"
#include "support/ui_helpers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPdfDocument>
#include <QPushButton>
#include <QtTest>


namespace {
// Values are kept as strings, the grand total included, so a test can hand in malformed amounts
// such as "x". Rows built with the defaults share one customer, code and item and differ just in
// what the caller passes.
Row invoiceRow(const QString &invoiceNo, const QString &orderNo, const QString &date, const QString &grandTotal,
               const QString &customer = QStringLiteral("Arun Traders"), const QString &code = QStringLiteral("C001"),
               const QString &item = QStringLiteral("Cone"))
{
    Row row{{"invoiceNo", invoiceNo},   {"orderNo", orderNo},       {"custCode", code},
            {"custName", customer},     {"custAddress", "12 Mill Road"}, {"custMobile", "9876543210"},
            {"gstin", "33ABCDE1234F1Z5"}, {"pincode", "638001"},    {"transportNo", "TN01AB1234"},
            {"itemName", item},         {"grandTotal", grandTotal}};
    // A null QString leaves the key out altogether; an empty string is not null and would still be
    // stored as a date.
    if (!date.isNull())
        row.insert("date", date);
    return row;
}

// initTestCase() stores this as an address line and the letterhead test searches the PDF for it,
// so both must use the identical text.
const QString firmAddress = QStringLiteral("7, Mill Road Sivakasi");

// Keeps order and duplicates, so comparing the result checks sorting and merging as well as which
// invoices are present. A row without a number gives an empty string.
QStringList salesNumbersOf(const QList<Row> &rows)
{
    QStringList out;
    for (const Row &row : rows)
        out << row.value("invoiceNo").toString();
    return out;
}
} // namespace

// The sales invoice list: its rules, then the screen against the real data server.
class TestSalesReport : public QObject, private ScreenFixture
{
    Q_OBJECT

    std::unique_ptr<TestAppFiles> files;

private:
    // Goes to the server that init() started, so it can only be called from inside a test, and
    // before the screen that is to show the rows is opened.
    void seed(const QList<Row> &rows)
    {
        QJsonArray array;
        for (const Row &row : rows)
            array.append(row);
        server->seed("sales_invoice", array);
    }

private Q_SLOTS:
    // Runs once, ahead of the first init(). A failed QVERIFY2 returns at once, so the settings are
    // not touched when the files could not be set up.
    void initTestCase()
    {
        files = std::make_unique<TestAppFiles>();
        QVERIFY2(files->isValid(), qPrintable(files->failure()));
        SystemSettings &settings = files->settings();
        // The particulars are read, changed and written back as a whole, so everything but the
        // address lines keeps its value.
        FirmParticulars firm = settings.firm(Firm::First);
        firm.addressLines = {firmAddress, QStringLiteral("Tamil Nadu"), QStringLiteral("Ph: 04562 000000")};
        settings.setFirm(Firm::First, firm);
    }
    // Qt Test calls this after the last cleanup(), so the settings outlive the screens opened by
    // the tests.
    void cleanupTestCase() { files.reset(); }
    // Called before each test function and again before each data row of one; a failure here keeps
    // that test from running.
    void init() { QVERIFY2(startScreens(QSize(1400, 1000)), qPrintable(server->errorString())); }
    void cleanup() { stopScreens(); }

    void searchesAndSuggestsCustomerCodeAndNumber()
    {
        const ReportKeys report = SalesReport::description().keys;
        QCOMPARE(report.searchKeys, (QStringList{"custName", "custCode", "invoiceNo"}));
        QCOMPARE(report.suggestionKeys, (QStringList{"custName", "custCode", "invoiceNo"}));
        QCOMPARE(report.documentKey, QStringLiteral("invoiceNo"));

        // The third row carries C001 as name, code and number. For "c" the names give Cauvery
        // Mills and C001, the codes add C002 and repeat C001, and the number repeats it once more,
        // which leaves three entries.
        const QList<Row> listed{invoiceRow("IN2425/001", "SO1", "2024-06-01", "1", "Cauvery Mills", "C002"),
                                invoiceRow("IN2425/002", "SO2", "2024-06-01", "1", "Arun Traders", "C001"),
                                invoiceRow("C001", "SO3", "2024-06-01", "1", "C001", "C001")};
        // Names first, then codes, then numbers; a value that is both a name and a code comes once.
        QCOMPARE(ReportRecords::suggestions(listed, report, "c"), (QStringList{"Cauvery Mills", "C001", "C002"}));
        // Matching ignores case: "in2" finds both IN2425 numbers and passes over the invoice
        // numbered C001.
        QCOMPARE(salesNumbersOf(ReportRecords::searched(listed, report, "in2")),
                 (QStringList{"IN2425/001", "IN2425/002"}));
        // No name or number here contains "c002", so this hit can come from the customer code
        // alone.
        QCOMPARE(salesNumbersOf(ReportRecords::searched(listed, report, "c002")), QStringList{"IN2425/001"});
    }

    // Three rows of one invoice are one line; two invoices raised against one order are two.
    void oneLinePerInvoiceNumber()
    {
        // The last row returns to IN2425/001 after IN2425/002, so merging cannot rely on the rows
        // of an invoice lying next to each other.
        const QList<Row> rows{invoiceRow("IN2425/001", "SO1", "2024-06-01 09:00:00.000", "300.00", "Arun", "C001", "A"),
                              invoiceRow("IN2425/001", "SO1", "2024-06-01 09:00:00.000", "300.00", "Arun", "C001", "B"),
                              invoiceRow("IN2425/002", "SO1", "2024-06-03 09:00:00.000", "50.00"),
                              invoiceRow("IN2425/001", "SO1", "2024-06-01 09:00:00.000", "300.00", "Arun", "C001", "C")};
        const QList<Row> listed = ReportRecords::listed(rows, SalesReport::description().keys);
        // The invoice of 3 June stands above that of 1 June although it arrived later in the
        // input.
        QCOMPARE(salesNumbersOf(listed), (QStringList{"IN2425/002", "IN2425/001"}));
        // The first stored row stands for its invoice: item A is kept, B and C are dropped.
        QCOMPARE(listed.last().value("itemName").toString(), QStringLiteral("A"));
    }

    void totalInShortestForm_data()
    {
        QTest::addColumn<QStringList>("totals");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("line");
        QTest::newRow("not rounded") << QStringList{"100.5", "200"} << "a" << QStringLiteral("Total : ₹300.5");
        // The sum is written afresh and takes no decimals from its inputs: 1000 + 500.00 gives
        // 1500.0, neither 1500 nor 1500.00.
        QTest::newRow("a whole sum keeps a decimal") << QStringList{"1000", "500.00"} << "a"
                                                     << QStringLiteral("Total : ₹1500.0");
        // Both "x" and the empty string add zero and leave the rest of the sum intact, so 100.5
        // remains.
        QTest::newRow("a malformed grand total counts as nothing")
            << QStringList{"100.5", "x", ""} << "a" << QStringLiteral("Total : ₹100.5");
        // Adding 0.1 ten times in doubles gives 0.9999999999999999, so this row fails if the sum
        // is built up in plain floating point.
        QTest::newRow("ten tenths make a whole rupee")
            << QStringList{"0.10", "0.10", "0.10", "0.10", "0.10", "0.10", "0.10", "0.10", "0.10", "0.10"} << "a"
            << QStringLiteral("Total : ₹1.0");
        // The rows add up to 100, yet the line is empty: it is the search text that decides
        // whether a total is shown.
        QTest::newRow("no search, no total") << QStringList{"100"} << "" << QString();
    }
    void totalInShortestForm()
    {
        QFETCH(QStringList, totals);
        QFETCH(QString, search);
        QFETCH(QString, line);
        // Each row is numbered IN1, yet 100.5 and 200 must give 300.5: totalOf() adds the rows it
        // is handed and does not merge them by invoice number. Merging is the work of listed(),
        // which is not called here.
        QList<Row> shown;
        for (const QString &total : totals)
            shown << invoiceRow("IN1", "SO1", "2024-06-01", total);
        QCOMPARE(SalesReportRules::totalLine(ReportRecords::totalOf(shown, SalesReport::description().keys), search), line);
    }

    void firmFromTheInvoicesTag_data()
    {
        QTest::addColumn<QJsonValue>("admin");
        QTest::addColumn<bool>("secondFirm");
        QTest::newRow("first firm") << QJsonValue("TQcones") << false;
        QTest::newRow("second firm") << QJsonValue("ZTcones") << true;
        QTest::newRow("no choice recorded") << QJsonValue("") << false;
        QTest::newRow("no tag at all") << QJsonValue(QJsonValue::Undefined) << false;
        // The comparison is case-sensitive, so a lower-case tag falls back to the first firm just
        // as an empty or absent one does.
        QTest::newRow("the tag matches exactly") << QJsonValue("ztcones") << false;
    }
    void firmFromTheInvoicesTag()
    {
        QFETCH(QJsonValue, admin);
        QFETCH(bool, secondFirm);
        Row row = invoiceRow("IN1", "SO1", "2024-06-01", "1");
        // Undefined serves as a marker for "leave the key out", which keeps a row without a tag
        // distinct from one whose tag is an empty string.
        if (!admin.isUndefined())
            row.insert("admin", admin);
        QCOMPARE(SalesReportRules::firmOf(row) == Firm::Second, secondFirm);
    }

    // The list as the server answers it: each invoice once, with the firm the firm choice recorded for it.
    void theListCarriesEachInvoicesFirm()
    {
        seed({invoiceRow("IN2425/001", "SO1", "2024-06-01 09:00:00.000", "300.00", "Arun", "C001", "A"),
              invoiceRow("IN2425/001", "SO1", "2024-06-01 09:00:00.000", "300.00", "Arun", "C001", "B"),
              invoiceRow("IN2425/002", "SO1", "2024-06-02 09:00:00.000", "50.00"),
              invoiceRow("IN2425/003", "SO2", "2024-06-03 09:00:00.000", "70.00")});
        // IN2425/003 gets no firm entry on purpose: it must still be listed, and firmOf() must
        // then give the first firm for it.
        server->seed("sales_invoice_firm", QJsonArray{QJsonObject{{"invoiceNo", "IN2425/001"}, {"admin", "TQcones"}},
                                                      QJsonObject{{"invoiceNo", "IN2425/002"}, {"admin", "ZTcones"}}});
        SalesReport *screen = openLoaded<SalesReport>();
        QCOMPARE(ui::tableHeadings(screen->table()),
                 (QStringList{"S.No", "Date", "Invoice No", "Customer/Company Name", "   Action", "", "", "", ""}));
        const QList<Row> &shown = screen->shownRecords();
        QCOMPARE(salesNumbersOf(shown), (QStringList{"IN2425/003", "IN2425/002", "IN2425/001"}));
        QVERIFY(SalesReportRules::firmOf(shown.at(0)) == Firm::First);
        QVERIFY(SalesReportRules::firmOf(shown.at(1)) == Firm::Second);
        QVERIFY(SalesReportRules::firmOf(shown.at(2)) == Firm::First);
        // Stored as 2024-06-03 with a time, shown day first and without the time.
        QCOMPARE(ui::tableColumn(screen->table(), 1).first(), QStringLiteral("03-06-2024"));

        // PRINT lists the lines shown: the two invoices of one order are two lines there too.
        QVERIFY(screen->printButton()->isVisibleTo(screen));
        ui::clickButton(screen, "PRINT");
        auto *document = ui::topPage<SaleReportPDF>(navigator.get());
        QVERIFY(document);
        // Four rows were seeded, so three records show that the report receives the merged lines,
        // in the order of the screen with IN2425/001 last.
        QCOMPARE(document->records().size(), 3);
        QCOMPARE(document->records().at(2).toObject().value("invoiceNo").toString(), QStringLiteral("IN2425/001"));
    }

    // The reprint reads the invoice of the row pressed; an invoice without stored rows prints nothing.
    void theTaxInvoiceActionReadsTheRowsInvoice()
    {
        seed({invoiceRow("IN2425/001", "SO1", "2024-06-01 09:00:00.000", "300.00")});
        // The failure is set for this invoice number, its slash encoded as %2F, so the 500 in the
        // console shows that the request named the invoice of the row pressed.
        server->failPath("GET", "sales_item_view?invoiceNo=IN2425%2F001", 500);
        SalesReport *screen = openLoaded<SalesReport>();
        ui::pressRowAction(screen->table(), 0, SalesReport::YourDataTableSource::TaxInvoiceColumn);
        // The answer arrives through the event loop after the press, so the message has to be
        // waited for.
        QTRY_VERIFY_WITH_TIMEOUT(
            consoleLines.contains("Failed to load unit entries: Error loading unit entries: 500"), 30000);
        QVERIFY(server->drainRequests());
        // One press makes one request; the failed answer does not lead to a second try.
        QCOMPARE(server->requests("GET", "sales_item_view").size(), 1);
    }

    // From = To takes the whole To day: its midnight at the end is in, a millisecond later is out. The search that
    // follows the text starts with the first Generate, even a refused one, and looks through every date.
    void theDateWindowAndTheLiveSearch()
    {
        // The four times sit on both sides of each edge of 9 June: one millisecond before it
        // begins, its first instant, the midnight that ends it, and one millisecond after that.
        // With both dates set to 9 June just the middle two, 002 and 003, remain.
        seed({invoiceRow("IN2425/001", "SO1", "2024-06-08 23:59:59.999", "1", "Arun"),
              invoiceRow("IN2425/002", "SO2", "2024-06-09 00:00:00.000", "2", "Arun"),
              invoiceRow("IN2425/003", "SO3", "2024-06-10 00:00:00.000", "100.5", "Ravi", "C002"),
              invoiceRow("IN2425/004", "SO4", "2024-06-10 00:00:00.001", "200", "Ravi", "C002")});
        SalesReport *screen = openLoaded<SalesReport>();
        // Two invoices belong to Ravi, but before the first Generate typing does not narrow the
        // list, so all four stay.
        ui::type(screen, "Search", "ravi");
        QCOMPARE(screen->shownRecords().size(), 4);
        ui::fill(screen, "Search", "");

        // With From alone set, Generate is refused: the error appears and the list keeps its four
        // lines, but the live search is switched on all the same.
        ui::pickDate(screen, "From Date", QDate(2024, 6, 9));
        ui::clickButton(screen, "Generate");
        QCOMPARE(screen->errorText(), QStringLiteral("* Enter a 'From and To Date'."));
        QCOMPARE(screen->shownRecords().size(), 4);
        QVERIFY(screen->liveFiltering());

        ui::pickDate(screen, "To Date", QDate(2024, 6, 9));
        ui::clickButton(screen, "Generate");
        QCOMPARE(screen->errorText(), QString());
        QCOMPARE(salesNumbersOf(screen->shownRecords()), (QStringList{"IN2425/003", "IN2425/002"}));

        // IN2425/004 lies outside the chosen day and is found nevertheless, while 002 inside it
        // drops out, so the text search starts from the full list and not from the window. The
        // total is 100.5 + 200 = 300.5.
        ui::type(screen, "Search", "c002");
        QCOMPARE(salesNumbersOf(screen->shownRecords()), (QStringList{"IN2425/004", "IN2425/003"}));
        QCOMPARE(screen->totalText(), QStringLiteral("Total : ₹300.5"));
        // Clearing the text brings back all four invoices, not the two of the date window, and
        // removes the total.
        ui::fill(screen, "Search", "");
        QCOMPARE(screen->shownRecords().size(), 4);
        QCOMPARE(screen->totalText(), QString());
    }

    // The view, the printed report and the edit open above the report with the line's values; closing them shows
    // the report again.
    void rowActionsOpenTheInvoicesScreens()
    {
        Row row = invoiceRow("IN2425/001", "SO1", "2024-06-01 09:00:00.000", "300.00");
        // The row now has two order numbers, SO1 in orderNo and SO9 in checkOrderNo. The view and
        // the printed report must both take SO9.
        row.insert("checkOrderNo", "SO9");
        seed({row});
        SalesReport *screen = openLoaded<SalesReport>();
        using Source = SalesReport::YourDataTableSource;

        ui::pressRowAction(screen->table(), 0, Source::ViewColumn);
        auto *view = ui::topPage<SalesView>(navigator.get());
        QVERIFY(view);
        QCOMPARE(view->invoice().invoiceNo, QStringLiteral("IN2425/001"));
        QCOMPARE(view->invoice().orderNo, QStringLiteral("SO9"));
        QCOMPARE(view->invoice().custMobile, QStringLiteral("9876543210"));
        QCOMPARE(view->invoice().grandTotal, QStringLiteral("300.00"));
        // The fields checked above come from the row and are there at once; the view's own loading
        // finishes later and is waited for before the page is closed.
        QTRY_VERIFY(view->hasLoaded());
        navigator->closeTop();
        // Comparing pointers shows that the very same report comes back, not a newly built one.
        // The next row action needs it on top.
        QTRY_VERIFY(ui::topPage(navigator.get()) == screen);

        ui::pressRowAction(screen->table(), 0, Source::PrintColumn);
        auto *document = ui::topPage<SalesIndividualReportPDFView>(navigator.get());
        QVERIFY(document);
        QCOMPARE(document->invoice().transportNo, QStringLiteral("TN01AB1234"));
        QCOMPARE(document->invoice().orderNo, QStringLiteral("SO9"));
        // The date is handed over as stored, time included, not in the day-first form of the
        // table. The edit below expects the same.
        QCOMPARE(document->invoice().date, QStringLiteral("2024-06-01 09:00:00.000"));
        navigator->closeTop();
        QTRY_VERIFY(ui::topPage(navigator.get()) == screen);

        ui::pressRowAction(screen->table(), 0, Source::EditColumn);
        auto *edit = ui::topPage<TaxInvoiceEdit>(navigator.get());
        QVERIFY(edit);
        QCOMPARE(edit->values().gstin, QStringLiteral("33ABCDE1234F1Z5"));
        QCOMPARE(edit->values().custMobile, QStringLiteral("9876543210"));
        QCOMPARE(edit->values().pincode, QStringLiteral("638001"));
        QCOMPARE(edit->values().date, QStringLiteral("2024-06-01 09:00:00.000"));
        navigator->closeTop();
        QTRY_VERIFY(ui::topPage(navigator.get()) == screen);
        // Opening and closing three screens must neither lose the line nor list it twice.
        QCOMPARE(ui::tableLines(screen->table()), 1);
    }

    // The total stands beside "Report Details" and follows the text from the first key on, before any Generate
    // (over the rows shown, which typing does not narrow then); after Generate it shows for no rows too.
    void theTotalFollowsTheTextBeforeGenerate()
    {
        seed({invoiceRow("IN2425/001", "SO1", "2024-06-09 10:00:00.000", "100.5", "Ravi", "C002"),
              invoiceRow("IN2425/002", "SO2", "2024-06-10 10:00:00.000", "200", "Arun")});
        SalesReport *screen = openLoaded<SalesReport>();
        QCOMPARE(screen->totalText(), QString());
        // One invoice alone is Ravi's, but both rows are still shown, so the total is 100.5 + 200
        // = 300.5 and not 100.5.
        ui::type(screen, "Search", "ravi");
        QVERIFY(!screen->liveFiltering());
        QCOMPARE(screen->shownRecords().size(), 2);
        QCOMPARE(screen->totalText(), QStringLiteral("Total : ₹300.5"));

        auto *total = ui::field<QLabel>(screen, "Total");
        QLabel *heading = nullptr;
        for (QLabel *label : screen->findChildren<QLabel *>())
            if (label->text() == QLatin1String("Report Details"))
                heading = label;
        QVERIFY(heading);
        // A widget's position is relative to its parent, so both labels are mapped to the screen's
        // coordinates before they are compared.
        const QRect totalAt(total->mapTo(screen, QPoint()), total->size());
        const QRect headingAt(heading->mapTo(screen, QPoint()), heading->size());
        // "Beside" means that the total starts to the right of the heading's end and that the two
        // overlap in height; their tops need not be level.
        QVERIFY2(totalAt.left() > headingAt.right() && totalAt.top() < headingAt.bottom()
                     && totalAt.bottom() > headingAt.top(),
                 qPrintable(QStringLiteral("total at %1,%2, heading at %3,%4")
                                .arg(totalAt.left()).arg(totalAt.top()).arg(headingAt.left()).arg(headingAt.top())));
        // QRect::bottom() is top + height - 1, and the + 1 lets it equal the table's top edge:
        // with the table at 200, a bottom of 200 passes and 201 fails. A hidden table makes the
        // check pass without a comparison.
        QVERIFY(totalAt.bottom() < screen->table()->mapTo(screen, QPoint()).y() + 1
                || !screen->table()->isVisible());

        ui::fill(screen, "Search", "");
        QCOMPARE(screen->totalText(), QString());

        // Generate has to come before the typing, since the text narrows the list to nothing only
        // once the live search is on. The total then reads ₹0.0 instead of disappearing.
        ui::clickButton(screen, "Generate");
        ui::type(screen, "Search", "nobody");
        QVERIFY(screen->shownRecords().isEmpty());
        QCOMPARE(screen->totalText(), QStringLiteral("Total : ₹0.0"));
    }

    // Each grand total as stored at the right of its cell; the letterhead's name at 15 points over the 7 point
    // address of the other documents.
    void printedListGrandTotalsAndLetterhead()
    {
        // The amounts differ clearly in width, which is what lets the alignment be measured. Their
        // sum, 12355.25, contains neither of the texts searched for, so the total cannot be
        // mistaken for a cell.
        QJsonArray records{QJsonObject(invoiceRow("IN1", "SO1", "2024-06-09 10:00:00.000", "12345.75")),
                           QJsonObject(invoiceRow("IN2", "SO1", "2024-06-09 10:00:00.000", "9.5"))};
        SaleReportPDF document(records);
        const QByteArray pdf = document._generatePdfWithCopies(PdfPageSetup::a4());
        const QRectF wide = PdfProbe(pdf).textBox(0, "12345.75");
        const QRectF narrow = PdfProbe(pdf).textBox(0, "9.5");
        QVERIFY(!wide.isEmpty() && !narrow.isEmpty());
        // Right edges that agree within 1.5 while the short amount starts more than 5 further
        // right can only be right alignment; left-aligned or centred cells would fail one of the
        // two conditions.
        QVERIFY2(qAbs(wide.right() - narrow.right()) < 1.5 && narrow.left() > wide.left() + 5,
                 qPrintable(QStringLiteral("%1-%2 and %3-%4").arg(wide.left()).arg(wide.right())
                                .arg(narrow.left()).arg(narrow.right())));
        QVERIFY(PdfProbe(pdf).contains(0, "12345.75"));

        // The same text in the same font grows wider with its point size, so its width serves as a
        // measure of the size used.
        const auto addressWidth = [](const QByteArray &bytes) { return PdfProbe(bytes).textBox(0, firmAddress).width(); };
        // Renders nothing but the letterhead, as a reference for the width of the address at a
        // known size.
        const auto letterheadAlone = [](LetterheadSize size) {
            PdfDocument page(PdfPageSetup::a4(), &fontProvider());
            page.add(createHeader(LetterheadAssets::load(), size));
            return page.toPdf();
        };
        const qreal printed = addressWidth(pdf);
        const qreal regular = addressWidth(letterheadAlone(LetterheadSize::Regular));
        const qreal eightPoint = addressWidth(letterheadAlone(LetterheadSize::Smaller));
        // Secures the comparison that follows: the address was found in all three documents, and
        // the two sizes differ by more than 2, so a match within 0.5 cannot fit both.
        QVERIFY(printed > 0 && regular > 0 && eightPoint > regular + 2);
        QVERIFY2(qAbs(printed - regular) < 0.5, qPrintable(QStringLiteral("%1 against %2").arg(printed).arg(regular)));
    }

    void thirtyInvoicesRunOnToPageTwo()
    {
        QList<Row> rows;
        // Numbers are padded to three digits, so 7 becomes IN2425/007. Each invoice is a minute
        // later than the one before, from 09:01 to 09:30, which gives a definite order with number
        // 30 on top.
        for (int number = 1; number <= 30; ++number)
            rows << invoiceRow(QStringLiteral("IN2425/%1").arg(number, 3, 10, QLatin1Char('0')), "SO1",
                               QDateTime(QDate(2024, 6, 1), QTime(9, 0)).addSecs(60 * number).toString("yyyy-MM-dd HH:mm:ss.zzz"),
                               "10");
        seed(rows);
        SalesReport *screen = openLoaded<SalesReport>();
        QCOMPARE(ui::tableColumn(screen->table(), 2).first(), QStringLiteral("IN2425/030"));
        screen->table()->nextPage();
        // Five lines are left after a first page of 25, and their serial numbers run on instead of
        // starting again at 1.
        QCOMPARE(ui::tableColumn(screen->table(), 0), (QStringList{"26", "27", "28", "29", "30"}));
    }

    // 18 rows on the first page, 21 on each later one; serials run on; the total of every row on every page.
    void printedListPages_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        // The counts lie on both sides of each page break: 18 fill the first page, 18 + 21 = 39
        // still fit on two, and the fortieth opens a third.
        QTest::newRow("18") << 18 << 1;
        QTest::newRow("19") << 19 << 2;
        QTest::newRow("39") << 39 << 2;
        QTest::newRow("40") << 40 << 3;
    }
    void printedListPages()
    {
        QFETCH(int, rows);
        QFETCH(int, pages);
        QJsonArray records;
        // The first invoice alone carries an amount, so the total is 100.5 for each row count and
        // one expected text serves all the cases.
        for (int number = 1; number <= rows; ++number)
            records.append(QJsonObject(invoiceRow(QStringLiteral("IN2425/%1").arg(number, 3, 10, QLatin1Char('0')),
                                                  "SO1", "2024-06-09 10:00:00.000", number == 1 ? "100.5" : "0")));
        SaleReportPDF document(records);
        const PdfProbe probe(document._generatePdfWithCopies(PdfPageSetup::a4()));
        QVERIFY(probe.isValid());
        QCOMPARE(probe.pageCount(), pages);
        for (int page = 0; page < pages; ++page) {
            // Cells print the amount as stored, 100.5, so 100.50 with two decimals comes from the
            // total line, and later pages must show it without holding the first invoice.
            QVERIFY2(probe.contains(page, "100.50"), qPrintable(probe.text(page)));
            QVERIFY(probe.contains(page, "Sales Report"));
        }
        if (pages > 1) {
            // The second page begins with the nineteenth invoice, numbered on from the first page.
            QVERIFY(!probe.contains(1, "IN2425/018"));
            QVERIFY(probe.contains(1, "IN2425/019"));
            // Text taken from a PDF may give the serial number a line of its own or join it to the
            // rest of its row. Both forms are accepted, and the space after 19 keeps out longer
            // numbers that merely begin with it.
            const QStringList lines = probe.lines(1);
            const auto numbered19 = std::find_if(lines.cbegin(), lines.cend(), [](const QString &line) {
                return line == QLatin1String("19") || line.startsWith(QLatin1String("19 "));
            });
            QVERIFY2(numbered19 != lines.cend(), qPrintable(lines.join('|')));
        }
    }

    void printedListTotalCountsAMalformedGrandTotalAsNothing()
    {
        // The result is in paise: 10050 + 20000, with nothing for "x", makes 30050.
        QJsonArray records{QJsonObject(invoiceRow("IN1", "SO1", "2024-06-09 10:00:00.000", "100.5")),
                           QJsonObject(invoiceRow("IN2", "SO1", "2024-06-09 10:00:00.000", "200")),
                           QJsonObject(invoiceRow("IN3", "SO1", "2024-06-09 10:00:00.000", "x"))};
        QCOMPARE(SaleReportPdfRules::calculateTotal(records), 30050);
        // Summed in paise: as doubles 0.1 + 0.2 + 0.705 is 1.0049999… and printed 1.00.
        QCOMPARE(SaleReportPdfRules::calculateTotal(QJsonArray{QJsonObject{{"grandTotal", "0.1"}},
                                                               QJsonObject{{"grandTotal", 0.2}},
                                                               QJsonObject{{"grandTotal", "0.705"}}}),
                 101);
        SaleReportPDF document(records);
        const PdfProbe probe(document._generatePdfWithCopies(PdfPageSetup::letter()));
        QCOMPARE(probe.pageCount(), 1);
        // The same records pass through the whole document, where 30050 paise are printed as
        // 300.50.
        QVERIFY(probe.contains(0, "300.50"));
        QVERIFY(probe.contains(0, "09-06-2024"));
    }
};

// The class with Q_OBJECT is declared in a source file, so the generated .moc has to be included
// at the end of it; without that the meta-object code is missing and the test does not link.
CONEDESK_TEST_MAIN(TestSalesReport)
#include "test_sales_report.moc"
