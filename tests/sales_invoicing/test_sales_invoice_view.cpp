/*
 * Checks three screens over stored sales invoice lines, namely the read-only view, the printed
 * report and the tax invoice edit, along with the plain rule functions behind them. Each screen
 * test seeds lines or plants a failure, pushes a screen on the navigator, waits for its load to
 * settle and then compares table cells, field texts or PDF text. The order matters: a screen asks
 * for its lines when it opens, so seeding and failures come before the push. The rule tests need
 * neither server nor screen and feed rows straight to static functions, which makes them the place
 * to look first when a figure is wrong. The helpers at the top supply one invoice's data under two
 * shapes, so an expected value such as 999.99 or TN01AB1234 goes back to them.
 */
#include "platform/date_picker_field.h"
#include "platform/formatting.h"
#include "platform/pdf_preview.h"
#include "platform/system_settings.h"
#include "sales_invoicing/sales_invoice_report_pdf.h"
#include "sales_invoicing/sales_invoice_view.h"
#include "sales_invoicing/tax_invoice_edit.h"
#include "shell/app_services.h"
#include "kit/view_state.h"
#include "support/pdf_probe.h"
#include "support/screen_fixture.h"
#include "support/test_app_files.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest>

namespace {

// The slash, the ampersand and the hash all have a meaning inside a URL. Sent without escaping,
// the query value would end at the ampersand and leave IN2425/007, which is the number several
// tests seed as a second invoice, so a badly built request shows up as foreign lines.
const QString invoiceNo = QStringLiteral("IN2425/007&#1");
// The view and the edit screen both show this exact text when the server answers 500. The report
// test looks for the same sentence without the leading "Error: ".
const QString unitFailure500 =
    QStringLiteral("Error: Failed to load unit entries: Error loading unit entries: 500");

// Pads to three digits, so 1 becomes IT001 and 10 becomes IT010. Within that width no item name is
// the start of another, which keeps text searches in the PDF exact; 1000 and above would simply
// run wider.
QString numbered(const QString &prefix, int number)
{
    return prefix + QString::number(number).rightJustified(3, QLatin1Char('0'));
}

// One stored line of an invoice, every value a text as the sales entry sends it.
QJsonObject line(const QString &invoice, const QString &group, const QString &name, const QString &qty,
                 const QString &cones, const QString &rate, const QString &gst, const QString &amt,
                 const QString &amtGst, const QString &total)
{
    // The grand total is fixed at 999.99 and does not follow from the figures passed in. A screen
    // that added up the lines would therefore show something else and fail.
    return QJsonObject{{"invoiceNo", invoice}, {"date", "2024-05-12 10:15:00.000"}, {"orderNo", "SO1"},
                       {"custCode", "C001"},   {"custName", "Arun Traders"},     {"itemGroup", group},
                       {"itemName", name},     {"qty", qty},                     {"totalCone", cones},
                       {"rate", rate},         {"gst", gst},                     {"amt", amt},
                       {"amtGST", amtGst},     {"total", total},                 {"grandTotal", "999.99"}};
}

// The values a screen is opened with, apart from the lines it loads itself. Designated
// initializers must follow the order in which the struct declares its members, so a new field has
// to be slotted in at its declared place.
SalesInvoiceParticulars particulars(const QString &number = invoiceNo, const QString &date = "2024-05-12 10:15:00.000")
{
    return {.invoiceNo = number,
            .custName = "Arun Traders",
            .custCode = "C001",
            .custAddress = "12 Mill Road",
            .grandTotal = "999.99",
            .date = date,
            .pincode = "638001",
            .orderNo = "SO1",
            .transportNo = "TN01AB1234",
            .custMobile = "9876543210"};
}

// Only the mobile number and the date vary between tests: an empty mobile trips the mandatory
// check, and an unreadable date leaves the Date field blank.
TaxInvoiceEditValues editValues(const QString &mobile = "9876543210", const QString &date = "2024-05-12 10:15:00.000")
{
    return {.date = date,
            .invoiceNo = invoiceNo,
            .custName = "Arun Traders",
            .custCode = "C001",
            .custAddress = "12 Mill Road",
            .transportNo = "TN01AB1234",
            .custMobile = mobile,
            .pincode = "638001",
            .gstin = "33ABCDE1234F1Z5"};
}

// Reads one row as the user sees it. The edit screen puts a line edit in the rate column, so a
// cell widget is asked before the item.
QStringList tableLine(const QTableWidget *table, int row)
{
    QStringList cells;
    // A cell with neither widget nor item still adds an empty text, so position 5 in the result
    // stays the rate and 7 to 9 the amount, tax and total.
    for (int column = 0; column < table->columnCount(); ++column) {
        if (auto *field = qobject_cast<QLineEdit *>(table->cellWidget(row, column)))
            cells << field->text();
        else
            cells << (table->item(row, column) ? table->item(row, column)->text() : QString());
    }
    return cells;
}


// The S.No of the line of an item (its group "Cone" stands between them).
int serialBefore(const PdfProbe &probe, int page, const QString &name)
{
    // The name goes into the pattern unescaped, so it must hold no regular expression characters.
    // The closing word boundary keeps a search for IT01 from matching IT011.
    const QRegularExpression row(QStringLiteral("(\\d+)\\s+Cone\\s+") + name + QStringLiteral("\\b"));
    const auto match = row.match(probe.text(page));
    // A line that is not on the page gives -1, which no real serial number equals, so the
    // comparison in the caller fails instead of passing by chance.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

// A sales invoice's view, its printed report and its edit screen, against the real data server.
class TestSalesInvoiceView : public QObject, private ScreenFixture
{
    Q_OBJECT

    std::unique_ptr<TestAppFiles> files;

    // Each line has an amount of 100.00 and a rate of 18 but a stored tax of 7.77, not 18.00. That
    // lets a test tell a tax that was read from one that was worked out. A count of 0 seeds an
    // empty array.
    void seedLines(const QString &invoice, int count, const QString &amtGst = QStringLiteral("7.77"))
    {
        QJsonArray rows;
        for (int i = 1; i <= count; ++i)
            rows.append(line(invoice, "Cone", numbered("IT", i), "1", "100", "1.00", "18", "100.00", amtGst, "118.00"));
        server->seed("sales_invoice", rows);
    }
    // Returns once the load has ended, whether it succeeded or not, so callers can check the state
    // at once.
    SalesView *openView(const SalesInvoiceParticulars &invoice = particulars())
    {
        // The wait sits in a lambda because QTRY_VERIFY leaves its function with a bare return,
        // which does not compile where a pointer is returned. On a timeout the failure is recorded
        // and only the lambda is left; the view is still handed back.
        auto *view = new SalesView(invoice);
        navigator->push(view);
        [&] { QTRY_VERIFY(view->hasLoaded()); }();
        return view;
    }
    // Works for successful and failed builds alike: after a failure the probe is made from
    // whatever bytes the preview holds, so callers check errorText before they trust the pages.
    PdfProbe built(SalesIndividualReportPDFView *screen)
    {
        // The end of building alone is no proof of a result, so the wait also asks for either PDF
        // bytes or an error text. An invoice without lines still passes, since its document has
        // bytes though no pages.
        navigator->push(screen);
        [&] {
            QTRY_VERIFY(!screen->preview()->isBuilding()
                        && (!screen->preview()->pdf().isEmpty() || !screen->preview()->errorText().isEmpty()));
        }();
        return PdfProbe(screen->preview()->pdf());
    }
    // Any state other than Loading ends the wait, a failed load included. Tests that type into a
    // rate field depend on this, because the rows must be there first.
    TaxInvoiceEdit *openEdit(const TaxInvoiceEditValues &values = editValues())
    {
        auto *edit = new TaxInvoiceEdit(values);
        navigator->push(edit);
        [&] { QTRY_VERIFY(edit->itemsBox()->state() != ViewStateBox::Loading); }();
        return edit;
    }
    // Two lines of one item and one of another, stored with a GST of their own.
    void seedEditLines()
    {
        // The three lines of the invoice add up to quantity 6, goods 200 + 100 + 30 = 330.00 and
        // tax 10 + 5 + 3.60 = 18.60. The fourth belongs to the shorter invoice number; if it
        // leaked in, the quantity would read 15.
        server->seed("sales_invoice",
                     {line(invoiceNo, "Cone", "Red", "2", "100", "2.00", "5", "200.00", "10.00", "210.00"),
                      line(invoiceNo, "Cone", "Red", "1", "50", "2.00", "5", "100.00", "5.00", "105.00"),
                      line(invoiceNo, "Cone", "Blue", "3", "10", "3", "12", "30.00", "3.60", "33.60"),
                      line("IN2425/007", "Cone", "Other", "9", "1", "1", "18", "1.00", "0.18", "1.18")});
    }

private Q_SLOTS:
    // QtTest runs this once before the first test, so the files outlive every screen and are
    // released only after the last cleanup. A failure here stops the tests from running at all.
    void initTestCase()
    {
        files = std::make_unique<TestAppFiles>();
        QVERIFY2(files->isValid(), qPrintable(files->failure()));
    }
    void cleanupTestCase() { files.reset(); }
    void init()
    {
        // QtTest calls init before each test function and again before each of its data rows, so
        // lines, planted failures and counted requests of one row are not meant to carry over to
        // the next.
        QVERIFY2(startScreens(QSize(1400, 1000)), qPrintable(server->errorString()));
        // The page the screens open above (the sales report): the last page never closes.
        navigator->push(new QWidget);
    }
    void cleanup() { stopScreens(); }

    // ---- what the report line hands over

    void particularsFromTheReportLine_data()
    {
        // The column is a QJsonValue because it has to carry three cases: a text, an empty text
        // and Undefined, the last meaning that the key is left out of the row. Only a text with
        // content replaces the row's own order number.
        QTest::addColumn<QJsonValue>("checkOrderNo");
        QTest::addColumn<QString>("orderNo");
        QTest::newRow("checked against an order") << QJsonValue("SO9") << QStringLiteral("SO9");
        QTest::newRow("checked against none") << QJsonValue("") << QStringLiteral("SO1");
        QTest::newRow("no check recorded") << QJsonValue(QJsonValue::Undefined) << QStringLiteral("SO1");
    }
    void particularsFromTheReportLine()
    {
        QFETCH(QJsonValue, checkOrderNo);
        QFETCH(QString, orderNo);
        // The mobile number is a 64-bit integer here, as 9876543210 does not fit in 32 bits. It
        // must come out as plain digits, without an exponent or a decimal point.
        Row row{{"invoiceNo", "IN1"}, {"orderNo", "SO1"}, {"custMobile", qint64(9876543210)}, {"gstin", "33X"},
                {"date", "2024-05-12 10:15:00.000"}};
        if (!checkOrderNo.isUndefined())
            row.insert("checkOrderNo", checkOrderNo);
        const SalesInvoiceParticulars invoice = SalesInvoiceParticulars::fromRow(row);
        QCOMPARE(invoice.orderNo, orderNo);
        QCOMPARE(invoice.custMobile, QStringLiteral("9876543210"));
        // The row has no custName, and a missing key has to read as an empty text.
        QCOMPARE(invoice.custName, QString());
        const TaxInvoiceEditValues edit = TaxInvoiceEditValues::fromRow(row);
        QCOMPARE(edit.custMobile, QStringLiteral("9876543210"));
        QCOMPARE(edit.gstin, QStringLiteral("33X"));
        QCOMPARE(edit.invoiceNo, QStringLiteral("IN1"));
    }

    // ---- the view

    void viewCellsShowValuesAsTheServerWroteThem()
    {
        // Numbers and texts are mixed on purpose of comparison: the number 0.50 is the double 0.5
        // and shows as "0.5", while the text "125.00" keeps its zeros. The missing totalCone and
        // gst leave empty cells at positions 4 and 6, and the serial number comes from the row's
        // position, counted from 1.
        const QJsonArray records{QJsonObject{{"itemGroup", "Cone"}, {"itemName", "Red"}, {"qty", 12}, {"rate", 0.50},
                                             {"amt", "125.00"}, {"amtGST", 22.25}, {"total", "147.25"}},
                                 QJsonObject{{"itemName", "Blue"}}};
        const QList<QStringList> lines = SalesView::itemLines(records);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), (QStringList{"1", "Cone", "Red", "12", "", "0.5", "", "125.00", "22.25", "147.25"}));
        QCOMPARE(lines.at(1).at(0), QStringLiteral("2"));
        QCOMPARE(lines.at(1).at(2), QStringLiteral("Blue"));
    }

