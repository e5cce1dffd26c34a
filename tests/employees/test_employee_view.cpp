#include "employees/emp_id_creation.h"
#include "employees/employee_view.h"

#include "kit/entry_form.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

// The identity edit opened on a row of the ID register, against the real data server.
class TestEmployeeView : public QObject, private ScreenFixture
{
    Q_OBJECT
private:
    employeeView *openLoaded(const IdentityRow &row)
    {
        return openLoadedWhen<employeeView>(&employeeView::detailsLoaded, row);
    }
    static IdentityRow selvi()
    {
        return IdentityRow::fromRow(Row{{"id", 7}, {"empID", "E007"}, {"empName", "Selvi"}, {"empMobile", 9123456789.},
                                        {"empPosition", "Assistant"}, {"salary", "Weekly"}, {"deptName", "Packing"}});
    }
    static QString text(QWidget *screen, const QString &label) { return ui::field<QLineEdit>(screen, label)->text(); }
    static QString choice(QWidget *screen, const QString &label)
    {
        auto *box = ui::field<QComboBox>(screen, label);
        return box->currentIndex() < 0 ? QString() : box->currentText();
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY2(startScreens(), qPrintable(server->errorString()));
        server->seed("employee", QJsonArray{QJsonObject{{"id", 7}, {"empID", "E007"}, {"empName", "Selvi"},
                                                        {"empMobile", "9123456789"}, {"empPosition", "Operator"},
                                                        {"deptName", "Packing"}, {"salary", "Monthly"},
                                                        {"date", "2025-01-06 10:00:00.000"}}});
    }
    void cleanup() { stopScreens(); }

    void rowValuesOf_data()
    {
        QTest::addColumn<Row>("row");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("position"); // "-" for none
        QTest::newRow("a mobile stored as a number") << Row{{"id", 3}, {"empMobile", 9123456789.}, {"empPosition", "Operator"}}
                                                     << "9123456789" << "Operator";
        QTest::newRow("no position, never the text null") << Row{{"id", 3}, {"empMobile", "9123456789"}} << "9123456789"
                                                          << "-";
    }
    void rowValuesOf()
    {
        QFETCH(Row, row);
        const IdentityRow values = IdentityRow::fromRow(row);
        QCOMPARE(values.id, qint64(3));
        QTEST(values.empMobile, "mobile");
        QTEST(values.empPosition.value_or("-"), "position");
    }

    // The stored position and salary type replace those of the row, and SAVE sends them unless others are picked.
    void saveSendsTheChange()
    {
        employeeView *screen = openLoaded(selvi());
        QCOMPARE(server->requests("GET", "employee/E007").size(), 1);
        QCOMPARE(text(screen, "Employee ID"), QStringLiteral("E007"));
        QCOMPARE(text(screen, "Employee Mobile"), QStringLiteral("9123456789"));
        QCOMPARE(choice(screen, "Employee Position"), QStringLiteral("Operator"));
        QCOMPARE(choice(screen, "Salary Type"), QStringLiteral("Monthly"));
        QVERIFY(ui::field<QLineEdit>(screen, "Employee Name")->isReadOnly());

        ui::fill(screen, "Department Name", "winding");
        ui::fill(screen, "Employee Mobile", "9000000077");
        auto *box = ui::field<QComboBox>(screen, "Employee Position");
        box->setCurrentIndex(box->findText("Assistant"));
        Q_EMIT box->activated(box->currentIndex());
        QSignalSpy finished(screen, &employeeView::saveFinished);
        ui::clickButton(screen, "SAVE");
        QVERIFY(finished.wait());
        QCOMPARE(ui::alertText("Employee"), QStringLiteral("Update Successfully"));

        const QList<TestDataServer::LoggedRequest> sent = server->requests("PUT", "employeeview_update/7");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().header("Content-Type"), QByteArray("application/json"));
        const QJsonObject body = sent.first().json().object();
        QCOMPARE(body.value("id").toString(), QStringLiteral("7"));
        QCOMPARE(body.value("deptName").toString(), QStringLiteral("Winding"));
        QCOMPARE(body.value("empPosition").toString(), QStringLiteral("Assistant"));
        QCOMPARE(body.value("salary").toString(), QStringLiteral("Monthly"));
        QVERIFY(QRegularExpression("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$").match(body.value("modifyDate").toString()).hasMatch());
        const QJsonObject stored = server->rows("employee").first().toObject();
        QCOMPARE(stored.value("empMobile").toDouble(), 9000000077.);
        QCOMPARE(stored.value("deptName").toString(), QStringLiteral("Winding"));
        QCOMPARE(stored.value("empName").toString(), QStringLiteral("Selvi"));
        QCOMPARE(stored.value("date").toString(), QStringLiteral("2025-01-06 10:00:00.000"));

        ui::pressAlertButton("Employee", "OK");
        ui::topPage<EmpIDCreation>(navigator.get());
    }

    // A row without an ID asks nothing: the choices start from the row, and SAVE asks for what is missing.
    void aRowWithoutAnId()
    {
        IdentityRow row = selvi();
        row.empID.clear();
        row.empPosition.reset();
        employeeView *screen = openLoaded(row);
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests().isEmpty());
        QCOMPARE(choice(screen, "Salary Type"), QStringLiteral("Weekly"));
        QCOMPARE(screen->positionChoice(), QString());
        ui::clickButton(screen, "SAVE");
        QCOMPARE(screen->errorText(), QStringLiteral("* Select a Employee Position"));
        ui::fill(screen, "Employee Mobile", "912345678");
        QCOMPARE(screen->errorText(), QString());
        ui::clickButton(screen, "SAVE");
        QCOMPARE(screen->errorText(), QStringLiteral("* Mobile number should be 10 digits"));
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("PUT", "employeeview_update/7").isEmpty());
    }

    void aFailedSaveSaysSo_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("unknown id") << 404;
        QTest::newRow("the server fails") << 500;
    }
    void aFailedSaveSaysSo()
    {
        QFETCH(int, status);
        employeeView *screen = openLoaded(selvi());
        server->failPath("PUT", "employeeview_update/7", status);
        QSignalSpy finished(screen, &employeeView::saveFinished);
        ui::clickButton(screen, "SAVE");
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(ui::waitForSnackBar(screen), QStringLiteral("Failed to save data. Please try again."));
        QVERIFY(!ui::alertShown("Employee"));
        QCOMPARE(text(screen, "Employee Mobile"), QStringLiteral("9123456789"));
    }
};

CONEDESK_TEST_MAIN(TestEmployeeView)
#include "test_employee_view.moc"
