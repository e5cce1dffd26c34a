/*
 * Opens the machine report on a seeded register and checks what a user would see after each
 * action: row order, search, suggestions, printing, paging, failed loads and leaving the page.
 * Each test gets its own server and screens from init and gives them up in cleanup. Machines
 * normally go into the server before openLoaded, because the page loads them as it opens. The
 * helpers at the top turn rows, table cells, the empty message and the PRINT button into plain
 * values to compare.
 */
#include "masters/machine_report.h"
#include "support/test_main.h"
#include "masters/register_list_documents.h"
#include "platform/console.h"
#include "platform/navigator.h"
#include "platform/paginated_data_table.h"
#include "platform/pdf_preview.h"
#include "platform/type_ahead_field.h"
#include "shell/home.h"
#include "support/screen_fixture.h"
#include "support/test_data_server.h"
#include "support/ui_helpers.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

// The machine report driven as a user would, against the real data server.
class TestMachineReport : public QObject, private ScreenFixture
{
    Q_OBJECT
private:

    // Keeps the order of shownMachines, so comparing this list checks sorting and filtering
    // together.
    static QStringList shownNames(const MachineReport *screen)
    {
        QStringList names;
        for (const MachineRow &row : screen->shownMachines())
            names << row.value("machineName").toString();
        return names;
    }
    // The row counts from the top of the page on view, not of the whole list: after lastPage in
    // tenRowsAPage, row 4 is the 25th machine. The number of headings decides how many cells are
    // read, so the result holds one text per column, serial number first.
    static QStringList rowTexts(const MachineReport *screen, int row)
    {
        const PaginatedDataTable *table = screen->machineTable();
        QStringList texts;
        for (int column = 0; column < int(ui::tableHeadings(table).size()); ++column)
            texts << table->cellText(row, column);
        return texts;
    }
    // isVisible is false while the label or one of its parents is hidden, so a page that keeps the
    // label but hides it answers false. The first label with exactly this text decides.
    static bool showsNoData(QWidget *screen)
    {
        for (auto *label : screen->findChildren<QLabel *>())
            if (label->text() == QLatin1String("No Data Available"))
                return label->isVisible();
        return false;
    }
    // findChildren returns hidden widgets too, so the button is found even while it is off the
    // screen and the tests can ask it isHidden. Null when no button has exactly this text.
    static QPushButton *printButton(QWidget *screen)
    {
        for (auto *button : screen->findChildren<QPushButton *>())
            if (button->text() == QLatin1String("PRINT"))
                return button;
        return nullptr;
    }
    // Four machines of three types; one without a date, one sharing its name with a supplier, another supplier differing from it only in case.
    void seedRegister()
    {
        // The values overlap across columns on purpose of the searches: "win" occurs in a name, a
        // type and a supplier. The dates come both with a T and with a space before the time, so
        // sorting has to read both forms. Changing a value shifts the expected lists in several
        // tests.
        server->seed(QStringLiteral("machine"),
                     QJsonArray{
                         QJsonObject{{"machineName", "WINDER 1"}, {"machineModel", "WX"}, {"machineType", "Winding"},
                                     {"machineSupName", "Kovai tools"}, {"date", "2024-01-05T08:00:00.000"},
                                     {"purchaseDate", "2024-01-01T00:00:00.000"}},
                         QJsonObject{{"machineName", "KOVAI TOOLS"}, {"machineModel", "K1"},
                                     {"machineType", "Winding"}, {"machineSupName", "Erode Winders"}},
                         QJsonObject{{"machineName", "PRINTER 2"}, {"machineModel", "P2"}, {"machineType", "Printing"},
                                     {"machineSupName", "Salem print"}, {"date", "2024-06-01T08:00:00.000"}},
                         QJsonObject{{"machineName", "FINISH 3"}, {"machineModel", "F3"}, {"machineType", "Finishing"},
                                     {"machineSupName", "KOVAI TOOLS"}, {"date", "2024-03-01 08:00:00.000"}},
                     });
    }

private Q_SLOTS:
    // Qt Test runs this before each test and each data row, so no register or page carries over.
    // If it fails, the test itself does not run.
    void init()
    {
        QVERIFY2(startScreens(QSize(1400, 1000)), qPrintable(server->errorString()));
    }
    void cleanup()
    {
        stopScreens();
    }

