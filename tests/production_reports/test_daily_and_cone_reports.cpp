/*
 * Drives the daily work status screen and the printed-cone screen through dates, typed search,
 * Generate, row action and PRINT, comparing after each step the records shown, the error text or
 * the page opened. A test seeds its table on the fixture's server, opens the screen with
 * `openLoaded`, and then works on that one screen. Picked dates and typed text stay in force from
 * step to step, so moving a step changes what the later ones expect. `shown` runs the pending
 * search before it reads, which makes typed text count at once.
 */
#include "daily_work/daily_work_view.h"
#include "production_reports/daily_work_status_report.h"
#include "production_reports/finished_production_reports.h"
#include "production_reports/production_report_documents.h"

#include "platform/date_picker_field.h"
#include "platform/paginated_data_table.h"
#include "platform/type_ahead_field.h"
#include "production_reports/report_screen_steps.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "shell/navigation_actions.h"
#include "support/ui_helpers.h"

#include <QLabel>
#include <QtTest>

namespace {

using namespace ReportScreenSteps;

// A null `from` gives a row with neither `fromDate` nor `createDate`, which is how the tests make
// an undated record.
QJsonObject dayRow(const QString &department, const QString &from)
{
    QJsonObject row{{"machineType", department}, {"shiftType", "Day"}, {"machineName", department + " 1"},
                    {"person1", "Arun"}, {"person2", "Bala"}, {"productionQty", "22000"}, {"extraproduction", "40"}};
    if (!from.isNull()) {
        row.insert("fromDate", from);
        // The first ten characters are the day alone: "2025-03-10 20:00:00.000" gives
        // "2025-03-10".
        row.insert("createDate", from.left(10));
    }
    return row;
}

} // namespace

// The daily work status report and the printed-cone report over the real data server, the printed-cone changes
// read through the path that gives each its day.
class TestDailyAndConeReports : public QObject, private ScreenFixture
{
    Q_OBJECT
private:

private Q_SLOTS:
    // Runs before each test, so a test finds only the rows it seeds itself.
    void init() { QVERIFY2(startScreens(QSize(1400, 1000)), qPrintable(server->errorString())); }
    void cleanup() { stopScreens(); }

    void theDailyWorkStatusReport()
    {
        // Seeded oldest first with the undated row at the end, so the order expected below, newest
        // first, differs from the order stored.
        server->seed("daily_work_status",
                     QJsonArray{dayRow("Winding", "2025-03-10 08:00:00.000"), dayRow("Printing", "2025-03-10 20:00:00.000"),
                                dayRow("Printing", "2025-03-11 00:00:00.000"), dayRow("Finishing", "2025-03-11 06:00:00.000"),
                                dayRow("Winding", QString())});
        DailyWorkStatusReport *screen = openLoaded<DailyWorkStatusReport>();
        QCOMPARE(screen->fromField()->lastDate(), QDate::currentDate());
        QCOMPARE(shown(screen, "fromDate"), (QStringList{"2025-03-11 06:00:00.000", "2025-03-11 00:00:00.000",
                                                         "2025-03-10 20:00:00.000", "2025-03-10 08:00:00.000", ""}));
        // The cell shows the day without its time, so rows of one day look alike here; the undated
        // row keeps its line with an empty cell.
        QCOMPARE(ui::tableColumn(screen->table(), 1), (QStringList{"11-03-2025", "11-03-2025", "10-03-2025", "10-03-2025", ""}));

        // Only the To day is set at this point, so Generate refuses for want of a From day.
        ui::pickDate(screen, "To Date", QDate(2025, 3, 10));
        ui::clickButton(screen, "Generate");
        QCOMPARE(screen->errorText(), kEnterFromAndToDate);
        // From the 11th is now after To the 10th, and picking it already changes the message,
        // before Generate is pressed.
        ui::pickDate(screen, "From Date", QDate(2025, 3, 11));
        QCOMPARE(screen->errorText(), kFromDateAfterToDate);
        ui::clickButton(screen, "Generate");
        QCOMPARE(screen->errorText(), kFromDateAfterToDate);
        // A refused Generate leaves the list as it was, with all five rows.
        QCOMPARE(shown(screen, "fromDate").size(), 5);

        // The console line shows the text as "Print", with a capital, though "print" was filled
        // in.
        ui::fill(screen, "Department Name", "print");
        QCOMPARE(shown(screen, "machineType"), (QStringList{"Printing", "Printing"}));
        QVERIFY(consoleLines.contains("Search Text: Print"));
        QVERIFY(consoleLines.contains("Filtered Data Length: 2"));
        // The range is now the 10th to the 10th. It reaches through the next midnight, so the
        // Printing row of the 11th at 00:00 stays beside that of the 10th at 20:00.
        ui::pickDate(screen, "From Date", QDate(2025, 3, 10));
        ui::clickButton(screen, "Generate");
        QCOMPARE(screen->errorText(), QString());
        QCOMPARE(shown(screen, "fromDate"), (QStringList{"2025-03-11 00:00:00.000", "2025-03-10 20:00:00.000"}));
        // Typing searches all the rows loaded, not the last generated ones: clearing the text
        // brings back five although both dates are still set.
        ui::fill(screen, "Department Name", QString());
        QCOMPARE(shown(screen, "fromDate").size(), 5);
        // With no text only the dates filter: 00:00 on the 11th and 20:00 and 08:00 on the 10th
        // remain, while 06:00 on the 11th and the undated row drop out.
        ui::clickButton(screen, "Generate");
        QCOMPARE(shown(screen, "machineType"), (QStringList{"Printing", "Printing", "Winding"}));

        // The eye of the second line opens that row's day with the list shown.
        ui::pressRowAction(screen->table(), 1, 6, DailyWorkStatusReport::viewAction);
        auto *view = ui::topPage<DailyWorkView>(navigator.get());
        QCOMPARE(view->reportRows().size(), 3);
        QCOMPARE(view->reportRows().at(1).toObject().value("fromDate").toString(),
                 QStringLiteral("2025-03-10 20:00:00.000"));
        // The view asks the server for its day, so outstanding requests are drained before the log
        // is counted.
        QVERIFY(server->drainRequests());
        const QList<TestDataServer::LoggedRequest> asked = server->requests("GET", "daily_work_status_view");
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().target.contains("2025-03-10") && asked.first().target.contains("Printing"),
                 qPrintable(asked.first().target));
        closeRoute(view);
        // The report must be the top page again before PRINT can be clicked on it.
        QVERIFY(QTest::qWaitFor([&] { return navigator->top() == screen; }));