    void viewShowsTheInvoicesLinesAndParticulars()
    {
        server->seed("sales_invoice",
                     {line(invoiceNo, "Cone", "Red", "2", "100", "2.50", "18", "250.00", "45.00", "295.00"),
                      line("IN2425/007", "Cone", "Other", "1", "1", "1", "18", "1", "0.18", "1.18"),
                      line(invoiceNo, "Cone", "Blue", "1", "50", "3", "12", "150.00", "18.00", "168.00")});
        SalesView *view = openView();
        // The whole number, "&" and "#" included, reached the server: its two lines only, in the order stored.
        QCOMPARE(view->itemsBox()->state(), ViewStateBox::Filled);
        QCOMPARE(view->itemsTable()->rowCount(), 2);
        QCOMPARE(tableLine(view->itemsTable(), 0),
                 (QStringList{"1", "Cone", "Red", "2", "100", "2.50", "18", "250.00", "45.00", "295.00"}));
        QCOMPARE(tableLine(view->itemsTable(), 1).at(2), QStringLiteral("Blue"));
        QCOMPARE(view->itemsTable()->horizontalHeaderItem(6)->text(), QStringLiteral("GST(%)"));
        QCOMPARE(view->dateText(), QStringLiteral("12-05-2024"));
        QCOMPARE(ui::field<QLabel>(view, "Invoice No")->text(), invoiceNo);
        QCOMPARE(ui::field<QLabel>(view, "Order No")->text(), QStringLiteral("SO1"));
        for (const auto &[label, value] : QList<std::pair<QString, QString>>{{"Customer Code", "C001"},
                                                                           {"Customer Name", "Arun Traders"},
                                                                           {"Customer Address", "12 Mill Road"},
                                                                           {"Customer Pin code", "638001"},
                                                                           {"Customer Mobile", "9876543210"},
                                                                           {"Transport No", "TN01AB1234"}})
            QCOMPARE(ui::field<QLineEdit>(view, label)->text(), value);
        // The total comes from the particulars the view was opened with. The two lines add up to
        // 295.00 + 168.00 = 463.00, which must not appear here.
        QCOMPARE(ui::field<QLineEdit>(view, "Grand Total")->text(), QStringLiteral("999.99"));

        // Typing in the grand total and going BACK stores nothing.
        ui::type(view, "Grand Total", "5");
        ui::clickButton(view, "BACK");
        QTRY_VERIFY(ui::topPage(navigator.get()) != view);
        // The requests are looked through only after draining, so that a write still under way
        // when the page closed is counted too.
        QVERIFY(server->drainRequests());
        for (const auto &request : server->requests())
            QCOMPARE(request.verb, QByteArray("GET"));
    }

