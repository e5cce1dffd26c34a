/*
 * Exercises the report frame and the record functions beneath it over small registers of
 * customers, items and machines. Some tests call ReportRecords or ReportStore directly on rows
 * built in memory; others seed the fixture's server, open a frame with openLoaded and work its
 * fields and buttons as a clerk would. Seeding has to come first, because openLoaded returns only
 * after the list was fetched or the wait ran out. The screens are started before each test row and
 * stopped after it, and the callbacks of the report under test leave their traces in one shared
 * record that is emptied at the same time.
 */
#include "platform/date_picker_field.h"
#include "platform/formatting.h"
#include "support/test_main.h"
#include "platform/paginated_data_table.h"
#include "platform/type_ahead_field.h"
#include "shell/home.h"
#include "shell/report_frame.h"
#include "shell/report_filter.h"
#include "support/screen_fixture.h"
#include "support/ui_helpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QColor>
#include <QFont>
#include <QtTest>

#include <algorithm>
#include <numeric>

namespace {

// Builds a customer row. A null date leaves the key out altogether, which is how the tests make an
// undated record, and an amount of 0 leaves out "pincode". The address is derived from the name,
// so a search for "street of b" can match a record through its address alone.
Row record(const QString &number, const QString &name, const QString &date, double amount = 0)
{
    Row row{{"custCode", number}, {"custName", name}, {"custAddress", "Street of " + name}, {"custMobile", 9000000000.0}};
    if (!date.isNull())
        row.insert("date", date);
    // The amount is stored as text: 10.5 becomes "10.5". The total test names this key as its
    // amount key.
    if (amount != 0)
        row.insert("pincode", QString::number(amount));
    return row;
}

// An item of the item register: a report keyed on its `createdDate` and ordered by its group and name.
Row item(const QString &group, const QString &name, const QString &createdDate)
{
    Row row{{"itemGroup", group}, {"itemName", name}};
    if (!createdDate.isNull())
        row.insert("createdDate", createdDate);
    return row;
}

// A machine of the machine register: its purchase and warranty dates make a period.
Row machine(const QString &name, const QString &purchaseDate, const QString &warrantyDate)
{
    Row row{{"machineName", name}};
    if (!purchaseDate.isNull())
        row.insert("purchaseDate", purchaseDate);
    // A machine without this key has a period with no end, which the overlap rule does not let
    // through.
    if (!warrantyDate.isNull())
        row.insert("warrantyDate", warrantyDate);
    return row;
}

// Reads one key of a list of rows in order, so a single comparison checks both which rows are
// there and how they are sorted. A value that is no text comes out as an empty string.
QStringList valuesOf(const QList<Row> &rows, const QString &key)
{
    QStringList values;
    for (const Row &row : rows)
        values << row.value(key).toString();
    return values;
}

QStringList numbersOf(const QList<Row> &rows)
{
    QStringList numbers;
    for (const Row &row : rows)
        numbers << row.value("custCode").toString();
    return numbers;
}

QStringList numbersOf(const QList<ReportRecord> &records)
{
    QStringList numbers;
    for (const ReportRecord &record : records)
        numbers << record.row.value("custCode").toString();
    return numbers;
}

// The search and suggestion keys the customer tests share. The order of the suggestion keys
// matters, since names are offered before codes. The list order is left at its default, which the
// tests below read as newest first by "date", undated records last.
ReportKeys keys()
{
    ReportKeys keys;
    keys.searchKeys = {"custName", "custCode"};
    keys.suggestionKeys = {"custName", "custCode"};
    return keys;
}

// What the frame test's report remembers of what its rows and buttons did.
struct Calls
{
    // Lines written by the row actions and by some print callbacks, in the order they ran; a test
    // compares the whole list, so an extra call fails it too.
    QStringList actions;
    // The records handed to the print callback last. It is empty until a document is made, which
    // the print test uses to tell whether the rows have arrived yet.
    QJsonArray printed;
};

// Figures that keep each record's code, as a summary keeps what it adds up.
struct KeptCodes final : ReportFigures
{
    // The codes in the order the rows were read. The store makes this object through
    // ReportKeys::figures, and the test casts the store's figures back to this type to look at
    // them.
    QStringList codes;
    bool finished = false;
    void read(const Row &row) override { codes << rowText(row, "custCode"); }
    void finish() override { finished = true; }
};

} // namespace

// The report frame, tested once through a small report over the customer register; each report then tests only
// its own rules and columns.
class TestReportFrame : public QObject, private ScreenFixture
{
    Q_OBJECT
private:
    // The callbacks made in description() capture this object and write here. init empties it, so
    // one row's actions cannot show up in the next.
    Calls calls;

    // The report most tests start from: no date rule, printing and row actions recorded in calls.
    // A test changes the returned copy before it opens the frame. The default policy holds the
    // search back until Generate is pressed.
    ReportDescription description(SearchPolicy policy = SearchPolicy::AfterGenerate)
    {
        ReportDescription report;
        report.route = QStringLiteral("customer_report");
        report.title = QStringLiteral("Test Report");
        report.listPath = QStringLiteral("getcustomers/");
        report.listName = QStringLiteral("the test list");
        report.keys = keys();
        // Tests address columns by place: 0 the serial number, 1 the code, 2 the name, 3 the
        // action. Putting a column in between would shift those numbers throughout the class.
        report.columns = {RecordColumn::serial("S.No"), RecordColumn::key("Number", "custCode"),
                          RecordColumn::key("Name", "custName"),
                          RecordColumn::actionColumn("Action", "✎", "Edit")};
        // Two rows to a page make three records fill a second page. Tests that compare a longer
        // list with the table's column raise this, as the table gives just the rows of its current
        // page.
        report.rowsPerPage = 2;
        report.searchPolicy = policy;
        // Keeps the records given and returns a bare widget in place of a document. The frame
        // opens it as a page, so a test that goes on with the report closes it first.
        report.printScreen = [this](const QJsonArray &shown) {
            calls.printed = shown;
            return new QWidget;
        };
        // Joins the action's name and the record's code, as in "Edit C1", so a test sees both
        // which action was pressed and which record it was given.
        report.rowAction = [this](QWidget *, const Row &row, const QString &action) {
            calls.actions << action + " " + row.value("custCode").toString();
        };
        return report;
    }
    // Opens a frame on the navigator and waits for its first fetch to end. A failed fetch ends the
    // wait as well, so the tests of failed loads use the same way in.
    ReportFrame *openLoaded(ReportDescription report)
    {
        auto *frame = new ReportFrame(std::move(report));
        navigator->push(frame);
        // QTRY_VERIFY leaves the enclosing function with a plain return when it fails, which a
        // function returning a pointer cannot hold. The lambda gives it a void function; on a
        // timeout the failure is recorded and the frame is still returned.
        [&] { QTRY_VERIFY(frame->hasFetched()); }();
        return frame;
    }
    // Puts rows into one table of the server. The order given here is the order later called "as
    // sent", so it is part of what the ordering tests check.
    void seed(const QList<Row> &rows, const QString &table = QStringLiteral("customer"))
    {
        QJsonArray array;
        for (const Row &row : rows)
            array.append(row);
        server->seed(table, array);
    }
    // A report over the item register (GET "getallitem"), listing the item names.
    ReportDescription itemReport()
    {
        // Starts from the customer report and replaces what names customer keys. The list order is
        // not set here: items have "createdDate" and no "date", so a test that depends on their
        // order sets its own.
        ReportDescription report = description();
        report.listPath = QStringLiteral("getallitem");
        report.keys.searchKeys = report.keys.suggestionKeys = {"itemName"};
        report.columns = {RecordColumn::serial("S.No"), RecordColumn::key("Name", "itemName")};
        report.rowsPerPage = 10;
        return report;
    }
    // The same over the machine register (GET "machine_report/").
    ReportDescription machineReport()
    {
        ReportDescription report = itemReport();
        report.listPath = QStringLiteral("machine_report/");
        report.keys.searchKeys = report.keys.suggestionKeys = {"machineName"};
        // Machines have no single date to sort by, so they stay as sent and the overlap test can
        // expect its names in the order seeded.
        report.keys.order = ReportOrder::asSent();
        report.columns = {RecordColumn::serial("S.No"), RecordColumn::key("Name", "machineName")};
        return report;
    }
    // False both for a button that is absent and for one that is hidden; the first button with
    // this text decides. isVisibleTo asks whether it would show if the screen did, so the screen
    // need not be on the display itself.
    static bool buttonShown(QWidget *screen, const QString &text)
    {
        for (auto *button : screen->findChildren<QPushButton *>()) {
            if (button->text() == text)
                return button->isVisibleTo(screen);
        }
        return false;
    }
    // The same for labels. It serves for fixed texts such as "No Data Available" and for the total
    // line, whose text the caller reads from the frame.
    static bool labelShown(QWidget *screen, const QString &text)
    {
        for (auto *label : screen->findChildren<QLabel *>()) {
            if (label->text() == text)
                return label->isVisibleTo(screen);
        }
        return false;
    }

private Q_SLOTS:
    // Runs before each test and, for a test with data, before each of its rows, so every row
    // starts with a new server and emptied calls.
    void init()
    {
        calls = {};
        QVERIFY2(startScreens(), qPrintable(server->errorString()));
    }
    void cleanup() { stopScreens(); }

