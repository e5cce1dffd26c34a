/*
 * Checks the sales list of bills raised without an order, first as plain calls on lists of rows
 * and then through the list screen and the single-bill view. The rule tests hand rows straight to
 * ReportRecords with the keys from NonOrderSalesReport::description(). The screen tests seed the
 * "nonsales" rows first, open a page, wait for its load and then read back table cells, fields and
 * messages. The server and the navigator come from the fixture, which init starts and cleanup
 * stops around each test.
 */
#include "platform/paginated_data_table.h"
#include "support/test_main.h"
#include "platform/type_ahead_field.h"
#include "sales_invoicing/non_order_sales_report.h"
#include "sales_invoicing/non_order_sales_view.h"
#include "support/screen_fixture.h"
#include "support/ui_helpers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>


namespace {
Row saleRow(const QString &invoiceNo, const QString &customer, const QString &date, const QString &grandTotal,
            const QString &product = QStringLiteral("CONE"))
{
    // The mobile number needs a 64-bit literal because 9876543210 does not fit an int, and it goes
    // in as a number while the quantities and amounts are texts. Tests that show a mobile number
    // rely on that mix.
    Row row{{"invoiceNo", invoiceNo}, {"custName", customer}, {"custAddress", "Salem"},
            {"custMobile", 9876543210LL}, {"prodName", product}, {"qty", "2"}, {"rate", "10.5"},
            {"total", "21.00"}, {"grandTotal", grandTotal}};
    // A null date leaves the key out of the row, while an empty but non-null one would be stored
    // as an empty text.
    if (!date.isNull())
        row.insert("date", date);
    return row;
}
QStringList numbersOf(const QList<Row> &rows)
{
    QStringList out;
    for (const Row &row : rows)
        out << row.value("invoiceNo").toString();
    return out;
}
} // namespace

// The non-order sales report and the view of one bill: the list's rules, then both screens against the real data
// server.
class TestNonOrderSalesReport : public QObject, private ScreenFixture
{
    Q_OBJECT
private:
    void seed(const QList<Row> &rows)
    {
        QJsonArray array;
        for (const Row &row : rows)
            array.append(row);
        server->seed("nonsales", array);
    }
    // Opens the view with fixed header values and returns it once loading has ended. Because those
    // values come in as arguments, a test can tell them apart from what the server answers.
    NonOrderSalesView *openView(const QString &invoiceNo)
    {
        auto *view = new NonOrderSalesView(invoiceNo, "Kumar", "Salem", "300.50", "2024-06-09 10:00:00.000",
                                           9876543210LL);
        navigator->push(view);
        // QTRY_VERIFY contains a bare return, which a function returning a pointer cannot hold, so
        // it runs inside a void lambda. On a timeout the failure is recorded and the view is still
        // returned.
        [&] { QTRY_VERIFY(!view->isLoading()); }();
        return view;
    }

private Q_SLOTS:
    void init() { QVERIFY2(startScreens(QSize(1400, 1000)), qPrintable(server->errorString())); }
    void cleanup() { stopScreens(); }

    void oneLinePerBillNewestFirst()
    {
        // The three rows of IN2406/001 are split by another bill, so grouping cannot depend on a
        // bill's rows lying next to each other.
        const QList<Row> rows{saleRow("IN2406/001", "Kumar", "2024-06-01 09:00:00.000", "63.00", "A"),
                              saleRow("IN2406/001", "Kumar", "2024-06-01 09:00:00.000", "63.00", "B"),
                              saleRow("IN2406/002", "Kumar", "2024-06-03 09:00:00.000", "10.00"),
                              saleRow("IN2406/001", "Kumar", "2024-06-01 09:00:00.000", "63.00", "C"),
                              saleRow("IN2406/003", "Ravi", "2024-06-02 09:00:00.000", "5.00")};
        const ReportKeys keys = NonOrderSalesReport::description().keys;
        const QList<Row> listed = ReportRecords::listed(rows, keys);
        // Newest first by date, not by number: 3 June, 2 June, then 1 June.
        QCOMPARE(numbersOf(listed), (QStringList{"IN2406/002", "IN2406/003", "IN2406/001"}));
        // The first stored row of a bill stands for it, so product A is kept and B and C are
        // dropped.
        QCOMPARE(listed.last().value("prodName").toString(), QStringLiteral("A"));
        // "KUM" finds "Kumar", so letter case does not count, and the date order survives the
        // search.
        QCOMPARE(numbersOf(ReportRecords::searched(listed, keys, "KUM")), (QStringList{"IN2406/002", "IN2406/001"}));
    }