    void listsNewestFirstWithUndatedLast()
    {
        seedRegister();
        MachineReport *screen = openLoaded<MachineReport>();
        // The dates run 1 June, 1 March, 5 January, then none. The register was seeded in another
        // order, so storage order alone would not pass.
        QCOMPARE(shownNames(screen), (QStringList{"PRINTER 2", "FINISH 3", "WINDER 1", "KOVAI TOOLS"}));
        const QStringList headings = ui::tableHeadings(screen->machineTable());
        QCOMPARE(headings.value(0), QStringLiteral("       S.No"));
        QCOMPARE(headings.value(1), QStringLiteral("  Date"));
        QCOMPARE(rowTexts(screen, 0),
                 (QStringList{"1", "01-06-2024", "P2", "PRINTER 2", "Printing", "Salem print"}));
        // A missing date gives an empty cell, and the undated machine still gets its serial
        // number.
        QCOMPARE(rowTexts(screen, 3), (QStringList{"4", "", "K1", "KOVAI TOOLS", "Winding", "Erode Winders"}));
        QVERIFY(!printButton(screen)->isHidden());
        QVERIFY(!showsNoData(screen));
    }

    void searchNarrowsAndClearingRestores()
    {
        seedRegister();
        MachineReport *screen = openLoaded<MachineReport>();
        ui::fill(screen, QStringLiteral("Search"), QStringLiteral("win"));
        // The field turns the first letter into a capital, so matching has to ignore case for
        // "Win" to find "WINDER 1".
        QCOMPARE(ui::field<QLineEdit>(screen, QStringLiteral("Search"))->text(), QStringLiteral("Win"));
        // Both Winding machines; nothing else holds "win" in any case.
        QCOMPARE(shownNames(screen), (QStringList{"WINDER 1", "KOVAI TOOLS"}));
        ui::fill(screen, QStringLiteral("Search"), QStringLiteral("tools"));
        // FINISH 3 and WINDER 1 match by supplier, KOVAI TOOLS by its own name; the date order
        // stays.
        QCOMPARE(shownNames(screen), (QStringList{"FINISH 3", "WINDER 1", "KOVAI TOOLS"}));
        // FINISH 3 is second in the full list but numbered 1 here: serial numbers follow the shown
        // rows.
        QCOMPARE(rowTexts(screen, 0).first(), QStringLiteral("1"));

        ui::fill(screen, QStringLiteral("Search"), QStringLiteral("zzz"));
        QVERIFY(screen->shownMachines().isEmpty());
        QTRY_VERIFY(showsNoData(screen));
        QVERIFY(printButton(screen)->isHidden());

        // Clearing the field is enough to bring the four rows back; Generate is not pressed.
        ui::field<QLineEdit>(screen, QStringLiteral("Search"))->clear();
        QTRY_COMPARE(screen->shownMachines().size(), 4);
        QTRY_VERIFY(!showsNoData(screen));
        QVERIFY(!printButton(screen)->isHidden());
    }

    void generateWithoutTextWarnsUntilUsedWithText()
    {
        seedRegister();
        MachineReport *screen = openLoaded<MachineReport>();
        ui::clickButton(screen, QStringLiteral("Generate"));
        // With an empty search field Generate warns and leaves the rows alone.
        QCOMPARE(screen->errorText(), MachineReport::emptySearchText);
        QCOMPARE(screen->shownMachines().size(), 4);
        ui::type(screen, QStringLiteral("Search"), QStringLiteral("printer"));
        // Typing filters at once but does not remove the warning; that takes a Generate with text
        // in the field.
        QCOMPARE(screen->errorText(), MachineReport::emptySearchText);
        QCOMPARE(shownNames(screen), (QStringList{"PRINTER 2"}));
        ui::clickButton(screen, QStringLiteral("Generate"));
        QCOMPARE(screen->errorText(), QString());
        QCOMPARE(shownNames(screen), (QStringList{"PRINTER 2"}));
    }

    void suggestionsOfferEachValueOnceAndChoosingFilters()
    {
        seedRegister();
        MachineReport *screen = openLoaded<MachineReport>();
        auto *search = ui::field<TypeAheadField>(screen, QStringLiteral("Search"));
        ui::fill(screen, QStringLiteral("Search"), QStringLiteral("kov"));
        // "KOVAI TOOLS" is a machine name and also FINISH 3's supplier, yet it is offered once.
        // "Kovai tools" differs in case and so stays a separate suggestion.
        QTRY_COMPARE(search->shownTexts(), (QStringList{"KOVAI TOOLS", "Kovai tools"}));
        ui::chooseSuggestion(screen, QStringLiteral("Search"), QStringLiteral("w"), QStringLiteral("Winding"));
        QCOMPARE(search->text(), QStringLiteral("Winding"));
        QCOMPARE(shownNames(screen), (QStringList{"WINDER 1", "KOVAI TOOLS"}));
    }

