/*
 * Tests the winding, printing, finishing and machine production screens by driving them through
 * their visible labels and reading back the table, the error line and the page on top of the
 * navigator. A test that needs rows seeds them before it opens the screen, since the checks that
 * follow read what was loaded then. Picked dates, typed text and shown rows carry over from one
 * step to the next, so the steps of a test depend on their order.
 */
#include "production_reports/daily_work_status_report.h"
#include "production_reports/finished_production_reports.h"
#include "production_reports/production_entry_reports.h"
#include "production_reports/production_report_documents.h"

#include "platform/date_picker_field.h"
#include "platform/paginated_data_table.h"
#include "platform/type_ahead_field.h"
#include "production_reports/report_screen_steps.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

using namespace ReportScreenSteps;

// A null QString leaves its key out of the row altogether. Cone-2 in the winding test passes
// QString() as its end and so has no toDate at all.
QJsonObject pressEntry(const QString &machine, const QString &shiftdate, const QString &from, const QString &to,
                       const QString &first, const QString &second)
{
    QJsonObject row{{"machName", machine}, {"opOneName", first}, {"assOne", second}, {"shiftType", "Day"}};
    if (!shiftdate.isNull())
        row.insert("shiftdate", shiftdate);
    if (!from.isNull())
        row.insert("fromDate", from);
    if (!to.isNull())
        row.insert("toDate", to);
    return row;
}

} // namespace

