/*
 * Drives the attendance screens through their own fields and buttons while a data server answers
 * them. Each test starts the server and the navigator and seeds a small set of shifts and punches;
 * a test then opens a screen, waits until it has loaded or converted, acts on it, and looks both
 * at what is shown and at what the server stored or was sent. Opening the entry's first tab turns
 * punches into attendance rows by itself, which is why tests of the entry wait for that and close
 * its message before going on. Requests still under way are drained before a test claims that
 * something was not sent or shown.
 */
#include "attendance/attendance_alter.h"
#include "attendance/attendance_documents.h"
#include "attendance/attendance_entry.h"
#include "attendance/attendance_report.h"
#include "attendance/attendance_sheet_rules.h"
#include "attendance/salary_calculation.h"

#include "platform/date_picker_field.h"
#include "platform/paginated_data_table.h"
#include "platform/pdf_preview.h"
#include "platform/system_settings.h"
#include "platform/type_ahead_field.h"
#include "shell/app_services.h"
#include "kit/entry_form.h"
#include "shell/home.h"
#include "kit/view_state.h"
#include "support/pdf_probe.h"
#include "support/server_http_client.h"
#include "support/test_app_files.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QLineEdit>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

namespace {

// A punch carries its day and time in one text and says nothing of its kind; whether it is a
// check-in or a lunch follows from the conversion.
QJsonObject seededPunch(const QString &code, const QString &time)
{
    return QJsonObject{{"emp_code", code}, {"first_name", "Name of " + code}, {"punch_time", time}};
}

// The week runs from the 3rd to the 9th, so a night begun on the 3rd also ends inside it.
QJsonObject seededWeek(const QString &code, const QString &shiftType)
{
    return QJsonObject{{"emp_code", code}, {"shiftType", shiftType}, {"fromDate", "2025-03-03"}, {"toDate", "2025-03-09"}};
}

// toString() gives an empty text for a missing key and also for a number, so a value stored as a
// number would fail these comparisons.
QStringList storedValues(const QJsonArray &rows, const QString &key)
{
    QStringList texts;
    for (const QJsonValue &row : rows)
        texts << row.toObject().value(key).toString();
    return texts;
}

// The late and worked minutes stay at 0 and 690 whatever check-in is passed. A row seeded with
// 08:30 is therefore not worked out yet, and a test can tell a recomputed value from the seeded
// one.
QJsonObject seededDay(const QString &code, const QString &day, const QString &checkIn)
{
    return QJsonObject{{"emp_code", code},       {"first_name", "Name of " + code}, {"inDate", day},
                       {"shiftType", "Morning"}, {"check_in", checkIn},             {"lunch_out", "13:00:00"},
                       {"lunch_in", "13:30:00"}, {"check_out", "20:00:00"},         {"latecheck_in", "0"},
                       {"late_lunch", "0"},      {"earlycheck_out", "0"},           {"req_time", "690"},
                       {"act_time", "690"},      {"salaryType", "Daily"},           {"salary", "500"},
                       {"remark", "P"}};
}

} // namespace

// The attendance entry, its tabs and lock, the attendance edit, the report and the salary screen, driven as a
// user would against the real data server.
class TestAttendanceScreens : public QObject, private ScreenWithFilesFixture
{
    Q_OBJECT
private:
    // E01 has the four punches of a full day, E02 a night with its end on the next morning, and
    // E03 a night with nothing after the check-in. Only E01 has a profile with a salary, given as
    // a number.
    void seedDay()
    {
        server->seed("shift_data", QJsonArray{seededWeek("E01", "Morning"), seededWeek("E02", "Night"),
                                              seededWeek("E03", "Night")});
        server->seed("employee_profile", QJsonArray{QJsonObject{{"emp_code", "E01"}, {"salaryType", "Daily"}, {"salary", 500}}});
        server->seed("punch", QJsonArray{seededPunch("E01", "2025-03-03 08:05:00"), seededPunch("E01", "2025-03-03 13:00:00"),
                                         seededPunch("E01", "2025-03-03 13:30:00"), seededPunch("E01", "2025-03-03 19:30:00"),
                                         seededPunch("E02", "2025-03-03 20:05:00"), seededPunch("E03", "2025-03-03 20:10:00"),
                                         seededPunch("E02", "2025-03-04 08:02:00")});
    }
    Attendance *openEntry()
    {
        auto *screen = new Attendance;
        navigator->push(screen);
        return screen;
    }
    // Gives null while another tab is open or the content is not there yet, so callers test it
    // before asking it anything, inside the same waiting condition.
    static Morning *morningOf(Attendance *screen)
    {
        return qobject_cast<Morning *>(screen->currentContent());
    }

private Q_SLOTS:
    // Seeding goes through the server, so it has to follow the start; when the start fails, the
    // check returns before the server is touched.
    void init()
    {
        QVERIFY2(startScreensWithFiles(QSize(1280, 800)), qPrintable(startFailure()));
        seedDay();
    }
    void cleanup() { stopScreensWithFiles(); }

