/*
 * Checks the customer report at two levels. The search, suggestion and table model code is called
 * directly with handmade rows, while the screen cases push a real report onto a navigator and let
 * it load from a test data server. A screen case fills the server's customer table first and opens
 * the report afterwards, because the report fetches its records once on opening. From then on the
 * cases drive the widgets through the ui helpers and read back the shown records, the table cells,
 * the console lines and the page on top. The server, navigator and console lines come from the
 * fixture, which starts and stops around each case.
 */
#include "masters/customer_edit.h"
#include "support/test_main.h"
#include "masters/customer_report.h"
#include "masters/register_list_documents.h"
#include "platform/console.h"
#include "platform/navigator.h"
#include "platform/paginated_data_table.h"
#include "platform/type_ahead_field.h"
#include "shell/home.h"
#include "support/screen_fixture.h"
#include "support/test_data_server.h"
#include "support/ui_helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QAbstractItemModelTester>
#include <QToolButton>
#include <QtTest>

namespace {
// Builds a record with an address derived from the name, so every customer made here has the word
// "Street" in its address. The search cases rely on that to show that the address is left out of
// the search.
Row customer(const QString &code, const QString &name, qint64 mobile, const QString &date)
{
    Row row{{"custCode", code}, {"custName", name}, {"custAddress", "Street of " + name}, {"custMobile", mobile}};
    // Only a null string leaves the date key out of the record. An empty but non-null string would
    // be stored as an empty date.
    if (!date.isNull())
        row.insert("date", date);
    return row;
}

// Keeps the order of the rows, so comparing the result with a list checks the sorting as well as
// the selection. A row without a code gives an empty text and is not skipped.
QStringList codesOf(const QList<Row> &rows)
{
    QStringList codes;
    for (const Row &row : rows)
        codes << row.value("custCode").toString();
    return codes;
}
} // namespace

// The customer report: what its keys search and suggest, then the screen against the real data server.
class TestCustomerReport : public QObject, private ScreenFixture
{
    Q_OBJECT
private:

    // Returns as soon as the page is pushed, while its load may still be running. Closing the page
    // destroys the screen, so the pointer must not be used after that.
    CustomerReport *open()
    {
        auto *screen = new CustomerReport;
        navigator->push(screen);
        return screen;
    }
    CustomerReport *openLoaded()
    {
        CustomerReport *screen = open();
        // QTRY_VERIFY leaves the enclosing function with a plain return when it fails, which does
        // not compile in a function that returns a pointer, hence the lambda. A timeout is
        // recorded as a failure but only leaves the lambda, so the caller still gets the screen.
        [&] { QTRY_VERIFY(screen->hasFetched()); }();
        return screen;
    }
    // Has to run before the report is opened, because an open report does not fetch again by
    // itself.
    void seed(const QList<Row> &rows)
    {
        QJsonArray array;
        for (const Row &row : rows)
            array.append(row);
        server->seed(QStringLiteral("customer"), array);
    }
    // Three customers stamped on three days, stored oldest first.
    void seedThree()
    {
        // The stored order is the reverse of the expected table order, so C003, C002, C001 on
        // screen can only come from sorting by date. The digits "98" occur in the mobiles of C001
        // and C003 and in the name of C003, but nowhere in C002.
        seed({customer("C001", "Arun Traders", 9876543210, "2026-01-05 09:00:00.000"),
              customer("C002", "Balaji Cones", 9123456789, "2026-02-10 09:00:00.000"),
              customer("C003", "98 Mills", 9988776655, "2026-03-15 09:00:00.000")});
    }
    static QStringList shownCodes(CustomerReport *screen) { return codesOf(screen->shownRecords()); }
    // Reads the cells of the page on view, so with more than 25 customers it covers just a part of
    // what the report holds.
    static QStringList tableColumn(CustomerReport *screen, int column)
    {
        return ui::tableColumn(screen->table(), column);
    }
    static bool buttonShown(QWidget *screen, const QString &text)
    {
        // Goes on past a hidden button with the same text, since another one further on may be
        // visible. Asking isVisibleTo the screen makes the result depend on the widgets inside it
        // and not on whether the window itself is on show.
        for (auto *button : screen->findChildren<QPushButton *>()) {
            if (button->text() == text && button->isVisibleTo(screen))
                return true;
        }
        return false;
    }
    // The first label with this text decides, and a screen without such a label counts as not
    // showing the message.
    static bool noDataShown(QWidget *screen)
    {
        for (auto *label : screen->findChildren<QLabel *>()) {
            if (label->text() == QStringLiteral("No Data Available"))
                return label->isVisibleTo(screen);
        }
        return false;
    }

private Q_SLOTS:
    void init()
    {
        // Runs before each data row too, so no row sees the customers or console lines of another.
        // When the check fails, Qt Test skips the case and the message carries the server's own
        // error.
        QVERIFY2(startScreens(QSize(1400, 1000)), qPrintable(server->errorString()));
    }
    void cleanup()
    {
        stopScreens();
    }