        ui::clickButton(screen, "PRINT");
        auto *document = ui::topPage<Dailyworkstatus_pdf>(navigator.get());
        // The print page gets the three generated rows, not the five seeded.
        QCOMPARE(document->records().size(), 3);
    }

    void anEmptyDailyWorkReport()
    {
        // Nothing is seeded, so the table is empty; PRINT still opens its page, with no records.
        DailyWorkStatusReport *screen = openLoaded<DailyWorkStatusReport>();
        QVERIFY(noDataShown(screen));
        ui::clickButton(screen, "PRINT");
        QCOMPARE(ui::topPage<Dailyworkstatus_pdf>(navigator.get())->records().size(), 0);
    }

    // The printed-cone changes the daily work status wrote: Generate keeps the days in range whose status holds
    // the text, in the order written; "with" is held by both statuses.
    void thePrintedConeReport()
    {
        server->seed("winding_printing_production",
                     QJsonArray{QJsonObject{{"gsm", "180"}, {"itemGroup", "Cones"}, {"itemName", "Cone 40"},
                                            {"numofcones", "500"}, {"status", "without printing"},
                                            {"date", "2025-03-10 14:22:05.123"}, {"movement", "added"}},
                                QJsonObject{{"gsm", "220"}, {"numofcones", "200"}, {"status", "with printing"},
                                            {"date", "2025-03-11 09:00:00.000"}, {"movement", "added"}},
                                QJsonObject{{"gsm", "180"}, {"itemGroup", ""}, {"itemName", "Cone 40"},
                                            {"numofcones", "100"}, {"status", "with printing"},
                                            {"date", "2025-03-12 09:00:00.000"}, {"movement", "taken"}}});
        Winding_printing_production *screen = openLoaded<Winding_printing_production>();
        QCOMPARE(shown(screen, "numofcones"), (QStringList{"100", "200", "500"}));
        // The rows are newest first: the 12th has an empty group and the 11th has none at all, and
        // both show "-".
        QCOMPARE(ui::tableColumn(screen->table(), 3), (QStringList{"-", "-", "Cones"}));
        QCOMPARE(ui::tableColumn(screen->table(), 1), (QStringList{"12-03-2025", "11-03-2025", "10-03-2025"}));

        ui::fill(screen, "Search", "with");
        QCOMPARE(screen->searchField()->text(), QStringLiteral("WITH"));
        // Suggestions follow the seeded order, "without" before "with", and the status held by two
        // rows is offered once.
        QCOMPARE(screen->searchField()->shownTexts(), (QStringList{"without printing", "with printing"}));
        QCOMPARE(shown(screen, "numofcones").size(), 3);
        ui::clickButton(screen, "Generate");
        QCOMPARE(screen->errorText(), kEnterFromAndToDate);
        QCOMPARE(shown(screen, "numofcones").size(), 3);
        ui::pickDate(screen, "From Date", QDate(2025, 3, 10));
        ui::pickDate(screen, "To Date", QDate(2025, 3, 11));
        ui::clickButton(screen, "Generate");
        QCOMPARE(screen->errorText(), QString());
        // The 12th falls outside the range. Generate keeps the written order, 500 then 200, where
        // the loaded list showed the newest first.
        QCOMPARE(shown(screen, "numofcones"), (QStringList{"500", "200"}));

        // Typing also looks in the gsm and ignores the dates, so both "180" rows appear, including
        // that of the 12th.
        ui::fill(screen, "Search", "18");
        QCOMPARE(shown(screen, "numofcones"), (QStringList{"100", "500"}));
        // Generate looks in the status alone, and neither status contains "18", so nothing is left
        // to show or print.
        ui::clickButton(screen, "Generate");
        QVERIFY(noDataShown(screen));
        ui::clickButton(screen, "PRINT");
        QCOMPARE(ui::topPage<Winding_printing_pdf>(navigator.get())->records().size(), 0);
    }
};

CONEDESK_TEST_MAIN(TestDailyAndConeReports)
#include "test_daily_and_cone_reports.moc"