    // Each order over the item register as the data server sends it: b-small, Alpha, A-large, alpha, Zed.
    void ordersListTheRegister_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("names");
        // The kind of order travels through the table as an int, which Qt knows as a column type
        // without a declaration, and is cast back in the test.
        const auto newest = int(ReportOrder::Kind::NewestByKey);
        // Alpha and alpha share 1 March and keep the order sent; b-small of 1 February and Zed of
        // 15 January follow. A-large has no date, so it comes last though it was sent third.
        QTest::newRow("newest by its key; one moment in the order sent; undated last")
            << newest << QStringList{"createdDate"} << QStringList{"Alpha", "alpha", "b-small", "Zed", "A-large"};
        // With no record holding the key, each counts as undated and ties with the others, so the
        // sort has to be stable to give back the order sent.
        QTest::newRow("newest by a key no record has: as sent")
            << newest << QStringList{"date"} << QStringList{"b-small", "Alpha", "A-large", "alpha", "Zed"};
        // Bag comes before Box and Box before Cone. Within Box, "A-large" precedes "b-small" as A
        // is 65 and b is 98; within Cone, "Alpha" precedes "alpha" by 65 against 97.
        QTest::newRow("ascending by group, then name, by character codes")
            << int(ReportOrder::Kind::AscendingByKeys) << QStringList{"itemGroup", "itemName"}
            << QStringList{"Zed", "A-large", "b-small", "Alpha", "alpha"};
        // With the name left out of the keys, b-small stays before A-large, because it was sent
        // first within Box.
        QTest::newRow("ascending by group alone: equal groups as sent")
            << int(ReportOrder::Kind::AscendingByKeys) << QStringList{"itemGroup"}
            << QStringList{"Zed", "b-small", "A-large", "Alpha", "alpha"};
        QTest::newRow("as sent") << int(ReportOrder::Kind::AsSent) << QStringList{}
                                 << QStringList{"b-small", "Alpha", "A-large", "alpha", "Zed"};
    }
    void ordersListTheRegister()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, names);
        seed({item("Box", "b-small", "2026-02-01 09:00:00.000"), item("Cone", "Alpha", "2026-03-01 09:00:00.000"),
              item("Box", "A-large", QString()), item("Cone", "alpha", "2026-03-01 09:00:00.000"),
              item("Bag", "Zed", "2026-01-15 09:00:00.000")},
             QStringLiteral("item"));
        ReportDescription report = itemReport();
        report.keys.order = {ReportOrder::Kind(kind), keys};
        ReportFrame *frame = openLoaded(report);
        // The list the frame holds and the column the table draws are checked apart; with ten rows
        // to a page the five items fit on one.
        QCOMPARE(valuesOf(frame->shownRecords(), "itemName"), names);
        QCOMPARE(ui::tableColumn(frame->table(), 1), names);
        // A search keeps the order.
        ui::fill(frame, "Search", "l");
        // The report searches after Generate, so the press is needed for the text to act. The
        // letter "l" is in four of the names and not in "Zed", so the expectation is the old order
        // less that one name.
        ui::clickButton(frame, "Generate");
        QStringList withL = names;
        withL.removeAll(QStringLiteral("Zed"));
        QCOMPARE(valuesOf(frame->shownRecords(), "itemName"), withL);
        // The plain-row form of the order is the frame's.
        QList<Row> rows;
        // Ordering the server's own rows without a frame has to give the same names, so that lists
        // made outside a report cannot drift from those inside one.
        for (const QJsonValue &row : server->rows(QStringLiteral("item")))
            rows << row.toObject();
        QCOMPARE(valuesOf(ReportRecords::ordered(rows, report.keys.order), "itemName"), names);
    }

    // One line per number: every record without the number has the empty number, so all of them make one line.
    void onePerDocumentKeepsTheFirstOfEach_data()
    {
        QTest::addColumn<QList<Row>>("rows");
        QTest::addColumn<QString>("documentKey");
        QTest::addColumn<QStringList>("alsoKeys");
        QTest::addColumn<QStringList>("lines"); // the names of the records kept
        const auto order = [](const QString &number, const QString &name) {
            Row row{{"custName", name}};
            // A null number leaves the key out, while an empty one is stored as an empty text; the
            // rows below need both to show that they group alike.
            if (!number.isNull())
                row.insert("orderNo", number);
            return row;
        };
        // The first record of each number stays, in its own place: a1 for SO-A, x1 for the empty
        // number and b1 for SO-B. Later ones are dropped wherever they stand, not just when they
        // are neighbours.
        QTest::newRow("five of SO-A, one of SO-B, two without a number: three lines")
            << QList<Row>{order("SO-A", "a1"), order("SO-A", "a2"), order(QString(), "x1"), order("SO-A", "a3"),
                          order("SO-B", "b1"), order("SO-A", "a4"), order(QString(), "x2"), order("SO-A", "a5")}
            << "orderNo" << QStringList{} << QStringList{"a1", "x1", "b1"};
        QTest::newRow("an empty, a null and a missing number are one number")
            << QList<Row>{order("", "e"), Row{{"custName", "n"}, {"orderNo", QJsonValue::Null}}, order(QString(), "m")}
            << "orderNo" << QStringList{} << QStringList{"e"};
        // The key is compared as text, so the JSON number 7 and the text "7" name one document,
        // and the earlier record is kept.
        QTest::newRow("a number as a number and as its text are one number")
            << QList<Row>{Row{{"custName", "d"}, {"orderNo", 7}}, order("7", "t")} << "orderNo" << QStringList{} << QStringList{"d"};
        // An empty document key switches the grouping off; it does not gather the records under
        // one empty number.
        QTest::newRow("without a document key every record is a line")
            << QList<Row>{order("SO-A", "a1"), order("SO-A", "a2"), order(QString(), "x")} << "" << QStringList{}
            << QStringList{"a1", "a2", "x"};
        const auto receipt = [](const QString &number, const QString &date, const QString &name) {
            return Row{{"orderNo", number}, {"date", date}, {"custName", name}};
        };
        // The key is number and date together. r1b repeats both of r1 and drops out, r2 has
        // another date and r3 another number, so three lines remain.
        QTest::newRow("one line per number and date: a second receipt of the same invoices has its own")
            << QList<Row>{receipt("A, B", "2024-01-05 10:00:00.000", "r1"), receipt("A, B", "2024-01-05 10:00:00.000", "r1b"),
                          receipt("A, B", "2024-01-06 09:00:00.000", "r2"), receipt("A", "2024-01-05 10:00:00.000", "r3")}
            << "orderNo" << QStringList{"date"} << QStringList{"r1", "r2", "r3"};
        // Joined without a separator, "A" with "B" and "AB" with an empty date would both read
        // "AB" and wrongly fall into one line.
        QTest::newRow("the parts of the key are kept apart")
            << QList<Row>{receipt("A", "B", "ab"), receipt("AB", "", "a-b")} << "orderNo" << QStringList{"date"}
            << QStringList{"ab", "a-b"};
        QTest::newRow("nothing") << QList<Row>{} << "orderNo" << QStringList{} << QStringList{};
    }
    void onePerDocumentKeepsTheFirstOfEach()
    {
        QFETCH(QList<Row>, rows);
        QFETCH(QString, documentKey);
        QFETCH(QStringList, alsoKeys);
        QFETCH(QStringList, lines);
        // prepare keeps the order it is given, which onePerDocument relies on to know the first.
        // The receipts show it: r1 comes out ahead of r2, although r2 has the later date.
        const QList<ReportRecord> kept =
            ReportRecords::onePerDocument(ReportRecords::prepare(rows, keys()), documentKey, alsoKeys);
        QCOMPARE(valuesOf(ReportRecords::rowsOf(kept), "custName"), lines);
    }

    // Records of one number and one name are one line; the same number under another name is a line of its own.
    void onePerCombinationOfKeys()
    {
        ReportKeys combined = keys();
        combined.order = ReportOrder::asSent();
        combined.documentKey = "custCode";
        // These keys are added to documentKey. The third row repeats C1 with Arun and is dropped;
        // C1 with Bala and C2 with Arun each differ in one part and stay. The order as sent makes
        // the first of a pair the earlier row.
        combined.documentKeys = {"custName"};
        const QList<Row> rows{record("C1", "Arun", {}), record("C1", "Bala", {}), record("C1", "Arun", {}),
                              record("C2", "Arun", {})};
        QCOMPARE(valuesOf(ReportRecords::listed(rows, combined), "custName"), (QStringList{"Arun", "Bala", "Arun"}));
        QCOMPARE(numbersOf(ReportRecords::listed(rows, combined)), (QStringList{"C1", "C1", "C2"}));
    }

    // A summary of the frame follows the records shown, a picked date and a Generate that passed the dates, and
    // a document made of the frame sees them too.
    void summaryLineAndDocumentOfTheFrame()
    {
        seed({record("C1", "Arun", "2026-01-01 09:00:00.000"), record("C2", "Bala", "2026-02-01 09:00:00.000")});
        ReportDescription report = description(SearchPolicy::FromLoad);
        report.dates = ReportDateRule::onDay("date");
        // The line is worked out from the frame itself, so it can read the date fields, which
        // totalLine in later tests is not given. It has to be refreshed after a date pick too, not
        // just after the shown records change.
        report.summaryLine = [](const ReportFrame &frame) {
            return QStringLiteral("%1 shown, %2 applied, from %3")
                .arg(frame.shownCount())
                .arg(frame.datesApplied() ? "dates" : "no dates")
                .arg(frame.fromField()->date().toString(Qt::ISODate));
        };
        // Renames the button, and the test then presses it under this name.
        report.generateText = QStringLiteral("Calculate");
        // The last step prints with no record shown. Without this the print button would be hidden
        // for an empty list, as loadsPagesAndShowsNoDataWhenEmpty checks.
        report.printWhenEmpty = true;
        // description() has already set printScreen; the action expected at the end shows that
        // this callback is run for a report that has both.
        report.printScreenOf = [this](const ReportFrame &frame, const QJsonArray &shown) {
            calls.actions << QStringLiteral("printed %1 of %2, %3 given")
                                 .arg(frame.shownCount())
                                 .arg(frame.toField()->date().day())
                                 .arg(shown.size());
            return new QWidget;
        };
        ReportFrame *frame = openLoaded(report);
        // No day is picked yet, and an invalid QDate turns into an empty text, so the line ends
        // after "from ".
        QCOMPARE(frame->totalText(), QStringLiteral("2 shown, no dates applied, from "));
        ui::fill(frame, "Search", "bal");
        QCOMPARE(frame->totalText(), QStringLiteral("1 shown, no dates applied, from "));
        ui::pickDate(frame, "From Date", QDate(2026, 1, 1));
        // A picked date shows in the line at once, while "no dates applied" stays until Generate
        // has accepted both dates.
        QCOMPARE(frame->totalText(), QStringLiteral("1 shown, no dates applied, from 2026-01-01"));
        ui::pickDate(frame, "To Date", QDate(2026, 1, 31));
        ui::clickButton(frame, "Calculate");
        // "bal" still stands in the search and finds Bala alone, dated 1 February at 09:00. The
        // range ends with 31 January, so nothing is left.
        QCOMPARE(frame->totalText(), QStringLiteral("0 shown, dates applied, from 2026-01-01"));
        QVERIFY(labelShown(frame, frame->totalText()));
        ui::clickButton(frame, "PRINT");
        // The 31 is the day of the To date, read from the frame while the document is made; the
        // records shown and the records given are both 0.
        QCOMPARE(calls.actions, QStringList{"printed 0 of 31, 0 given"});
    }

    // A line that shows from the first press of Generate shows after one whose dates were refused too.
    void aLineFollowsEveryPressOfGenerate()
    {
        seed({record("C1", "Arun", "2026-01-01 09:00:00.000")});
        ReportDescription report = description(SearchPolicy::SearchFirstThenDates);
        report.dates = ReportDateRule::onDay("date");
        report.summaryLine = [](const ReportFrame &frame) {
            // An empty text before the first press means there is no line to show yet.
            return frame.hasGenerated() ? QStringLiteral("%1 after Generate").arg(frame.shownCount()) : QString();
        };
        ReportFrame *frame = openLoaded(report);
        QVERIFY(!frame->hasGenerated());
        QCOMPARE(frame->totalText(), QString());
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->errorText(), QStringLiteral("* Enter a 'From and To Date'."));
        // hasGenerated counts the press and not its outcome. The dates were refused, so the one
        // record is still listed and the line reads 1.
        QVERIFY(frame->hasGenerated());
        QCOMPARE(frame->totalText(), QStringLiteral("1 after Generate"));
        QVERIFY(labelShown(frame, frame->totalText()));
    }

    // The plain-row form a list outside a report, or a report's own test, reads: what the frame lists, searches
    // and suggests of the same rows.
    void plainRowsFollowTheFramesRules_data()
    {
        QTest::addColumn<QString>("documentKey");
        QTest::addColumn<bool>("firstReceived");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("listed");   // the names the list shows
        QTest::addColumn<QStringList>("searched"); // the names of the listed rows that pass the search
        QTest::addColumn<QStringList>("offered");  // the suggestions for the search text
        QTest::newRow("every record, newest first")
            << "" << false << "a" << QStringList{"a-new", "b", "x", "a-old"} << QStringList{"a-new", "a-old"}
            << QStringList{"a-new", "a-old"};
        // With firstReceived off, the rows are sorted before they are grouped, so SO-1 is
        // represented by a-new of 1 March and not by a-old of 1 January.
        QTest::newRow("one line per number, the newest record of it")
            << "orderNo" << false << "SO-1" << QStringList{"a-new", "b", "x"} << QStringList{"a-new"}
            << QStringList{"SO-1"};
        // With it on, the grouping comes first: a-old was sent before a-new and stands for SO-1.
        // The sorting follows, which puts this record of 1 January behind b and x.
        QTest::newRow("one line per number, the record sent first")
            << "orderNo" << true << "" << QStringList{"b", "x", "a-old"} << QStringList{"b", "x", "a-old"}
            << QStringList{};
        // The search finds "O-2" inside "SO-2", while a suggestion has to begin with the typed
        // text, so the same text offers nothing.
        QTest::newRow("the search ignores case and looks inside")
            << "orderNo" << false << "O-2" << QStringList{"a-new", "b", "x"} << QStringList{"b"} << QStringList{};
    }
    void plainRowsFollowTheFramesRules()
    {
        QFETCH(QString, documentKey);
        QFETCH(bool, firstReceived);
        QFETCH(QString, search);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, searched);
        QFETCH(QStringList, offered);
        const auto order = [](const QString &number, const QString &name, const QString &date) {
            return Row{{"orderNo", number}, {"custName", name}, {"date", date}};
        };
        const QList<Row> rows{order("SO-1", "a-old", "2026-01-01 09:00:00.000"),
                              order("SO-2", "b", "2026-02-01 09:00:00.000"),
                              order("SO-1", "a-new", "2026-03-01 09:00:00.000"),
                              order("", "x", "2026-01-15 09:00:00.000")};
        ReportKeys keys;
        keys.order = ReportOrder::newestBy("date");
        keys.searchKeys = {"custName", "orderNo"};
        keys.suggestionKeys = {"custName", "orderNo"};
        keys.documentKey = documentKey;
        keys.firstReceivedPerDocument = firstReceived;
        // The search and the suggestions are given the lines that remain after sorting and
        // grouping, not the raw rows, so a dropped record can be neither found nor offered.
        const QList<Row> lines = ReportRecords::listed(rows, keys);
        QCOMPARE(valuesOf(lines, "custName"), listed);
        QCOMPARE(valuesOf(ReportRecords::searched(lines, keys, search), "custName"), searched);
        QCOMPARE(ReportRecords::suggestions(lines, keys, search), offered);
    }

    void suggestionsGoKeyByKeyEachTextOnce_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        // The texts are gathered key by key: both names come before the code A1. "Arun" and "arun"
        // differ in case and count as two texts, although the typed case is ignored.
        QTest::newRow("names first, then numbers") << "a" << QStringList{"Arun", "arun", "A1"};
        // B2 is the name of the third record and the code of the second; it is met under the name
        // first and not repeated under the code.
        QTest::newRow("a text in two keys is offered once") << "b" << QStringList{"B2"};
        QTest::newRow("the typed case does not matter") << "AR" << QStringList{"Arun", "arun"};
        QTest::newRow("starts with, not contains") << "run" << QStringList{};
        QTest::newRow("nothing typed") << "" << QStringList{};
    }
    void suggestionsGoKeyByKeyEachTextOnce()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        // The last row has no name. It must add no empty entry to the suggestions.
        const QList<ReportRecord> records = ReportRecords::prepare(
            {record("A1", "Arun", {}), record("B2", "arun", {}), record("C3", "B2", {}), Row{{"custCode", "D4"}}},
            keys());
        QCOMPARE(ReportRecords::suggestions(records, typed), offered);
    }

    // The search field's suggestions after every key of a typing ('<' a backspace) are the rule's for the text it
    // leaves, whether the key narrowed the text, widened it or both within one change.
    void suggestionsFollowEveryKeyAsTheRuleOffers_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::newRow("narrowing") << "arun";
        QTest::newRow("narrowing, then taken back") << "aru<<<<";
        // After "aru" the texts run ar, arl, ar, arn, ar, a, ab. Suggestions narrowed from an
        // earlier result have to be widened again at each step back.
        QTest::newRow("taken back and typed anew") << "aru<l<n<<b";
        // "arz" offers nothing, so going back to "a" cannot be answered from the previous
        // suggestions; the full list is needed again before "an" leaves Anand.
        QTest::newRow("from nothing found back to many") << "arz<<n";
        // At "a9" no name is left and the code A9 remains, so the narrowing has to carry the codes
        // along with the names.
        QTest::newRow("numbers after names") << "a<a9";
        QTest::newRow("first keys each on their own") << "a<b<A<9<";
        // No text starts with z. The empty result for that first key must not be taken for the
        // start of the next word.
        QTest::newRow("a first key no text starts with") << "z<an";
    }
    void suggestionsFollowEveryKeyAsTheRuleOffers()
    {
        QFETCH(QString, keys);
        const QList<Row> rows{record("A1", "Arun", "2026-01-01"), record("AR9", "Arul", "2026-01-02"),
                              record("B2", "Anand", "2026-01-03"), record("C3", "arun", "2026-01-04"),
                              record("A9", "Bala", "2026-01-05")};
        seed(rows);
        ReportFrame *frame = openLoaded(description(SearchPolicy::FromLoad));
        // The QString named keys in this slot hides the helper of that name, so the helper is
        // called with its scope in front.
        const QList<ReportRecord> records = ReportRecords::prepare(rows, ::keys());
        TypeAheadField *search = frame->searchField();
        search->setFocus();
        for (const QChar key : keys) {
            if (key == QLatin1Char('<'))
                QTest::keyClick(search, Qt::Key_Backspace);
            else
                QTest::keyClicks(search, QString(key));
            // Compared after each key without waiting, so the field must have its suggestions
            // ready when the key returns. The expected list is made for the text in the field,
            // whose first letter the field may have turned into a capital.
            QCOMPARE(search->suggestions(), ReportRecords::suggestions(records, search->text()));
        }
    }

    void suggestionsInTheListedOrder_data()
    {
        QTest::addColumn<bool>("listedOrder");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("as received") << false << QStringList{"Zed", "Zara", "Zoe"};
        QTest::newRow("as listed: newest first, undated last") << true << QStringList{"Zara", "Zed", "Zoe"};
    }
    // A report may offer its suggestions in the order it lists its records rather than in the order received.
    void suggestionsInTheListedOrder()
    {
        QFETCH(bool, listedOrder);
        QFETCH(QStringList, offered);
        ReportKeys ordered = keys();
        // Only the order of the suggestions changes with this flag; the set of texts offered is
        // the same in both rows.
        ordered.suggestionsInListedOrder = listedOrder;
        const QList<Row> rows{record("C1", "Zed", "2026-01-01"), record("C2", "Zoe", {}),
                              record("C3", "Zara", "2026-03-01")};
        // Received as Zed, Zara, Zoe. Sorted newest first that becomes Zara of March, Zed of
        // January, then Zoe without a date, so the two orders differ and the flag has a visible
        // effect.
        QList<Row> received{rows.at(0), rows.at(2), rows.at(1)};
        QCOMPARE(ReportRecords::suggestions(received, ordered, "z"), offered);
        // The store prepares its suggestions when it is made, the plain form above when it is
        // asked; both have to offer the same texts.
        const ReportStore store = ReportStore::of(received, ordered);
        QCOMPARE(ReportRecords::suggestions(store.suggestions(), "z"), offered);
    }

    void dayCellsShowTheLocalDay_data()
    {
        QTest::addColumn<QJsonValue>("date");
        QTest::addColumn<QString>("cell");
        const QString zoned = QStringLiteral("2024-06-30T20:00:00.000Z");
        QTest::newRow("local text") << QJsonValue("2024-06-09 10:00:00.000") << "09-06-2024";
        // The expected day is worked out by the same conversion to local time, so the row holds in
        // any zone: 20:00 UTC on 30 June is already 1 July in a zone of +05:30.
        QTest::newRow("a zoned moment in local time")
            << QJsonValue(zoned)
            << QDateTime::fromString(zoned, Qt::ISODateWithMs).toLocalTime().toString("dd-MM-yyyy");
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "";
        // A text that is no date gives an empty cell and is not shown as it stands.
        QTest::newRow("no date") << QJsonValue("soon") << "";
    }
    void dayCellsShowTheLocalDay()
    {
        QFETCH(QJsonValue, date);
        QFETCH(QString, cell);
        Row row{{"invoiceNo", "1"}};
        if (!date.isUndefined())
            row.insert("date", date);
        QCOMPARE(ReportRecords::dayCell(row), cell);
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("number"); // -1: none
        QTest::newRow("whole") << QJsonValue(7) << qint64(7);
        // A number with a fraction is refused and not rounded; the text "7" in the next row is
        // refused as well, since only JSON numbers count.
        QTest::newRow("fraction") << QJsonValue(7.5) << qint64(-1);
        QTest::newRow("text") << QJsonValue("7") << qint64(-1);
        // 2^53 is the last value accepted. Beyond it a double can no longer hold every whole
        // number, so 9007199254740994 is turned down although that one happens to be exact.
        QTest::newRow("2^53 still exact") << QJsonValue(9007199254740992.0) << qint64(9007199254740992LL);
        QTest::newRow("past 2^53") << QJsonValue(9007199254740994.0) << qint64(-1);
        QTest::newRow("null") << QJsonValue() << qint64(-1);
    }
    void wholeNumbers()
    {
        QFETCH(QJsonValue, value);
        QFETCH(qint64, number);
        // The result is optional. -1 stands for "no value" in the table, so no row may expect -1
        // as a number.
        QCOMPARE(ReportRecords::wholeNumber(value).value_or(-1), number);
    }

    // The store keeps each row as the bytes the server sent and reads it again when it is shown: braces and
    // quotes inside texts, nested values and blanks between the rows come back as they were sent.
    void storedRowsReadBackAsSent_data()
    {
        QTest::addColumn<QByteArray>("body");
        // A reader that counts braces has to skip those inside texts. The second name also ends in
        // an escaped backslash right before the closing quote, which must not be read as an
        // escaped quote.
        QTest::newRow("braces, brackets and quotes in texts")
            << QByteArray("[{\"custCode\":\"C1\",\"custName\":\"A {b} [c]\"},{\"custCode\":\"C2\",\"custName\":\"say \\\"}\\\" \\\\\"}]");
        // Blanks, tabs and line ends stand around the rows, the colons and the comma, and the
        // inner text "}]" looks like the end of the list.
        QTest::newRow("nested values and blanks between rows")
            << QByteArray("[ \n {\"custCode\" : \"C1\", \"nested\": {\"a\": [1, {\"b\": \"}]\"}]}} ,\r\n\t{\"custCode\":\"C2\"} ]");
        // Covers an accented letter and a surrogate pair written as escapes, and a text in which
        // an escaped backslash is followed directly by an escaped quote, so escapes have to be
        // read in pairs.
        QTest::newRow("escaped and wide characters")
            << QByteArray("[{\"custName\":\"\\u00e9t\\u00e9 \\ud83d\\ude00\",\"custCode\":\"\\\\\\\"{\"}]");
        QTest::newRow("numbers, nulls and truth values")
            << QByteArray("[{\"custMobile\":9876543210,\"pincode\":null,\"ok\":true},{\"custMobile\":-1.5e3}]");
        QTest::newRow("no records") << QByteArray("[]");
        // A row keeps its values alone where its keys are those of a row before it: rows of other keys, of the
        // same keys in another order, of fewer keys and of none read back as sent, and so does a value that
        // holds what separates the values.
        QTest::newRow("rows of other keys between rows of the same keys")
            << QByteArray("[{\"custCode\":\"C1\",\"n\":1},{\"custName\":\"B\"},{\"custCode\":\"C3\",\"n\":3},"
                          "{\"n\":4,\"custCode\":\"C4\"},{\"custCode\":\"C5\"},{},{\"custCode\":\"C7\",\"n\":7}]");
        // Both rows have the same keys, so their values are stored without them. The commas and
        // brackets inside the texts and nested values must not be taken for the borders between
        // values.
        QTest::newRow("values that hold commas, colons and brackets")
            << QByteArray("[{\"custCode\":\"a,b:c\",\"n\":[1,{\"x\":\",\"}],\"o\":{}},"
                          "{\"custCode\":\"\\\\\",\"n\":[],\"o\":{\"p\":[\"]\",\"}\"]}}]");
        QTest::newRow("keys with escapes and blanks around the values")
            << QByteArray("[{\"a\\\"b\" :  \"1\" , \"c\\u0041\":\t2 },{\"a\\\"b\":\"3\",\"c\\u0041\":4}]");
        // The expected row is whatever QJsonDocument makes of the repeated key, so the store has
        // to settle on the same value.
        QTest::newRow("a key twice in a row")
            << QByteArray("[{\"custCode\":\"C1\",\"custCode\":\"C2\"},{\"custCode\":\"C3\",\"custCode\":\"C4\"}]");
    }
    void storedRowsReadBackAsSent()
    {
        QFETCH(QByteArray, body);
        // Qt's own parser supplies the expected rows, which keeps the table free of a second,
        // hand-written copy of each body.
        const QJsonArray sent = QJsonDocument::fromJson(body).array();
        ReportStore store;
        // No date rule is given, hence the empty optional; the body is read with the search keys
        // alone.
        QVERIFY(store.read(body, keys(), std::nullopt));
        QCOMPARE(store.size(), int(sent.size()));
        // A record's place in the store is its place in the body, whatever order the report lists
        // it in.
        for (int record = 0; record < store.size(); ++record)
            QCOMPARE(store.row(record), sent.at(record).toObject());
        // Rows given as rows read back the same.
        QList<Row> rows;
        for (const QJsonValue &row : sent)
            rows << row.toObject();
        const ReportStore given = ReportStore::of(rows, keys());
        // listed() gives places and rows() turns them into rows. In the report's order they have
        // to equal the plain-row list.
        QCOMPARE(given.rows(given.listed()), ReportRecords::listed(rows, keys()));
    }

    void aBodyThatIsNoListOfRecordsIsRefused_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("numbers") << QByteArray("[1, 2]");
        QTest::newRow("an object") << QByteArray("{\"custCode\":\"C1\"}");
        // The first element is a good record, yet the body is refused as a whole: no part of a
        // broken list may stay behind in the store.
        QTest::newRow("a record, then a number") << QByteArray("[{\"custCode\":\"C1\"}, 2]");
        // A reply cut off in the middle of a record is refused too, and the complete first record
        // is not kept.
        QTest::newRow("cut short") << QByteArray("[{\"custCode\":\"C1\"},{\"custCode\":");
        QTest::newRow("nothing") << QByteArray();
    }
    void aBodyThatIsNoListOfRecordsIsRefused()
    {
        QFETCH(QByteArray, body);
        ReportStore store;
        QVERIFY(!store.read(body, keys(), std::nullopt));
        QVERIFY(store.isEmpty());
        QVERIFY(store.listed().isEmpty());
    }

    // The search looks into each search text apart: a text that only spans the end of one key and the start of
    // the next is no match.
    void searchLooksIntoEachTextApart_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("within the name") << "RUN" << QStringList{"K1"};
        QTest::newRow("within the code") << "k1" << QStringList{"K1"};
        // Joined, name and code would read "ArunK1", in which "unk" occurs when case is ignored.
        // Neither text holds it alone, so there is no match.
        QTest::newRow("across name and code") << "unk" << QStringList{};
        // A NUL character is in neither text. Searching for it must find nothing, even where such
        // a character is used between the stored texts.
        QTest::newRow("a character that keeps the texts apart") << QString(QChar(0)) << QStringList{};
        // An empty search lets both records through, in listed order: K2 is a day newer than K1.
        QTest::newRow("nothing") << "" << QStringList{"K2", "K1"};
    }
    void searchLooksIntoEachTextApart()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, found);
        const QList<Row> rows{record("K1", "Arun", "2026-01-01"), record("K2", "Bala", "2026-01-02")};
        const ReportStore store = ReportStore::of(rows, keys());
        QCOMPARE(numbersOf(store.rows(store.matching(store.listed(), search))), found);
        QCOMPARE(numbersOf(ReportRecords::searched(ReportRecords::listed(rows, keys()), keys(), search)), found);
    }

    // A total sums the amounts read once per load, to the paisa: it is the sum of the texts as they were read
    // before, whatever is no number counting nothing.
    void totalsAddTheAmountsReadOnce_data()
    {
        QTest::addColumn<QJsonArray>("amounts");
        QTest::newRow("texts with two decimals") << QJsonArray{"100.25", "200.25", "0.50"};
        // Only 12.50 is meant to count here. The undefined entry is turned into a missing key
        // below, so an absent amount is covered along with null, a truth value and a text with a
        // thousands comma.
        QTest::newRow("what is no number counts nothing")
            << QJsonArray{"12.50", "x", "", QJsonValue::Null, true, "1,000.00", QJsonValue::Undefined};
        QTest::newRow("numbers and texts with blanks") << QJsonArray{7, 3.4, " 7.10 ", "1e3"};
        // Added as doubles, ten times 0.1 gives 0.9999999999999999 and not 1. Compared in whole
        // paise, the total has to come to the same figure on both ways.
        QTest::newRow("ten tenths that doubles add unevenly")
            << QJsonArray{"0.10", "0.10", "0.10", "0.10", "0.10", "0.10", "0.10", "0.10", "0.10", "0.10"};
        QTest::newRow("below zero") << QJsonArray{"-5.25", "10", -0.75};
        QTest::newRow("large amounts") << QJsonArray{"99999999.99", "0.01", 12345678.9};
        QTest::newRow("nothing") << QJsonArray{};
    }
    void totalsAddTheAmountsReadOnce()
    {
        QFETCH(QJsonArray, amounts);
        QList<Row> rows;
        for (qsizetype i = 0; i < amounts.size(); ++i) {
            Row row = record(QStringLiteral("C%1").arg(i), "Arun", "2026-01-01");
            // An undefined value stands for a record that lacks the key, so nothing is inserted.
            if (!amounts.at(i).isUndefined())
                row.insert("grandTotal", amounts.at(i));
            rows << row;
        }
        ReportKeys amounted = keys();
        amounted.amountKey = "grandTotal";
        // The expected total is the sum over the plain rows, turned into paise at the end; the
        // table therefore holds no totals of its own.
        const LineArithmetic::Paise asBefore = LineArithmetic::paiseOf(ReportRecords::sumOf(rows, "grandTotal"));
        const ReportStore store = ReportStore::of(rows, amounted);
        const ShownTotal total = store.totalOf(store.listed());
        QCOMPARE(total.count, rows.size());
        QCOMPARE(total.amount, asBefore);
        QCOMPARE(ReportRecords::totalOf(rows, amounted).amount, asBefore);
        // Without an amount key there is nothing to add, and the total is 0 even though the rows
        // carry amounts.
        QCOMPARE(ReportRecords::totalOf(rows, keys()).amount, 0);

        // The sums of several keys, read once: the same figures the rows give, added in the order asked for (a
        // double's sum hangs on its order), and in paise each amount made paise first.
        ReportKeys summed = keys();
        // The names are "Arun" throughout and thus no numbers, so the second sum has to be 0 and
        // must not disturb the first.
        summed.sumKeys = {"grandTotal", "custName"};
        const ReportStore sums = ReportStore::of(rows, summed);
        QList<int> places(sums.size());
        // Filling from the back gives the places n-1 down to 0. The rows are reversed to match,
        // since adding doubles in another order can change the last digits.
        std::iota(places.rbegin(), places.rend(), 0); // the last received first
        QList<Row> reversed = rows;
        std::reverse(reversed.begin(), reversed.end());
        const QList<double> added = sums.sumsOf(places);
        QCOMPARE(added.size(), 2);
        // Compared with ==, because QCOMPARE allows doubles a small difference. The same numbers
        // added in the same order have to agree to the last bit.
        QVERIFY(added.at(0) == ReportRecords::sumOf(reversed, "grandTotal"));
        QVERIFY(added.at(1) == 0.0);
        // Paise are whole numbers, so their sum does not depend on the order; the rows can be
        // given as received here although the places run backwards.
        QCOMPARE(sums.paiseSumsOf(places), ReportRecords::paiseSumsOf(rows, summed.sumKeys));
        LineArithmetic::Paise eachInPaise = 0;
        for (const Row &row : rows)
            eachInPaise += LineArithmetic::paiseOf(row.value("grandTotal"));
        QCOMPARE(sums.paiseSumsOf(places).at(0), eachInPaise);
        // No places still give one 0.0 for each key to be summed, so a caller can index the result
        // for an empty list.
        QCOMPARE(sums.sumsOf({}), (QList<double>{0.0, 0.0}));
        QCOMPARE(store.sumsOf(store.listed()), QList<double>{}); // a report that sums nothing holds nothing
    }

    // A record's dates are read once as moments and compared as whole numbers with From and To worked out once:
    // what passes is what passed when each record's date was compared as a QDateTime, in any zone the date was
    // written in, with the To day counting whole or not as the bounds say, and with a date not chosen.
    void momentsPassAsTheirDatesDid_data()
    {
        QTest::addColumn<int>("bounds");
        QTest::newRow("From to the whole To day") << int(ReportDateRule::Bounds::WholeToDay);
        QTest::newRow("both ends left out") << int(ReportDateRule::Bounds::Exclusive);
        QTest::newRow("the days around") << int(ReportDateRule::Bounds::DayAround);
        QTest::newRow("periods that meet") << int(ReportDateRule::Bounds::Overlap);
    }
    void momentsPassAsTheirDatesDid()
    {
        QFETCH(int, bounds);
        constexpr qint64 day = 24LL * 60 * 60 * 1000;
        // Made as an overlap rule so that it has both a start and an end key; the bounds are then
        // replaced by those of the row under test.
        ReportDateRule rule = ReportDateRule::overlapping("fromDate", "toDate");
        rule.bounds = ReportDateRule::Bounds(bounds);
        // The texts lie on and one millisecond beside the limits, some with a zone or an offset.
        // One is no date at all and parses to nothing.
        const QStringList written{"2026-03-01", "2026-03-01 00:00:00.000", "2026-03-01T00:00:00.001",
                                  "2026-02-28 23:59:59.999", "2026-03-04", "2026-03-05", "2026-03-05 00:00:00.001",
                                  "2026-03-02T10:00:00Z", "2026-03-01T02:00:00+05:30", "2026-03-04T20:00:00-04:00",
                                  "2026-02-27", "2026-03-06", "no date"};
        const QDate first(2026, 3, 1);
        const QDate last(2026, 3, 4);
        // An invalid QDateTime stands for a date not chosen. The last two windows lack From and To
        // in turn, and the second has both on one day.
        const QList<std::pair<QDateTime, QDateTime>> windows{
            {first.startOfDay(), last.startOfDay()}, {first.startOfDay(), first.startOfDay()},
            {QDateTime(), last.startOfDay()}, {first.startOfDay(), QDateTime()}};
        // How the rule read before: each record's QDateTime against From and To, To shifted by a day.
        const auto before = [&](const std::optional<QDateTime> &start, const std::optional<QDateTime> &end,
                                const QDateTime &from, const QDateTime &to) {
            // A record without a start passes under none of the bounds, even if it has an end.
            if (!start)
                return false;
            switch (rule.bounds) {
            case ReportDateRule::Bounds::WholeToDay:
                // Adding a day to the start of the To day reaches the next midnight, which still
                // counts; the exclusive form below leaves out that instant and From itself.
                return *start >= from && *start <= to.addMSecs(day);
            case ReportDateRule::Bounds::Exclusive:
                return *start > from && *start < to.addMSecs(day);
            case ReportDateRule::Bounds::Overlap:
                // To is not shifted by a day here: a period has to begin by the start of the To
                // day, end no earlier than From, and have an end at all.
                return end && *start <= to && *end >= from;
            case ReportDateRule::Bounds::DayAround:
                return *start > from.addMSecs(-day) && *start < to.addMSecs(day);
            }
            return false;
        };
        for (const auto &[from, to] : windows) {
            // The window is worked out once for a pair of dates and reused for the 169 pairs of
            // start and end, as a report does for its records.
            const ReportDateRule::Window window = rule.window(from, to);
            for (const QString &startText : written) {
                for (const QString &endText : written) {
                    const std::optional<QDateTime> start = Formatting::parseIsoDateTime(startText);
                    const std::optional<QDateTime> end = Formatting::parseIsoDateTime(endText);
                    const bool passed = before(start, end, from, to);
                    QVERIFY2(rule.passes(ReportDateRule::momentOf(start), ReportDateRule::momentOf(end), window) == passed,
                             qPrintable(startText + " to " + endText + " within " + from.toString() + " to " + to.toString()));
                    // The form that takes QDateTime values has to agree as well, so callers of
                    // either form get the same answer.
                    QCOMPARE(rule.passes(start, end, from, to), passed);
                }
            }
        }
    }

    // What a report reads of its records besides its texts, read once per load: the text a chosen suggestion
    // must equal, the local day of the date its rule reads, each combination of the values its own suggestions
    // read, once, in the order first received, and the figures its summary reads, by place.
    void pickedTextsDaysAndSuggestionRowsReadOnce()
    {
        ReportKeys read = keys();
        read.pickedKey = "custName";
        read.ownSuggestionKeys = {"custName", "custCode"};
        read.figures = []() { return std::make_shared<KeptCodes>(); };
        // By place: 0 and 2 repeat name and code on different days, 1 has another code, 3 differs
        // in case and has no date, 4 and 5 have the number 12 and the text "12" as name, and 6 has
        // no name.
        QList<Row> rows{record("C1", "Arun", "2026-03-01T20:00:00Z"), record("C2", "Arun", "2026-03-02"),
                        record("C1", "Arun", "2026-03-03"), record("C3", "arun", QString()),
                        Row{{"custCode", "C4"}, {"custName", 12}}, Row{{"custCode", "C4"}, {"custName", "12"}},
                        Row{{"custCode", "C4"}}};
        const ReportStore store = ReportStore::of(rows, read, ReportDateRule::onDay("date"));
        QList<int> every(store.size());
        std::iota(every.begin(), every.end(), 0);
        // The match is on the whole text and minds the case, so "arun" at place 3 is left out,
        // unlike in the search.
        QCOMPARE(store.picked(every, "Arun"), (QList<int>{0, 1, 2}));
        // The result keeps the order of the places given, which lets the caller pass an already
        // sorted list.
        QCOMPARE(store.picked({2, 0, 3}, "Arun"), (QList<int>{2, 0}));
        QCOMPARE(store.picked(every, "12"), (QList<int>{4, 5})); // a number reads as its text, as a cell shows it
        // A record without the key reads as an empty text, so picking the empty text finds it.
        QCOMPARE(store.picked(every, ""), QList<int>{6});
        QCOMPARE(store.picked(every, "Bala"), QList<int>{});
        // Without a pickedKey nothing was kept to compare with, and the answer is empty rather
        // than the full list.
        QCOMPARE(ReportStore::of(rows, keys()).picked(every, "Arun"), QList<int>{});
        // The day the record falls on where the clerk is: 20:00 UTC is the next day east of London.
        const QDate firstDay = QDateTime(QDate(2026, 3, 1), QTime(20, 0), Qt::UTC).toLocalTime().date();
        QCOMPARE(store.daysOf({0}), QSet<QDate>{firstDay});
        // Place 1 is asked for twice, yet its day stands once, as the result is a set.
        QCOMPARE(store.daysOf({1, 2, 1}), (QSet<QDate>{QDate(2026, 3, 2), QDate(2026, 3, 3)}));
        // An undated record adds an invalid QDate to the set. A store without a date rule, checked
        // next, gives no day at all.
        QCOMPARE(store.daysOf({3}), QSet<QDate>{QDate()});
        QCOMPARE(ReportStore::of(rows, keys()).daysOf({0}), QSet<QDate>{});
        // Place 2 repeats the name and code of place 0 and is left out. The number 12 and the text
        // "12" stay two combinations here, although picked treats them as the same text.
        const QList<Row> combinations{Row{{"custName", "Arun"}, {"custCode", "C1"}},
                                      Row{{"custName", "Arun"}, {"custCode", "C2"}},
                                      Row{{"custName", "arun"}, {"custCode", "C3"}},
                                      Row{{"custName", 12}, {"custCode", "C4"}},
                                      Row{{"custName", "12"}, {"custCode", "C4"}}, Row{{"custCode", "C4"}}};
        QCOMPARE(store.suggestionRows(), combinations);
        QVERIFY(ReportStore::of(rows, keys()).suggestionRows().isEmpty());
        const auto *codes = dynamic_cast<const KeptCodes *>(store.figures());
        QVERIFY(codes);
        // The repeated and the nameless records are read too: figures are given the rows as
        // received, before anything is dropped.
        QCOMPARE(codes->codes, (QStringList{"C1", "C2", "C1", "C3", "C4", "C4", "C4"}));
        QVERIFY(codes->finished);
        // No factory in the keys means no figures object, so a caller has to expect a null
        // pointer.
        QVERIFY(!ReportStore::of(rows, keys()).figures());
    }

    // A net total: each record's amount less the amount under the second key, either counting 0 when it is no
    // number, the same in the store and over plain rows.
    void netTotalsTakeTheSecondAmountOff_data()
    {
        QTest::addColumn<QJsonArray>("grandTotals");
        QTest::addColumn<QJsonArray>("returnTotals");
        QTest::addColumn<qint64>("paise");
        // (1000 - 150) + (500 - 0) = 1350, which is 135000 paise.
        QTest::newRow("1000 less 150, plus 500") << QJsonArray{"1000", "500"} << QJsonArray{"150.00", "0.00"}
                                                 << qint64(135000);
        QTest::newRow("a return that is no number takes nothing off")
            << QJsonArray{"1000", "500"} << QJsonArray{"x", QJsonValue::Undefined} << qint64(150000);
        // The first record gives 0 - 100, because its return is still taken off; with the 500 of
        // the second that makes 400, or 40000 paise.
        QTest::newRow("a total that is no number counts 0")
            << QJsonArray{"n/a", "500"} << QJsonArray{"100", "0"} << qint64(40000);
    }
    void netTotalsTakeTheSecondAmountOff()
    {
        QFETCH(QJsonArray, grandTotals);
        QFETCH(QJsonArray, returnTotals);
        QFETCH(qint64, paise);
        QList<Row> rows;
        for (qsizetype i = 0; i < grandTotals.size(); ++i) {
            Row row = record(QStringLiteral("C%1").arg(i), "Arun", "2026-01-01");
            row.insert("grandTotal", grandTotals.at(i));
            if (!returnTotals.at(i).isUndefined())
                row.insert("returnTotal", returnTotals.at(i));
            rows << row;
        }
        ReportKeys net = keys();
        net.amountKey = "grandTotal";
        net.lessKey = "returnTotal";
        // Both forms are checked against the fixed figure and not just against each other, so a
        // mistake shared by the two would show.
        const ReportStore store = ReportStore::of(rows, net);
        QCOMPARE(store.totalOf(store.listed()).amount, paise);
        QCOMPARE(ReportRecords::totalOf(rows, net).amount, paise);
    }

    void loadsPagesAndShowsNoDataWhenEmpty()
    {
        ReportFrame *empty = openLoaded(description());
        // Nothing is seeded yet. The load itself succeeds, and the message and the hidden print
        // button come from the empty list.
        QVERIFY(labelShown(empty, "No Data Available"));
        QVERIFY(!empty->printButton()->isVisibleTo(empty));
        navigator->closeTop();

        seed({record("C1", "Arun", "2026-01-01"), record("C2", "Bala", "2026-02-01"),
              record("C3", "Chitra", "2026-03-01")});
        ReportFrame *frame = openLoaded(description());
        QVERIFY(!labelShown(frame, "No Data Available"));
        QVERIFY(frame->printButton()->isVisibleTo(frame));
        // Newest first with two rows to a page: C3 and C2 are on the first, C1 on the second.
        QCOMPARE(ui::tableColumn(frame->table(), 1), (QStringList{"C3", "C2"}));
        frame->table()->nextPage();
        // The serial number runs on across pages; the first row of the second page is 3 and not 1.
        QCOMPARE(ui::tableColumn(frame->table(), 0), QStringList{"3"});
        QVERIFY(consoleLines.contains("Data: 3 records"));
    }

    void searchWaitsForGenerateThenFollowsTheText()
    {
        seed({record("C1", "Arun", "2026-01-01"), record("C2", "Bala", "2026-02-01")});
        ReportFrame *frame = openLoaded(description());
        ui::fill(frame, "Search", "bal");
        // Typing before the first Generate changes nothing, so both records are still listed.
        QCOMPARE(numbersOf(frame->shownRecords()), (QStringList{"C2", "C1"}));
        ui::clickButton(frame, "Generate");
        QCOMPARE(numbersOf(frame->shownRecords()), QStringList{"C2"});
        // The field capitalises the first letter, so the line reads "Bal" for the typed "bal".
        QVERIFY(consoleLines.contains("Search Text: Bal"));
        QVERIFY(consoleLines.contains("Filtered Data Length: 1"));
        ui::fill(frame, "Search", "c1");
        // After one Generate the search follows the typing without another press, and it matches
        // codes as well as names.
        QCOMPARE(numbersOf(frame->shownRecords()), QStringList{"C1"});
        ui::fill(frame, "Search", "nobody");
        QVERIFY(labelShown(frame, "No Data Available"));
        QVERIFY(!frame->printButton()->isVisibleTo(frame));
    }

    // A report that holds its rows back shows its headings alone and no Print until a Generate goes on, while the
    // search works them out; a refused Generate holds them back still.
    void rowsHeldBackUntilAGenerateGoesOn()
    {
        seed({record("C1", "Arun", "2026-01-01"), record("C2", "Bala", "2026-02-01")});
        ReportDescription report = description(SearchPolicy::AfterGenerate);
        // This rule refuses missing dates with its own message. The next setting lets a search
        // text stand in for them, which is what the second press below relies on.
        report.dates = ReportDateRule::onDay("date").refusingOnlyMissing("* Select both dates");
        report.searchStandsForDates = true;
        report.rowsAfterGenerate = true;
        ReportFrame *frame = openLoaded(report);
        // The records are worked out already; it is the table that gets none. A test or summary
        // that reads shownRecords therefore sees them before the clerk does.
        QCOMPARE(frame->shownRecords().size(), 2);
        QVERIFY(frame->table()->isVisibleTo(frame));
        QCOMPARE(ui::tableColumn(frame->table(), 1), QStringList{});
        // Holding back is kept apart from finding nothing, so the message for an empty list must
        // not appear here.
        QVERIFY(!labelShown(frame, "No Data Available"));
        QVERIFY(!frame->printButton()->isVisibleTo(frame));
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->errorText(), QStringLiteral("* Select both dates"));
        // The press was refused for want of dates and a search text, so the rows stay back.
        QCOMPARE(ui::tableColumn(frame->table(), 1), QStringList{});
        ui::fill(frame, "Search", "bal");
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->errorText(), QString());
        // "bal" is in the search now, so the press goes on without dates, and just the match is
        // drawn.
        QCOMPARE(ui::tableColumn(frame->table(), 1), QStringList{"C2"});
        QVERIFY(frame->printButton()->isVisibleTo(frame));
        ui::fill(frame, "Search", QString());
        // Once a Generate has gone on, the rows stay on show: clearing the text brings back both
        // and not the bare headings.
        QCOMPARE(ui::tableColumn(frame->table(), 1), (QStringList{"C2", "C1"}));
    }

    void searchFromLoadRefusesAnEmptyGenerate()
    {
        seed({record("C1", "Arun", "2026-01-01"), record("C2", "Bala", "2026-02-01")});
        ReportDescription report = description(SearchPolicy::FromLoad);
        report.emptySearchMessage = "* Enter a text to search";
        // With its list of console lines emptied, the report writes nothing about its searches;
        // the last check looks for that.
        report.searchConsoleLines.clear();
        ReportFrame *frame = openLoaded(report);
        ui::fill(frame, "Search", "ar");
        QCOMPARE(numbersOf(frame->shownRecords()), QStringList{"C1"});
        ui::fill(frame, "Search", QString());
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->errorText(), QStringLiteral("* Enter a text to search"));
        // The refusal concerns the press alone. The cleared text had already brought both records
        // back, and they remain.
        QCOMPARE(frame->shownRecords().size(), 2);
        QVERIFY(consoleLines.filter("Search Text").isEmpty());
    }

    // Keys typed within one turn of the event loop make one search, of the text they leave.
    void keysOfOneTurnMakeOneSearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("erased");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("a name") << "bal" << 0 << "Bal" << QStringList{"C2"};
        // Three keys and a backspace leave "Ar". A search run after each key would have passed
        // through "Arx", which finds nothing.
        QTest::newRow("a slip mended") << "arx" << 1 << "Ar" << QStringList{"C1"};
        // The typing ends where it began, with an empty text, and still makes its one search,
        // which lists the three records.
        QTest::newRow("typed and erased") << "chi" << 3 << "" << QStringList{"C3", "C2", "C1"};
        QTest::newRow("nothing found") << "zz" << 0 << "Zz" << QStringList{};
    }
    void keysOfOneTurnMakeOneSearch()
    {
        QFETCH(QString, typed);
        QFETCH(int, erased);
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        seed({record("C1", "Arun", "2026-01-01"), record("C2", "Bala", "2026-02-01"),
              record("C3", "Chitra", "2026-03-01")});
        ReportDescription report = description(SearchPolicy::FromLoad);
        report.rowsPerPage = 10;
        ReportFrame *frame = openLoaded(report);
        // Lines written while loading are dropped, so what the last check counts comes from these
        // keys.
        consoleLines.clear();
        QLineEdit *search = frame->searchField();
        search->setFocus();
        QTest::keyClicks(search, typed);
        for (int key = 0; key < erased; ++key)
            QTest::keyClick(search, Qt::Key_Backspace);
        QCOMPARE(search->text(), text);
        // The keys have changed the text, but the search waits for the event loop: the three
        // records are still shown until it turns.
        QVERIFY(frame->filterPending());
        QCOMPARE(frame->shownCount(), 3);
        QVERIFY(QTest::qWaitFor([frame] { return !frame->filterPending(); }));
        QCOMPARE(numbersOf(frame->shownRecords()), shown);
        QCOMPARE(ui::tableColumn(frame->table(), 1), shown);
        // One line for the whole typing, with the final text; a search for each key would have
        // left several.
        QCOMPARE(consoleLines.filter("Search Text"), QStringList{"Search Text: " + text});
    }

    // A key that leaves the same records on show leaves the table as it is (no reset, its page not drawn again);
    // the total and the records-shown signal still follow it, and a key that changes the records resets it.
    void aKeyLeavingTheSameRecordsLeavesTheTable()
    {
        seed({record("C1", "Arun", "2026-01-01"), record("C2", "Arul", "2026-02-01"),
              record("C3", "Chitra", "2026-03-01")});
        ReportDescription report = description(SearchPolicy::FromLoad);
        report.rowsPerPage = 10;
        report.totalLine = [](const ShownTotal &shown, const QString &text) {
            return QStringLiteral("%1 for %2").arg(shown.count).arg(text);
        };
        ReportFrame *frame = openLoaded(report);
        // Both spies are made after the load, so its own reset and signal are not in the counts.
        QSignalSpy resets(frame->model(), &QAbstractItemModel::modelReset);
        QSignalSpy shownSignals(frame, &ReportFrame::recordsShown);
        QLineEdit *search = frame->searchField();
        search->setFocus();
        QTest::keyClicks(search, "a");
        QVERIFY(QTest::qWaitFor([frame] { return !frame->filterPending(); }));
        // "a" is in Arun, Arul and Chitra, so the three records stay and the table is not reset.
        QCOMPARE(resets.count(), 0);
        QTest::keyClicks(search, "r");
        QVERIFY(QTest::qWaitFor([frame] { return !frame->filterPending(); }));
        QCOMPARE(numbersOf(frame->shownRecords()), (QStringList{"C2", "C1"}));
        // "ar" drops Chitra, the first change of records. "aru" keeps Arul and Arun, so the count
        // stays at 1 below, and "arun" makes it 2.
        QCOMPARE(resets.count(), 1);
        QTest::keyClicks(search, "u");
        QVERIFY(QTest::qWaitFor([frame] { return !frame->filterPending(); }));
        QCOMPARE(resets.count(), 1);
        // Three keys, three signals, against one reset: a listener learns of each search even when
        // the records are the same.
        QCOMPARE(shownSignals.count(), 3);
        QCOMPARE(frame->totalText(), QStringLiteral("2 for Aru"));
        QCOMPARE(ui::tableColumn(frame->table(), 1), (QStringList{"C2", "C1"}));
        QTest::keyClicks(search, "n");
        QVERIFY(QTest::qWaitFor([frame] { return !frame->filterPending(); }));
        QCOMPARE(resets.count(), 2);
        QCOMPARE(ui::tableColumn(frame->table(), 1), QStringList{"C1"});
    }

    // Each date rule through Generate, From 2026-02-01 and To 2026-03-01, over the dates of its own keys: a point
    // date of the item register (`createdDate`, also the report's order) or the machine register's purchase to
    // warranty period.
    void dateRulesNarrowByTheirOwnKeys_data()
    {
        QTest::addColumn<int>("bounds");
        QTest::addColumn<QStringList>("names");
        // The limits are 1 February 00:00 and 2 March 00:00, both counting. "after" lies one
        // second past the second and drops out.
        QTest::newRow("whole To day: both ends and the next midnight")
            << int(ReportDateRule::Bounds::WholeToDay) << QStringList{"next midnight", "inside", "at From"};
        QTest::newRow("both ends exclusive") << int(ReportDateRule::Bounds::Exclusive) << QStringList{"inside"};
        // The limits are 31 January 00:00 and 2 March 00:00, neither counting. "before", at
        // 23:59:59 on 31 January, is inside, and the next midnight is not.
        QTest::newRow("a day either side, both left out")
            << int(ReportDateRule::Bounds::DayAround) << QStringList{"inside", "at From", "before"};
        // A period counts if it begins by 1 March 00:00 and ends no earlier than 1 February 00:00.
        // "begins on the To day" starts at 09:00 and is therefore left out, as is the machine
        // without a warranty date.
        QTest::newRow("a period overlapping From to To, both ends counting")
            << int(ReportDateRule::Bounds::Overlap) << QStringList{"ends at From", "within", "begins at To", "spans"};
    }
    void dateRulesNarrowByTheirOwnKeys()
    {
        QFETCH(int, bounds);
        QFETCH(QStringList, names);
        seed({item("A", "before", "2026-01-31 23:59:59.000"), item("A", "at From", "2026-02-01 00:00:00.000"),
              item("A", "inside", "2026-02-10 12:00:00.000"), item("A", "next midnight", "2026-03-02 00:00:00.000"),
              item("A", "after", "2026-03-02 00:00:01.000"), item("A", "undated", QString())},
             QStringLiteral("item"));
        seed({machine("ended before", "2025-01-01 00:00:00.000", "2026-01-31 23:59:59.000"),
              machine("ends at From", "2026-01-01 00:00:00.000", "2026-02-01 00:00:00.000"),
              machine("within", "2026-02-10 00:00:00.000", "2026-02-20 00:00:00.000"),
              machine("begins at To", "2026-03-01 00:00:00.000", "2028-01-01 00:00:00.000"),
              machine("begins on the To day", "2026-03-01 09:00:00.000", "2028-01-01 00:00:00.000"),
              machine("spans", "2025-01-01 00:00:00.000", "2030-01-01 00:00:00.000"),
              machine("no warranty", "2026-02-05 00:00:00.000", QString())},
             QStringLiteral("machine"));
        ReportDescription report;
        switch (ReportDateRule::Bounds(bounds)) {
        case ReportDateRule::Bounds::WholeToDay:
        case ReportDateRule::Bounds::Exclusive:
        case ReportDateRule::Bounds::DayAround:
            report = itemReport();
            // Items have no "date", so the order has to name the same key as the rule for the
            // expected names to come newest first.
            report.keys.order = ReportOrder::newestBy("createdDate");
            report.dates = ReportDateRule::Bounds(bounds) == ReportDateRule::Bounds::Exclusive
                ? ReportDateRule::between("createdDate")
                : ReportDateRule::Bounds(bounds) == ReportDateRule::Bounds::DayAround
                ? ReportDateRule::aroundDays("createdDate")
                : ReportDateRule::onDay("createdDate");
            break;
        case ReportDateRule::Bounds::Overlap:
            report = machineReport();
            report.dates = ReportDateRule::overlapping("purchaseDate", "warrantyDate");
            break;
        }
        // Items and machines keep their names under different keys; the report's own search key
        // tells which one to read.
        const QString nameKey = report.keys.searchKeys.first();
        ReportFrame *frame = openLoaded(report);
        // Before Generate the list is whole, including the records without a date that the rule
        // later drops.
        QCOMPARE(frame->shownRecords().size(), bounds == int(ReportDateRule::Bounds::Overlap) ? 7 : 6);
        ui::pickDate(frame, "From Date", QDate(2026, 2, 1));
        ui::pickDate(frame, "To Date", QDate(2026, 3, 1));
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->errorText(), QString());
        QCOMPARE(valuesOf(frame->shownRecords(), nameKey), names);
        // The search that follows within the dates reads the same rule.
        ui::fill(frame, "Search", names.last().left(2));
        // The first two letters of the last expected name occur in that name alone among those
        // within the dates: "at" leaves "at From", "sp" leaves "spans".
        QCOMPARE(valuesOf(frame->shownRecords(), nameKey), QStringList{names.last()});
    }

    // What Generate says of the dates before it narrows, and whether it narrows.
    void dateChecksAndTheirMessages_data()
    {
        QTest::addColumn<int>("checks"); // 0: the house's messages, 1: "Select both" and no order check, 2: silent
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("shown");
        const QDate january(2026, 1, 1), february(2026, 2, 1);
        // Newest first with the undated C4 at the end. A refused press has to leave this list as
        // it was.
        const QStringList all{"C2", "C1", "C4"};
        QTest::newRow("no dates") << 0 << QDate() << QDate() << kEnterFromAndToDate << all;
        QTest::newRow("no To") << 0 << january << QDate() << kEnterFromAndToDate << all;
        QTest::newRow("From after To") << 0 << february << january << kFromDateAfterToDate << all;
        // C2 is dated 1 February at 23:59 and passes, since the To day counts whole. C4 has no
        // date and is dropped once dates are applied.
        QTest::newRow("the dates pass") << 0 << january << february << QString() << QStringList{"C2", "C1"};
        QTest::newRow("select both: no From") << 1 << QDate() << february << "* Select both From and To Date." << all;
        // This rule does not check the order, so the range is applied as it stands: nothing is
        // both on or after 1 February and within 1 January.
        QTest::newRow("select both: From after To narrows to nothing")
            << 1 << february << january << QString() << QStringList{};
        QTest::newRow("select both: the dates pass") << 1 << january << january << QString() << QStringList{"C1"};
        // An empty message means the missing dates are passed over in silence, and the list is not
        // narrowed.
        QTest::newRow("silent: no dates leave the list") << 2 << QDate() << QDate() << QString() << all;
    }
    void dateChecksAndTheirMessages()
    {
        QFETCH(int, checks);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, message);
        QFETCH(QStringList, shown);
        seed({record("C1", "Arun", "2026-01-01 09:00:00.000"), record("C2", "Bala", "2026-02-01 23:59:00.000"),
              record("C4", "Undated", QString())});
        ReportDescription report = description();
        report.dates = ReportDateRule::onDay("date");
        if (checks == 1)
            report.dates = report.dates->refusingOnlyMissing("* Select both From and To Date.");
        if (checks == 2)
            report.dates = report.dates->refusingOnlyMissing(QString());
        report.rowsPerPage = 10;
        ReportFrame *frame = openLoaded(report);
        // A message of an earlier press is replaced.
        ui::clickButton(frame, "Generate");
        // An invalid date in the table means the field is left alone, which is how the rows with a
        // missing date come about.
        if (from.isValid())
            ui::pickDate(frame, "From Date", from);
        if (to.isValid())
            ui::pickDate(frame, "To Date", to);
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->errorText(), message);
        QCOMPARE(numbersOf(frame->shownRecords()), shown);
    }

    // The calendars offer days from 2000 on, up to today where the report asks for that, else to the end of 2100;
    // a day past the last is not taken.
    void calendarsOfferTheirDays_data()
    {
        QTest::addColumn<bool>("endsToday");
        QTest::addColumn<QDate>("last");
        QTest::newRow("to 2100") << false << QDate(2100, 12, 31);
        // The last day is read when the table is made, and the frame is expected to end its
        // calendars on the same one.
        QTest::newRow("to today") << true << QDate::currentDate();
    }
    void calendarsOfferTheirDays()
    {
        QFETCH(bool, endsToday);
        QFETCH(QDate, last);
        ReportDescription report = description();
        report.dates = ReportDateRule::onDay("date");
        report.datesEndToday = endsToday;
        ReportFrame *frame = openLoaded(report);
        for (const QString &label : {QStringLiteral("From Date"), QStringLiteral("To Date")}) {
            auto *field = ui::field<DatePickerField>(frame, label);
            QVERIFY(field);
            QCOMPARE(field->firstDate(), QDate(2000, 1, 1));
            QCOMPARE(field->lastDate(), last);
            QVERIFY(field->setDate(last));
            // setDate reports whether the day was taken. A refused day leaves the field with the
            // one it had, so the last check still finds the final day.
            QVERIFY(!field->setDate(last.addDays(1)));
            QCOMPARE(field->date(), last);
        }
    }

    // Each search policy over one sequence of presses: "ar" typed, Generate without dates (refused), "bal" typed,
    // the February dates picked and the text cleared, Generate, "ar" typed.
    void searchPolicies_data()
    {
        QTest::addColumn<int>("policy");
        QTest::addColumn<QList<QStringList>>("steps");
        const QStringList all{"C3", "C2", "C1"};
        // The refused press does not count as a Generate, so "bal" has no effect either. After the
        // accepted one "ar" is looked for within February alone, and Arun of January is not found.
        QTest::newRow("after Generate, within the dates")
            << int(SearchPolicy::AfterGenerate) << QList<QStringList>{all, all, all, {"C2"}, {}};
        QTest::newRow("from the load, through every date")
            << int(SearchPolicy::FromLoad) << QList<QStringList>{{"C1"}, {"C1"}, {"C2"}, {"C2"}, {"C1"}};
        // Here the refused press opens the search, which the third step shows, but does not itself
        // search for the "ar" already typed.
        QTest::newRow("after any Generate, through every date")
            << int(SearchPolicy::AfterAnyGenerate) << QList<QStringList>{all, all, {"C2"}, {"C2"}, {"C1"}};
        // The press searches before it looks at the dates, so "ar" is narrowed to C1 even though
        // the dates are then refused.
        QTest::newRow("the search first, then the dates")
            << int(SearchPolicy::SearchFirstThenDates) << QList<QStringList>{all, {"C1"}, {"C2"}, {"C2"}, {"C1"}};
        // Until both dates are chosen the search goes through the whole list. With February
        // chosen, "ar" finds nothing, as Arun is of January.
        QTest::newRow("from the load, within the dates once both are chosen")
            << int(SearchPolicy::WithinChosenDates) << QList<QStringList>{{"C1"}, {"C1"}, {"C2"}, {"C2"}, {}};
        // Typing never narrows under this policy; the last step still shows the C2 that Generate
        // left.
        QTest::newRow("Generate alone, within the dates")
            << int(SearchPolicy::GenerateOnly) << QList<QStringList>{all, all, all, {"C2"}, {"C2"}};
        // The refused press searches at once and opens the search for later typing; with both
        // dates chosen, that typing keeps to them.
        QTest::newRow("after any Generate, within the dates once both are chosen")
            << int(SearchPolicy::AfterAnyGenerateWithinDates) << QList<QStringList>{all, {"C1"}, {"C2"}, {"C2"}, {}};
    }
    void searchPolicies()
    {
        QFETCH(int, policy);
        QFETCH(QList<QStringList>, steps);
        seed({record("C1", "Arun", "2026-01-01 09:00:00.000"), record("C2", "Bala", "2026-02-01 09:00:00.000"),
              record("C3", "Chitra", "2026-03-01 09:00:00.000")});
        ReportDescription report = description(SearchPolicy(policy));
        report.dates = ReportDateRule::onDay("date");
        report.rowsPerPage = 10;
        ReportFrame *frame = openLoaded(report);
        ui::fill(frame, "Search", "ar");
        QCOMPARE(numbersOf(frame->shownRecords()), steps.at(0));
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->errorText(), kEnterFromAndToDate);
        QCOMPARE(numbersOf(frame->shownRecords()), steps.at(1));
        ui::fill(frame, "Search", "bal");
        QCOMPARE(numbersOf(frame->shownRecords()), steps.at(2));
        ui::pickDate(frame, "From Date", QDate(2026, 2, 1));
        ui::pickDate(frame, "To Date", QDate(2026, 2, 28));
        // The text is cleared before the press, so the fourth step shows the work of the dates by
        // themselves, under each policy C2.
        ui::fill(frame, "Search", QString());
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->errorText(), QString());
        QCOMPARE(numbersOf(frame->shownRecords()), steps.at(3));
        ui::fill(frame, "Search", "ar");
        QCOMPARE(numbersOf(frame->shownRecords()), steps.at(4));
    }

    // Picked within the dates: Generate with both dates lists the records within them whose name is the suggestion
    // chosen, exactly (every record while none was chosen), the text aside; without both it searches the text in
    // the order sent, refusing only an empty text; typing afterwards narrows to the dates again, or does nothing.
    void pickedWithinTheDates()
    {
        // Seeded out of date order, so that the order sent (C1, C3, C4 for "ar") can be told from
        // newest first (C4, C1, C3).
        seed({record("C1", "Arun", "2026-02-03 09:00:00.000"), record("C2", "Bala", "2026-02-01 09:00:00.000"),
              record("C3", "Arun Mills", "2026-02-02 09:00:00.000"), record("C4", "Arun", "2026-03-01 09:00:00.000")});
        ReportDescription report = description(SearchPolicy::PickedWithinDates);
        report.dates = ReportDateRule::onDay("date").refusingOnlyMissing("* Select both From and To Date.");
        report.keys.pickedKey = "custName";
        report.rowsPerPage = 10;
        ReportFrame *frame = openLoaded(report);
        ui::fill(frame, "Search", "ar");
        QCOMPARE(numbersOf(frame->shownRecords()), (QStringList{"C4", "C1", "C3", "C2"}));
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->errorText(), QString());
        // With no dates the press searches the text and lists the matches as sent, without an
        // error.
        QCOMPARE(numbersOf(frame->shownRecords()), (QStringList{"C1", "C3", "C4"}));
        ui::fill(frame, "Search", "bal");
        // Any search still waiting is run now, so the unchanged list shows that typing has no
        // effect while dates are missing, and not just that it had no time to act.
        frame->runPendingSearch();
        QCOMPARE(numbersOf(frame->shownRecords()), (QStringList{"C1", "C3", "C4"}));
        ui::fill(frame, "Search", QString());
        ui::clickButton(frame, "Generate");
        // Neither text nor dates: this is the one case the press refuses.
        QCOMPARE(frame->errorText(), QStringLiteral("* Select both From and To Date."));

        ui::pickDate(frame, "From Date", QDate(2026, 2, 1));
        ui::pickDate(frame, "To Date", QDate(2026, 2, 28));
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->errorText(), QString());
        // No suggestion has been chosen, so the dates alone decide and the list is back in
        // newest-first order. C4 of 1 March is outside.
        QCOMPARE(numbersOf(frame->shownRecords()), (QStringList{"C1", "C3", "C2"}));
        ui::chooseSuggestion(frame, "Search", "Aru", "Arun");
        ui::fill(frame, "Search", QString());
        ui::clickButton(frame, "Generate");
        // The choice outlives the cleared text. "Arun Mills" is not equal to "Arun" and C4 is
        // outside February, so C1 is left.
        QCOMPARE(numbersOf(frame->shownRecords()), QStringList{"C1"});
        QVERIFY(frame->datesApplied());
    }

    // A report may refuse a reversed range as it is picked: the field keeps its day and the line says which.
    void aReversedPickIsRefused()
    {
        ReportDescription report = description(SearchPolicy::AfterGenerate);
        report.dates = ReportDateRule::onDay("date");
        report.fromPickRefusal = QStringLiteral("From after To");
        report.toPickRefusal = QStringLiteral("To before From");
        ReportFrame *frame = openLoaded(report);
        // The first pick has no other date to be compared with, so it is taken without a message.
        ui::pickDate(frame, "To Date", QDate(2026, 2, 1));
        QCOMPARE(frame->errorText(), QString());
        ui::pickDate(frame, "From Date", QDate(2026, 2, 2));
        QCOMPARE(frame->errorText(), QStringLiteral("From after To"));
        // From had no day before the refused pick and goes back to none. The To field further down
        // returns to the 1 February it held.
        QVERIFY(!frame->fromField()->date().isValid());
        ui::pickDate(frame, "From Date", QDate(2026, 1, 20));
        ui::pickDate(frame, "To Date", QDate(2026, 1, 19));
        QCOMPARE(frame->errorText(), QStringLiteral("To before From"));
        QCOMPARE(frame->toField()->date(), QDate(2026, 2, 1));
        QCOMPARE(frame->fromField()->date(), QDate(2026, 1, 20));
    }

    // A refused Generate's line may follow the dates picked after it: the missing text while a date is unset, the
    // reversed text once both are picked, until a Generate passes.
    void aRefusalFollowsTheDates()
    {
        ReportDescription report = description(SearchPolicy::FromLoad);
        report.dates = ReportDateRule::onDay("date");
        report.refusalFollowsDates = true;
        ReportFrame *frame = openLoaded(report);
        ui::pickDate(frame, "To Date", QDate(2026, 2, 1));
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->errorText(), kEnterFromAndToDate);
        ui::pickDate(frame, "From Date", QDate(2026, 1, 1));
        // The line now shows the reversed text although 1 January to 1 February is in order: with
        // both dates set it does not look at them again until the next Generate.
        QCOMPARE(frame->errorText(), kFromDateAfterToDate);
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->errorText(), QString());
        ui::pickDate(frame, "From Date", QDate(2026, 3, 1));
        // The accepted press ended the refusal, so a later pick writes no line, even one that
        // reverses the range.
        QCOMPARE(frame->errorText(), QString());
    }

    // A picked day is checked against the other date, both standing at the moment the frame opened until picked:
    // a refused day is not taken and its text shows. A search text lets Generate go on without dates.
    void picksAreCheckedAgainstTheOtherDate()
    {
        seed({record("C1", "Arun", "2026-01-01 09:00:00.000"), record("C2", "Bala", "2026-02-01 09:00:00.000")});
        ReportDescription report = description(SearchPolicy::AfterAnyGenerateWithinDates);
        report.dates = ReportDateRule::between("date").refusingOnlyMissing("Pick both");
        report.fromPickRefusal = "From too late";
        report.toPickRefusal = "To too early";
        // Lets the first pick be checked as well, against the moment the frame was opened in place
        // of the other, empty date.
        report.unpickedDateIsOpening = true;
        report.searchStandsForDates = true;
        ReportFrame *frame = openLoaded(report);
        ui::pickDate(frame, "To Date", QDate(2026, 1, 31));
        QCOMPARE(frame->errorText(), QStringLiteral("To too early"));
        // From is unset and counts as the opening moment. A To before that is refused, and the
        // field stays empty.
        QVERIFY(!frame->toField()->date().isValid());
        ui::pickDate(frame, "From Date", QDate(2026, 1, 10));
        ui::pickDate(frame, "To Date", QDate(2026, 1, 9));
        QCOMPARE(frame->toField()->date(), QDate());
        ui::pickDate(frame, "To Date", QDate(2026, 1, 10));
        // The same day as From is in order; the 9th before it was too early, and the 11th picked
        // for From below is too late.
        QCOMPARE(frame->toField()->date(), QDate(2026, 1, 10));
        ui::pickDate(frame, "From Date", QDate(2026, 1, 11));
        QCOMPARE(frame->errorText(), QStringLiteral("From too late"));
        QCOMPARE(frame->fromField()->date(), QDate(2026, 1, 10));

        frame->fromField()->clearDate();
        ui::clickButton(frame, "Generate");
        // The opening moment stands in for a date only while picking. Generate still regards a
        // cleared From as missing.
        QCOMPARE(frame->errorText(), QStringLiteral("Pick both"));
        ui::fill(frame, "Search", "bal");
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->errorText(), QString());
        // datesApplied is true because the press went on, though From is missing. The dates do not
        // narrow then: C2 of 1 February is listed although To is 10 January.
        QVERIFY(frame->datesApplied());
        QCOMPARE(numbersOf(frame->shownRecords()), QStringList{"C2"});
    }

    // Where Generate reads fewer keys than the live search, a press matches its text against those alone and, when
    // the report asks, lists what it keeps as the server sent it; the search that follows the text is the report's.
    void generateMatchesItsOwnKeysInTheOrderSent_data()
    {
        QTest::addColumn<bool>("asSent");
        QTest::addColumn<QStringList>("generated");
        QTest::newRow("as sent") << true << QStringList{"C1", "C2", "C3"};
        QTest::newRow("in the report's order") << false << QStringList{"C3", "C2", "C1"};
    }
    void generateMatchesItsOwnKeysInTheOrderSent()
    {
        QFETCH(bool, asSent);
        QFETCH(QStringList, generated);
        seed({record("C1", "Arun", "2026-01-01 09:00:00.000"), record("C2", "Bala", "2026-02-01 09:00:00.000"),
              record("C3", "Chitra", "2026-03-01 09:00:00.000")});
        ReportDescription report = description(SearchPolicy::FromLoad);
        report.keys.searchKeys = {"custName", "custAddress"};
        // The live search also reads the address, Generate just the name. Texts from the address
        // therefore tell the two apart.
        report.keys.generateKeys = {"custName"};
        report.generateListsAsSent = asSent;
        report.dates = ReportDateRule::onDay("date");
        report.rowsPerPage = 10;
        ReportFrame *frame = openLoaded(report);
        ui::fill(frame, "Search", "street of b");
        // "street of b" is found in Bala's address while typing. The press below compares it with
        // names, and the list becomes empty although the dates include the three records.
        QCOMPARE(numbersOf(frame->shownRecords()), QStringList{"C2"});
        ui::pickDate(frame, "From Date", QDate(2026, 1, 1));
        ui::pickDate(frame, "To Date", QDate(2026, 3, 31));
        ui::clickButton(frame, "Generate");
        QCOMPARE(numbersOf(frame->shownRecords()), QStringList());
        ui::fill(frame, "Search", "a");
        // The letter "a" is in the three names, so both ways of searching find the same records
        // and what remains to compare is their order.
        QCOMPARE(numbersOf(frame->shownRecords()), (QStringList{"C3", "C2", "C1"}));
        ui::clickButton(frame, "Generate");
        QCOMPARE(numbersOf(frame->shownRecords()), generated);
        // The plain-row form follows the same keys: the address is not read, and the case of a
        // name does not matter.
        QCOMPARE(valuesOf(ReportRecords::generated(frame->allRecords(), report.keys, "STREET"), "custCode"),
                 QStringList());
        QCOMPARE(valuesOf(ReportRecords::generated(frame->allRecords(), report.keys, "bal"), "custCode"),
                 QStringList{"C2"});
    }

    // A report may search as typed with a plain field: no Generate, no suggestions, the text left as it is typed or
    // upper-cased, and its table's headings standing over an empty list.
    void aPlainSearchField_data()
    {
        QTest::addColumn<int>("searchCase");
        QTest::addColumn<QString>("shaped");
        // The default shaping turns "zqx" into "Zqx"; each row names what the field must hold
        // after the same three keys.
        QTest::newRow("first letter") << int(SearchCase::FirstLetter) << "Zqx";
        QTest::newRow("as typed") << int(SearchCase::AsTyped) << "zqx";
        QTest::newRow("upper") << int(SearchCase::Upper) << "ZQX";
    }
    void aPlainSearchField()
    {
        QFETCH(int, searchCase);
        QFETCH(QString, shaped);
        seed({record("C1", "Zqar", "2026-01-01 09:00:00.000")});
        ReportDescription report = description(SearchPolicy::FromLoad);
        report.hasGenerate = false;
        report.offersSuggestions = false;
        report.headingsWhenEmpty = true;
        report.searchCase = SearchCase(searchCase);
        report.searchLabel = QString();
        ReportFrame *frame = openLoaded(report);
        const QList<QPushButton *> buttons = frame->findChildren<QPushButton *>();
        // A hidden Generate button would be accepted; what may not be there is a visible one.
        QVERIFY(std::none_of(buttons.begin(), buttons.end(), [frame](QPushButton *button) {
            return button->text() == QStringLiteral("Generate") && button->isVisibleTo(frame);
        }));
        ui::fill(frame, "Search", "zqx");
        QCOMPARE(frame->searchField()->text(), shaped);
        QVERIFY(!frame->searchField()->isPopupVisible());
        QCOMPARE(frame->shownCount(), 0);
        // No name or code holds "zqx", so the list is empty. Without headingsWhenEmpty the table
        // would not be asked to stand over it.
        QVERIFY(frame->table()->isVisibleTo(frame));
        QCOMPARE(ui::tableHeadings(frame->table()).value(2), QStringLiteral("Name"));
    }

    // Reading the list again shows what the search and the dates in force let through, in the report's order,
    // and the whole list when nothing narrows it.
    void aListReadAgainKeepsWhatNarrowsIt_data()
    {
        QTest::addColumn<bool>("withDates");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("the search") << false << "an" << QStringList{"C4"};
        QTest::newRow("the dates") << true << "" << QStringList{"C4", "C2"};
        QTest::newRow("the search within the dates") << true << "bal" << QStringList{"C2"};
        QTest::newRow("nothing") << false << "" << QStringList{"C3", "C4", "C2", "C1"};
    }
    void aListReadAgainKeepsWhatNarrowsIt()
    {
        QFETCH(bool, withDates);
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        seed({record("C1", "Arun", "2026-01-01 09:00:00.000"), record("C2", "Bala", "2026-02-01 09:00:00.000"),
              record("C3", "Chitra", "2026-03-01 09:00:00.000"), record("C4", "Anand", "2026-02-15 09:00:00.000")});
        ReportDescription report = description();
        // Without a date rule the press does not ask for dates, so the rows that search alone can
        // be generated as well.
        if (withDates)
            report.dates = ReportDateRule::onDay("date");
        ReportFrame *frame = openLoaded(report);
        if (withDates) {
            ui::pickDate(frame, "From Date", QDate(2026, 2, 1));
            ui::pickDate(frame, "To Date", QDate(2026, 2, 28));
        }
        ui::fill(frame, "Search", search);
        ui::clickButton(frame, "Generate");
        QCOMPARE(numbersOf(frame->shownRecords()), shown);
        // The spy is made before the fetch starts, so the end of the fetch cannot go unnoticed.
        QSignalSpy finished(frame, &ReportFrame::fetchFinished);
        frame->fetchData();
        QVERIFY(finished.wait());
        QCOMPARE(numbersOf(frame->shownRecords()), shown);
        // The table is back on its first page of two rows, while the frame holds the full list;
        // the row with four records shows the difference.
        QCOMPARE(ui::tableColumn(frame->table(), 1), shown.mid(0, report.rowsPerPage));
    }

    // PRINT hands over the records shown, newest first: a list that reads within a frame at once, a longer one
    // read in a worker while PRINT waits disabled, then the same records in the same order; a document made of the
    // frame too is given them the same way.
    void printReadsALongListOffTheWindowsThread_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("inWorker");
        QTest::addColumn<bool>("ofFrame");
        // The limit itself is still read at once, and one record more goes to the worker. Taking
        // both counts from the constant keeps the rows right if it changes.
        QTest::newRow("as many as read at once") << ReportFrame::printRowsReadAtOnce << false << false;
        QTest::newRow("one more: read in a worker") << ReportFrame::printRowsReadAtOnce + 1 << true << false;
        QTest::newRow("of the frame, as many as read at once") << ReportFrame::printRowsReadAtOnce << false << true;
        QTest::newRow("of the frame, one more: read in a worker") << ReportFrame::printRowsReadAtOnce + 1 << true << true;
    }
    void printReadsALongListOffTheWindowsThread()
    {
        QFETCH(int, count);
        QFETCH(bool, inWorker);
        QFETCH(bool, ofFrame);
        QList<Row> rows;
        QStringList newestFirst;
        for (int i = 0; i < count; ++i) {
            const QString code = QStringLiteral("C%1").arg(i);
            // Each record is one second newer than the one before, so newest first is exactly the
            // reverse of the order seeded, which the prepend below builds.
            rows << record(code, "Arun", QDateTime(QDate(2026, 1, 1), QTime(9, 0)).addSecs(i).toString(Qt::ISODate));
            newestFirst.prepend(code);
        }
        seed(rows);
        ReportDescription report = description();
        if (ofFrame) {
            report.printScreenOf = [this](const ReportFrame &frame, const QJsonArray &shown) {
                calls.actions << QStringLiteral("%1 shown").arg(frame.shownCount());
                calls.printed = shown;
                return new QWidget;
            };
        }
        ReportFrame *frame = openLoaded(report);
        QCOMPARE(frame->shownCount(), count);
        ui::clickButton(frame, "PRINT");
        // Checked right after the click, before the event loop runs: with the worker the button is
        // off and nothing has been handed over; without it the document was made within the click.
        QCOMPARE(frame->printPending(), inWorker);
        QCOMPARE(frame->printButton()->isEnabled(), !inWorker);
        QCOMPARE(calls.printed.isEmpty(), inWorker);
        // The worker's rows arrive through the event loop, so the test has to let it turn.
        QVERIFY(QTest::qWaitFor([&] { return !calls.printed.isEmpty(); }));
        QVERIFY(!frame->printPending());
        QVERIFY(frame->printButton()->isEnabled());
        // Both ways have to give the array the frame itself makes of the records shown, so the
        // worker may change neither rows nor order.
        QCOMPARE(calls.printed, frame->shownArray());
        QStringList printed;
        for (const QJsonValue &row : std::as_const(calls.printed))
            printed << row["custCode"].toString();
        QCOMPARE(printed, newestFirst);
        // The callback ran once, not once for the click and again for the worker; the plain form
        // leaves no action.
        QCOMPARE(calls.actions, ofFrame ? QStringList{QStringLiteral("%1 shown").arg(count)} : QStringList{});
    }

    void oneLinePerDocumentTotalAndPrintOfTheShown()
    {
        seed({record("WO1", "Arun", "2026-01-01", 10.5), record("WO1", "Arun", "2026-01-01", 99),
              record("WO2", "Bala", "2026-02-01", 2.25)});
        ReportDescription report = description();
        // Two records share WO1. The earlier one in the order sent stays, so its 10.50 counts and
        // the 99 does not: 10.50 + 2.25 = 12.75.
        report.keys.documentKey = "custCode";
        report.keys.amountKey = "pincode";
        // The total names the text searched: it follows the text as typed, before the search does.
        report.totalLine = [](const ShownTotal &shown, const QString &search) {
            return QStringLiteral("Total%1: %2")
                .arg(search.isEmpty() ? QString() : " of " + search, LineArithmetic::amountText(shown.amount));
        };
        ReportFrame *frame = openLoaded(report);
        QCOMPARE(numbersOf(frame->shownRecords()), (QStringList{"WO2", "WO1"}));
        QCOMPARE(frame->totalText(), QStringLiteral("Total: 12.75"));
        ui::fill(frame, "Search", "arun");
        // The text in the line has changed with the typing, the amount has not: this policy leaves
        // the list alone until Generate.
        QCOMPARE(frame->totalText(), QStringLiteral("Total of Arun: 12.75"));
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->totalText(), QStringLiteral("Total of Arun: 10.50"));
        ui::clickButton(frame, "PRINT");
        QCOMPARE(calls.printed.size(), 1);
        QCOMPARE(calls.printed.first()["custCode"].toString(), QStringLiteral("WO1"));
        // The document opened by PRINT lies over the report and is closed before the test types
        // into the report again.
        navigator->closeTop();
        ui::fill(frame, "Search", "nobody");
        // With no record shown the line is empty, although the callback would return a text for a
        // total of 0.
        QCOMPARE(frame->totalText(), QString());
    }

    void rowActionsGetTheShownRecord()
    {
        seed({record("C1", "Arun", "2026-01-01"), record("C2", "Bala", "2026-02-01"),
              record("C3", "Chitra", "2026-03-01")});
        ReportFrame *frame = openLoaded(description());
        frame->table()->nextPage();
        // Row 0 of the second page is the third record listed. Counting from the first page would
        // give C3 here.
        ui::pressRowAction(frame->table(), 0, 3);
        QCOMPARE(calls.actions, QStringList{"Edit C1"});
        ui::fill(frame, "Search", "bala");
        ui::clickButton(frame, "Generate");
        ui::pressRowAction(frame->table(), 0, 3);
        // The search has narrowed the list to one record, so the same row 0 now has to mean C2.
        QCOMPARE(calls.actions, (QStringList{"Edit C1", "Edit C2"}));
    }

    // A text column may draw its cells in a colour of the record's, and in a size and weight of its own; an action
    // column may offer several actions.
    void columnsLookAndSeveralActions()
    {
        seed({record("C1", "Arun", "2026-01-01"), record("C2", "Bala", "2026-02-01")});
        ReportDescription report = description();
        RecordColumn name = RecordColumn::key("Name", "custName");
        // An invalid colour means none of its own; the cell then gives the view no colour at all,
        // as the check for Bala shows.
        name.colourOf = [](const Row &row) { return row.value("custCode") == "C1" ? QColor(Qt::red) : QColor(); };
        name.pointSize = 15;
        name.bold = true;
        report.columns[2] = name;
        // an action column of two actions side by side, each reported by its name
        report.columns[3] = RecordColumn::actionsColumn("Action", {CellAction{"✎", "Edit"}, CellAction{"✖", "Delete"}});
        ReportFrame *frame = openLoaded(report);
        QCOMPARE(frame->table()->cellActions(0, 3).size(), 2);
        // The actions of one cell are told apart by name. Row 0 is C2, the newer record, and row 1
        // is C1.
        ui::pressRowAction(frame->table(), 0, 3, "Delete");
        ui::pressRowAction(frame->table(), 1, 3, "Edit");
        QCOMPARE(calls.actions, (QStringList{"Delete C2", "Edit C1"}));
        const QModelIndex bala = frame->table()->viewIndex(0, 2);
        const QModelIndex arun = frame->table()->viewIndex(1, 2);
        QCOMPARE(arun.data().toString(), QStringLiteral("Arun"));
        QCOMPARE(arun.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QVERIFY(!bala.data(Qt::ForegroundRole).isValid()); // the view's own colour
        for (const QModelIndex &cell : {arun, bala}) {
            const QFont font = cell.data(Qt::FontRole).value<QFont>();
            QCOMPARE(font.pointSize(), 15);
            QVERIFY(font.bold());
        }
        // The size and weight belong to the one column; the code column beside it hands the view
        // no font.
        QVERIFY(!frame->table()->viewIndex(0, 1).data(Qt::FontRole).isValid()); // a plain column
    }

    // A list that answers two registers: the report lists only the records that hold its own key.
    void onlyRecordsWithTheOwnKeyAreListed()
    {
        ReportKeys own = keys();
        own.ownKey = QStringLiteral("custCode");
        const QList<Row> rows{record("C1", "Arun", "2026-01-01"), Row{{"supCode", "S1"}, {"date", "2026-03-01"}},
                              Row{{"custCode", QJsonValue()}, {"custName", "no code"}},
                              record("C2", "Bala", "2026-02-01")};
        // The supplier row has the latest date and would come first, but lacks the key. A null
        // under the key does not count as holding it either.
        QCOMPARE(numbersOf(ReportRecords::listed(rows, own)), (QStringList{"C2", "C1"}));
        // Without an own key the same four rows are listed, so it is that setting which leaves the
        // two out.
        QCOMPARE(ReportRecords::listed(rows, keys()).size(), 4);
    }

    // A report that makes its own suggestions ("name (code)") and searches by what a chosen one names.
    void ownSuggestionsAndWhatAChoiceSearches()
    {
        seed({record("C1", "Arun", "2026-01-01"), record("C12", "Bala (old)", "2026-02-01"),
              record("C2", "Chitra", "2026-03-01")});
        ReportDescription report = description(SearchPolicy::FromLoad);
        QStringList askedWith;
        // The callback gets the records and the typed text and returns the finished suggestions.
        // The codes it sees are kept, to show in which order the records are given.
        report.suggestionsOf = [&askedWith](const QList<Row> &records, const QString &typed) {
            QStringList texts;
            for (const Row &row : records) {
                askedWith << row.value("custCode").toString();
                if (row.value("custName").toString().contains(typed, Qt::CaseInsensitive))
                    texts << row.value("custName").toString() + " (" + row.value("custCode").toString() + ")";
            }
            return texts;
        };
        // Takes what follows the last bracket and drops the closing one: "Bala (old) (C12)" gives
        // "C12)" and then "C12". Reading from the first bracket would go wrong on this name.
        report.searchOfSuggestion = [](const QString &chosen) { return chosen.section('(', -1).chopped(1); };
        ReportFrame *frame = openLoaded(report);
        ui::chooseSuggestion(frame, "Search", "a", "Bala (old) (C12)");
        QCOMPARE(askedWith.mid(0, 3), (QStringList{"C1", "C12", "C2"})); // as the server sent them
        // The field holds the code to be searched for, while selectedSuggestion keeps the full
        // text that was chosen.
        QCOMPARE(frame->searchField()->text(), QStringLiteral("C12"));
        QCOMPARE(numbersOf(frame->shownRecords()), QStringList{"C12"});
        QCOMPARE(frame->selectedSuggestion(), QStringLiteral("Bala (old) (C12)"));
    }

    void failedLoadsLeaveAnEmptyReport_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        QTest::newRow("refused") << 500 << "Error: 500";
        QTest::newRow("not a list") << 200 << "Error: the test list is not a list of records";
        // Status 0 is this table's mark for a dropped connection. What follows "Error: " is then
        // the network's own wording, so the test compares just the beginning.
        QTest::newRow("dropped") << 0 << "Error: ";
    }
    void failedLoadsLeaveAnEmptyReport()
    {
        QFETCH(int, status);
        QFETCH(QString, line);
        seed({record("C1", "Arun", "2026-01-01")});
        // A record is seeded in any case, so the empty report comes from the failed answer and not
        // from an empty table. The 200 answers with a body that parses but holds numbers instead
        // of records.
        if (status == 0)
            server->dropPath("GET", "getcustomers/");
        else if (status == 200)
            server->failPath("GET", "getcustomers/", 200, QByteArray("[1, 2]"));
        else
            server->failPath("GET", "getcustomers/", status);
        ReportFrame *frame = openLoaded(description());
        QVERIFY2(frame->loadFailure().startsWith(line), qPrintable(frame->loadFailure()));
        QVERIFY(consoleLines.contains(frame->loadFailure()));
        QVERIFY(frame->allRecords().isEmpty());
        QVERIFY(labelShown(frame, "No Data Available"));
    }

    // What a report asks of its buttons and icons: CANCEL only beside records, neither refresh nor back, and a
    // CANCEL that opens the home dashboard before it asks, its "Yes" opening another.
    void buttonsAndIconsAsTheReportAsks()
    {
        ReportDescription report = description();
        report.cancelWhenEmpty = false;
        report.refreshAndBack = false;
        report.homeBeforeCancelQuestion = true;
        ReportFrame *empty = openLoaded(report);
        // cancelWhenEmpty is off and nothing is seeded yet. The button appears below with a
        // record, and goes again when a search leaves none.
        QVERIFY(!buttonShown(empty, "CANCEL"));
        QVERIFY(!ui::hasField(empty, "Refresh"));
        QVERIFY(!ui::hasField(empty, "Back"));
        navigator->closeTop();

        seed({record("C1", "Arun", "2026-01-01")});
        ReportFrame *frame = openLoaded(report);
        QVERIFY(buttonShown(frame, "CANCEL"));
        ui::fill(frame, "Search", "nobody");
        ui::clickButton(frame, "Generate");
        QVERIFY(!buttonShown(frame, "CANCEL"));
        // Brings the record and with it the CANCEL button back; the press needs it.
        ui::fill(frame, "Search", "");
        ui::clickButton(frame, "Generate");
        const int pages = navigator->depth();
        ui::clickButton(frame, "CANCEL");
        // The dashboard is opened by the click itself, before the question is answered, so the
        // depth has already grown by one.
        QCOMPARE(navigator->depth(), pages + 1);
        QVERIFY(qobject_cast<Home *>(ui::topPage(navigator.get())));
        QCOMPARE(ui::alertText("Confirmation"), QStringLiteral("Do you want to cancel?"));
        ui::pressAlertButton("Confirmation", "Yes");
        // "Yes" adds another page on top and does not return to the one below; the page may open a
        // little later, hence the waiting comparison.
        QTRY_COMPARE(navigator->depth(), pages + 2);
        QVERIFY(qobject_cast<Home *>(ui::topPage(navigator.get())));

        // By default CANCEL stays with an empty list and asks over the report itself.
        ReportFrame *plain = openLoaded(description());
        QVERIFY(ui::hasField(plain, "Refresh"));
        ui::fill(plain, "Search", "nobody");
        ui::clickButton(plain, "Generate");
        QVERIFY(buttonShown(plain, "CANCEL"));
        const int before = navigator->depth();
        ui::clickButton(plain, "CANCEL");
        // The question is asked over the report, with no page opened beneath it. "No" then closes
        // it, so no dialog is left for the next test.
        QCOMPARE(navigator->depth(), before);
        ui::pressAlertButton("Confirmation", "No");
    }

    void closingWhileLoadingIsSafe()
    {
        seed({record("C1", "Arun", "2026-01-01")});
        // A page beneath the report, so that closing the report leaves one open.
        navigator->push(new Home);
        QPointer<ReportFrame> frame = new ReportFrame(description());
        navigator->push(frame);
        // Closed right after it was opened, without waiting for the fetch, so the answer may come
        // when the frame is gone.
        navigator->closeTop();
        // The guarded pointer turns null when the frame is deleted, which may happen some turns of
        // the event loop after the close.
        QTRY_VERIFY(frame.isNull());
        // The request did reach the server, so the load had begun and its answer had to be dealt
        // with without the frame.
        QTRY_VERIFY(!server->requests("GET", "getcustomers/").isEmpty());
    }
};

CONEDESK_TEST_MAIN(TestReportFrame)
#include "test_report_frame.moc"