    void suggestionsAreEachCustomerOnce()
    {
        const QList<Row> listed{saleRow("1", "Kumar Traders", "2024-06-01", "1"), saleRow("2", "ravi", "2024-06-01", "1"),
                                saleRow("3", "kumaran", "2024-06-01", "1"), saleRow("4", "Kumar Traders", "2024-06-01", "1")};
        const ReportKeys keys = NonOrderSalesReport::description().keys;
        QCOMPARE(ReportRecords::suggestions(listed, keys, "kum"), (QStringList{"Kumar Traders", "kumaran"}));
        QCOMPARE(ReportRecords::suggestions(listed, keys, ""), QStringList{});
    }

    void totalOnlyWhileACustomerIsSearched_data()
    {
        QTest::addColumn<QStringList>("totals");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("line");
        QTest::newRow("two decimals") << QStringList{"100.25", "200.25"} << "kum" << QStringLiteral("Total : ₹300.50");
        // The texts "x" and "" add 0, so 300.5 alone remains and is written with two decimals.
        QTest::newRow("a malformed grand total counts as nothing")
            << QStringList{"300.5", "x", ""} << "k" << QStringLiteral("Total : ₹300.50");
        QTest::newRow("no search, no total") << QStringList{"100"} << "" << QString();
        // A search that finds nothing still shows a total of zero, whereas an empty search shows
        // no line at all.
        QTest::newRow("nothing found") << QStringList{} << "zz" << QStringLiteral("Total : ₹0.00");
    }
    void totalOnlyWhileACustomerIsSearched()
    {
        QFETCH(QStringList, totals);
        QFETCH(QString, search);
        QFETCH(QString, line);
        QList<Row> shown;
        for (const QString &total : totals)
            shown << saleRow("1", "Kumar", "2024-06-01", total);
        QCOMPARE(NonOrderSalesReportRules::totalLine(ReportRecords::totalOf(shown, NonOrderSalesReport::description().keys),
                                                     search),
                 line);
    }

    void thirtyBillsRunOnToPageTwo()
    {
        QList<Row> rows;
        // The bills are a minute apart, from 09:01 for bill 1 to 09:30 for bill 30, so bill 30
        // must head the list.
        for (int bill = 1; bill <= 30; ++bill)
            rows << saleRow(QStringLiteral("IN2406/%1").arg(bill, 3, 10, QLatin1Char('0')), "Kumar",
                            QDateTime(QDate(2024, 6, 1), QTime(9, 0)).addSecs(60 * bill).toString("yyyy-MM-dd HH:mm:ss.zzz"),
                            "10.00");
        // A later row of a bill with a later date does not give the bill's line.
        rows << saleRow("IN2406/030", "Kumar", "2024-07-01 09:30:00.000", "10.00", "second line of the newest");
        seed(rows);
        NonOrderSalesReport *screen = openLoaded<NonOrderSalesReport>();
        // Thirty-one rows were seeded, but the extra one belongs to bill 030 and makes no line of
        // its own.
        QCOMPARE(screen->shownRecords().size(), 30);
        QCOMPARE(ui::tableHeadings(screen->table()),
                 (QStringList{"S.No", "Date", "Invoice No", "Customer/Company Name", "Grand Total", "   Action"}));
        QCOMPARE(ui::tableColumn(screen->table(), 2).first(), QStringLiteral("IN2406/030"));
        QCOMPARE(ui::tableColumn(screen->table(), 1).first(), QStringLiteral("01-06-2024"));
        screen->table()->nextPage();
        // A page holds 25 lines, so the second one starts at S.No 26 and the numbering runs on
        // instead of restarting.
        QCOMPARE(ui::tableColumn(screen->table(), 0), (QStringList{"26", "27", "28", "29", "30"}));
        QCOMPARE(ui::tableColumn(screen->table(), 2).last(), QStringLiteral("IN2406/001"));
        QCOMPARE(screen->totalText(), QString());
    }

