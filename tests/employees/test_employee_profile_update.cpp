#include "employees/employee_profile_update.h"

#include "platform/date_picker_field.h"
#include "platform/network_picture.h"
#include "platform/type_ahead_field.h"
#include "kit/entry_form.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString searchName = QStringLiteral("Employee Name or ID");

QJsonObject storedProfile(const QString &code)
{
    return QJsonObject{{"date", "2025-01-05 09:00:00.000"}, {"emp_code", code},        {"first_name", "Ravi"},
                       {"empAddress", "Erode"},            {"pincode", "638001"},      {"empMobile", "9123456789"},
                       {"gender", "Male"},                 {"empPosition", "Operator"}, {"salaryType", "Monthly"},
                       {"salary", "500"},                  {"bloodgroup", "B+"},       {"maritalStatus", "Married"},
                       {"spouseName", "Latha"},            {"doj", "2024-06-01"},      {"dob", "1990-04-12"},
                       {"empPhoto", "stored/103.jpg"},     {"shift", "Morning"}};
}

} // namespace

// The profile entry driven as a user would, against the real data server holding the device's employees.
class TestEmployeeProfileUpdate : public QObject, private ScreenFixture
{
    Q_OBJECT
private:
    void settle(EmployeeProfileUpdate *screen)
    {
        QVERIFY(server->drainRequests());
        QTRY_COMPARE(screen->lookUpsRunning(), 0);
    }
    static QString text(QWidget *screen, const QString &label) { return ui::field<QLineEdit>(screen, label)->text(); }
    static void choose(QWidget *screen, const QString &label, const QString &entry)
    {
        auto *box = ui::field<QComboBox>(screen, label);
        const int index = box->findText(entry);
        QVERIFY(index >= 0);
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
    void fillRequired(QWidget *screen)
    {
        ui::fill(screen, "Address", "4 mill street");
        ui::fill(screen, "Pincode", "636001");
        ui::fill(screen, "Mobile Number", "9876543210");
        choose(screen, "Gender", "Male");
        choose(screen, "Employee Position", "Assistant");
        choose(screen, "Salary Type", "Daily");
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY2(startScreens(), qPrintable(server->errorString()));
        server->seed("device_employee",
                     QJsonArray{QJsonObject{{"emp_code", "101"}, {"first_name", "Mani raj"}, {"photo", ""}},
                                QJsonObject{{"emp_code", "102"}, {"first_name", "Ravi"}, {"photo", ""}},
                                QJsonObject{{"emp_code", "103"}, {"first_name", "Ravi"}, {"photo", ""}}});
    }
    void cleanup() { stopScreens(); }

    // Namesakes and names of two words are chosen by the code in the suggestion; the stored profile fills the form.
    void aChosenSuggestionPicksItsEmployee()
    {
        server->seed("employee_profile", QJsonArray{storedProfile("103")});
        EmployeeProfileUpdate *screen = openLoaded<EmployeeProfileUpdate>();
        ui::chooseSuggestion(screen, searchName, "r", "Ravi (103)");
        settle(screen);
        QCOMPARE(screen->searchField()->text(), QStringLiteral("Ravi"));
        QCOMPARE(text(screen, "Employee ID"), QStringLiteral("103"));
        QCOMPARE(text(screen, "Employee Name"), QStringLiteral("Ravi"));
        QCOMPARE(text(screen, "Address"), QStringLiteral("Erode"));
        QCOMPARE(text(screen, "Mobile Number"), QStringLiteral("9123456789"));
        QCOMPARE(ui::field<QComboBox>(screen, "Salary Type")->currentText(), QStringLiteral("Monthly"));
        QCOMPARE(text(screen, "Salary/Day(₹)"), QStringLiteral("500"));
        QCOMPARE(text(screen, "Age"), QString::number(EmployeeProfileRules::ageOn(QDate(1990, 4, 12), QDate::currentDate())));
        // Married: the spouse's fields show, the father's are hidden.
        QVERIFY(screen->optionalForm()->cell("Spouse's Name")->isVisibleTo(screen));
        QVERIFY(!screen->optionalForm()->cell("Father's Name")->isVisibleTo(screen));
        QCOMPARE(server->requests("GET", "employeebyname/103").size(), 1);

        ui::chooseSuggestion(screen, searchName, "M", "Mani raj (101)");
        settle(screen);
        QCOMPARE(text(screen, "Employee ID"), QStringLiteral("101"));
        QCOMPARE(text(screen, "Employee Name"), QStringLiteral("Mani raj"));
        QCOMPARE(text(screen, "Address"), QString());
    }

    void typingAWholeFirstNameFindsTheFirstNamesake()
    {
        EmployeeProfileUpdate *screen = openLoaded<EmployeeProfileUpdate>();
        ui::fill(screen, searchName, "rav");
        settle(screen);
        QCOMPARE(text(screen, "Employee ID"), QString());
        ui::type(screen, searchName, "i");
        settle(screen);
        QCOMPARE(screen->searchField()->text(), QStringLiteral("Ravi"));
        QCOMPARE(text(screen, "Employee ID"), QStringLiteral("102"));
        QCOMPARE(screen->searchField()->suggestions(), (QStringList{"Ravi (102)", "Ravi (103)"}));
        ui::fill(screen, searchName, "");
        settle(screen);
        QCOMPARE(text(screen, "Employee ID"), QString());
        QCOMPARE(text(screen, "Employee Name"), QString());
    }

    // A look-up answered after the form moved on to another employee is not applied.
    void aLateLookUpIsDropped()
    {
        server->seed("employee_profile", QJsonArray{storedProfile("103")});
        EmployeeProfileUpdate *screen = openLoaded<EmployeeProfileUpdate>();
        ui::chooseSuggestion(screen, searchName, "r", "Ravi (102)");
        settle(screen);
        QSignalSpy answered(screen, &EmployeeProfileUpdate::lookUpFinished);
        screen->fetchEmployeeDetailsbyname("103");
        QVERIFY(answered.wait());
        QCOMPARE(server->requests("GET", "employeebyname/103").size(), 1);
        QCOMPARE(text(screen, "Employee ID"), QStringLiteral("102"));
        QCOMPARE(text(screen, "Address"), QString());
        QCOMPARE(ui::field<QComboBox>(screen, "Gender")->currentText(), QStringLiteral("Gender"));
    }

    void datesAndAge()
    {
        EmployeeProfileUpdate *screen = openLoaded<EmployeeProfileUpdate>();
        QCOMPARE(text(screen, "Age"), QStringLiteral("0"));
        auto *join = ui::field<DatePickerField>(screen, "Date of Join");
        QCOMPARE(join->lastDate(), QDate::currentDate());
        QCOMPARE(join->text(), QDate::currentDate().toString("dd-MM-yyyy"));
        const QDate born = QDate::currentDate().addYears(-30);
        ui::pickDate(screen, "DOB", born);
        QCOMPARE(text(screen, "DOB"), born.toString("dd-MM-yyyy"));
        QCOMPARE(text(screen, "Age"), QStringLiteral("30"));
        ui::pickDate(screen, "Date of Join", QDate(2020, 1, 2));
        QCOMPARE(join->text(), QStringLiteral("02-01-2020"));
        QCOMPARE(join->lastDate(), QDate::currentDate());
    }

    void save_data()
    {
        QTest::addColumn<QString>("stored"); // the code of a stored profile, "" for none
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("confirmation");
        QTest::newRow("a new employee is inserted") << "" << QByteArray("POST") << "employee_entry" << "Save Successfully";
        QTest::newRow("a stored employee is updated")
            << "101" << QByteArray("PUT") << "employee/update/101" << "Updated Successfully.";
    }
    void save()
    {
        QFETCH(QString, stored);
        QFETCH(QByteArray, verb);
        QFETCH(QString, path);
        QFETCH(QString, confirmation);
        if (!stored.isEmpty()) {
            QJsonObject profile = storedProfile(stored);
            profile.insert("first_name", "Mani raj");
            profile.insert("bloodgroup", QJsonValue());
            server->seed("employee_profile", QJsonArray{profile});
        }
        EmployeeProfileUpdate *screen = openLoaded<EmployeeProfileUpdate>();
        ui::chooseSuggestion(screen, searchName, "m", "Mani raj (101)");
        settle(screen);
        fillRequired(screen);
        QSignalSpy finished(screen, &EmployeeProfileUpdate::saveFinished);
        ui::clickButton(screen, "SAVE");
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(ui::alertText("Employee"), confirmation);

        const QList<TestDataServer::LoggedRequest> sent = server->requests(verb, path);
        QCOMPARE(sent.size(), 1);
        QJsonObject body = sent.first().json().object();
        if (verb == "POST") {
            body = body.value("dataToInsertcustomer").toObject();
            QCOMPARE(body.size(), 30);
            QVERIFY(body.value("fatherMobile").isNull());
            QVERIFY(body.value("age").isDouble());
            QCOMPARE(body.value("emp_code").toString(), QStringLiteral("101"));
        } else {
            QCOMPARE(body.size(), 31);
            for (const QString &key : body.keys())
                QVERIFY2(body.value(key).isString(), qPrintable(key));
            QCOMPARE(body.value("Status").toString(), QStringLiteral("Available"));
            QCOMPARE(body.value("dob").toString(), QStringLiteral("1990-04-12"));
            QCOMPARE(body.value("endingDate").toString(), QString());
            QCOMPARE(body.value("bloodgroup").toString(), QString());
            QCOMPARE(body.value("empPhoto").toString(), QStringLiteral("stored/103.jpg"));
        }
        const QJsonArray rows = server->rows("employee_profile");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first()["empAddress"].toString(), QStringLiteral("4 mill street"));
        QCOMPARE(rows.first()["empPosition"].toString(), QStringLiteral("Assistant"));
        QCOMPARE(rows.first()["empMobile"].toDouble(), 9876543210.);

        ui::pressAlertButton("Employee", "OK");
        auto *fresh = ui::topPage<EmployeeProfileUpdate>(navigator.get());
        QVERIFY(fresh != screen);
    }