    // A run stores one row per employee and confirms once; opened again it keeps one row per pair, and a
    // correction made meanwhile stays.
    void conversionStoresEachDayOnce()
    {
        // The entry opens on its first tab, and the conversion starts without a click.
        Attendance *screen = openEntry();
        QTRY_VERIFY(morningOf(screen) && morningOf(screen)->conversionDone());
        QCOMPARE(ui::alertText(QString()), QStringLiteral("Save Successfully"));
        QCOMPARE(storedValues(server->rows("attendance"), "emp_code"), (QStringList{"E01", "E02", "E03"}));
        // E01 worked 295 minutes before lunch and 360 after it, 655. E02 worked 235 from 20:05 to
        // midnight and 482 up to 08:02, 717. E03's single punch gives 0.
        QCOMPARE(storedValues(server->rows("attendance"), "act_time"), (QStringList{"655", "717", "0"}));
        ui::pressAlertButton(QString(), "OK");
        // A second message could only follow a late answer, so the outstanding requests are let
        // finish before looking for one.
        QVERIFY(server->drainRequests());
        QVERIFY(!ui::alertShown(QString()));
        QVERIFY(consoleLines.contains("All data inserted successfully"));

        QJsonObject correction = seededDay("E01", "2025-03-03", "08:00:00");
        // A correction made in the edit carries no salary, so these keys are taken out; the row
        // must still have its salary afterwards.
        correction.remove("salaryType");
        correction.remove("salary");
        // Sent straight to the server, as if from another place, so the open screen knows nothing
        // of it.
        RawHttp::send(server->port(), "POST", "/updateAttendance", QJsonDocument(correction).toJson(),
                      {{"Content-Type", "application/json"}});
        screen->tabs()->setCurrentIndex(1); // Night
        screen->tabs()->setCurrentIndex(0); // and back: the conversion runs again
        QTRY_VERIFY(morningOf(screen) && morningOf(screen)->conversionDone());
        // Three posts from each of the two runs. The second run does send its rows again; that
        // they are not doubled shows in the stored rows below.
        QCOMPARE(server->requests("POST", "attandance_entry").size(), 6);
        const QJsonArray rows = server->rows("attendance");
        QCOMPARE(storedValues(rows, "emp_code"), (QStringList{"E01", "E02", "E03"}));
        // E01's punch still says 08:05, so a conversion that overwrote the row would bring that
        // time back.
        QCOMPARE(rows.first().toObject().value("check_in").toString(), QStringLiteral("08:00:00"));
        QCOMPARE(rows.first().toObject().value("salary").toString(), QStringLiteral("500"));
        ui::pressAlertButton(QString(), "OK");
    }