// The production report screens over the real data server: what each loads, how its search and Generate narrow
// it, what its messages say and what PRINT and a row's action open.
class TestProductionReports : public QObject, private ScreenFixture
{
    Q_OBJECT
private:
    static void generate(ReportFrame *screen, const QDate &from, const QDate &to)
    {
        // An invalid QDate skips the picker, so that field keeps what an earlier step picked or
        // stays unset. This is how a test presses Generate with one end of the range missing.
        if (from.isValid())
            ui::pickDate(screen, "From Date", from);
        if (to.isValid())
            ui::pickDate(screen, "To Date", to);
        ui::clickButton(screen, "Generate");
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and skips the function if the check fails. The
    // tests rely on starting without entries: the empty winding report expects zero records
    // although the test before it seeds four.
    void init() { QVERIFY2(startScreens(QSize(1400, 1000)), qPrintable(server->errorString())); }
    void cleanup() { stopScreens(); }

    // The winding report: newest first, typing never narrows, Generate narrows to the weeks and the machine, and
    // an unset or reversed range does nothing.
    void theWindingReport()
    {
        // The shiftdate is no date, so this entry sorts last, yet its week is valid and Generate
        // can still find it. It is seeded second, so neither the seeded order nor its reverse
        // gives the order expected below.
        QJsonObject undated = pressEntry("Winder-9", "soon", "2025-03-10", "2025-03-15", "Kala", "Mani");
        undated.insert("status", "With Printing");
        server->seed("winding_entry",
                     QJsonArray{pressEntry("Winder-1", "2025-03-03 09:00:00.000", "2025-03-03", "2025-03-08", "Arun", "Bala"),
                                undated,
                                pressEntry("Winder-2", "2025-03-10 09:00:00.000", "2025-03-10", "2025-03-15", "Ravi", "Siva"),
                                pressEntry("Cone-2", "2025-03-11 09:00:00.000", "2025-03-10", QString(), "Ravi", "Siva")});
        WindingReport *screen = openLoaded<WindingReport>();
        QCOMPARE(shown(screen, "machName"), (QStringList{"Cone-2", "Winder-2", "Winder-1", "Winder-9"}));
        // Column 5 holds the printing status and column 2 the end of the week, day first. An entry
        // without the value gives an empty cell.
        QCOMPARE(ui::tableColumn(screen->table(), 5), (QStringList{"", "", "", "With Printing"}));
        QCOMPARE(ui::tableColumn(screen->table(), 2), (QStringList{"", "15-03-2025", "08-03-2025", "15-03-2025"}));

        ui::fill(screen, "Employee Name", "winder-2");
        QCOMPARE(shown(screen, "machName").size(), 4);
        ui::fill(screen, "Employee Name", "w");
        // The machines offered as the report lists them: newest first, the undated last.
        QCOMPARE(screen->searchField()->shownTexts(), (QStringList{"Winder-2", "Winder-1", "Winder-9"}));
        ui::fill(screen, "Employee Name", "2");
        // From is still unset, so all four rows stay: the typed 2 is not applied and no message
        // appears.
        generate(screen, QDate(), QDate(2025, 3, 12));
        QCOMPARE(screen->errorText(), QString());
        QCOMPARE(shown(screen, "machName").size(), 4);
        // A week need not lie inside the range: Winder-2 runs from 10 to 15 March and matches the
        // single day. Winder-9 has the same week and is kept out by the typed 2.
        generate(screen, QDate(2025, 3, 10), QDate(2025, 3, 10));
        QCOMPARE(shown(screen, "machName"), QStringList{"Winder-2"}); // Cone-2 has no end to its week
        generate(screen, QDate(2025, 3, 11), QDate(2025, 3, 10));
        QCOMPARE(screen->errorText(), QString());
        QCOMPARE(shown(screen, "machName"), QStringList{"Winder-2"});
        ui::fill(screen, "Employee Name", QString());
        // Winder-9 returns because the week decides here, not the shiftdate, which only affects
        // its place in the list. Cone-2 stays out even with an empty search.
        generate(screen, QDate(2025, 3, 1), QDate(2025, 3, 31));
        QCOMPARE(shown(screen, "machName"), (QStringList{"Winder-2", "Winder-1", "Winder-9"}));
        ui::clickButton(screen, "Print");
        auto *document = ui::topPage<WindingReportPdf>(navigator.get());
        // The document gets the narrowed rows in the order shown, three of the four loaded.
        QCOMPARE(document->records().size(), 3);
        QCOMPARE(document->records().first().toObject().value("machName").toString(), QStringLiteral("Winder-2"));
    }

    void anEmptyWindingReportShowsItsHeadingsAndPrints()
    {
        WindingReport *screen = openLoaded<WindingReport>();
        // With nothing loaded the table stays in view and no notice replaces it.
        QVERIFY(!noDataShown(screen));
        QVERIFY(screen->table()->isVisibleTo(screen));
        // The leading spaces belong to the heading and are compared too. If there were fewer
        // headings, value(5) would give an empty string, so the check would fail without reading
        // out of range.
        QCOMPARE(ui::tableHeadings(screen->table()).value(5), QStringLiteral("    Printing Status"));
        ui::clickButton(screen, "Print");
        QCOMPARE(ui::topPage<WindingReportPdf>(navigator.get())->records().size(), 0);
    }

    // The printing report searches the machine and both persons as typed, newest first; Generate matches the
    // machine alone, within the weeks, in the order the server sent the entries.
    void thePrintingReport()
    {
        server->seed("printing_entry",
                     QJsonArray{pressEntry("P-1", "2025-03-03", "2025-03-03", "2025-03-08", "Arun", "Bala"),
                                pressEntry("P-2", "2025-03-10", "2025-03-10", "2025-03-15", "Ravi", "Siva"),
                                pressEntry("Px-3", "2025-03-17", "2025-03-17", "2025-03-22", "Xavier", "Mani")});
        PrintingReport *screen = openLoaded<PrintingReport>();
        QCOMPARE(shown(screen, "machName"), (QStringList{"Px-3", "P-2", "P-1"}));
        QVERIFY(!noDataShown(screen));
        QVERIFY(!ui::hasField(screen, "Refresh"));
        QVERIFY(!ui::hasField(screen, "Back"));
        // The search ignores case: x finds Px-3, and ravi finds P-2 through its first person.
        ui::fill(screen, "Employee Name", "x");
        QCOMPARE(shown(screen, "machName"), QStringList{"Px-3"});
        ui::fill(screen, "Employee Name", "ravi");
        QCOMPARE(shown(screen, "machName"), QStringList{"P-2"});
        // March covers all three weeks, but ravi is still typed and no machine name contains it,
        // so the list is empty.
        generate(screen, QDate(2025, 3, 1), QDate(2025, 3, 31));
        QCOMPARE(shown(screen, "machName"), QStringList());
        // Typing searches the loaded entries again, not the empty result Generate left, and
        // restores newest first.
        ui::fill(screen, "Employee Name", "p");
        QCOMPARE(shown(screen, "machName"), (QStringList{"Px-3", "P-2", "P-1"}));
        // No date is picked here, so 1 to 31 March from the earlier step still applies. The same
        // three rows change from newest first to the seeded order.
        ui::clickButton(screen, "Generate");
        QCOMPARE(shown(screen, "machName"), (QStringList{"P-1", "P-2", "Px-3"}));
        generate(screen, QDate(2025, 3, 9), QDate(2025, 3, 8));
        QCOMPARE(screen->errorText(), QString());
        QCOMPARE(shown(screen, "machName"), (QStringList{"P-1", "P-2", "Px-3"}));
        ui::fill(screen, "Employee Name", "qq");
        QVERIFY(noDataShown(screen));
        // An empty result can still be printed here, unlike in the machine production report,
        // which hides its button.
        ui::clickButton(screen, "Print");
        QCOMPARE(ui::topPage<PrintingReportPdf>(navigator.get())->records().size(), 0);
    }

    // The finishing report tells a missing or reversed range on one line until a Generate passes; a chosen
    // suggestion narrows the list at once.
    void theFinishingReport()
    {
        server->seed("finishing_entry",
                     QJsonArray{pressEntry("F-1", "2025-03-03", "2025-03-03", "2025-03-08", "Mala", "Mani"),
                                pressEntry("M-Fin", "2025-03-10", "2025-03-10", "2025-03-15", "Ravi", "Siva")});
        FinishingReport *screen = openLoaded<FinishingReport>();
        // Mani is the second person of F-1 and occurs nowhere in M-Fin, so one row remains.
        ui::chooseSuggestion(screen, "Search", "m", "Mani");
        QCOMPARE(shown(screen, "machName"), QStringList{"F-1"});
        QVERIFY(consoleLines.contains("Selected Customer: Mani"));
        ui::clickButton(screen, "Generate");
        QCOMPARE(screen->errorText(), kEnterFromAndToDate);
        // From after To gets the same message as missing dates, and the rows stay as the search
        // left them.
        generate(screen, QDate(2025, 3, 9), QDate(2025, 3, 2));
        QCOMPARE(screen->errorText(), kEnterFromAndToDate);
        QCOMPARE(shown(screen, "machName"), QStringList{"F-1"});
        ui::fill(screen, "Search", QString());
        // F-1's week ends on the 8th, and that last day still counts; M-Fin's starts on the 10th,
        // a day after the range. The search was emptied first so that the dates alone decide.
        generate(screen, QDate(2025, 3, 8), QDate(2025, 3, 9));
        QCOMPARE(screen->errorText(), QString());
        QCOMPARE(shown(screen, "machName"), QStringList{"F-1"});
        // Refresh puts another screen of the same type on top. The wait allows for a change that
        // comes after the click, and the old pointer is only compared from here on, not
        // dereferenced.
        ui::clickButton(screen, "Refresh");
        QVERIFY(QTest::qWaitFor([&] { return navigator->top() != screen; }));
        QVERIFY(qobject_cast<FinishingReport *>(navigator->top()));
    }

    // The machine production report searches only once Generate was pressed, and from then on through every date.
    void theMachineProductionReport()
    {
        // The times lie around midnight to pin down the end of the range: the evening of 10 March,
        // 11 March at exactly 00:00, and one millisecond later.
        server->seed("production_entry",
                     QJsonArray{QJsonObject{{"machineName", "F-1"}, {"itemGroup", "Cones"}, {"itemName", "Cone 40"},
                                            {"num_of_cones", "1234"}, {"damage", "34"}, {"qty", "1200"},
                                            {"createDate", "2025-03-10 17:45:12.345"}},
                                QJsonObject{{"machineName", "F-2"}, {"itemGroup", "Tubes"}, {"itemName", "Tube 7"},
                                            {"qty", "90"}, {"createDate", "2025-03-11 00:00:00.000"}},
                                QJsonObject{{"machineName", "F-1"}, {"itemGroup", "Cones"}, {"itemName", "Cone 50"},
                                            {"qty", "10"}, {"createDate", "2025-03-11 00:00:00.001"}}});
        OverallProduction *screen = openLoaded<OverallProduction>();
        QCOMPARE(shown(screen, "itemName"), (QStringList{"Cone 50", "Tube 7", "Cone 40"}));
        // A missing damage shows as the word null, not as an empty cell as in the winding report.
        QCOMPARE(ui::tableColumn(screen->table(), 6), (QStringList{"null", "null", "34"}));
        ui::fill(screen, "Search", "cone");
        QCOMPARE(shown(screen, "itemName").size(), 3);
        // The press counts even though the dates are missing: the message appears, and the waiting
        // search for cone now drops Tube 7.
        ui::clickButton(screen, "Generate");
        QCOMPARE(screen->errorText(), kEnterFromAndToDate);
        QCOMPARE(shown(screen, "itemName"), (QStringList{"Cone 50", "Cone 40"}));
        ui::fill(screen, "Search", QString());
        QCOMPARE(shown(screen, "itemName").size(), 3);
        // The range runs to the midnight that ends the To date, that instant included. Tube 7 at
        // 00:00:00.000 on the 11th is in, Cone 50 at 00:00:00.001 is out.
        generate(screen, QDate(2025, 3, 10), QDate(2025, 3, 10));
        QCOMPARE(screen->errorText(), QString());
        QCOMPARE(shown(screen, "itemName"), (QStringList{"Tube 7", "Cone 40"}));
        // Cone 50 returns although it lies outside the picked day, because typing searches
        // everything loaded, not the result of Generate.
        ui::fill(screen, "Search", "F-1");
        QCOMPARE(shown(screen, "itemName"), (QStringList{"Cone 50", "Cone 40"}));
        ui::fill(screen, "Search", "nothing");
        QVERIFY(noDataShown(screen));
        QVERIFY(!screen->printButton()->isVisibleTo(screen));
    }
};

// The class with Q_OBJECT is declared in this .cpp file, so the generated .moc has to be included
// after it; without it the meta-object code would be missing at link time.
CONEDESK_TEST_MAIN(TestProductionReports)
#include "test_production_reports.moc"
