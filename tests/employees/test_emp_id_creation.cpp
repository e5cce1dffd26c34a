/*
 * Drives the employee ID form through its widgets and checks both what the screen shows and what
 * the server was sent or holds. Each test seeds the server first and only then opens the screen,
 * because the next ID and the list are taken from the stored rows at start-up. It then fills
 * fields by their labels, presses SAVE and waits for saveFinished before reading the outcome. The
 * cases cover ID numbering, duplicates, a refused or failed save, and the list with its search and
 * row action.
 */
#include "employees/emp_id_creation.h"
#include "employees/employee_view.h"

#include "platform/paginated_data_table.h"
#include "platform/type_ahead_field.h"
#include "kit/entry_form.h"
#include "support/route_fixture.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Position, department and salary type are the same in each row, so tests tell rows apart by ID,
// name, mobile and date alone.
QJsonObject idRow(int id, const QString &empID, const QString &name, const QString &mobile, const QString &date)
{
    return QJsonObject{{"id", id},           {"empID", empID},          {"empName", name},
                       {"empMobile", mobile}, {"empPosition", "Operator"}, {"deptName", "Packing"},
                       {"salary", "Weekly"},  {"date", date}};
}

} // namespace

// The ID creation screen driven as a user would, against the real data server.
class TestEmpIdCreation : public QObject, private ScreenFixture
{
    Q_OBJECT
private:
    static QString text(QWidget *screen, const QString &label) { return ui::field<QLineEdit>(screen, label)->text(); }
    static void choose(QWidget *screen, const QString &label, const QString &entry)
    {
        // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so it is
        // emitted by hand afterwards. An entry missing from the box gives index -1 and clears the
        // selection.
        auto *box = ui::field<QComboBox>(screen, label);
        box->setCurrentIndex(box->findText(entry));
        Q_EMIT box->activated(box->currentIndex());
    }
    // Fills what a save needs except Employee ID, which the screen proposes itself. Name and
    // designation are typed in lower case on purpose: later checks expect "Kavin" and "Packing".
    static void fillValid(QWidget *screen)
    {
        ui::fill(screen, "Employee Name", "kavin");
        ui::fill(screen, "Mobile Number", "9000000004");
        choose(screen, "Employee Position", "Assistant");
        ui::fill(screen, "Designation", "packing");
        choose(screen, "Salary Type", "Monthly");
    }

private Q_SLOTS:
    // Qt Test runs this before every test function and every data row, so no row stored by one
    // case reaches the next.
    void init() { QVERIFY2(startScreens(), qPrintable(server->errorString())); }
    void cleanup() { stopScreens(); }