    // A night worker's check-in converted the evening before is completed the next morning, after a day worker
    // punched: the night is one row of the day it began, with the minutes from 19:54 to 08:03, and the day
    // worker's own row stands beside it; the Morning table shows the night as one line.
    void aNightConvertedPartWayIsCompletedTheNextMorning()
    {
        server->seed("shift_data", QJsonArray{QJsonObject{{"emp_code", "N01"}, {"shiftType", "Night"},
                                                          {"fromDate", "2025-03-10"}, {"toDate", "2025-03-15"}},
                                              QJsonObject{{"emp_code", "D01"}, {"shiftType", "Morning"},
                                                          {"fromDate", "2025-03-10"}, {"toDate", "2025-03-15"}}});
        server->seed("punch", QJsonArray{seededPunch("N01", "2025-03-10 19:54:00")});
        Attendance *screen = openEntry();
        QTRY_VERIFY(morningOf(screen) && morningOf(screen)->conversionDone());
        ui::pressAlertButton(QString(), "OK");
        // Gives the first row of a code, or an empty object when there is none, so a missing row
        // fails the comparison of its values. It asks the server anew at each call.
        const auto stored = [&](const QString &code) {
            for (const QJsonValue &row : server->rows("attendance"))
                if (row.toObject().value("emp_code").toString() == code)
                    return row.toObject();
            return QJsonObject();
        };
        QCOMPARE(stored("N01").value("check_in").toString(), QStringLiteral("19:54:00"));
        // A lone check-in is stored with 0 minutes until a second punch gives it an end.
        QCOMPARE(stored("N01").value("act_time").toString(), QStringLiteral("0"));

        // The new punches hold only N01's morning, so the night's check-in has to survive from
        // what was there before.
        server->seed("punch", QJsonArray{seededPunch("N01", "2025-03-11 08:03:00"), seededPunch("D01", "2025-03-11 08:05:00"),
                                         seededPunch("D01", "2025-03-11 13:00:00")});
        screen->tabs()->setCurrentIndex(1);
        screen->tabs()->setCurrentIndex(0); // opened again the next morning
        // Coming back to the tab runs the conversion again; the wait looks up the current content
        // on each try, so it follows whatever the tab shows by then.
        QTRY_VERIFY(morningOf(screen) && morningOf(screen)->conversionDone());
        QTRY_VERIFY(morningOf(screen)->hasFetched());
        QCOMPARE(morningOf(screen)->table()->rowCount(), 2);
        const QJsonObject night = stored("N01");
        QCOMPARE(night.value("inDate").toString(), QStringLiteral("2025-03-10"));
        QCOMPARE(night.value("check_in").toString(), QStringLiteral("19:54:00"));
        // The end of the night is the second punch and so stands under lunch out, not under check
        // out.
        QCOMPARE(night.value("lunch_out").toString(), QStringLiteral("08:03:00"));
        // 19:54 to midnight are 246 minutes and up to 08:03 another 483, together 729.
        QCOMPARE(night.value("act_time").toString(), QStringLiteral("729"));
        QCOMPARE(stored("D01").value("inDate").toString(), QStringLiteral("2025-03-11"));
        // From 08:05 to 13:00; without later punches the first half is all that counts.
        QCOMPARE(stored("D01").value("act_time").toString(), QStringLiteral("295"));
        // stored() stops at the first match and would hide a second row for the same night, so the
        // rows are counted here.
        int nights = 0;
        for (const QJsonValue &row : server->rows("attendance"))
            nights += row.toObject().value("emp_code").toString() == QLatin1String("N01");
        QCOMPARE(nights, 1);
        ui::pressAlertButton(QString(), "OK");
    }

    void aFailedRowIsNoSuccess()
    {
        // One row is let through before the server answers 500, so the run fails part way and not
        // from its start.
        server->failPath("POST", "attandance_entry", 500, {}, {.letThrough = 1});
        Attendance *screen = openEntry();
        // The conversion counts as done after a failure too; success is told by the message and
        // not by this flag.
        QTRY_VERIFY(morningOf(screen) && morningOf(screen)->conversionDone());
        QCOMPARE(ui::waitForSnackBar(screen), QStringLiteral("Failed to save data. Please try again."));
        QVERIFY(server->drainRequests());
        QVERIFY(!ui::alertShown(QString()));
        QVERIFY(consoleLines.contains("Failed to Table insert data"));
    }