    void viewStates_data()
    {
        // A status of 0 means that no failure is planted. The refused row seeds three lines all
        // the same, so it shows that a failure wins over data that is there.
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::newRow("lines") << 3 << 0 << int(ViewStateBox::Filled) << QString();
        QTest::newRow("an empty answer") << 0 << 0 << int(ViewStateBox::Empty) << QStringLiteral("No Data Available");
        QTest::newRow("refused") << 3 << 500 << int(ViewStateBox::Failed) << unitFailure500;
    }
    void viewStates()
    {
        QFETCH(int, lines);
        QFETCH(int, status);
        QFETCH(int, state);
        QFETCH(QString, text);
        seedLines(invoiceNo, lines);
        // The path spells the slash, ampersand and hash as %2F, %26 and %23, the form in which the
        // screen has to send the number for the planted failure to meet its request.
        if (status != 0)
            server->failPath("GET", QStringLiteral("sales_item_view?invoiceNo=IN2425%2F007%26%231"), status);
        // A line without a date: the date line stays empty, the rest shows.
        SalesView *view = openView(particulars(invoiceNo, QString()));
        QCOMPARE(int(view->itemsBox()->state()), state);
        QCOMPARE(view->itemsBox()->text(), text);
        QCOMPARE(view->dateText(), QString());
        QCOMPARE(ui::field<QLineEdit>(view, "Grand Total")->text(), QStringLiteral("999.99"));
        QVERIFY(ui::button(view, "BACK")->isEnabled());
    }

    // ---- the printed report

