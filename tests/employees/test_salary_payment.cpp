#include "employees/finger_print.h"
#include "employees/payment_rules.h"
#include "employees/salary_payment_entry.h"

#include "platform/date_picker_field.h"
#include "platform/paginated_data_table.h"
#include "kit/entry_form.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

namespace PR = PaymentRules;

// The salary payment entry and the fingerprint device form, their checks as tables and their screens against the
// real data server.
class TestSalaryPayment : public QObject, private ScreenFixture
{
    Q_OBJECT
private:
    SalaryPaymentEntry *openPayment()
    {
        auto *screen = new SalaryPaymentEntry;
        navigator->push(screen);
        return screen;
    }
    static void choosePosition(SalaryPaymentEntry *screen, const QString &position)
    {
        auto *box = ui::field<QComboBox>(screen, PR::positionLabel);
        box->setCurrentIndex(box->findText(position));
        Q_EMIT box->activated(box->currentIndex());
    }
    static void fillAll(SalaryPaymentEntry *screen)
    {
        ui::fill(screen, PR::idLabel, "e012");
        ui::fill(screen, PR::nameLabel, "ravi kumar");
        ui::pickDate(screen, PR::fromLabel, QDate(2024, 5, 1));
        ui::pickDate(screen, PR::toLabel, QDate(2024, 5, 7));
        choosePosition(screen, "Assistant");
        ui::fill(screen, PR::hoursLabel, "48");
        ui::fill(screen, PR::paidLabel, "3600.50");
    }

private Q_SLOTS:
    void init() { QVERIFY2(startScreens(), qPrintable(server->errorString())); }
    void cleanup() { stopScreens(); }