    void tabsShowTheirPunches()
    {
        Attendance *screen = openEntry();
        QTRY_VERIFY(morningOf(screen) && morningOf(screen)->hasFetched());
        // E02's night runs into the next morning: one line in the Morning table, dated the day it began
        QCOMPARE(morningOf(screen)->table()->rowCount(), 3);
        ui::pressAlertButton(QString(), "OK");
        screen->tabs()->setCurrentIndex(1);
        auto *night = qobject_cast<NightShift *>(screen->currentContent());
        QVERIFY(night);
        QTRY_VERIFY(night->hasFetched());
        // The view gives each employee's punches together: E02's night in one run, into the next morning.
        QCOMPARE(night->table()->rowCount(), 2);
        // Columns 2 and 3 hold the days on which the night begins and ends, and column 5 the time
        // of the second punch.
        QCOMPARE(night->table()->item(0, 2)->text(), QStringLiteral("2025-03-03"));
        QCOMPARE(night->table()->item(0, 3)->text(), QStringLiteral("2025-03-04"));
        QCOMPARE(night->table()->item(0, 5)->text(), QStringLiteral("08:02:00"));
        screen->tabs()->setCurrentIndex(2);
        auto *general = qobject_cast<General *>(screen->currentContent());
        // No employee has a General shift, so the list arrives empty and the state box speaks in
        // place of the table.
        QTRY_VERIFY(general->hasFetched());
        QCOMPARE(general->stateBox()->text(), QStringLiteral("No Data Available"));
        // the selected tab stands on the blue marker, the others on the screen's shade
        QTabBar *bar = screen->tabs()->tabBar();
        const QImage drawn = bar->grab().toImage();
        // Looks at one pixel, six to the right of the tab's left edge and at half its height.
        // Strong blue with little red counts as the marker; a light shade has much red as well and
        // does not.
        const auto markerAt = [&](int tab) {
            const QRect place = bar->tabRect(tab);
            const QColor colour = drawn.pixelColor(place.left() + 6, place.center().y());
            return colour.blue() > 150 && colour.red() < 80;
        };
        QVERIFY(markerAt(2));
        QVERIFY(!markerAt(0) && !markerAt(1) && !markerAt(3));
        // Posts sent by the Night or General tab could still be on their way, so they are let
        // arrive before counting. Three is one for each employee.
        QVERIFY(server->drainRequests());
        QCOMPARE(server->requests("POST", "attandance_entry").size(), 3); // only the first tab stores
    }

    // A tab whose punch list is refused says so with the status alone, and its button, named as the tab names it,
    // opens a new dashboard.
    void aRefusedPunchListAndTheWayHome_data()
    {
        // The two tabs spell their button differently, so its text is part of the data.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("back");
        QTest::newRow("night") << 1 << "attendance_view_night" << "Back";
        QTest::newRow("general") << 2 << "attendance_view_general" << "BACK";
    }
    void aRefusedPunchListAndTheWayHome()
    {
        QFETCH(int, tab);
        QFETCH(QString, path);
        QFETCH(QString, back);
        // Set before the screen opens, so the tab's list is refused from its first request.
        server->failPath("GET", path, 500);
        Attendance *screen = openEntry();
        QTRY_VERIFY(morningOf(screen) && morningOf(screen)->hasFetched());
        ui::pressAlertButton(QString(), "OK");
        screen->tabs()->setCurrentIndex(tab);
        // NightShift and General are both reached through PunchTab here, which lets one test serve
        // the two of them.
        auto *punches = qobject_cast<PunchTab *>(screen->currentContent());
        QVERIFY(punches);
        // A refused list also counts as fetched; the state box tells the two outcomes apart.
        QTRY_VERIFY(punches->hasFetched());
        QCOMPARE(punches->stateBox()->text(), QStringLiteral("Error: 500"));
        // One page more afterwards means the dashboard was opened on top; going back would have
        // made it one less.
        const int depth = navigator->depth();
        ui::clickButton(punches, back);
        QCOMPARE(navigator->depth(), depth + 1);
        QVERIFY(qobject_cast<Home *>(ui::topPage(navigator.get())));
    }