    void reportSums_data()
    {
        // The expected quantity ends in two spaces that belong to the text of the quantity box, so
        // they must not be trimmed away.
        QTest::addColumn<QStringList>("quantities");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("quantityBox");
        QTest::addColumn<QString>("amount");
        QTest::newRow("plain") << QStringList{"10", "5"} << QStringList{"100.5", "200"} << QStringLiteral("15  ") << "300.50";
        QTest::newRow("a malformed amount counts 0") << QStringList{"10", "x"} << QStringList{"x", "200"}
                                                     << QStringLiteral("10  ") << "200.00";
        // Quantities of nothing and 2.5 give 2.5, shown as the whole number 3. The edit screen's
        // totals differ here: they count a quantity of 2.5 as 0.
        QTest::newRow("blank and absent") << QStringList{"", "2.5"} << QStringList{"", ""} << QStringLiteral("3  ") << "0.00";
        QTest::newRow("no lines") << QStringList{} << QStringList{} << QStringLiteral("0  ") << "0.00";
        // As doubles 0.1 + 0.2 + 0.705 is 1.0049999… and printed 1.00.
        QTest::newRow("summed as decimals") << QStringList{"1", "1", "1"} << QStringList{"0.1", "0.2", "0.705"}
                                            << QStringLiteral("3  ") << "1.01";
    }
    void reportSums()
    {
        QFETCH(QStringList, quantities);
        QFETCH(QStringList, amounts);
        QFETCH(QString, quantityBox);
        QFETCH(QString, amount);
        QJsonArray rows;
        for (qsizetype i = 0; i < quantities.size(); ++i) {
            QJsonObject row{{"qty", quantities.at(i)}, {"amtGST", "1.25"}};
            // An empty amount in the data stands for a line without the key, which covers the
            // absent case beside the malformed one.
            if (!amounts.at(i).isEmpty())
                row.insert("amt", amounts.at(i));
            rows.append(row);
        }
        const SalesInvoiceReportRules::Sums sums = SalesInvoiceReportRules::sums(rows);
        QCOMPARE(SalesInvoiceReportRules::quantityText(sums.quantity), quantityBox);
        QCOMPARE(LineArithmetic::amountText(sums.amount), amount);
        // Every row has a tax of 1.25, and a whole number given to amountText counts hundredths:
        // three rows make 375, hence 3.75, and no rows make 0.00.
        QCOMPARE(LineArithmetic::amountText(sums.tax), LineArithmetic::amountText(125 * rows.size()));
    }

    // 10 lines on the first page, 15 on each later one, numbered on; the whole invoice's totals on every page.
    void reportPages_data()
    {
        // The counts sit on both sides of each page border. 10 lines fill the first page and 11
        // open a second; 25 fill 10 + 15, and 26 need a third page for the one line left over.
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        QTest::newRow("10") << 10 << 1;
        QTest::newRow("11") << 11 << 2;
        QTest::newRow("25") << 25 << 2;
        QTest::newRow("26") << 26 << 3;
    }
    void reportPages()
    {
        QFETCH(int, lines);
        QFETCH(int, pages);
        seedLines(invoiceNo, lines);
        // The second invoice's tax of 1.11 occurs in no figure of the first, so finding it in the
        // text would prove that foreign lines were printed.
        seedLines("IN2425/007", 3, "1.11");
        auto *screen = new SalesIndividualReportPDFView(particulars());
        const PdfProbe probe = built(screen);
        QVERIFY2(screen->preview()->errorText().isEmpty(), qPrintable(screen->preview()->errorText()));
        QCOMPARE(probe.pageCount(), pages);
        const QString amounts = Formatting::amount(100.0 * lines);
        double taxSum = 0;
        for (int i = 0; i < lines; ++i)
            taxSum += 7.77;
        const QString tax = Formatting::amount(taxSum);
        for (int page = 0; page < pages; ++page) {
            const QString text = probe.text(page);
            QVERIFY2(text.contains("GST(%)") && text.contains("Customer Details"), qPrintable(text));
            QVERIFY2(text.contains(amounts) && text.contains(tax) && text.contains("999.99"), qPrintable(text));
            // The "GST(%)" column holds each line's tax amount, never the rate; the other invoice is not there.
            QVERIFY(text.contains("7.77"));
            QVERIFY(!text.contains("1.11"));
            QVERIFY(text.contains(invoiceNo));
        }
        QVERIFY(probe.contains(0, "ZOROZAZU") || probe.contains(0, "(Manufactures of : QUALITY PAPER CONES)"));
        // IT010 is the last line of the first page, so it must be missing from the second, where
        // IT011 comes with serial number 11. The line about the manufacturer belongs to the first
        // page only.
        if (pages > 1) {
            QVERIFY(!probe.contains(1, "(Manufactures of : QUALITY PAPER CONES)"));
            QVERIFY(!probe.contains(1, "IT010"));
            QCOMPARE(serialBefore(probe, 1, "IT011"), 11);
        }
        QCOMPARE(serialBefore(probe, 0, "IT001"), 1);

        // Another format builds it again: numbered from 1 again, Letter pages.
        screen->preview()->setPageSetup(PdfPageSetup::letter());
        // Changing the page setup starts a new build, and the bytes must be fetched again after
        // it; the earlier probe still describes the first document.
        QTRY_VERIFY(!screen->preview()->isBuilding());
        const PdfProbe letter(screen->preview()->pdf());
        QCOMPARE(letter.pageCount(), pages);
        QCOMPARE(serialBefore(letter, 0, "IT001"), 1);
        // Letter is 8.5 by 11 inches, which at 72 points to the inch is 612 by 792. The document
        // from before the change would fail here.
        QCOMPARE(letter.pageSize(0).toSize(), QSize(612, 792));
    }