    void printTakesExactlyTheShownRows()
    {
        seedRegister();
        MachineReport *screen = openLoaded<MachineReport>();
        ui::fill(screen, QStringLiteral("Search"), QStringLiteral("kovai"));
        ui::clickButton(screen, QStringLiteral("PRINT"));
        auto *document = ui::topPage<MachineReportPDF>(navigator.get());
        QStringList printed;
        for (const QJsonValue &row : document->records())
            printed << row["machineName"].toString();
        QCOMPARE(printed, (QStringList{"FINISH 3", "WINDER 1", "KOVAI TOOLS"}));
        // Record 1 is WINDER 1. The table has no purchase date column, so finding the value here
        // shows that the document receives whole records, not the cell texts.
        QCOMPARE(document->records().at(1)["purchaseDate"].toString(), QStringLiteral("2024-01-01T00:00:00.000"));
        // Let the document's preview finish its build before the page goes with the test.
        if (auto *preview = document->findChild<PdfPreview *>())
            QTRY_VERIFY(!preview->pdf().isEmpty() || !preview->errorText().isEmpty());
    }

    void tenRowsAPage()
    {
        QJsonArray rows;
        // One day per machine gives a fixed order: M25 is the newest, M1 the oldest.
        for (int i = 1; i <= 25; ++i)
            rows.append(QJsonObject{{"machineName", QStringLiteral("M%1").arg(i)}, {"machineType", "Printing"},
                                    {"date", QDateTime(QDate(2024, 2, i), QTime(8, 0)).toString(Qt::ISODate)}});
        server->seed(QStringLiteral("machine"), rows);
        MachineReport *screen = openLoaded<MachineReport>();
        PaginatedDataTable *table = screen->machineTable();
        // 25 rows split into 10, 10 and 5.
        QCOMPARE(table->pageCount(), 3);
        table->lastPage();
        QCOMPARE(ui::tableLines(table), 5);
        // M1 ends the last page with number 25, not 5, because numbering runs on across pages. The
        // empty text is the model, which was not seeded.
        QCOMPARE(rowTexts(screen, 4).mid(0, 4), (QStringList{"25", "01-02-2024", "", "M1"}));
        // The search starts from page 3, so the table also has to come back to the single page
        // that is left.
        ui::fill(screen, QStringLiteral("Search"), QStringLiteral("m2"));
        QCOMPARE(table->pageCount(), 1);
        QCOMPARE(screen->shownMachines().size(), 7); // M2, M20 ... M25
    }

    void failedLoadLeavesAnEmptyUsablePage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        QTest::newRow("status") << 503 << "Error: 503";
        // Status 0 selects the dropped connection in the test below. Just the start of the line is
        // matched; the text after it is left open.
        QTest::newRow("connection") << 0 << "Error: ";
    }
    void failedLoadLeavesAnEmptyUsablePage()
    {
        QFETCH(int, status);
        QFETCH(QString, line);
        // With machines in the register, an empty page can come only from the failed load. The
        // failure is set up before the page opens and sends its request.
        seedRegister();
        if (status == 0)
            server->dropPath("GET", QStringLiteral("machine_report/"));
        else
            server->failPath("GET", QStringLiteral("machine_report/"), status);
        MachineReport *screen = openLoaded<MachineReport>();
        // A failed load is reported on the console and raises no alert.
        QVERIFY(!consoleLines.filter(line).isEmpty());
        QVERIFY(!ui::alertShown(QStringLiteral("Error")));
        QVERIFY(showsNoData(screen));
        ui::fill(screen, QStringLiteral("Search"), QStringLiteral("w"));
        QVERIFY(screen->shownMachines().isEmpty());
    }

    void refreshLoadsAgainAndCancelAsks()
    {
        // Opened before seeding, so the four rows found later must come from the refresh.
        MachineReport *screen = openLoaded<MachineReport>();
        QVERIFY(showsNoData(screen));
        seedRegister();
        ui::clickButton(screen, QStringLiteral("Refresh"));
        auto *fresh = ui::topPage<MachineReport>(navigator.get());
        // Refresh puts a new page on top instead of refilling the old one, so the remaining steps
        // work on fresh.
        QVERIFY(fresh != screen);
        QTRY_COMPARE(fresh->shownMachines().size(), 4);
        ui::clickButton(fresh, QStringLiteral("CANCEL"));
        QCOMPARE(ui::alertText(QStringLiteral("Confirmation")), QStringLiteral("Do you want to cancel?"));
        ui::pressAlertButton(QStringLiteral("Confirmation"), QStringLiteral("Yes"));
        ui::topPage<Home>(navigator.get());
    }
};

CONEDESK_TEST_MAIN(TestMachineReport)
#include "test_machine_report.moc"
