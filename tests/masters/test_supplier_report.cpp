/*
 * Checks the supplier report at two levels. The data-driven tests call the record rules directly
 * with the small register built here: searching, suggestions, date cells and the values needed to
 * open a view. The other tests seed the test server, open the report and use its search box,
 * buttons, table and row icons. The report moves from a loaded register in date order, through a
 * search that takes effect with Generate, to the rows that are shown, printed or opened. Seeding
 * and failure set-up must come before the report is opened, since it fetches its records on
 * opening.
 */
#include "masters/register_list_documents.h"
#include "support/test_main.h"
#include "masters/supplier_report.h"
#include "masters/supplier_view.h"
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
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

namespace {
// Builds one register record. An undefined date leaves the key out altogether, while a null date
// is stored as null, so tests can tell the two cases apart.
Row supplier(const QString &code, const QString &name, const QString &address, const QJsonValue &date)
{
    Row row{{"supCode", code}, {"supName", name}, {"supAddress", address}};
    if (!date.isUndefined())
        row.insert(QStringLiteral("date"), date);
    return row;
}

// Keeps the order of the rows, so comparing the result checks sorting as well as filtering.
QStringList supplierCodesOf(const QList<Row> &rows)
{
    QStringList codes;
    for (const Row &row : rows)
        codes << row.value(QStringLiteral("supCode")).toString();
    return codes;
}

// A small register in the order the data server gives it; the dates put S003 first and S001 last, S005 has none.
QList<Row> register_()
{
    // The rows are chosen for their edge cases: S004 has the same name and address, S002's address
    // starts with a small letter, and S003's date uses a T where the others use a space. The
    // function name ends in an underscore because register is a C++ keyword.
    return {
        supplier("S001", "Anand Papers", "Erode", "2026-01-02 09:00:00.000"),
        supplier("S002", "Kovai Cones", "anna nagar, Salem", "2026-03-10 08:30:00.000"),
        supplier("S003", "Sri Ambal", "Karur", "2026-04-01T12:00:00"),
        supplier("S004", "Erode", "Erode", "2026-02-15 18:45:00.000"),
        supplier("S005", "Mani Traders", "Ayyampettai", QJsonValue::Undefined),
    };
}
} // namespace

// The supplier list's rules, and the report driven as a user would against the real data server.
class TestSupplierReport : public QObject, private ScreenFixture
{
    Q_OBJECT
private:

    // Call this before opening the report; rows seeded later would not be in what it has already
    // fetched.
    void seedRegister()
    {
        QJsonArray rows;
        for (const Row &row : register_())
            rows.append(row);
        server->seed(QStringLiteral("supplier"), rows);
    }
    static QString cellText(SupplierReport *screen, int line, int column)
    {
        return screen->table()->cellText(line, column);
    }
    static QStringList shownColumn(SupplierReport *screen, int column)
    {
        return ui::tableColumn(screen->table(), column);
    }
    // The report swaps pages in a stacked widget. While the current page is not a QLabel the cast
    // gives null, and the answer is false.
    static bool showsNoData(SupplierReport *screen)
    {
        auto *details = screen->findChild<QStackedWidget *>();
        auto *label = qobject_cast<QLabel *>(details->currentWidget());
        return label && label->text() == QStringLiteral("No Data Available");
    }
    // A PRINT button that exists but is hidden counts as not shown. isVisible also needs the
    // button's parents to be visible, so the report must be on screen.
    static bool printShown(SupplierReport *screen)
    {
        const auto buttons = screen->findChildren<QPushButton *>();
        return std::any_of(buttons.cbegin(), buttons.cend(), [](const QPushButton *b) {
            return b->text() == QStringLiteral("PRINT") && b->isVisible();
        });
    }
    static TypeAheadField *search(SupplierReport *screen)
    {
        return ui::field<TypeAheadField>(screen, QStringLiteral("Search"));
    }

private Q_SLOTS:
    // Runs before every data row as well as before every plain test.
    void init()
    {
        QVERIFY2(startScreens(QSize(1400, 900)), qPrintable(server->errorString()));
    }
    void cleanup()
    {
        stopScreens();
    }