    void reportTotalsAndParticulars()
    {
        // The sums leave out the "x" figures: quantity 10 + 5 = 15, amount 100.5 + 200 = 300.50
        // and tax 18.09 + 36.00 = 54.09. The line totals would give 355.59, not the 999.99 that is
        // printed.
        server->seed("sales_invoice",
                     {line(invoiceNo, "Cone", "Red", "10", "100", "1.00", "18", "100.5", "18.09", "118.59"),
                      line(invoiceNo, "Cone", "Blue", "5", "100", "2.00", "18", "200", "36.00", "236.00"),
                      line(invoiceNo, "Cone", "Odd", "x", "1", "1", "18", "x", "x", "1")});
        auto *screen = new SalesIndividualReportPDFView(particulars());
        const PdfProbe probe = built(screen);
        QVERIFY2(screen->preview()->errorText().isEmpty(), qPrintable(screen->preview()->errorText()));
        QCOMPARE(probe.pageCount(), 1);
        const QString text = probe.text(0);
        // A malformed figure counts 0; the grand total is the report line's, not added up.
        for (const QString &shown : {QStringLiteral("15"), QStringLiteral("300.50"), QStringLiteral("54.09"),
                                     QStringLiteral("999.99"), QStringLiteral("12-05-2024"), QStringLiteral("SO1"),
                                     QStringLiteral("9876543210"), QStringLiteral("TN01AB1234"),
                                     QStringLiteral("638001"), QStringLiteral("12 Mill Road")})
            QVERIFY2(text.contains(shown), qPrintable(shown + " in " + text));
    }