    // The text is compared as typed: a trailing blank is not cut off and makes the password wrong.
    void lockDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        QTest::newRow("the password") << "1234" << true;
        QTest::newRow("with a trailing blank") << "1234 " << false;
        QTest::newRow("another") << "4321" << false;
    }
    void lockDialog()
    {
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        Attendance *screen = openEntry();
        QTRY_VERIFY(morningOf(screen) && morningOf(screen)->conversionDone());
        ui::pressAlertButton(QString(), "OK");
        screen->tabs()->setCurrentIndex(3);
        ui::clickButton(screen, "Open Attendance Alter");
        // A QPointer turns null when its dialog is destroyed, so the checks after a wrong entry
        // can tell a dialog that stayed from one that is gone.
        const QPointer<QDialog> dialog = ui::waitForAlert("Enter Password");
        ui::fill(dialog, "Password", typed);
        ui::pressAlertButton("Enter Password", "Submit");
        if (opens) {
            QVERIFY(ui::topPage<AttendanceAlter>(navigator.get()));
            return;
        }
        QCOMPARE(ui::waitForSnackBar(screen), QStringLiteral("Incorrect password. Try again."));
        // The next try is taken only after a pause.
        QVERIFY(!ui::button(dialog, "Submit")->isEnabled());
        // The same dialog stays open, with the wrong text as typed; the right one then opens the edit.
        QCoreApplication::processEvents();
        QVERIFY(dialog && dialog->isVisible());
        // The same object is expected, which rules out that a second dialog was opened in place of
        // the first.
        QCOMPARE(ui::waitForAlert("Enter Password"), dialog.data());
        QCOMPARE(ui::field<QLineEdit>(dialog, "Password")->text(), typed);
        ui::fill(dialog, "Password", "1234");
        ui::pressAlertButton("Enter Password", "Submit");
        QVERIFY(ui::topPage<AttendanceAlter>(navigator.get()));
    }

    // Nothing keeps a password once its dialog closed: after a cancel, and after a correct entry.
    void passwordIsNeverKept()
    {
        Attendance *screen = openEntry();
        QTRY_VERIFY(morningOf(screen) && morningOf(screen)->conversionDone());
        ui::pressAlertButton(QString(), "OK");
        screen->tabs()->setCurrentIndex(3);
        ui::clickButton(screen, "Open Attendance Alter");
        // An unfinished entry is left behind by Cancel; the dialog opened next must start empty.
        ui::fill(ui::waitForAlert("Enter Password"), "Password", "12");
        ui::pressAlertButton("Enter Password", "Cancel");
        ui::clickButton(screen, "Open Attendance Alter");
        QCOMPARE(ui::field<QLineEdit>(ui::waitForAlert("Enter Password"), "Password")->text(), QString());
        ui::fill(ui::waitForAlert("Enter Password"), "Password", "1234");
        ui::pressAlertButton("Enter Password", "Submit");
        QVERIFY(ui::topPage<AttendanceAlter>(navigator.get()));
        // Back on the entry, whose lock tab is still selected, the button can be pressed again
        // without choosing the tab.
        navigator->closeTop();
        ui::clickButton(screen, "Open Attendance Alter");
        QCOMPARE(ui::field<QLineEdit>(ui::waitForAlert("Enter Password"), "Password")->text(), QString());
        ui::pressAlertButton("Enter Password", "Cancel");
    }

    // The form fills from the exact code's row; moving the caret keeps corrections; SAVE sends the fourteen
    // values and refuses an empty date.
    void editFillsCorrectsAndSaves()
    {
        // E10 comes first and has its own check-in, so a match on the start of the code would fill
        // in 08:10.
        server->seed("attendance", QJsonArray{seededDay("E10", "2025-03-03", "08:10:00"), seededDay("E1", "2025-03-03", "08:30:00")});
        auto *edit = new AttendanceAlter;
        navigator->push(edit);
        // The form fills from rows loaded beforehand, so nothing is typed until they are there.
        QTRY_VERIFY(edit->hasLoaded());
        ui::fill(edit, "Employee code", "E1");
        // The code alone does not name a row; with the day picked as well, the form takes that
        // row's values.
        ui::pickDate(edit, "Date", QDate(2025, 3, 3));
        QCOMPARE(edit->form()->value("Check In"), QStringLiteral("08:30:00"));
        ui::fill(edit, "Check In", "08:20:00");
        // 08:20 is 20 minutes past 08:00, and the worked time becomes 280 + 390 = 670. The seeded
        // row said 0 and 690, so both values come from the recomputation.
        QCOMPARE(edit->form()->value("Late Checkin"), QStringLiteral("20"));
        QCOMPARE(edit->form()->value("Actual Time"), QStringLiteral("670"));
        auto *code = ui::field<QLineEdit>(edit, "Employee code");
        // Moving the caret and the focus must not fill the form again, or the corrected 08:20
        // would go back to the stored 08:30.
        code->setCursorPosition(0);
        code->setFocus();
        QCOMPARE(edit->form()->value("Check In"), QStringLiteral("08:20:00"));
        // a tap on the Date works the actual time out again before the calendar opens
        ui::fill(edit, "Actual Time", "1");
        auto *date = ui::field<DatePickerField>(edit, "Date");
        QTest::mouseClick(date, Qt::LeftButton);
        QCOMPARE(edit->form()->value("Actual Time"), QStringLiteral("670"));
        QVERIFY(date->picker() && date->picker()->isVisible());
        ui::clickButton(date->picker(), "Cancel");
        // The picker may go only once events have run, so its end is waited for; cancelling leaves
        // the date as it was.
        QTRY_VERIFY(!date->picker());
        QCOMPARE(date->text(), QStringLiteral("2025-03-03"));

        ui::clickButton(edit, "SAVE");
        ui::pressAlertButton("Update Attendance", "OK");
        const QJsonArray rows = server->rows("attendance");
        // E1 is the second of the seeded rows. The first, E10, is checked too, since a save must
        // not reach a code that merely starts alike.
        QCOMPARE(rows.at(1).toObject().value("check_in").toString(), QStringLiteral("08:20:00"));
        QCOMPARE(rows.at(1).toObject().value("latecheck_in").toString(), QStringLiteral("20"));
        QCOMPARE(rows.at(0).toObject().value("check_in").toString(), QStringLiteral("08:10:00"));
        const QByteArray sent = server->requests("POST", "updateAttendance").first().body;
        QVERIFY2(sent.startsWith(R"({"emp_code":"E1","inDate":"2025-03-03","first_name":)"), sent.constData());
        // After the message an edit screen is on top again, but a new one: comparing with `edit`
        // tells it from the one that saved.
        QTRY_VERIFY(qobject_cast<AttendanceAlter *>(ui::topPage(navigator.get())) && ui::topPage(navigator.get()) != edit);
    }

    void editRefusesAndReportsFailures()
    {
        server->seed("attendance", QJsonArray{seededDay("E1", "2025-03-03", "08:30:00")});
        auto *edit = new AttendanceAlter;
        navigator->push(edit);
        QTRY_VERIFY(edit->hasLoaded());
        // No date is picked yet; the other three fields a save asks for are filled, so the refusal
        // can only be about the date.
        ui::fill(edit, "Employee code", "E1");
        ui::fill(edit, "Employee Name", "Arun");
        ui::fill(edit, "Shift Type", "Morning");
        ui::clickButton(edit, "SAVE");
        QCOMPARE(edit->errorText(), QStringLiteral("* select a date"));
        // The refusal has to come from the form itself, so a request that was sent all the same
        // gets time to show up.
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("POST", "updateAttendance").isEmpty());

        server->failPath("POST", "updateAttendance", 500);
        // Picking the date also fills the form from the stored row, which is where the 08:30
        // checked at the end comes from.
        ui::pickDate(edit, "Date", QDate(2025, 3, 3));
        ui::clickButton(edit, "SAVE");
        QCOMPARE(ui::waitForSnackBar(edit), QStringLiteral("Failed to save data. Please try again."));
        QVERIFY(consoleLines.contains("Failed to update attendance. Status code: 500"));
        // A failed save leaves the form filled, so the user can press SAVE again without typing it
        // all once more.
        QCOMPARE(edit->form()->value("Check In"), QStringLiteral("08:30:00"));
    }

    // Two employees with one check-in second are two lines; a search after Generate shows the counts.
    void reportCountsAndKeepsBothEmployees()
    {
        // E01 is present on the 1st, 2nd, 4th, 5th and 7th. E02 shares the check-in of the 1st to
        // the second and must not be taken for a repeat of E01.
        QJsonArray rows;
        for (const char *day : {"2025-03-01", "2025-03-02", "2025-03-04", "2025-03-05", "2025-03-07"})
            rows.append(seededDay("E01", day, "08:00:00"));
        rows.append(seededDay("E02", "2025-03-01", "08:00:00"));
        rows.append(seededDay("E01", "2025-03-01", "08:00:00")); // sent twice
        server->seed("attendance", rows);
        auto *report = openLoaded<AttendanceReport>();
        // Seven rows were sent; the repeated one of E01 is dropped and E02's stays.
        QCOMPARE(report->shownCount(), 6);
        // the remark in 15-point bold, green for a day present
        const QModelIndex remark = report->table()->viewIndex(0, 10);
        QCOMPARE(remark.data().toString(), QStringLiteral("P"));
        QCOMPARE(remark.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::green));
        QCOMPARE(remark.data(Qt::FontRole).value<QFont>().pointSize(), 15);
        QVERIFY(remark.data(Qt::FontRole).value<QFont>().bold());
        ui::pickDate(report, "From Date", QDate(2025, 3, 1));
        ui::pickDate(report, "To Date", QDate(2025, 3, 7));
        ui::fill(report, "Employee/Code/Shift", "Name of E01");
        ui::clickButton(report, "Generate");
        // The 1st to the 7th are seven days, and the five present leave the 3rd and the 6th.
        // Without the search, E02's row would be among those counted.
        QCOMPARE(report->totalText(), QStringLiteral("Total Present Days: 5\nTotal Absent Days: 2"));
        // the printed sheet counts the same days of the rows it is given
        ui::clickButton(report, "PRINT");
        auto *sheet = ui::topPage<AttendancePdf>(navigator.get());
        // The preview builds its PDF after the page has opened, so the wait asks for both: no
        // longer building, and bytes there to read.
        QTRY_VERIFY(!sheet->preview()->isBuilding() && !sheet->preview()->pdf().isEmpty());
        const QString printed = PdfProbe(sheet->preview()->pdf()).text(0);
        QVERIFY2(printed.contains("Present: 5 Days") && printed.contains("Absent: 2 Days"), qPrintable(printed));
        navigator->closeTop();
        // Changing the search takes the counts away, as they belonged to the rows shown when
        // Generate was pressed.
        ui::fill(report, "Employee/Code/Shift", "");
        QCOMPARE(report->totalText(), QString());
        // the search takes a capital first letter as it is typed; the rest stays as typed
        ui::type(report, "Employee/Code/Shift", "name of e01");
        QCOMPARE(ui::field<QLineEdit>(report, "Employee/Code/Shift")->text(), QStringLiteral("Name of e01"));
        // The suggestions ignore case and give each name once, though E01 has several rows.
        QCOMPARE(AttendanceReport::suggestionsOf(report->allRecords(), "e0"), (QStringList{"Name of E01", "Name of E02"}));
    }

    // A line of the table that holds another record after a search shows that record's punch times, each of its
    // four punch columns, not those of the record the line held before.
    void reportPunchCellsFollowTheRecordOfTheirLine()
    {
        // All four times differ from those of the other record, so any punch cell left over from
        // it would show.
        QJsonObject late = seededDay("E02", "2025-03-01", "09:15:00");
        late["lunch_out"] = "12:40:00";
        late["lunch_in"] = "13:50:00";
        late["check_out"] = "18:05:00";
        server->seed("attendance", QJsonArray{seededDay("E01", "2025-03-02", "08:00:00"), late});
        auto *report = openLoaded<AttendanceReport>();
        // Reads the four punch columns, 5 to 8, as the table shows them.
        const auto punchesOfLine = [report](int line) {
            QStringList texts;
            for (int column = 5; column <= 8; ++column)
                texts << report->table()->cellText(line, column);
            return texts;
        };
        // The expected texts come from the rule that forms the punch cells, so this test is about
        // which record a line shows and not about how a time is written.
        const auto punchesOf = [](const QJsonObject &row) {
            const AttendanceSheet::PunchCells cells = AttendanceSheet::reportPunchCells(row);
            return QStringList{cells.checkIn, cells.lunchOut, cells.lunchIn, cells.checkOut};
        };
        QCOMPARE(report->shownCount(), 2);
        QCOMPARE(report->table()->cellText(0, 2), QStringLiteral("E01"));
        QCOMPARE(punchesOfLine(0), punchesOf(report->shownRecords().at(0)));
        // Makes sure that the two records really look different; were they alike, the comparison
        // after the search would pass even with stale cells.
        QVERIFY(punchesOf(seededDay("E01", "2025-03-02", "08:00:00")) != punchesOf(late));
        ui::fill(report, "Employee/Code/Shift", "Name of E02");
        // The shown rows are given time to follow the search; the cells are read only when one
        // line is left.
        QTRY_COMPARE(report->shownCount(), 1);
        QCOMPARE(report->table()->cellText(0, 2), QStringLiteral("E02"));
        QCOMPARE(punchesOfLine(0), punchesOf(late));
    }

    void salaryTotalsFollowTheSearch()
    {
        // The third row is E01's too but lies in April, so it counts until a period is chosen and
        // must drop out afterwards.
        QJsonArray rows{seededDay("E01", "2025-03-03", "08:00:00"), seededDay("E02", "2025-03-03", "08:00:00"),
                        seededDay("E01", "2025-04-03", "08:00:00")};
        // E01's day in March gets 300 of the 690 minutes; E02's stays complete. The object is a
        // copy and is put back into the array.
        QJsonObject short0 = rows.at(0).toObject();
        short0["act_time"] = "300";
        rows.replace(0, short0);
        server->seed("attendance", rows);
        auto *salary = openLoaded<SalaryCalculation>();
        QCOMPARE(salary->shownCount(), 3);
        ui::pickDate(salary, "From Date", QDate(2025, 3, 1));
        ui::pickDate(salary, "To Date", QDate(2025, 3, 31));
        ui::clickButton(salary, "Calculate");
        // 390 minutes short: half a day of the last row's 500 off the 1000 of both
        QCOMPARE(salary->totalText(), QStringLiteral("Total Salary: \u20B9750.00"));
        ui::type(salary, "Employee/Code", "of E01");
        QCOMPARE(ui::field<QLineEdit>(salary, "Employee/Code")->text(), QStringLiteral("of E01")); // as typed
        // The text matches inside the name, and E01 has two rows; the one in April stays out
        // because the period still holds.
        QCOMPARE(salary->shownCount(), 1); // within the period, once both dates are chosen
        // 300 minutes are 5 h, and the 390 missing are 6 h 30 m. Half of the day's 500 is taken
        // off, which leaves 250.
        QCOMPARE(salary->totalText(), QStringLiteral("Total Days: 1\nReq Time: 11 h 30 m\nWork Time: 5 h\nTotal Late: 6 h 30 m\n"
                                                     "Extra Production: \u20B90.0\nTotal Salary: \u20B9250.00"));
        // Moving the caret is no new search: the rows must stay narrowed to the period and the
        // name.
        ui::field<QLineEdit>(salary, "Employee/Code")->setCursorPosition(0);
        QCOMPARE(salary->shownCount(), 1);
    }
};

// The class has Q_OBJECT in a .cpp file, so the code moc makes for it is included after the class,
// at the end.
CONEDESK_TEST_MAIN(TestAttendanceScreens)
#include "test_attendance_screens.moc"
