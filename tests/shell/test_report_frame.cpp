#include "platform/date_picker_field.h"
#include "support/test_main.h"
#include "platform/paginated_data_table.h"
#include "platform/type_ahead_field.h"
#include "shell/home.h"
#include "shell/report_frame.h"
#include "shell/report_filter.h"
#include "support/screen_fixture.h"
#include "support/ui_helpers.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

Row record(const QString &number, const QString &name, const QString &date, double amount = 0)
{
    Row row{{"custCode", number}, {"custName", name}, {"custAddress", "Street of " + name}, {"custMobile", 9000000000.0}};
    if (!date.isNull())
        row.insert("date", date);
    if (amount != 0)
        row.insert("pincode", QString::number(amount));
    return row;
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
    QStringList actions;
    QJsonArray printed;
};

} // namespace

// The report frame, tested once through a small report over the customer register; each report then tests only
// its own rules and columns.
class TestReportFrame : public QObject, private ScreenFixture
{
    Q_OBJECT
private:
    Calls calls;

    ReportDescription description(LiveSearch live = LiveSearch::AfterGenerate)
    {
        ReportDescription report;
        report.route = QStringLiteral("customer_report");
        report.title = QStringLiteral("Test Report");
        report.listPath = QStringLiteral("getcustomers/");
        report.listName = QStringLiteral("the test list");
        report.keys = keys();
        report.columns = {RecordColumn::serial("S.No"), RecordColumn::key("Number", "custCode"),
                          RecordColumn::key("Name", "custName"),
                          RecordColumn::actionColumn("Action", "✎", "Edit")};
        report.rowsPerPage = 2;
        report.live = live;
        report.printScreen = [this](const QJsonArray &shown) {
            calls.printed = shown;
            return new QWidget;
        };
        report.rowAction = [this](QWidget *, const Row &row, const QString &action) {
            calls.actions << action + " " + row.value("custCode").toString();
        };
        return report;
    }
    ReportFrame *openLoaded(ReportDescription report)
    {
        auto *frame = new ReportFrame(std::move(report));
        navigator->push(frame);
        [&] { QTRY_VERIFY(frame->hasFetched()); }();
        return frame;
    }
    void seed(const QList<Row> &rows)
    {
        QJsonArray array;
        for (const Row &row : rows)
            array.append(row);
        server->seed(QStringLiteral("customer"), array);
    }
    static bool labelShown(QWidget *screen, const QString &text)
    {
        for (auto *label : screen->findChildren<QLabel *>()) {
            if (label->text() == text)
                return label->isVisibleTo(screen);
        }
        return false;
    }

private Q_SLOTS:
    void init()
    {
        calls = {};
        QVERIFY2(startScreens(), qPrintable(server->errorString()));
    }
    void cleanup() { stopScreens(); }

    void newestFirstWithUndatedAfter_data()
    {
        QTest::addColumn<QList<Row>>("rows");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("stored oldest first")
            << QList<Row>{record("A", "", "2026-01-01"), record("B", "", "2026-03-01"), record("C", "", "2026-02-01")}
            << QStringList{"B", "C", "A"};
        QTest::newRow("same moment keeps the stored order")
            << QList<Row>{record("A", "", "2026-01-01 10:00:00.000"), record("B", "", "2026-01-01 10:00:00.000")}
            << QStringList{"A", "B"};
        QTest::newRow("undated and unreadable follow in their order")
            << QList<Row>{record("X", "", QString()), record("A", "", "2026-01-01"), record("Y", "", "not a date"),
                          record("B", "", "2026-02-01")}
            << QStringList{"B", "A", "X", "Y"};
        QTest::newRow("nothing") << QList<Row>{} << QStringList{};
    }
    void newestFirstWithUndatedAfter()
    {
        QFETCH(QList<Row>, rows);
        QFETCH(QStringList, order);
        QList<ReportRecord> records = ReportRecords::prepare(rows, keys());
        ReportRecords::orderNewestFirst(records);
        QCOMPARE(numbersOf(records), order);
    }

    void onePerDocumentKeepsTheFirstOfEach()
    {
        const QList<ReportRecord> records = ReportRecords::prepare(
            {record("WO1", "a", {}), record("WO2", "b", {}), record("WO1", "c", {}), Row{{"custName", "no number"}}},
            keys());
        const QList<ReportRecord> kept = ReportRecords::onePerDocument(records, "custCode");
        QCOMPARE(numbersOf(kept), (QStringList{"WO1", "WO2", ""}));
        QCOMPARE(kept.first().row.value("custName").toString(), QStringLiteral("a"));
        QCOMPARE(ReportRecords::onePerDocument(records, QString()).size(), 4);
    }