    void searchMatchesCodeNameOrMobileAnywhere_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("small letters inside a name") << "raders" << QStringList{"C001"};
        QTest::newRow("capitals against small letters") << "BALAJI" << QStringList{"C002"};
        QTest::newRow("part of a code") << "c00" << QStringList{"C001", "C002", "C003"};
        QTest::newRow("digits inside a mobile number") << "4567" << QStringList{"C002"};
        // C001 matches through its mobile 9876543210 and C003 through its name, as its mobile here
        // is 9000000001. A row counts as soon as one of its keys matches.
        QTest::newRow("digits in a name and in a mobile number") << "98" << QStringList{"C001", "C003"};
        QTest::newRow("nothing matches") << "zzz" << QStringList{};
        QTest::newRow("empty keeps all") << "" << QStringList{"C001", "C002", "C003"};
        QTest::newRow("the address is not searched") << "street" << QStringList{};
    }
    void searchMatchesCodeNameOrMobileAnywhere()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, codes);
        // The records go in oldest first and the expected codes come out in the same order, so
        // searching filters without sorting. Newest first is a matter for the screen.
        const QList<Row> records{customer("C001", "Arun Traders", 9876543210, "2026-01-01"),
                                 customer("C002", "Balaji Cones", 9123456789, "2026-01-02"),
                                 customer("C003", "98 Mills", 9000000001, "2026-01-03")};
        QCOMPARE(codesOf(ReportRecords::searched(records, CustomerReport::description().keys, search)), codes);
    }

    // The order of the result is by key first and by record second: the matching names, then the
    // codes, then the mobiles. A text already offered is not offered again.
    void suggestionsGoNamesCodesThenMobiles_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("suggestions");
        // Typing "98" takes the name of the second record, then its code 98X, then the mobiles of
        // the first and second records. The third record has the mobile 9812345678 as well and
        // adds nothing.
        QTest::newRow("first digits of a mobile number")
            << "98" << QStringList{"98 Mills", "98X", "9876543210", "9812345678"};
        // Case is ignored when matching but counts when dropping duplicates, so "Arun Traders" and
        // "arun traders" are both offered.
        QTest::newRow("ignores case; names as written")
            << "a" << QStringList{"Arun Traders", "arun traders", "A7"};
        QTest::newRow("a mobile number of two customers is offered once") << "9812" << QStringList{"9812345678"};
        // The name C3 of the last record is found in the pass over the names. The pass over the
        // codes then meets C3 again, drops it and adds C4.
        QTest::newRow("a code equal to an earlier name is offered once") << "c" << QStringList{"C3", "C4"};
        QTest::newRow("nothing typed, nothing offered") << "" << QStringList{};
        QTest::newRow("starts with, not contains") << "mills" << QStringList{};
    }
    void suggestionsGoNamesCodesThenMobiles()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, suggestions);
        const QList<Row> records{customer("A7", "Arun Traders", 9876543210, "2026-01-01"),
                                 customer("98X", "98 Mills", 9812345678, "2026-01-02"),
                                 customer("C3", "arun traders", 9812345678, "2026-01-03"),
                                 Row{{"custCode", "C4"}, {"custName", "C3"}}};
        QCOMPARE(ReportRecords::suggestions(records, CustomerReport::description().keys, typed), suggestions);
    }

    void tableRowsAndTheirEditActions()
    {
        RecordTableModel model(CustomerReport::YourDataTableSource::columns());
        // Attached before the first setRecords, so the tester follows the model's signals through
        // both the filling and the emptying and reports a broken model rule as a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The first record lacks a name and an address and the second lacks an id. Missing texts
        // become empty cells, while a missing id turns the edit action off.
        model.setRecords({Row{{"id", 3}, {"custCode", "C003"}, {"custMobile", 9876543210LL}},
                          Row{{"custCode", "C009"}, {"custName", "No Key"}}});
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 6);
        const auto text = [&model](int row, int column) { return model.cell(row, column).text; };
        QCOMPARE(text(0, 0), QStringLiteral("1"));
        QCOMPARE(text(0, 4), QStringLiteral("9876543210"));
        QCOMPARE(text(0, 3), QString());
        constexpr int action = CustomerReport::YourDataTableSource::ActionColumn;
        QCOMPARE(model.cell(0, action).actions.size(), 1);
        QVERIFY(model.cell(0, action).actions.first().enabled);
        // A record the data server gave no key cannot be sent back as an update.
        QCOMPARE(text(1, 0), QStringLiteral("2"));
        QVERIFY(!model.cell(1, action).actions.first().enabled);
        // Rows past the end or below zero must give an empty cell and not read outside the list;
        // with two records, 2 is the first row out of range.
        QVERIFY(model.cell(2, 0).text.isEmpty());
        QVERIFY(model.cell(-1, 0).text.isEmpty());
        model.setRecords({});
        QCOMPARE(model.rowCount(), 0);
    }

    void emptyRegisterShowsNoDataAndNoPrint()
    {
        CustomerReport *screen = openLoaded();
        QVERIFY(noDataShown(screen));
        QVERIFY(!buttonShown(screen, QStringLiteral("PRINT")));
        // CANCEL stays even without data, so the user can still leave the report.
        QVERIFY(buttonShown(screen, QStringLiteral("CANCEL")));
        QVERIFY(server->drainRequests());
        // Opening the report costs exactly one request; a second fetch during loading would fail
        // here.
        QCOMPARE(server->requests("GET", QStringLiteral("getcustomers/")).size(), 1);
    }

    void tableShowsNewestFirstInPagesOf25()
    {
        QList<Row> rows;
        const QDateTime first(QDate(2026, 1, 1), QTime(9, 0));
        // With 26 customers the second page holds a single row. Each one is stamped a day later
        // than the one before, so C026 is the newest and must come first, and C001 ends up alone
        // on page two.
        for (int i = 1; i <= 26; ++i)
            rows << customer(QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Customer %1").arg(i),
                             9000000000 + i, first.addDays(i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
        seed(rows);
        CustomerReport *screen = openLoaded();
        QVERIFY(!noDataShown(screen));
        QVERIFY(buttonShown(screen, QStringLiteral("PRINT")));

        PaginatedDataTable *table = screen->table();
        QCOMPARE(ui::tableHeadings(table), (QStringList{"S.No", "Customer Code", "Customer/Company Name", "Address",
                                                        "   Mobile", "     Action"}));
        QCOMPARE(screen->table()->pageCount(), 2);
        QCOMPARE(ui::tableLines(table), 25);
        QCOMPARE(tableColumn(screen, 0).first(), QStringLiteral("1"));
        QCOMPARE(tableColumn(screen, 1).first(), QStringLiteral("C026"));
        QCOMPARE(tableColumn(screen, 4).first(), QStringLiteral("9000000026"));
        QCOMPARE(table->viewIndex(0, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));

        // The serial number runs on across pages: the only row of page two is number 26, not 1.
        ui::clickButton(screen, QStringLiteral("Next page"));
        QCOMPARE(ui::tableLines(table), 1);
        QCOMPARE(tableColumn(screen, 0), QStringList{"26"});
        QCOMPARE(tableColumn(screen, 1), QStringList{"C001"});
        // The console counts the register; it never lists the customers themselves.
        QVERIFY(consoleLines.contains(QStringLiteral("Data: 26 records")));
        // The filter looks for part of a line, so "Customer 1" also catches "Customer 10" to
        // "Customer 19" and any address built from those names.
        QVERIFY(consoleLines.filter(QStringLiteral("Customer 1")).isEmpty());
    }

    // The search has two states. Until Generate is pressed the text has no effect on the table;
    // that press filters once and switches live filtering on, after which each change of the text
    // filters at once.
    void searchWaitsForGenerateThenFollowsTheText()
    {
        seedThree();
        CustomerReport *screen = openLoaded();
        QCOMPARE(shownCodes(screen), (QStringList{"C003", "C002", "C001"}));

        // Before "Generate" a chosen suggestion fills the field and is kept, but the table stays whole.
        ui::chooseSuggestion(screen, QStringLiteral("Search"), QStringLiteral("bal"), QStringLiteral("Balaji Cones"));
        QTRY_COMPARE(screen->selectedSuggestion(), QStringLiteral("Balaji Cones"));
        QCOMPARE(ui::field<QLineEdit>(screen, QStringLiteral("Search"))->text(), QStringLiteral("Balaji Cones"));
        QVERIFY(consoleLines.contains(QStringLiteral("Selected Customer: Balaji Cones")));
        QCOMPARE(shownCodes(screen), (QStringList{"C003", "C002", "C001"}));
        QVERIFY(!screen->liveFiltering());

        // The text now differs from the chosen suggestion and the table still keeps all three
        // rows, so typing alone does not start the filter either.
        ui::fill(screen, QStringLiteral("Search"), QStringLiteral("98"));
        QCOMPARE(shownCodes(screen), (QStringList{"C003", "C002", "C001"}));
        ui::clickButton(screen, QStringLiteral("Generate"));
        // C002 drops out because neither its code, its name nor 9123456789 contains "98". The
        // records and the painted cells are compared separately, as the table could lag behind the
        // records.
        QCOMPARE(shownCodes(screen), (QStringList{"C003", "C001"}));
        QCOMPARE(tableColumn(screen, 1), (QStringList{"C003", "C001"}));
        QVERIFY(consoleLines.contains(QStringLiteral("Search Text: 98")));
        QVERIFY(consoleLines.contains(QStringLiteral("Filtered Data Length: 2")));

        // From now on every change of the text filters, typed or chosen.
        ui::fill(screen, QStringLiteral("Search"), QStringLiteral("traders"));
        // The field turns the first letter into a capital. The search ignores case, so "Traders"
        // still finds Arun Traders.
        QCOMPARE(ui::field<QLineEdit>(screen, QStringLiteral("Search"))->text(), QStringLiteral("Traders"));
        QCOMPARE(shownCodes(screen), QStringList{"C001"});
        ui::fill(screen, QStringLiteral("Search"), QString());
        QCOMPARE(shownCodes(screen), (QStringList{"C003", "C002", "C001"}));
        // Typing "c00" matches all three codes, and only taking over the chosen C002 narrows the
        // table to one row, so the wait ends once the choice has reached the filter.
        ui::chooseSuggestion(screen, QStringLiteral("Search"), QStringLiteral("c00"), QStringLiteral("C002"));
        QTRY_COMPARE(shownCodes(screen), QStringList{"C002"});
        ui::fill(screen, QStringLiteral("Search"), QStringLiteral("nobody"));
        // A search without a match looks the same as an empty register: the message appears and
        // PRINT goes away.
        QVERIFY(noDataShown(screen));
        QVERIFY(!buttonShown(screen, QStringLiteral("PRINT")));
    }

    void searchFieldSuggestsFromTheRegister()
    {
        seedThree();
        CustomerReport *screen = openLoaded();
        auto *search = ui::field<TypeAheadField>(screen, QStringLiteral("Search"));
        ui::type(screen, QStringLiteral("Search"), QStringLiteral("9"));
        // The mobiles come in the stored order C001, C002, C003 although the table shows the
        // newest first. The list is polled because it can appear some time after the typing.
        QTRY_COMPARE(search->shownTexts(),
                     (QStringList{"98 Mills", "9876543210", "9123456789", "9988776655"}));
        ui::fill(screen, QStringLiteral("Search"), QStringLiteral("q"));
        QTRY_COMPARE(search->shownTexts(), QStringList{TypeAheadField::NoItemsFound});
    }

    // The print view gets the rows the table shows, filtered and newest first, not the whole
    // register in stored order.
    void printHandsOverTheShownRowsInOrder()
    {
        seedThree();
        CustomerReport *screen = openLoaded();
        // Generate is needed once to switch live filtering on. Both "c00" and "9" match all three
        // customers, so the first document carries three records.
        ui::fill(screen, QStringLiteral("Search"), QStringLiteral("c00"));
        ui::clickButton(screen, QStringLiteral("Generate"));
        ui::fill(screen, QStringLiteral("Search"), QStringLiteral("9"));
        const QJsonArray shown = screen->shownArray();
        ui::clickButton(screen, QStringLiteral("PRINT"));
        auto *document = ui::topPage<CustomerReportPDFView>(navigator.get());
        QCOMPARE(document->records(), shown);
        QStringList codes;
        for (const QJsonValue &record : document->records())
            codes << record["custCode"].toString();
        QCOMPARE(codes, (QStringList{"C003", "C002", "C001"}));

        navigator->closeTop();
        ui::topPage<CustomerReport>(navigator.get());
        // Live filtering is still on after coming back from the document, so "balaji" narrows the
        // rows without another Generate.
        ui::fill(screen, QStringLiteral("Search"), QStringLiteral("balaji"));
        ui::clickButton(screen, QStringLiteral("PRINT"));
        document = ui::topPage<CustomerReportPDFView>(navigator.get());
        QCOMPARE(document->records().size(), 1);
        QCOMPARE(document->records().first()["custCode"].toString(), QStringLiteral("C002"));
    }

    void editIconOpensTheEditWithTheRowsValues()
    {
        seed({Row{{"id", 7},
                  {"custCode", "C007"},
                  {"custName", "Arun Traders"},
                  {"custAddress", "12 Mill Road"},
                  {"custMobile", "9876543210"},
                  {"gstin", "33ABCDE1234F1Z5"},
                  {"pincode", "636001"}},
              Row{{"id", 8}, {"custCode", "C008"}, {"custName", "New One"}, {"custMobile", "9000000008"}}});
        CustomerReport *screen = openLoaded();
        constexpr int action = CustomerReport::YourDataTableSource::ActionColumn;
        // These customers have no date, so the test looks the row up by its code and does not
        // count on a position. A code that is not found gives -1, which is checked before the row
        // is pressed.
        const int row7 = tableColumn(screen, 1).indexOf(QStringLiteral("C007"));
        QVERIFY(row7 >= 0);
        QVERIFY(ui::rowActionEnabled(screen->table(), row7, action));
        ui::pressRowAction(screen->table(), row7, action);
        auto *page = ui::topPage<custedit>(navigator.get());
        QCOMPARE(ui::field<QLineEdit>(page, QStringLiteral("Customer Code"))->text(), QStringLiteral("C007"));
        QCOMPARE(ui::field<QLineEdit>(page, QStringLiteral("Customer Name"))->text(), QStringLiteral("Arun Traders"));
        QCOMPARE(ui::field<QPlainTextEdit>(page, QStringLiteral("Customer Address"))->toPlainText(),
                 QStringLiteral("12 Mill Road"));
        QCOMPARE(ui::field<QLineEdit>(page, QStringLiteral("Customer Mobile"))->text(), QStringLiteral("9876543210"));
        // The spaces around Pincode belong to the label by which the field is found.
        QCOMPARE(ui::field<QLineEdit>(page, QStringLiteral(" Pincode "))->text(), QStringLiteral("636001"));
        QCOMPARE(ui::field<QLineEdit>(page, QStringLiteral("GSTIN"))->text(), QStringLiteral("33ABCDE1234F1Z5"));

        // A customer written without a pincode or address opens with those fields empty.
        ui::clickButton(page, QStringLiteral("BACK"));
        ui::topPage<CustomerReport>(navigator.get());
        const int row8 = tableColumn(screen, 1).indexOf(QStringLiteral("C008"));
        ui::pressRowAction(screen->table(), row8, action);
        page = ui::topPage<custedit>(navigator.get());
        QCOMPARE(ui::field<QLineEdit>(page, QStringLiteral(" Pincode "))->text(), QString());
        QCOMPARE(ui::field<QPlainTextEdit>(page, QStringLiteral("Customer Address"))->toPlainText(), QString());
    }

    // Status 0 stands for a dropped connection, 200 for a good status whose body is an object
    // where a list is expected, and any other value is answered as it is.
    void failedLoadLeavesAnEmptyReport_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("consoleStart");
        QTest::newRow("refused") << 500 << "Error: 500";
        QTest::newRow("connection dropped") << 0 << "Error: ";
        QTest::newRow("not a list") << 200 << "Error: ";
    }
    void failedLoadLeavesAnEmptyReport()
    {
        QFETCH(int, status);
        QFETCH(QString, consoleStart);
        // The register does hold customers, so an empty report can only come from the failed load.
        seedThree();
        if (status == 0)
            server->dropPath("GET", QStringLiteral("getcustomers/"));
        else if (status == 200)
            server->failPath("GET", QStringLiteral("getcustomers/"), 200, QByteArray("{\"rows\": []}"));
        else
            server->failPath("GET", QStringLiteral("getcustomers/"), status);
        // The wait inside works only because the report also counts a failed load as fetched;
        // otherwise it would run into its timeout.
        CustomerReport *screen = openLoaded();
        // The start is escaped and anchored, so the error must open the console line and not
        // merely occur in it.
        QVERIFY2(!consoleLines.filter(QRegularExpression("^" + QRegularExpression::escape(consoleStart))).isEmpty(),
                 qPrintable(consoleLines.join('\n')));
        QVERIFY(screen->allRecords().isEmpty());
        QVERIFY(noDataShown(screen));
        QVERIFY(!buttonShown(screen, QStringLiteral("PRINT")));
        // A failed load is written to the console and opens no error dialog.
        QVERIFY(!ui::alertShown(QStringLiteral("Error")));
    }

    void cancelAsksAndRefreshAndBackMove()
    {
        // A page has to lie below the report, and keeping its pointer lets the end of the test
        // tell this Home from a new one.
        auto *home = new Home;
        navigator->push(home);
        CustomerReport *screen = openLoaded();
        ui::clickButton(screen, QStringLiteral("CANCEL"));
        QCOMPARE(ui::alertText(QStringLiteral("Confirmation")), QStringLiteral("Do you want to cancel?"));
        ui::pressAlertButton(QStringLiteral("Confirmation"), QStringLiteral("No"));
        ui::waitForNoAlert(QStringLiteral("Confirmation"));
        QCOMPARE(navigator->top(), screen);

        // Refresh puts a second report on top of the first, with a fetch of its own, which makes
        // two requests in all. Back then uncovers the first report, the very same object.
        ui::clickButton(screen, QStringLiteral("Refresh"));
        auto *fresh = ui::topPage<CustomerReport>(navigator.get());
        QVERIFY(fresh != screen);
        QTRY_COMPARE(server->requests("GET", QStringLiteral("getcustomers/")).size(), 2);
        ui::clickButton(fresh, QStringLiteral("Back"));
        QTRY_COMPARE(navigator->top(), screen);

        ui::clickButton(screen, QStringLiteral("CANCEL"));
        ui::pressAlertButton(QStringLiteral("Confirmation"), QStringLiteral("Yes"));
        // Yes leads to a newly made Home and not back to the one pushed at the start.
        QVERIFY(ui::topPage<Home>(navigator.get()) != home);
    }

    void routeNameOpensTheReport()
    {
        seedThree();
        QVERIFY(navigator->pushNamed(QStringLiteral("customer_report")));
        // pushNamed only tells whether the name is known, so the screen has to be taken from the
        // top of the navigator.
        auto *screen = ui::topPage<CustomerReport>(navigator.get());
        QTRY_COMPARE(screen->shownRecords().size(), 3);
    }

    void closingWhileLoadingIsSafe()
    {
        navigator->push(new Home);
        // open is used here and not openLoaded, so the page is closed while its load may still be
        // running. The QPointer turns null once the screen is destroyed, which can happen after
        // closeTop has returned.
        QPointer<CustomerReport> screen = open();
        navigator->closeTop();
        QTRY_VERIFY(screen.isNull());
        // The request still reaches the server although its screen is gone.
        QTRY_VERIFY(!server->requests("GET", QStringLiteral("getcustomers/")).isEmpty());
    }
};

// The test class is declared in a .cpp file, so the output of moc has to be included below it;
// without that the class has no meta object and linking fails.
CONEDESK_TEST_MAIN(TestCustomerReport)
#include "test_customer_report.moc"