    void paymentChecks_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("ID") << PR::idLabel << "" << "* Enter Employee ID";
        QTest::newRow("name") << PR::nameLabel << "" << "* Enter Employee Name";
        QTest::newRow("From") << PR::fromLabel << "" << "* Enter From Date";
        QTest::newRow("To") << PR::toLabel << "" << "* Enter To Date";
        QTest::newRow("hours") << PR::hoursLabel << "" << "* Enter Working Hours";
        QTest::newRow("paid") << PR::paidLabel << "" << "* Enter Paid Salary";
        QTest::newRow("no position") << PR::positionLabel << "" << "* select a position";
        QTest::newRow("the placeholder") << PR::positionLabel << "Position" << "* select a position";
        QTest::newRow("a position") << PR::positionLabel << "Operator" << "";
        QTest::newRow("hours given") << PR::hoursLabel << "8" << "";
    }
    void paymentChecks()
    {
        QFETCH(QString, label);
        QFETCH(QString, value);
        QTEST(PR::paymentMessage(label, FormValues{{label, value}}), "message");
    }

    void paymentRecord()
    {
        const QDateTime submitted(QDate(2024, 5, 6), QTime(17, 30, 5, 250));
        const SalaryPayment payment = PR::record(
            {.empID = "E012", .name = "Ravi", .position = "Operator", .from = QDate(), .to = QDate(2024, 5, 6),
             .hours = "48", .paid = "100"},
            submitted);
        QCOMPARE(payment.entryDate, QStringLiteral("2024-05-06 17:30:05.250"));
        QCOMPARE(payment.fromDate, QString());
        QCOMPARE(payment.toDate, QStringLiteral("2024-05-06"));
        QCOMPARE(payment.toBody().keys(), (QStringList{"entryDate", "empID", "empName", "position", "fromDate",
                                                       "toDate", "workHours", "paidSalary"}));
    }

    void submitStoresThePaymentAndOpensAFreshForm()
    {
        SalaryPaymentEntry *screen = openPayment();
        QCOMPARE(ui::field<DatePickerField>(screen, PR::toLabel)->date(), QDate::currentDate());
        fillAll(screen);
        QCOMPARE(ui::field<QLineEdit>(screen, PR::idLabel)->text(), QStringLiteral("E012"));
        QCOMPARE(ui::field<QLineEdit>(screen, PR::nameLabel)->text(), QStringLiteral("Ravi kumar"));
        QSignalSpy finished(screen, &SalaryPaymentEntry::submitFinished);
        ui::clickButton(screen, "Submit");
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().first().toBool(), true);
        const QJsonArray stored = server->rows("salary_payment");
        QCOMPARE(stored.size(), 1);
        const QJsonObject row = stored.first().toObject();
        QCOMPARE(row.value("empID").toString(), QStringLiteral("E012"));
        QCOMPARE(row.value("position").toString(), QStringLiteral("Assistant"));
        QCOMPARE(row.value("fromDate").toString(), QStringLiteral("2024-05-01"));
        QCOMPARE(row.value("toDate").toString(), QStringLiteral("2024-05-07"));
        QCOMPARE(row.value("paidSalary").toString(), QStringLiteral("3600.50"));
        QVERIFY(row.value("entryDate").toString().startsWith(QDate::currentDate().toString(Qt::ISODate)));
        auto *fresh = ui::topPage<SalaryPaymentEntry>(navigator.get());
        QVERIFY(fresh != screen);
        QCOMPARE(ui::field<QLineEdit>(fresh, PR::idLabel)->text(), QString());
    }

    void aFailedCheckStopsSubmit()
    {
        SalaryPaymentEntry *screen = openPayment();
        fillAll(screen);
        choosePosition(screen, "Operator");
        ui::fill(screen, PR::paidLabel, "");
        ui::clickButton(screen, "Submit");
        QCOMPARE(screen->form()->message(PR::paidLabel), QStringLiteral("* Enter Paid Salary"));
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("POST", "Payment").isEmpty());
        QCOMPARE(ui::topPage(navigator.get()), screen);
    }

    void aFailedSendKeepsTheValues()
    {
        server->failPath("POST", "Payment", 500);
        SalaryPaymentEntry *screen = openPayment();
        fillAll(screen);
        QSignalSpy finished(screen, &SalaryPaymentEntry::submitFinished);
        ui::clickButton(screen, "Submit");
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(ui::waitForSnackBar(screen), QStringLiteral("Failed to save data. Please try again."));
        QCOMPARE(ui::topPage(navigator.get()), screen);
        QCOMPARE(ui::field<QLineEdit>(screen, PR::hoursLabel)->text(), QStringLiteral("48"));
    }

    void resetKeepsThePositionAndTheDates()
    {
        SalaryPaymentEntry *screen = openPayment();
        fillAll(screen);
        ui::clickButton(screen, "Reset");
        for (const QString &label : {PR::idLabel, PR::nameLabel, PR::hoursLabel, PR::paidLabel})
            QCOMPARE(ui::field<QLineEdit>(screen, label)->text(), QString());
        QCOMPARE(screen->form()->value(PR::positionLabel), QStringLiteral("Assistant"));
        QCOMPARE(ui::field<DatePickerField>(screen, PR::fromLabel)->date(), QDate(2024, 5, 1));
    }

    void fingerPrintMessagesAndReset()
    {
        auto *screen = new FingerPrint;
        navigator->push(screen);
        ui::clickButton(screen, "Submit");
        QCOMPARE(screen->form()->message(PR::fpIdLabel), QStringLiteral("* Enter FP Id"));
        QCOMPARE(screen->form()->message(PR::deviceNameLabel), QStringLiteral("* Enter FB Device Name"));
        QCOMPARE(screen->form()->message(PR::ipLabel), QStringLiteral("* Enter IP Address"));
        ui::fill(screen, PR::fpIdLabel, "7");
        ui::clickButton(screen, "Reset");
        QCOMPARE(ui::field<QLineEdit>(screen, PR::fpIdLabel)->text(), QString());
        QCOMPARE(screen->form()->message(PR::fpIdLabel), QString());
        ui::fill(screen, PR::fpIdLabel, "7");
        ui::fill(screen, PR::deviceNameLabel, "Gate");
        ui::fill(screen, PR::ipLabel, "anything");
        ui::clickButton(screen, "Submit");
        QCOMPARE(screen->form()->message(PR::ipLabel), QString());
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests().isEmpty());
    }

    // The register always shows one body row: its cells blank, an edit and a delete that do nothing.
    void deviceRegisterShowsOneEmptyRow()
    {
        auto *screen = new FPDeviceReport;
        navigator->push(screen);
        QCOMPARE(ui::tableLines(screen->table()), 1);
        for (int column = 0; column < 4; ++column)
            QCOMPARE(screen->table()->cellText(0, column), QString());
        QList<QString> actions;
        for (const CellAction &action : screen->table()->cellActions(0, 4))
            actions << action.name;
        QCOMPARE(actions, (QList<QString>{"Edit", "Delete"}));
        ui::pressRowAction(screen->table(), 0, 4, "Delete");
        ui::pressRowAction(screen->table(), 0, 4, "Edit");
        QCOMPARE(ui::topPage(navigator.get()), screen);
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests().isEmpty());
    }
};

CONEDESK_TEST_MAIN(TestSalaryPayment)
#include "test_salary_payment.moc"