    void suggestionsGoKeyByKeyEachTextOnce_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("names first, then numbers") << "a" << QStringList{"Arun", "arun", "A1"};
        QTest::newRow("a text in two keys is offered once") << "b" << QStringList{"B2"};
        QTest::newRow("the typed case does not matter") << "AR" << QStringList{"Arun", "arun"};
        QTest::newRow("starts with, not contains") << "run" << QStringList{};
        QTest::newRow("nothing typed") << "" << QStringList{};
    }
    void suggestionsGoKeyByKeyEachTextOnce()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        const QList<ReportRecord> records = ReportRecords::prepare(
            {record("A1", "Arun", {}), record("B2", "arun", {}), record("C3", "B2", {}), Row{{"custCode", "D4"}}},
            keys());
        QCOMPARE(ReportRecords::suggestions(records, typed), offered);
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("number"); // -1: none
        QTest::newRow("whole") << QJsonValue(7) << qint64(7);
        QTest::newRow("fraction") << QJsonValue(7.5) << qint64(-1);
        QTest::newRow("text") << QJsonValue("7") << qint64(-1);
        QTest::newRow("2^53 still exact") << QJsonValue(9007199254740992.0) << qint64(9007199254740992LL);
        QTest::newRow("past 2^53") << QJsonValue(9007199254740994.0) << qint64(-1);
        QTest::newRow("null") << QJsonValue() << qint64(-1);
    }
    void wholeNumbers()
    {
        QFETCH(QJsonValue, value);
        QFETCH(qint64, number);
        QCOMPARE(ReportRecords::wholeNumber(value).value_or(-1), number);
    }

    void loadsPagesAndShowsNoDataWhenEmpty()
    {
        ReportFrame *empty = openLoaded(description());
        QVERIFY(labelShown(empty, "No Data Available"));
        QVERIFY(!empty->printButton()->isVisibleTo(empty));
        navigator->closeTop();

        seed({record("C1", "Arun", "2026-01-01"), record("C2", "Bala", "2026-02-01"),
              record("C3", "Chitra", "2026-03-01")});
        ReportFrame *frame = openLoaded(description());
        QVERIFY(!labelShown(frame, "No Data Available"));
        QVERIFY(frame->printButton()->isVisibleTo(frame));
        QCOMPARE(ui::tableColumn(frame->table(), 1), (QStringList{"C3", "C2"}));
        frame->table()->nextPage();
        QCOMPARE(ui::tableColumn(frame->table(), 0), QStringList{"3"});
        QVERIFY(consoleLines.contains("Data: 3 records"));
    }

    void searchWaitsForGenerateThenFollowsTheText()
    {
        seed({record("C1", "Arun", "2026-01-01"), record("C2", "Bala", "2026-02-01")});
        ReportFrame *frame = openLoaded(description());
        ui::fill(frame, "Search", "bal");
        QCOMPARE(numbersOf(frame->shownRecords()), (QStringList{"C2", "C1"}));
        ui::clickButton(frame, "Generate");
        QCOMPARE(numbersOf(frame->shownRecords()), QStringList{"C2"});
        QVERIFY(consoleLines.contains("Search Text: Bal"));
        QVERIFY(consoleLines.contains("Filtered Data Length: 1"));
        ui::fill(frame, "Search", "c1");
        QCOMPARE(numbersOf(frame->shownRecords()), QStringList{"C1"});
        ui::fill(frame, "Search", "nobody");
        QVERIFY(labelShown(frame, "No Data Available"));
        QVERIFY(!frame->printButton()->isVisibleTo(frame));
    }

    void searchFromLoadRefusesAnEmptyGenerate()
    {
        seed({record("C1", "Arun", "2026-01-01"), record("C2", "Bala", "2026-02-01")});
        ReportDescription report = description(LiveSearch::FromLoad);
        report.emptySearchMessage = "* Enter a text to search";
        report.searchConsoleLines.clear();
        ReportFrame *frame = openLoaded(report);
        ui::fill(frame, "Search", "ar");
        QCOMPARE(numbersOf(frame->shownRecords()), QStringList{"C1"});
        ui::fill(frame, "Search", QString());
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->errorText(), QStringLiteral("* Enter a text to search"));
        QCOMPARE(frame->shownRecords().size(), 2);
        QVERIFY(consoleLines.filter("Search Text").isEmpty());
    }

    void dateRangeIsCheckedThenNarrowsBothEndsIncluded()
    {
        seed({record("C1", "Arun", "2026-01-01 09:00:00.000"), record("C2", "Bala", "2026-02-01 23:59:00.000"),
              record("C3", "Chitra", "2026-03-01 09:00:00.000"), record("C4", "Undated", QString())});
        ReportDescription report = description();
        report.dateRange = true;
        ReportFrame *frame = openLoaded(report);
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->errorText(), kEnterFromAndToDate);
        QCOMPARE(frame->shownRecords().size(), 4);

        ui::pickDate(frame, "From Date", QDate(2026, 2, 1));
        ui::pickDate(frame, "To Date", QDate(2026, 1, 1));
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->errorText(), kFromDateAfterToDate);

        ui::pickDate(frame, "From Date", QDate(2026, 1, 1));
        ui::pickDate(frame, "To Date", QDate(2026, 2, 1));
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->errorText(), QString());
        QCOMPARE(numbersOf(frame->shownRecords()), (QStringList{"C2", "C1"}));
        // From then on the search narrows within the range.
        ui::fill(frame, "Search", "ar");
        QCOMPARE(numbersOf(frame->shownRecords()), QStringList{"C1"});
    }

    // Reading the list again shows what the search and the dates in force let through, in the report's order,
    // and the whole list when nothing narrows it.
    void aListReadAgainKeepsWhatNarrowsIt_data()
    {
        QTest::addColumn<bool>("dateRange");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("the search") << false << "an" << QStringList{"C4"};
        QTest::newRow("the dates") << true << "" << QStringList{"C4", "C2"};
        QTest::newRow("the search within the dates") << true << "bal" << QStringList{"C2"};
        QTest::newRow("nothing") << false << "" << QStringList{"C3", "C4", "C2", "C1"};
    }
    void aListReadAgainKeepsWhatNarrowsIt()
    {
        QFETCH(bool, dateRange);
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        seed({record("C1", "Arun", "2026-01-01 09:00:00.000"), record("C2", "Bala", "2026-02-01 09:00:00.000"),
              record("C3", "Chitra", "2026-03-01 09:00:00.000"), record("C4", "Anand", "2026-02-15 09:00:00.000")});
        ReportDescription report = description();
        report.dateRange = dateRange;
        ReportFrame *frame = openLoaded(report);
        if (dateRange) {
            ui::pickDate(frame, "From Date", QDate(2026, 2, 1));
            ui::pickDate(frame, "To Date", QDate(2026, 2, 28));
        }
        ui::fill(frame, "Search", search);
        ui::clickButton(frame, "Generate");
        QCOMPARE(numbersOf(frame->shownRecords()), shown);
        QSignalSpy finished(frame, &ReportFrame::fetchFinished);
        frame->fetchData();
        QVERIFY(finished.wait());
        QCOMPARE(numbersOf(frame->shownRecords()), shown);
        QCOMPARE(ui::tableColumn(frame->table(), 1), shown.mid(0, report.rowsPerPage));
    }

    void oneLinePerDocumentTotalAndPrintOfTheShown()
    {
        seed({record("WO1", "Arun", "2026-01-01", 10.5), record("WO1", "Arun", "2026-01-01", 99),
              record("WO2", "Bala", "2026-02-01", 2.25)});
        ReportDescription report = description();
        report.keys.documentKey = "custCode";
        report.totalLine = [](const QList<Row> &shown) {
            double sum = 0;
            for (const Row &row : shown)
                sum += row.value("pincode").toString().toDouble();
            return QStringLiteral("Total: %1").arg(sum, 0, 'f', 2);
        };
        ReportFrame *frame = openLoaded(report);
        QCOMPARE(numbersOf(frame->shownRecords()), (QStringList{"WO2", "WO1"}));
        QCOMPARE(frame->totalText(), QStringLiteral("Total: 12.75"));
        ui::fill(frame, "Search", "arun");
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->totalText(), QStringLiteral("Total: 10.50"));
        ui::clickButton(frame, "PRINT");
        QCOMPARE(calls.printed.size(), 1);
        QCOMPARE(calls.printed.first()["custCode"].toString(), QStringLiteral("WO1"));
        navigator->closeTop();
        ui::fill(frame, "Search", "nobody");
        QCOMPARE(frame->totalText(), QString());
    }

    void rowActionsGetTheShownRecord()
    {
        seed({record("C1", "Arun", "2026-01-01"), record("C2", "Bala", "2026-02-01"),
              record("C3", "Chitra", "2026-03-01")});
        ReportFrame *frame = openLoaded(description());
        frame->table()->nextPage();
        ui::pressRowAction(frame->table(), 0, 3);
        QCOMPARE(calls.actions, QStringList{"Edit C1"});
        ui::fill(frame, "Search", "bala");
        ui::clickButton(frame, "Generate");
        ui::pressRowAction(frame->table(), 0, 3);
        QCOMPARE(calls.actions, (QStringList{"Edit C1", "Edit C2"}));
    }

    void failedLoadsLeaveAnEmptyReport_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        QTest::newRow("refused") << 500 << "Error: 500";
        QTest::newRow("not a list") << 200 << "Error: the test list is not a list of records";
        QTest::newRow("dropped") << 0 << "Error: ";
    }
    void failedLoadsLeaveAnEmptyReport()
    {
        QFETCH(int, status);
        QFETCH(QString, line);
        seed({record("C1", "Arun", "2026-01-01")});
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

    void closingWhileLoadingIsSafe()
    {
        seed({record("C1", "Arun", "2026-01-01")});
        navigator->push(new Home);
        QPointer<ReportFrame> frame = new ReportFrame(description());
        navigator->push(frame);
        navigator->closeTop();
        QTRY_VERIFY(frame.isNull());
        QTRY_VERIFY(!server->requests("GET", "getcustomers/").isEmpty());
    }
};

CONEDESK_TEST_MAIN(TestReportFrame)
#include "test_report_frame.moc"