    void reportFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("error");
        QTest::newRow("refused") << 500 << QStringLiteral("2024-05-12 10:15:00.000")
                                 << QStringLiteral("Failed to load unit entries: Error loading unit entries: 500");
        // The report treats an unreadable date as an error and makes no PDF, although its lines
        // load well. The edit screen only leaves its Date field empty for the same text.
        QTest::newRow("a date that does not read") << 0 << QStringLiteral("12/05/2024")
                                                   << QStringLiteral("Invalid date format: 12/05/2024");
    }
    void reportFailures()
    {
        QFETCH(int, status);
        QFETCH(QString, date);
        QFETCH(QString, error);
        seedLines(invoiceNo, 2);
        if (status != 0)
            server->failPath("GET", QStringLiteral("sales_item_view?invoiceNo=IN2425%2F007%26%231"), status);
        auto *screen = new SalesIndividualReportPDFView(particulars(invoiceNo, date));
        // Called for its wait alone; the probe is dropped because a failed build has no pages to
        // look at.
        built(screen);
        QVERIFY2(screen->preview()->errorText().contains(error), qPrintable(screen->preview()->errorText()));
        QVERIFY(screen->preview()->pdf().isEmpty());
        ui::clickButton(screen, "Back");
        QTRY_VERIFY(ui::topPage(navigator.get()) != screen);
    }

    void reportOfAnInvoiceWithoutLinesHasNoPages()
    {
        // Nothing is seeded. This is neither an error nor an empty byte array: the wait in built
        // ends only on bytes or an error text, and the error is checked to be empty.
        auto *screen = new SalesIndividualReportPDFView(particulars());
        const PdfProbe probe = built(screen);
        QVERIFY2(screen->preview()->errorText().isEmpty(), qPrintable(screen->preview()->errorText()));
        QCOMPARE(probe.pageCount(), 0);
    }

    // ---- the edit's rules

    void recomputationAtEighteenPercent_data()
    {
        // An invalid QVariant means that nothing was typed and the stored rate counts, while an
        // empty text means that the user cleared the field and the rate is 0. The amount is cones
        // times rate, the tax 18 percent of it: 100 x 2.5 = 250.0, then 45.0 and 295.0.
        QTest::addColumn<QString>("cones");
        QTest::addColumn<QString>("storedRate");
        QTest::addColumn<QVariant>("typedRate");
        QTest::addColumn<QStringList>("figures");
        QTest::newRow("2.5 on 100 cones") << "100" << "2" << QVariant("2.5") << QStringList{"250.0", "45.0", "295.0"};
        QTest::newRow("its own rate when none typed") << "50" << "2.00" << QVariant() << QStringList{"100.0", "18.0", "118.0"};
        QTest::newRow("an emptied rate is 0") << "100" << "2" << QVariant("") << QStringList{"0.0", "0.0", "0.0"};
        QTest::newRow("a malformed stored rate is 0") << "100" << "x" << QVariant() << QStringList{"0.0", "0.0", "0.0"};
        // In doubles 3 x 0.1 is slightly more than 0.3, and the noise would show because these
        // figures are not rounded to two places. A whole result still keeps one decimal, as in
        // "250.0".
        QTest::newRow("every decimal kept, none added") << "3" << "0.1" << QVariant() << QStringList{"0.3", "0.054", "0.354"};
        QTest::newRow("a typed rate, every decimal kept")
            << "7" << "1" << QVariant("0.7") << QStringList{"4.9", "0.882", "5.782"};
        QTest::newRow("cones stored as a JSON number") << "" << "0.1" << QVariant() << QStringList{"0.3", "0.054", "0.354"};
    }
    void recomputationAtEighteenPercent()
    {
        QFETCH(QString, cones);
        QFETCH(QString, storedRate);
        QFETCH(QVariant, typedRate);
        QFETCH(QStringList, figures);
        // The row starts with a GST of 5 and figures of 1, so a result that was left alone is told
        // apart from a recomputed one.
        Row row = line(invoiceNo, "Cone", "Red", "1", cones, storedRate, "5", "1", "1", "1");
        // An empty cone text in the data marks the case where totalCone is the JSON number 3; it
        // replaces the text that the helper put in.
        if (cones.isEmpty())
            row.insert("totalCone", 3);
        // Typed rates are held by item key and not by row, which is how a rate typed in one line
        // reaches the other lines of the same item. No entry at all means the stored rate.
        QHash<QString, ExactAmount> typed;
        if (typedRate.isValid())
            typed.insert(TaxInvoiceEditRules::itemKey(row), LineArithmetic::exactOf(typedRate.toString()));
        const QList<Row> rows = TaxInvoiceEditRules::recomputed({row}, typed);
        QCOMPARE((QStringList{rows.at(0).value("amt").toString(), rows.at(0).value("amtGST").toString(),
                              rows.at(0).value("total").toString()}),
                 figures);
        // The stored GST stays as it was.
        QCOMPARE(rows.at(0).value("gst").toString(), QStringLiteral("5"));
    }

    void itemKeyJoinsGroupAndName()
    {
        // The two parts are joined without a separator, and a missing group adds nothing. Whoever
        // looks up typed rates must build the key through this function to find them.
        QCOMPARE(TaxInvoiceEditRules::itemKey(Row{{"itemGroup", "7-70"}, {"itemName", "Red"}}), QStringLiteral("7-70Red"));
        QCOMPARE(TaxInvoiceEditRules::itemKey(Row{{"itemName", "Red"}}), QStringLiteral("Red"));
    }

    void editTotals_data()
    {
        QTest::addColumn<QStringList>("quantities");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<qint64>("quantity");
        QTest::addColumn<QString>("goods");
        QTest::newRow("plain") << QStringList{"10", "5"} << QStringList{"100.5", "200"} << qint64(15) << "300.50";
        // 2.5 is not a whole number and counts 0, so 2.5 and 4 give 4. The amount "x" counts 0 as
        // well and leaves 1.00.
        QTest::newRow("a quantity that is no whole number counts 0")
            << QStringList{"2.5", "4"} << QStringList{"x", "1"} << qint64(4) << "1.00";
        QTest::newRow("no lines") << QStringList{} << QStringList{} << qint64(0) << "0.00";
        // Summed and rounded as decimals: as doubles 0.1 + 0.2 + 0.705 is 1.0049999… and showed 1.00.
        QTest::newRow("tenths and a half paisa")
            << QStringList{"1", "1", "1"} << QStringList{"0.1", "0.2", "0.705"} << qint64(3) << "1.01";
    }
    void editTotals()
    {
        QFETCH(QStringList, quantities);
        QFETCH(QStringList, amounts);
        QFETCH(qint64, quantity);
        QFETCH(QString, goods);
        QList<Row> rows;
        // The tax is set to the same text as the amount, so one expected value checks both sums.
        for (qsizetype i = 0; i < quantities.size(); ++i)
            rows << Row{{"qty", quantities.at(i)}, {"amt", amounts.at(i)}, {"amtGST", amounts.at(i)}};
        QCOMPARE(TaxInvoiceEditRules::totalQuantity(rows), quantity);
        QCOMPARE(LineArithmetic::amountText(TaxInvoiceEditRules::valueOfGoods(rows)), goods);
        QCOMPARE(LineArithmetic::amountText(TaxInvoiceEditRules::taxAmount(rows)), goods);
    }

    void editDate_data()
    {
        // The day is taken as it is written and never moved to the local time zone. For example,
        // 23:59 UTC on 3 May is already 4 May at +05:30, yet 03-05-2024 has to show.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the stored local time") << "2024-05-03 14:07:00.000" << "03-05-2024";
        QTest::newRow("a day alone") << "2024-05-03" << "03-05-2024";
        QTest::newRow("with a zone, the day as written") << "2024-05-03T23:30:00+05:30" << "03-05-2024";
        QTest::newRow("utc late in the day") << "2024-05-03T23:59:00Z" << "03-05-2024";
        QTest::newRow("unreadable") << "03/05/2024" << "";
        // A day that does not exist is refused; it does not roll over to 1 March.
        QTest::newRow("no such day") << "2024-02-30 10:00:00" << "";
        QTest::newRow("empty") << "" << "";
    }
    void editDate()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // The function returns an optional, and no value is turned into an empty text here, so an
        // empty expectation covers the dates that cannot be read.
        QCOMPARE(TaxInvoiceEditRules::formatDate(stored).value_or(QString()), shown);
    }

    void saveChecks_data()
    {
        // One empty customer field is enough for the mandatory message, and that check comes
        // before the one for the payment type. With all four filled the payment message is still
        // returned.
        QTest::addColumn<QStringList>("customer"); // name, mobile, address, pincode
        QTest::addColumn<QString>("message");
        const QString mandatory = QStringLiteral("* All fields are mandatory");
        QTest::newRow("all filled") << QStringList{"Arun", "98", "Road", "6"} << QStringLiteral("* Select a Payment Type");
        QTest::newRow("no name") << QStringList{"", "98", "Road", "6"} << mandatory;
        QTest::newRow("no mobile") << QStringList{"Arun", "", "Road", "6"} << mandatory;
        QTest::newRow("no address") << QStringList{"Arun", "98", "", "6"} << mandatory;
        QTest::newRow("no pincode") << QStringList{"Arun", "98", "Road", ""} << mandatory;
        // The check asks for emptiness without trimming, so a single space counts as filled.
        QTest::newRow("a blank is not empty") << QStringList{" ", "98", "Road", "6"} << QStringLiteral("* Select a Payment Type");
    }
    void saveChecks()
    {
        QFETCH(QStringList, customer);
        QFETCH(QString, message);
        QCOMPARE(TaxInvoiceEditRules::saveMessage(customer.at(0), customer.at(1), customer.at(2), customer.at(3)),
                 message);
    }

    void transportNumberAsTyped_data()
    {
        // Letters are raised to upper case, other signs are dropped and at most ten characters
        // stay: "tn 45-ab" becomes TN45AB, and the eleventh character of "tn01ab12345" is lost.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("upper case, letters and digits") << "tn 45-ab" << "TN45AB";
        QTest::newRow("ten at most") << "tn01ab12345" << "TN01AB1234";
        QTest::newRow("nothing else") << "#/. " << "";
    }
    void transportNumberAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // The screen opens with TN01AB1234, which already has ten characters, so the field is
        // emptied first; otherwise there would be no room for what is typed.
        TaxInvoiceEdit *edit = openEdit();
        ui::fill(edit, "Transport Number", "");
        ui::type(edit, "Transport Number", typed);
        QCOMPARE(ui::field<QLineEdit>(edit, "Transport Number")->text(), shown);
    }

    // ---- the edit screen

    void editOpensWithTheInvoiceAndRecomputesAtEighteenPercent()
    {
        seedEditLines();
        TaxInvoiceEdit *edit = openEdit();
        QCOMPARE(edit->itemsBox()->state(), ViewStateBox::Filled);
        QCOMPARE(edit->itemsTable()->rowCount(), 3);
        QCOMPARE(tableLine(edit->itemsTable(), 0),
                 (QStringList{"1", "Cone", "Red", "2", "100", "2.00", "5", "200.00", "10.00", "210.00"}));
        // These are the stored figures. At 18 percent the tax would be 59.40, so this also shows
        // that opening the screen recomputes nothing until a rate is edited.
        QCOMPARE(edit->totalsText(), QStringLiteral("Total Qty : 6|Values Of Goods: 330.00|Tax Value: 18.60"));
        QCOMPARE(ui::field<DatePickerField>(edit, "Date")->text(), QStringLiteral("12-05-2024"));
        QCOMPARE(ui::field<QLineEdit>(edit, "Invoice No")->text(), invoiceNo);
        QCOMPARE(ui::field<QLineEdit>(edit, "Customer Mobile")->text(), QStringLiteral("9876543210"));
        QCOMPARE(ui::field<QLineEdit>(edit, "GSTIN")->text(), QStringLiteral("33ABCDE1234F1Z5"));
        for (const QString &label : {"Customer Code", "Customer Name", "Customer Mobile", "Customer Address", "Pincode", "Invoice No"})
            QVERIFY2(ui::field<QLineEdit>(edit, label)->isReadOnly(), qPrintable(label));

        // 2.5 typed in the first line: its item's other line takes it too, its own field keeps its text; the line
        // of another item is recomputed at its own rate; every line at 18 %, whatever GST it was stored with.
        ui::fill(edit, "Rate/Cone 1", "2.5");
        QCOMPARE(tableLine(edit->itemsTable(), 0),
                 (QStringList{"1", "Cone", "Red", "2", "100", "2.5", "5", "250.0", "45.0", "295.0"}));
        // The second line shows 2.00 in its rate field but is reckoned at the typed 2.5: 50 x 2.5
        // = 125.0, tax 22.5, total 147.5. The quantity plays no part in the amount, only the cones
        // do.
        QCOMPARE(tableLine(edit->itemsTable(), 1),
                 (QStringList{"2", "Cone", "Red", "1", "50", "2.00", "5", "125.0", "22.5", "147.5"}));
        QCOMPARE(tableLine(edit->itemsTable(), 2),
                 (QStringList{"3", "Cone", "Blue", "3", "10", "3", "12", "30.0", "5.4", "35.4"}));
        // Goods are 250 + 125 + 30 = 405.00 and tax is 45 + 22.5 + 5.4 = 72.90. The quantity stays
        // 6, as a rate does not touch it.
        QCOMPARE(edit->totalsText(), QStringLiteral("Total Qty : 6|Values Of Goods: 405.00|Tax Value: 72.90"));

        // A rate typed in the second line is the item's rate for both.
        ui::fill(edit, "Rate/Cone 2", "1");
        // The slice starts at the rate. The first line still displays 2.5 while its amount is now
        // 100 x 1, because the rate typed last counts for the item.
        QCOMPARE(tableLine(edit->itemsTable(), 0).mid(5), (QStringList{"2.5", "5", "100.0", "18.0", "118.0"}));
        QCOMPARE(tableLine(edit->itemsTable(), 1).mid(5), (QStringList{"1", "5", "50.0", "9.0", "59.0"}));

        // Figures keep their decimals without a double's noise: 10 × 0.7 is 7, 0.7 + 0.1 is 0.8.
        ui::fill(edit, "Rate/Cone 3", "0.7");
        QCOMPARE(tableLine(edit->itemsTable(), 2).mid(7), (QStringList{"7.0", "1.26", "8.26"}));
        ui::fill(edit, "Rate/Cone 3", "0.71");
        QCOMPARE(tableLine(edit->itemsTable(), 2).mid(7), (QStringList{"7.1", "1.278", "8.378"}));
        // Lines keep every decimal and only the totals are rounded to two places: tax 18 + 9 +
        // 1.278 = 28.278 shows as 28.28, and goods 100 + 50 + 7.1 as 157.10.
        QCOMPARE(edit->totalsText(), QStringLiteral("Total Qty : 6|Values Of Goods: 157.10|Tax Value: 28.28"));

        // An emptied rate makes the item's figures 0.
        ui::fill(edit, "Rate/Cone 3", "");
        // The cleared field does not fall back to the stored rate of 3, which would bring 30.0
        // back.
        QCOMPARE(tableLine(edit->itemsTable(), 2).mid(7), (QStringList{"0.0", "0.0", "0.0"}));

        // RESET asks; "No" only closes the question, "Yes" closes it and puts the stored rates and figures back.
        ui::fill(edit, "Transport Number", "KA01");
        ui::clickButton(edit, "RESET");
        QCOMPARE(ui::alertText("Confirmation"), QStringLiteral("Do you want to Reset?"));
        ui::pressAlertButton("Confirmation", "No");
        ui::waitForNoAlert("Confirmation");
        QCOMPARE(tableLine(edit->itemsTable(), 2).mid(7), (QStringList{"0.0", "0.0", "0.0"}));
        // The first answer left the edits in place, so the question has to be raised again before
        // it can be confirmed.
        ui::clickButton(edit, "RESET");
        ui::pressAlertButton("Confirmation", "Yes");
        ui::waitForNoAlert("Confirmation");
        QCOMPARE(tableLine(edit->itemsTable(), 0),
                 (QStringList{"1", "Cone", "Red", "2", "100", "2.00", "5", "200.00", "10.00", "210.00"}));
        // RESET covers the header fields too: KA01 gives way to the number the screen was opened
        // with.
        QCOMPARE(ui::field<QLineEdit>(edit, "Transport Number")->text(), QStringLiteral("TN01AB1234"));
        QCOMPARE(edit->totalsText(), QStringLiteral("Total Qty : 6|Values Of Goods: 330.00|Tax Value: 18.60"));

        // Nothing of it reached the server.
        QVERIFY(server->drainRequests());
        for (const auto &request : server->requests())
            QCOMPARE(request.verb, QByteArray("GET"));
    }

    void editSaveSendsNothing_data()
    {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("message");
        QTest::newRow("every customer field filled") << "9876543210" << QStringLiteral("* Select a Payment Type");
        QTest::newRow("no mobile") << "" << QStringLiteral("* All fields are mandatory");
    }
    void editSaveSendsNothing()
    {
        QFETCH(QString, mobile);
        QFETCH(QString, message);
        seedEditLines();
        TaxInvoiceEdit *edit = openEdit(editValues(mobile));
        // A rate is changed first so that there is an edit which SAVE could have sent.
        ui::fill(edit, "Rate/Cone 1", "2.5");
        ui::clickButton(edit, "SAVE");
        QCOMPARE(edit->errorText(), message);
        QVERIFY(ui::topPage(navigator.get()) == edit);
        QVERIFY(server->drainRequests());
        for (const auto &request : server->requests())
            QCOMPARE(request.verb, QByteArray("GET"));
        // The lines were fetched once, on opening. Neither typing a rate nor pressing SAVE loads
        // them again.
        QCOMPARE(server->requests("GET", "sales_item_view").size(), 1);
        // Typing a transport number clears the message.
        ui::fill(edit, "Transport Number", "KA9");
        QCOMPARE(edit->errorText(), QString());
    }

    // A failed load shows in place of the table; an unreadable date leaves Date empty; the screen stays usable.
    void editFailedLoadAndUnreadableDate()
    {
        server->failPath("GET", QStringLiteral("sales_item_view?invoiceNo=IN2425%2F007%26%231"), 500);
        TaxInvoiceEdit *edit = openEdit(editValues("9876543210", "12/05/2024"));
        QCOMPARE(edit->itemsBox()->state(), ViewStateBox::Failed);
        QCOMPARE(edit->itemsBox()->text(), unitFailure500);
        QCOMPARE(ui::field<DatePickerField>(edit, "Date")->text(), QString());
        // With no rows loaded the totals still show, as zeros, and do not stay blank.
        QCOMPARE(edit->totalsText(), QStringLiteral("Total Qty : 0|Values Of Goods: 0.00|Tax Value: 0.00"));
        // The save check looks at the customer fields and not at the lines or the date, so even
        // after a failed load the message is the one about the payment type.
        ui::clickButton(edit, "SAVE");
        QCOMPARE(edit->errorText(), QStringLiteral("* Select a Payment Type"));
    }

    void editOfAnInvoiceWithoutLinesShowsTheHeadingsAlone()
    {
        // The same empty answer that puts the view in its Empty state counts as Filled here, so
        // the table stays visible with its headings and no rows.
        TaxInvoiceEdit *edit = openEdit();
        QCOMPARE(edit->itemsBox()->state(), ViewStateBox::Filled);
        QCOMPARE(edit->itemsTable()->rowCount(), 0);
        QCOMPARE(edit->itemsTable()->columnCount(), int(TaxInvoiceEdit::headings.size()));
        QCOMPARE(edit->totalsText(), QStringLiteral("Total Qty : 0|Values Of Goods: 0.00|Tax Value: 0.00"));
    }

    void editDateAndGstin()
    {
        TaxInvoiceEdit *edit = openEdit();
        // SAVE is pressed only to bring up a message, so that its disappearance after picking a
        // date can be seen.
        ui::clickButton(edit, "SAVE");
        QVERIFY(!edit->errorText().isEmpty());
        // A picked day is written year first and clears the message.
        ui::pickDate(edit, "Date", QDate(2024, 5, 12));
        // The field can hold two forms: 12-05-2024 as opened and 2024-05-12 once a day is picked.
        // Code that reads its text has to reckon with both.
        QCOMPARE(ui::field<DatePickerField>(edit, "Date")->text(), QStringLiteral("2024-05-12"));
        QCOMPARE(edit->errorText(), QString());
        auto *date = ui::field<DatePickerField>(edit, "Date");
        // The picker accepts days from the start of 1900 up to today, so a future invoice date
        // cannot be chosen.
        QCOMPARE(date->firstDate(), QDate(1900, 1, 1));
        QCOMPARE(date->lastDate(), QDate::currentDate());

        // The field opens with a 15-character number and is emptied first. Of the 17 characters
        // typed, 16 are kept and raised to upper case, which drops the final y.
        ui::fill(edit, "GSTIN", "");
        ui::type(edit, "GSTIN", "33abcde1234f1z5xy");
        QCOMPARE(ui::field<QLineEdit>(edit, "GSTIN")->text(), QStringLiteral("33ABCDE1234F1Z5X"));
    }

    void editCancelAsksAndBackCloses()
    {
        TaxInvoiceEdit *edit = openEdit();
        ui::clickButton(edit, "CANCEL");
        QCOMPARE(ui::alertText("Confirmation"), QStringLiteral("Do you want to cancel?"));
        ui::pressAlertButton("Confirmation", "No");
        ui::waitForNoAlert("Confirmation");
        // Answering "No" closes the question alone and leaves the edit on top.
        QVERIFY(ui::topPage(navigator.get()) == edit);
        // Back closes the page without a question, unlike CANCEL. It can do so because init put
        // another page beneath it.
        ui::clickButton(edit, "Back");
        QTRY_VERIFY(ui::topPage(navigator.get()) != edit);
    }
};

// The class is declared in a source file, so the meta-object code that moc generates for it must
// be included below; without it the Q_OBJECT members would be missing at link time.
CONEDESK_TEST_MAIN(TestSalesInvoiceView)
#include "test_sales_invoice_view.moc"