    void theNextIdFollowsTheHighest_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("shown");
        // The highest is taken by number, not by text: as text "E5" sorts after "E041", but 41 is
        // above 5, so E042 follows.
        QTest::newRow("E041 after E5") << QStringList{"E041", "E5"} << "E042";
        QTest::newRow("an empty register") << QStringList{} << "E001";
        QTest::newRow("an ID stored empty is no last ID") << QStringList{"E007", ""} << "E008";
    }
    void theNextIdFollowsTheHighest()
    {
        QFETCH(QStringList, stored);
        QJsonArray rows;
        for (const QString &id : stored)
            rows.append(QJsonObject{{"empID", id}, {"empName", "x" + id}});
        server->seed("employee", rows);
        EmpIDCreation *screen = openLoaded<EmpIDCreation>();
        QTEST(text(screen, "Employee ID"), "shown");
        // Typing into the ID field must change nothing, so the same expected value is compared
        // again.
        ui::type(screen, "Employee ID", "9");
        QTEST(text(screen, "Employee ID"), "shown");
    }

    // Without the last ID no ID can be made: the field stays empty and nothing is sent.
    void aFailedIdReadSendsNothing()
    {
        server->failPath("GET", "empID", 500);
        EmpIDCreation *screen = openLoaded<EmpIDCreation>();
        QCOMPARE(ui::alertText("Error"), QStringLiteral("Failed to fetch data"));
        ui::pressAlertButton("Error", "OK");
        QCOMPARE(text(screen, "Employee ID"), QString());
        // With the other fields valid, the missing ID is the one reason left for the refusal.
        fillValid(screen);
        ui::clickButton(screen, "SAVE");
        QCOMPARE(screen->errorText(), QStringLiteral("* No Employee ID yet: refresh the screen"));
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("POST", "employee").isEmpty());
    }

    // Follows one form through successive edits, so each message depends on the fields left by the
    // steps before.
    void duplicatesAreToldWhileTyping()
    {
        server->seed("employee", QJsonArray{idRow(1, "E001", "Selvi", "9123456789", "2025-01-06 10:00:00.000")});
        EmpIDCreation *screen = openLoaded<EmpIDCreation>();
        ui::fill(screen, "Employee Name", "sel");
        QCOMPARE(text(screen, "Employee Name"), QStringLiteral("Sel"));
        QCOMPARE(screen->errorText(), QString());
        // Appends to "Sel", giving "SelVI". It matches the stored "Selvi" regardless of case,
        // while the field keeps the capitals as typed, since only the first letter is raised.
        ui::type(screen, "Employee Name", "VI");
        QCOMPARE(screen->errorText(), QStringLiteral("* Employee Name already exists"));
        QCOMPARE(text(screen, "Employee Name"), QStringLiteral("SelVI"));
        ui::fill(screen, "Mobile Number", "9123456789");
        QCOMPARE(screen->errorText(), QStringLiteral("* Employee Mobile already exists"));
        // Both name and mobile are duplicates now. SAVE reports the name, though the mobile's
        // message was the last one shown, and words it differently from the message while typing.
        ui::clickButton(screen, "SAVE");
        QCOMPARE(screen->errorText(), QStringLiteral("* Employee Name already Storded"));
        ui::fill(screen, "Employee Name", "kavin ");
        QCOMPARE(text(screen, "Employee Name"), QStringLiteral("Kavin"));
        ui::type(screen, "Mobile Number", "1");
        QCOMPARE(text(screen, "Mobile Number"), QStringLiteral("9123456789")); // no eleventh digit
    }

    // Follows a save from the posted record to the stored row, the cleared form and the new screen
    // that OK opens.
    void aSaveIsConfirmedOnceStored()
    {
        server->seed("employee", QJsonArray{idRow(1, "E041", "Selvi", "9123456789", "2025-01-06 10:00:00.000")});
        EmpIDCreation *screen = openLoaded<EmpIDCreation>();
        fillValid(screen);
        // The spy must exist before the click, or a signal emitted early would be missed.
        QSignalSpy finished(screen, &EmpIDCreation::saveFinished);
        ui::clickButton(screen, "SAVE");
        QVERIFY(finished.wait());
        QCOMPARE(ui::alertText("Empolyee"), QStringLiteral("Created Successfully."));
        const QList<TestDataServer::LoggedRequest> sent = server->requests("POST", "employee");
        QCOMPARE(sent.size(), 1);
        const QJsonObject record = sent.first().json().object().value("dataToInsert").toObject();
        QCOMPARE(record.size(), 29);
        QCOMPARE(record.value("empID").toString(), QStringLiteral("E042"));
        QCOMPARE(record.value("empName").toString(), QStringLiteral("Kavin"));
        QCOMPARE(record.value("deptName").toString(), QStringLiteral("Packing"));
        QCOMPARE(record.value("salary").toString(), QStringLiteral("Monthly"));
        QCOMPARE(record.value("empPosition").toString(), QStringLiteral("Assistant"));
        QCOMPARE(server->rows("employee").size(), 2);
        QCOMPARE(text(screen, "Employee Name"), QString());
        ui::pressAlertButton("Empolyee", "OK");
        // OK puts another screen on top, so the checks move to that one. It reads the register
        // anew: E042 is now stored, hence E043 and two rows in the list.
        auto *fresh = ui::topPage<EmpIDCreation>(navigator.get());
        QTRY_VERIFY(fresh->startUpFinished());
        QCOMPARE(text(fresh, "Employee ID"), QStringLiteral("E043"));
        QCOMPARE(fresh->shown().size(), 2);
    }

    // Calls the save twice in a row without waiting, so the second call arrives while the first is
    // under way. It must add neither a request nor a second saveFinished.
    void oneSaveAtATime()
    {
        EmpIDCreation *screen = openLoaded<EmpIDCreation>();
        fillValid(screen);
        QSignalSpy finished(screen, &EmpIDCreation::saveFinished);
        screen->supDataToDatabase();
        screen->supDataToDatabase();
        QVERIFY(finished.wait());
        QVERIFY(server->drainRequests());
        QCOMPARE(server->requests("POST", "employee").size(), 1);
        QCOMPARE(finished.size(), 1);
    }

    // Another desk stored the proposed ID first: the save is refused, and the next press takes the ID after it.
    void anIdTakenMeanwhileMovesTheFieldOn()
    {
        server->seed("employee", QJsonArray{QJsonObject{{"empID", "E001"}, {"empName", "Selvi"}}});
        EmpIDCreation *screen = openLoaded<EmpIDCreation>();
        QCOMPARE(text(screen, "Employee ID"), QStringLiteral("E002"));
        // Adds to the table rather than replacing it, as the final three rows show. The open
        // screen still proposes E002, which is now taken.
        server->seed("employee", QJsonArray{QJsonObject{{"empID", "E002"}, {"empName", "Other desk"}}});
        fillValid(screen);
        QSignalSpy finished(screen, &EmpIDCreation::saveFinished);
        ui::clickButton(screen, "SAVE");
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(ui::waitForSnackBar(screen), QStringLiteral("Failed to save data. Please try again."));
        QCOMPARE(text(screen, "Employee ID"), QStringLiteral("E003"));
        // Nothing is filled in again: the form survived the refusal, and only its ID moved from
        // E002 to E003.
        ui::clickButton(screen, "SAVE");
        QVERIFY(finished.wait());
        QCOMPARE(finished.last().first().toBool(), true);
        QCOMPARE(values(server->rows("employee"), "empID"), (QStringList{"E001", "E002", "E003"}));
    }

    void aFailedSaveKeepsTheForm_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("refused: the ID was taken meanwhile") << 409;
        QTest::newRow("the server fails") << 500;
    }
    void aFailedSaveKeepsTheForm()
    {
        QFETCH(int, status);
        EmpIDCreation *screen = openLoaded<EmpIDCreation>();
        fillValid(screen);
        // Set after the screen has loaded and for POST alone, so reading the ID still works. The
        // register stays empty, which is why E001 remains the proposed ID even after a 409.
        server->failPath("POST", "employee", status);
        QSignalSpy finished(screen, &EmpIDCreation::saveFinished);
        ui::clickButton(screen, "SAVE");
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(ui::waitForSnackBar(screen), QStringLiteral("Failed to save data. Please try again."));
        QVERIFY(!ui::alertShown("Empolyee"));
        QCOMPARE(text(screen, "Employee Name"), QStringLiteral("Kavin"));
        QCOMPARE(text(screen, "Employee ID"), QStringLiteral("E001"));
    }

    // The list shows the ID register only (the same path answers the profiles), ten a page, numbered on.
    void theIdentityList()
    {
        QJsonArray rows;
        // Eleven rows put exactly one on the second page. Row 1 becomes E001, mobile 9000000001,
        // dated 2025-01-01, so the highest number is also the newest.
        for (int i = 1; i <= 11; ++i)
            rows.append(idRow(i, QStringLiteral("E%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Worker %1").arg(i),
                              QStringLiteral("90000000%1").arg(i, 2, 10, QLatin1Char('0')),
                              QStringLiteral("2025-01-%1 10:00:00.000").arg(i, 2, 10, QLatin1Char('0'))));
        server->seed("employee", rows);
        server->seed("employee_profile", QJsonArray{QJsonObject{{"emp_code", "101"}, {"first_name", "Mani raj"}}});
        EmpIDCreation *screen = openLoaded<EmpIDCreation>();
        PaginatedDataTable *table = screen->table();
        QCOMPARE(screen->shown().size(), 11);
        QCOMPARE(ui::tableHeadings(table),
                 (QStringList{"S.No", "Employee ID", "Employee Name", "Employee Mobile", "Employee Position",
                              "Designation", "Salary Type", "     Action"}));
        QCOMPARE(table->cellText(0, 1), QStringLiteral("E011")); // newest first
        QCOMPARE(table->cellText(0, 6), QStringLiteral("Weekly"));
        table->nextPage();
        // Rows count from the top of the page, but S.No runs on: row 0 of page two is number 11
        // and holds the oldest entry, E001.
        QCOMPARE(table->cellText(0, 0), QStringLiteral("11"));
        QCOMPARE(table->cellText(0, 1), QStringLiteral("E001"));

        // Choosing the suggestion leaves just "Worker" in the search field, which matches all
        // eleven names, not only the chosen one.
        ui::chooseSuggestion(screen, "Employee Name or ID", "E00", "Worker 1 (E001)");
        QCOMPARE(screen->searchField()->text(), QStringLiteral("Worker"));
        QCOMPARE(screen->shown().size(), 11); // the first word of the name
        ui::fill(screen, "Employee Name or ID", "worker 1");
        QCOMPARE(screen->shown().size(), 3); // 1, 10, 11

        // The table was turned to page two above, and row positions are counted within the page.
        // Newest first, the three matches stand as 11, 10, 1, so index 2 is Worker 1; column 7 is
        // Action.
        table->firstPage();
        ui::pressRowAction(table, 2, 7); // Worker 1, the oldest
        auto *edit = ui::topPage<employeeView>(navigator.get());
        QCOMPARE(ui::field<QLineEdit>(edit, "Employee ID")->text(), QStringLiteral("E001"));
        QCOMPARE(ui::field<QLineEdit>(edit, "Employee Mobile")->text(), QStringLiteral("9000000001"));
    }
};

// The moc include has to follow the class, because Q_OBJECT is used in a .cpp file and the
// generated code needs the full definition.
CONEDESK_TEST_MAIN(TestEmpIdCreation)
#include "test_emp_id_creation.moc"