    // What the report's keys search, in the report's order.
    void filterKeepsNameCodeOrAddressMatchesNewestFirst_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("codes");
        // The dates run 1 April, 10 March, 15 February, 2 January, so the order is S003, S002,
        // S004, S001, and S005 without a date goes to the end.
        QTest::newRow("empty text: all, undated last") << "" << QStringList{"S003", "S002", "S004", "S001", "S005"};
        // S004 matches by name and address, S001 by address alone; S004 comes first for its later
        // date, not for its better match.
        QTest::newRow("small letters match any case") << "erode" << QStringList{"S004", "S001"};
        QTest::newRow("inside an address") << "nagar" << QStringList{"S002"};
        QTest::newRow("by code") << "s00" << QStringList{"S003", "S002", "S004", "S001", "S005"};
        QTest::newRow("capitals in the text") << "AMBAL" << QStringList{"S003"};
        // "an" occurs twice in Anand and is also inside Mani and in the address of S002. Each
        // record still appears once, in date order.
        QTest::newRow("anywhere in the text, each record once") << "an" << QStringList{"S002", "S001", "S005"};
        QTest::newRow("nothing matches") << "zz" << QStringList{};
    }
    void filterKeepsNameCodeOrAddressMatchesNewestFirst()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, codes);
        // The keys come from the report's own description, so a change to its searched columns
        // shows up here. listed puts the records in order first and searched then filters them,
        // keeping that order.
        const ReportKeys keys = SupplierReport::description().keys;
        QCOMPARE(supplierCodesOf(ReportRecords::searched(ReportRecords::listed(register_(), keys), keys, search)),
                 codes);
    }

    void suggestionsGiveNamesThenCodesThenAddresses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        // Empty text offers nothing here, although the same empty text in the search keeps every
        // record.
        QTest::newRow("empty") << "" << QStringList{};
        // One name starts with "a", then two addresses follow in register order.
        QTest::newRow("names before addresses, any case")
            << "a" << QStringList{"Anand Papers", "anna nagar, Salem", "Ayyampettai"};
        // Erode is the name of S004 and the address of both S001 and S004, yet it appears once.
        QTest::newRow("a name equal to an address is offered once")
            << "er" << QStringList{"Erode"};
        QTest::newRow("codes") << "s00" << QStringList{"S001", "S002", "S003", "S004", "S005"};
        // The search finds "nagar" inside S002's address; suggestions match from the start of the
        // text and so offer nothing.
        QTest::newRow("start only, not inside") << "nagar" << QStringList{};
    }
    void suggestionsGiveNamesThenCodesThenAddresses()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        // The register goes in unsorted, so the codes are expected as S001 to S005, not newest
        // first.
        QCOMPARE(ReportRecords::suggestions(register_(), SupplierReport::description().keys, typed), offered);
    }

    void dateCellShowsTheLocalDay_data()
    {
        // The column holds a QJsonValue so that undefined, null and text can all be passed in.
        QTest::addColumn<QJsonValue>("date");
        QTest::addColumn<QString>("shown");
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "";
        QTest::newRow("stored date-time") << QJsonValue("2026-03-10 08:30:00.000") << "10-03-2026";
        // One second before midnight at the year's end: a time without a zone must be taken as
        // local, since a shift by even one hour forward would show 01-01-2027.
        QTest::newRow("with T") << QJsonValue("2026-12-31T23:59:59") << "31-12-2026";
        // The expected day is worked out in the zone of the machine running the test, because noon
        // UTC on 1 June is already 2 June at UTC+12 and beyond.
        const QDateTime utc(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
        QTest::newRow("zoned, to local time")
            << QJsonValue("2026-06-01T12:00:00Z") << utc.toLocalTime().toString(QStringLiteral("dd-MM-yyyy"));
        QTest::newRow("unreadable shows as stored") << QJsonValue("yesterday") << "yesterday";
    }
    void dateCellShowsTheLocalDay()
    {
        QFETCH(QJsonValue, date);
        QFETCH(QString, shown);
        QCOMPARE(SupplierReportRules::dateCell(supplier("S001", "", "", date)), shown);
    }

    void viewValuesNeedAWholeNumberId_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<qint64>("mobile"); // -1: none
        // Ten digits are too many for a 32-bit int, but a double holds them exactly.
        QTest::newRow("complete") << QJsonObject{{"id", 12}, {"supMobile", 9876543210.0}} << true << 9876543210LL;
        QTest::newRow("no mobile") << QJsonObject{{"id", 3}} << true << -1LL;
        // A mobile number held as text is treated as missing and does not stop the view from
        // opening; an id held as text does.
        QTest::newRow("mobile as text") << QJsonObject{{"id", 3}, {"supMobile", "98765"}} << true << -1LL;
        QTest::newRow("no id") << QJsonObject{{"supMobile", 9876543210.0}} << false << -1LL;
        QTest::newRow("id as text") << QJsonObject{{"id", "12"}} << false << -1LL;
        QTest::newRow("id with a fraction") << QJsonObject{{"id", 1.5}} << false << -1LL;
    }
    void viewValuesNeedAWholeNumberId()
    {
        QFETCH(QJsonObject, record);
        QFETCH(bool, opens);
        QFETCH(qint64, mobile);
        const auto values = SupplierReportRules::viewValuesOf(record);
        // Whether there is a result is compared first, and the values are read only if there is
        // one. A missing mobile number becomes -1 to match the table above.
        QCOMPARE(values.has_value(), opens);
        if (values)
            QCOMPARE(values->supMobile.value_or(-1), mobile);
    }

    void emptyRegisterShowsNoDataAndNoPrint()
    {
        SupplierReport *screen = openLoaded<SupplierReport>();
        QVERIFY(showsNoData(screen));
        QVERIFY(!printShown(screen));
        // Generate on an empty register must leave the message in place and still log both counts
        // as 0.
        ui::clickButton(screen, QStringLiteral("Generate"));
        QVERIFY(showsNoData(screen));
        QVERIFY(!printShown(screen));
        QVERIFY(consoleLines.contains(QStringLiteral("Data: 0 records")));
        QVERIFY(consoleLines.contains(QStringLiteral("Filtered Data Length: 0")));
    }

    void failedLoadShowsNoData_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("consoleLine");
        QTest::newRow("refused") << false << "Error: 500";
        // An empty consoleLine means that the wording is not fixed; the test then looks for any
        // line starting with "Error: ".
        QTest::newRow("connection dropped") << true << "";
    }
    void failedLoadShowsNoData()
    {
        QFETCH(bool, drop);
        QFETCH(QString, consoleLine);
        // Records are there to be fetched, so an empty report can come only from the failed
        // request.
        seedRegister();
        if (drop)
            server->dropPath("GET", QStringLiteral("fetch_supplier/"));
        else
            server->failPath("GET", QStringLiteral("fetch_supplier/"), 500);
        SupplierReport *screen = openLoaded<SupplierReport>();
        QVERIFY(showsNoData(screen));
        QVERIFY(!printShown(screen));
        QVERIFY(screen->allRecords().isEmpty());
        if (!consoleLine.isEmpty())
            QVERIFY(consoleLines.contains(consoleLine));
        else
            QVERIFY(std::any_of(consoleLines.cbegin(), consoleLines.cend(),
                                [](const QString &l) { return l.startsWith(QStringLiteral("Error: ")); }));
        // Unlike the entry screen, which raises an Error alert when its load fails, the report
        // stays quiet and shows no data.
        QVERIFY(!ui::alertShown(QStringLiteral("Error")));
    }

    void tableShowsTheRegisterNewestFirstInPagesOf25()
    {
        QJsonArray rows;
        // 26 records are one more than a page holds, so the second page has exactly one line. The
        // number also serves as the day in January, which keeps each date valid and different.
        for (int n = 1; n <= 26; ++n) {
            // S026 is the newest, S001 the oldest.
            rows.append(QJsonObject{{"supCode", QStringLiteral("S%1").arg(n, 3, 10, QLatin1Char('0'))},
                                    {"supName", QStringLiteral("Supplier %1").arg(n)},
                                    {"supAddress", QStringLiteral("Street %1").arg(n)},
                                    {"supMobile", QStringLiteral("98765432%1").arg(n, 2, 10, QLatin1Char('0'))},
                                    {"date", QStringLiteral("2026-01-%1 10:00:00.000").arg(n, 2, 10, QLatin1Char('0'))}});
        }
        server->seed(QStringLiteral("supplier"), rows);
        SupplierReport *screen = openLoaded<SupplierReport>();
        PaginatedDataTable *table = screen->table();
        QVERIFY(!showsNoData(screen));
        QVERIFY(printShown(screen));

        // The leading spaces are part of the heading texts and must match exactly.
        QCOMPARE(ui::tableHeadings(table), (QStringList{"S.No", "    Date", "Supplier Code", "Supplier/Company Name",
                                                        "Address", "   Mobile", "     Action"}));
        QCOMPARE(ui::tableLines(table), 25);
        QCOMPARE(cellText(screen, 0, 0), QStringLiteral("1"));
        QCOMPARE(cellText(screen, 24, 0), QStringLiteral("25"));
        // Record 26 has the latest date, so it leads the table. Its mobile number is 98765432
        // followed by 26.
        QCOMPARE((QStringList{cellText(screen, 0, 1), cellText(screen, 0, 2), cellText(screen, 0, 3),
                              cellText(screen, 0, 4), cellText(screen, 0, 5)}),
                 (QStringList{"26-01-2026", "S026", "Supplier 26", "Street 26", "9876543226"}));
        QCOMPARE(table->viewIndex(0, 3).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));

        // The serial number runs on over the pages: 25 ends the first and 26 starts the second,
        // where the oldest record, S001, is left.
        QTest::mouseClick(screen->table()->nextButton(), Qt::LeftButton);
        QCOMPARE(ui::tableLines(table), 1);
        QCOMPARE(cellText(screen, 0, 0), QStringLiteral("26"));
        QCOMPARE(cellText(screen, 0, 2), QStringLiteral("S001"));
    }

    void searchFiltersOnlyAfterGenerateThenAsTyped()
    {
        seedRegister();
        SupplierReport *screen = openLoaded<SupplierReport>();
        QCOMPARE(shownColumn(screen, 2), (QStringList{"S003", "S002", "S004", "S001", "S005"}));
        // The date column of the supplier without a date is empty.
        QCOMPARE(cellText(screen, 4, 1), QString());

        // The box capitalises the first letter, so "erode" reads back as "Erode". The table keeps
        // its five rows, as Generate has not been pressed.
        ui::type(screen, QStringLiteral("Search"), QStringLiteral("erode"));
        QCOMPARE(search(screen)->text(), QStringLiteral("Erode"));
        QCOMPARE(shownColumn(screen, 2).size(), 5);

        ui::clickButton(screen, QStringLiteral("Generate"));
        QCOMPARE(shownColumn(screen, 2), (QStringList{"S004", "S001"}));
        QVERIFY(consoleLines.contains(QStringLiteral("Search Text: Erode")));
        QVERIFY(consoleLines.contains(QStringLiteral("Filtered Data Length: 2")));

        // Each keystroke from now on filters at once.
        ui::keyClick(screen, QStringLiteral("Search"), Qt::Key_Backspace);
        // Three backspaces in all cut "Erode" down to "Er".
        ui::keyClick(screen, QStringLiteral("Search"), Qt::Key_Backspace);
        ui::keyClick(screen, QStringLiteral("Search"), Qt::Key_Backspace);
        QCOMPARE(search(screen)->text(), QStringLiteral("Er"));
        // S005 joins the result because "er" is inside Traders; having no date, it comes last.
        QCOMPARE(shownColumn(screen, 2), (QStringList{"S004", "S001", "S005"}));
        // No name, code or address in the register contains an x, so the message takes the table's
        // place and PRINT goes away.
        ui::type(screen, QStringLiteral("Search"), QStringLiteral("x"));
        QVERIFY(showsNoData(screen));
        QVERIFY(!printShown(screen));

        // A chosen suggestion filters too.
        ui::chooseSuggestion(screen, QStringLiteral("Search"), QStringLiteral("kov"), QStringLiteral("Kovai Cones"));
        QCOMPARE(search(screen)->text(), QStringLiteral("Kovai Cones"));
        QCOMPARE(shownColumn(screen, 2), QStringList{"S002"});
        QVERIFY(printShown(screen));

        // Emptying the box brings back all five rows without another press of Generate.
        ui::fill(screen, QStringLiteral("Search"), QString());
        QCOMPARE(shownColumn(screen, 2).size(), 5);
    }

    void suggestionBoxOffersTheRegister()
    {
        seedRegister();
        SupplierReport *screen = openLoaded<SupplierReport>();
        ui::type(screen, QStringLiteral("Search"), QStringLiteral("a"));
        // Polled, because the suggestions need not be up as soon as the key is pressed.
        QTRY_COMPARE(search(screen)->shownTexts(), (QStringList{"Anand Papers", "anna nagar, Salem", "Ayyampettai"}));
        ui::fill(screen, QStringLiteral("Search"), QStringLiteral("q"));
        // No name, code or address starts with "q", so the box shows its single placeholder entry
        // instead.
        QTRY_COMPARE(search(screen)->shownTexts(), QStringList{TypeAheadField::NoItemsFound});
        // Choosing before "Generate" changes the text, not the table.
        ui::chooseSuggestion(screen, QStringLiteral("Search"), QStringLiteral("sri"), QStringLiteral("Sri Ambal"));
        QCOMPARE(shownColumn(screen, 2).size(), 5);
    }

    void printHandsOverTheShownRowsInOrder()
    {
        seedRegister();
        SupplierReport *screen = openLoaded<SupplierReport>();
        // The search leaves two of the five rows, which lets the test tell the shown rows from the
        // whole register.
        ui::type(screen, QStringLiteral("Search"), QStringLiteral("erode"));
        ui::clickButton(screen, QStringLiteral("Generate"));
        ui::clickButton(screen, QStringLiteral("PRINT"));
        auto *document = ui::topPage<SupplierOverallReport>(navigator.get());
        QStringList printed;
        for (const QJsonValue &record : document->records())
            printed << record[QStringLiteral("supCode")].toString();
        // Register order would give S001 first; S004 in front shows that the document keeps the
        // table's order.
        QCOMPARE(printed, (QStringList{"S004", "S001"}));
        QCOMPARE(document->records().first()[QStringLiteral("supAddress")].toString(), QStringLiteral("Erode"));
    }

    void editIconOpensTheViewWithTheRowsValues()
    {
        server->seed(QStringLiteral("supplier"),
                     QJsonArray{QJsonObject{{"id", 12}, {"supCode", "S007"}, {"supName", "Kovai Cones"},
                                            {"supAddress", "Salem"}, {"pincode", "636001"},
                                            {"supMobile", "9876543210"}, {"date", "2026-01-01 10:00:00.000"}},
                                QJsonObject{{"id", 13}, {"supCode", "S008"}, {"supName", "New One"},
                                            {"date", "2026-02-01 10:00:00.000"}}});
        SupplierReport *screen = openLoaded<SupplierReport>();
        QCOMPARE(cellText(screen, 1, 2), QStringLiteral("S007"));
        // Column 6 is the Action column, the last of the seven headings.
        QVERIFY(ui::rowActionEnabled(screen->table(), 1, 6));
        ui::pressRowAction(screen->table(), 1, 6);
        auto *view = ui::topPage<supplierView>(navigator.get());
        QCOMPARE(ui::field<QLineEdit>(view, QStringLiteral("Supplier Code"))->text(), QStringLiteral("S007"));
        QCOMPARE(ui::field<QLineEdit>(view, QStringLiteral("Supplier/Company Name"))->text(),
                 QStringLiteral("Kovai Cones"));
        QCOMPARE(ui::field<QLineEdit>(view, QStringLiteral("Supplier Address"))->text(), QStringLiteral("Salem"));
        QCOMPARE(ui::field<QLineEdit>(view, QStringLiteral("Pincode"))->text(), QStringLiteral("636001"));
        QCOMPARE(ui::field<QLineEdit>(view, QStringLiteral("Supplier Mobile"))->text(), QStringLiteral("9876543210"));

        // A supplier from the entry screen has no address, pincode or mobile number in the register yet.
        ui::clickButton(view, QStringLiteral("BACK"));
        ui::topPage<SupplierReport>(navigator.get());
        // The same report object is used again: the view was opened on top of it and BACK returned
        // to it.
        ui::pressRowAction(screen->table(), 0, 6);
        view = ui::topPage<supplierView>(navigator.get());
        QCOMPARE(ui::field<QLineEdit>(view, QStringLiteral("Supplier Code"))->text(), QStringLiteral("S008"));
        QCOMPARE(ui::field<QLineEdit>(view, QStringLiteral("Pincode"))->text(), QString());
        // A missing number must show as an empty field, not as 0 or some other filler.
        QCOMPARE(ui::field<QLineEdit>(view, QStringLiteral("Supplier Mobile"))->text(), QString());
    }

    void headerButtonsReloadCloseAndCancel()
    {
        seedRegister();
        SupplierReport *first = openLoaded<SupplierReport>();
        ui::type(first, QStringLiteral("Search"), QStringLiteral("erode"));
        ui::clickButton(first, QStringLiteral("Generate"));

        // Refresh: a new report, loaded afresh, without the search.
        server->clearRequests();
        ui::clickButton(first, QStringLiteral("Refresh"));
        auto *second = ui::topPage<SupplierReport>(navigator.get());
        QVERIFY(second != first);
        // This report was opened by the button and not by openLoaded, so the test has to wait for
        // its fetch before counting requests or rows.
        QTRY_VERIFY(second->hasFetched());
        QVERIFY(server->drainRequests());
        // The log was cleared before the click, so the one GET belongs to the new report and not
        // to the first one's load.
        QCOMPARE(server->requests("GET", QStringLiteral("fetch_supplier/")).size(), 1);
        QCOMPARE(shownColumn(second, 2).size(), 5);
        QCOMPARE(search(second)->text(), QString());

        // Back closes only the top report.
        ui::clickButton(second, QStringLiteral("Back"));
        // Refresh put the second report on top of the first instead of replacing it, so Back
        // uncovers the first.
        QTRY_COMPARE(navigator->top(), static_cast<QWidget *>(first));

        ui::clickButton(first, QStringLiteral("CANCEL"));
        QCOMPARE(ui::alertText(QStringLiteral("Confirmation")), QStringLiteral("Do you want to cancel?"));
        ui::pressAlertButton(QStringLiteral("Confirmation"), QStringLiteral("No"));
        // The first dialog must be gone before CANCEL is pressed again, or the next button press
        // could reach the old one.
        ui::waitForNoAlert(QStringLiteral("Confirmation"));
        QCOMPARE(navigator->top(), static_cast<QWidget *>(first));
        ui::clickButton(first, QStringLiteral("CANCEL"));
        // Yes leaves the report for the Home page, whereas No left it on top.
        ui::pressAlertButton(QStringLiteral("Confirmation"), QStringLiteral("Yes"));
        ui::topPage<Home>(navigator.get());
    }
};

CONEDESK_TEST_MAIN(TestSupplierReport)
#include "test_supplier_report.moc"