    // Nothing is confirmed unless stored: a failed question or write keeps the form and says so.
    void aFailedSaveKeepsTheForm_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status"); // 0: the connection drops
        QTest::newRow("the known codes cannot be read") << QByteArray("GET") << "checking_empid" << 500;
        QTest::newRow("the known codes' connection drops") << QByteArray("GET") << "checking_empid" << 0;
        QTest::newRow("the insert is refused") << QByteArray("POST") << "employee_entry" << 409;
        QTest::newRow("the insert fails") << QByteArray("POST") << "employee_entry" << 500;
    }
    void aFailedSaveKeepsTheForm()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QString, path);
        QFETCH(int, status);
        EmployeeProfileUpdate *screen = openLoaded<EmployeeProfileUpdate>();
        ui::chooseSuggestion(screen, searchName, "m", "Mani raj (101)");
        settle(screen);
        fillRequired(screen);
        if (status == 0)
            server->dropPath(verb, path);
        else
            server->failPath(verb, path, status);
        QSignalSpy finished(screen, &EmployeeProfileUpdate::saveFinished);
        ui::clickButton(screen, "SAVE");
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(ui::waitForSnackBar(screen), QStringLiteral("Failed to save data. Please try again."));
        QVERIFY(!ui::alertShown("Employee"));
        QCOMPARE(server->rows("employee_profile").size(), 0);
        QCOMPARE(text(screen, "Address"), QStringLiteral("4 mill street"));
        QVERIFY(screen->saveButton()->isEnabled());
    }

    void oneSaveAtATime()
    {
        EmployeeProfileUpdate *screen = openLoaded<EmployeeProfileUpdate>();
        ui::chooseSuggestion(screen, searchName, "m", "Mani raj (101)");
        settle(screen);
        fillRequired(screen);
        QSignalSpy finished(screen, &EmployeeProfileUpdate::saveFinished);
        screen->save();
        screen->save();
        QVERIFY(!screen->saveButton()->isEnabled());
        QVERIFY(finished.wait());
        QVERIFY(server->drainRequests());
        QCOMPARE(server->requests("GET", "checking_empid").size(), 1);
        QCOMPARE(server->requests("POST", "employee_entry").size(), 1);
        QCOMPARE(finished.size(), 1);
    }

    // The photo cannot be changed here: a tap offers the gallery, and choosing it changes nothing.
    void aTapOnThePhotoOffersTheGallery()
    {
        EmployeeProfileUpdate *screen = openLoaded<EmployeeProfileUpdate>();
        QWidget *photo = screen->picture()->parentWidget();
        QTest::mouseClick(photo, Qt::LeftButton, {}, QPoint(100, 100));
        QMenu *sheet = nullptr;
        QTRY_VERIFY((sheet = screen->findChild<QMenu *>()) && sheet->isVisible());
        QCOMPARE(sheet->actions().size(), 1);
        QCOMPARE(sheet->actions().first()->text(), QStringLiteral("From Gallery"));
        server->clearRequests();
        sheet->actions().first()->trigger();
        sheet->close();
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests().isEmpty());
        QCOMPARE(screen->picture()->state(), NetworkPicture::State::Empty);
    }

    void aRefusedSaveShowsTheFirstCheck()
    {
        EmployeeProfileUpdate *screen = openLoaded<EmployeeProfileUpdate>();
        ui::clickButton(screen, "SAVE");
        QCOMPARE(screen->errorText(), QStringLiteral("* Select a Employee ID/Name "));
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("GET", "checking_empid").isEmpty());
    }

    void fieldsTakeOnlyWhatTheyMayHold()
    {
        EmployeeProfileUpdate *screen = openLoaded<EmployeeProfileUpdate>();
        ui::type(screen, "Pincode", "63a60019");
        QCOMPARE(text(screen, "Pincode"), QStringLiteral("636001"));
        ui::type(screen, "Father's Name", "raman2");
        QCOMPARE(text(screen, "Father's Name"), QStringLiteral("Raman"));
        ui::type(screen, "Aadhar Number", "x1234");
        QCOMPARE(text(screen, "Aadhar Number"), QStringLiteral("1234"));
        ui::type(screen, "PAN Card Number", "abcde1234fz");
        QCOMPARE(text(screen, "PAN Card Number"), QStringLiteral("ABCDE1234F"));
    }

    // The picture is loaded from the data server's address; one that cannot be loaded shows the fallback text.
    void thePhotoOfTheDevice()
    {
        server->seed("device_employee", QJsonArray{QJsonObject{{"emp_code", "104"}, {"first_name", "Kavin"},
                                                               {"photo", "photos/104.jpg"}}});
        EmployeeProfileUpdate *screen = openLoaded<EmployeeProfileUpdate>();
        QVERIFY(server->drainRequests());
        QCOMPARE(screen->picture()->state(), NetworkPicture::State::Empty); // the first device row has no photo
        ui::chooseSuggestion(screen, searchName, "k", "Kavin (104)");
        settle(screen);
        QTRY_COMPARE(screen->picture()->state(), NetworkPicture::State::Failed);
        QCOMPARE(screen->picture()->text(), QStringLiteral("Failed to load image"));
        QCOMPARE(server->requests("GET", "photos/104.jpg").size(), 1);
    }
};

CONEDESK_TEST_MAIN(TestEmployeeProfileUpdate)
#include "test_employee_profile_update.moc"