    void theDateWindowTakesTheWholeToDay()
    {
        // The four times sit on the edges of the day: a millisecond before 9 June, its first
        // instant, the midnight that ends it, and a millisecond after that.
        seed({saleRow("IN2406/001", "Kumar", "2024-06-08 23:59:59.999", "1"),
              saleRow("IN2406/002", "Kumar", "2024-06-09 00:00:00.000", "2"),
              saleRow("IN2406/003", "Ravi", "2024-06-10 00:00:00.000", "4"),
              saleRow("IN2406/004", "Ravi", "2024-06-10 00:00:00.001", "8")});
        NonOrderSalesReport *screen = openLoaded<NonOrderSalesReport>();
        ui::pickDate(screen, "From Date", QDate(2024, 6, 9));
        ui::clickButton(screen, "Generate");
        QCOMPARE(screen->errorText(), QStringLiteral("* Enter a 'From and To Date'."));
        // With one date missing, Generate shows the message and leaves the list of four as it was.
        QCOMPARE(screen->shownRecords().size(), 4);
        ui::pickDate(screen, "To Date", QDate(2024, 6, 9));
        ui::clickButton(screen, "Generate");
        QCOMPARE(screen->errorText(), QString());
        // The window runs up to and including the next midnight, so IN2406/003 at 00:00:00.000 on
        // 10 June is in and IN2406/004, a millisecond later, is out.
        QCOMPARE(numbersOf(screen->shownRecords()), (QStringList{"IN2406/003", "IN2406/002"}));
        // A customer typed afterwards is looked for in bills of every date.
        ui::type(screen, "Search", "ravi");
        QCOMPARE(numbersOf(screen->shownRecords()), (QStringList{"IN2406/004", "IN2406/003"}));
        // 4 + 8 = 12.00, with the bill outside the window counted too.
        QCOMPARE(screen->totalText(), QStringLiteral("Total : ₹12.00"));
    }

    void aSearchedCustomerIsTotalled()
    {
        // Both rows of IN2406/001 carry the bill's grand total, which must count once: 100.25 +
        // 200.25 = 300.50, not 400.75.
        seed({saleRow("IN2406/001", "Kumar Traders", "2024-06-01 09:00:00.000", "100.25"),
              saleRow("IN2406/001", "Kumar Traders", "2024-06-01 09:00:00.000", "100.25", "B"),
              saleRow("IN2406/002", "Ravi", "2024-06-02 09:00:00.000", "7"),
              saleRow("IN2406/003", "kumaran", "2024-06-03 09:00:00.000", "200.25")});
        NonOrderSalesReport *screen = openLoaded<NonOrderSalesReport>();
        ui::type(screen, "Search", "kum");
        QCOMPARE(numbersOf(screen->shownRecords()), (QStringList{"IN2406/003", "IN2406/001"}));
        QCOMPARE(screen->totalText(), QStringLiteral("Total : ₹300.50"));
        ui::fill(screen, "Search", "");
        QCOMPARE(screen->shownRecords().size(), 3);
        QCOMPARE(screen->totalText(), QString());
    }

    void theEyeOpensTheBillsView()
    {
        seed({saleRow("IN2406/001", "Kumar", "2024-06-01 09:00:00.000", "63.00", "A"),
              saleRow("IN2406/002", "Ravi", "2024-06-02 09:00:00.000", "7.00", "X"),
              saleRow("IN2406/001", "Kumar", "2024-06-01 09:00:00.000", "63.00", "B")});
        NonOrderSalesReport *screen = openLoaded<NonOrderSalesReport>();
        QCOMPARE(ui::tableColumn(screen->table(), 2), (QStringList{"IN2406/002", "IN2406/001"}));
        // Row 1 is the older bill, IN2406/001, so its action must open that bill and not the first
        // line's.
        ui::pressRowAction(screen->table(), 1, NonOrderSalesReport::YourDataTableSource::ActionColumn);
        auto *view = ui::topPage<NonOrderSalesView>(navigator.get());
        QTRY_VERIFY(!view->isLoading());
        QCOMPARE(view->invoiceNumber(), QStringLiteral("IN2406/001"));
        QCOMPARE(view->table()->rowCount(), 2);
        QCOMPARE(view->table()->item(1, 1)->text(), QStringLiteral("B"));
        QCOMPARE(view->dateText(), QStringLiteral("01-06-2024"));
        QCOMPARE(ui::field<QLineEdit>(view, "Customer Mobile")->text(), QStringLiteral("9876543210"));
        QCOMPARE(ui::field<QLineEdit>(view, "Grand Total")->text(), QStringLiteral("63.00"));
        ui::clickButton(view, "BACK");
        // BACK must uncover the very screen that opened the view, not a new list.
        QCOMPARE(ui::topPage<NonOrderSalesReport>(navigator.get()), screen);
    }

    void theViewsTableArea_data()
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("status");
        QTest::newRow("refused") << 500
                                 << "Error: Failed to load unit entries: Error loading unit entries: 500";
        QTest::newRow("no rows") << 0 << "No Data Available";
    }
    void theViewsTableArea()
    {
        QFETCH(int, failure);
        QFETCH(QString, status);
        // The failure is set before the view opens because loading starts then. The slash of the
        // number is matched in its encoded form, %2F.
        if (failure)
            server->failPath("GET", "nonsales_item_view?invoiceNo=IN2406%2F009", failure);
        NonOrderSalesView *view = openView("IN2406/009");
        QCOMPARE(view->statusText(), status);
        // The grand total stays on show without any rows, as it comes from openView's argument and
        // not from the answer.
        QCOMPARE(ui::field<QLineEdit>(view, "Grand Total")->text(), QStringLiteral("300.50"));
    }

    void viewCellsShowTheirText_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("text as stored") << QJsonValue("2.50") << "2.50";
        QTest::newRow("a whole number") << QJsonValue(100) << "100";
        QTest::newRow("a fraction, shortest") << QJsonValue(2.5) << "2.5";
        // An undefined value is what QJsonObject gives for a key it lacks, so a missing key shows
        // as an empty cell.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "";
    }
    void viewCellsShowTheirText()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, text);
        QCOMPARE(NonOrderSalesView::cellText(value), text);
    }

    void aViewWithoutADate()
    {
        seed({saleRow("IN2406/001", "Kumar", "2024-06-01 09:00:00.000", "63.00", "A")});
        // An empty date and no mobile number must give empty texts, not a malformed date or a 0.
        auto *view = new NonOrderSalesView("IN2406/001", "Kumar", "", "63.00", "", std::nullopt);
        navigator->push(view);
        QTRY_VERIFY(!view->isLoading());
        QCOMPARE(view->dateText(), QString());
        QCOMPARE(ui::field<QLineEdit>(view, "Customer Mobile")->text(), QString());
        QCOMPARE(view->table()->item(0, 0)->text(), QStringLiteral("1"));
        // The cell shows the row's own total, 21.00, not the bill's grand total of 63.00.
        QCOMPARE(view->table()->item(0, 4)->text(), QStringLiteral("21.00"));
    }
};

CONEDESK_TEST_MAIN(TestNonOrderSalesReport)
#include "test_nonorder_sales_report.moc"
