/*
 * Drives the customer edit screen through its widgets and checks three sides of each update: the
 * request that leaves, the record the server then holds, and the message, alert or snack bar the
 * user sees. Every test starts with a fresh fixture from init(), which supplies the server, the
 * navigator and the captured console lines. A test seeds the server if it needs a record, opens
 * the screen directly or through the report, fills fields by their labels and presses a button.
 * Tests of a running update wait on updateFinished before they look at the result.
 */
#include "masters/customer_edit.h"
#include "support/test_main.h"
#include "masters/customer_report.h"
#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/navigator.h"
#include "platform/paginated_data_table.h"
#include "support/screen_fixture.h"
#include "support/test_data_server.h"
#include "support/ui_helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

// The customer edit driven as a user would, against the real data server: what it tests, what it sends, what
// the server then holds, and what the user is told.
class TestCustomerEdit : public QObject, private ScreenFixture
{
    Q_OBJECT
private:

    // Used both for the seeded record and for the screen open() builds, so a test starts from a
    // GSTIN the update accepts. Its fourteenth character is Z, which one of the failing rows below
    // replaces with A.
    static const inline QString validGstin = QStringLiteral("33ABCDE1234F1Z5");

    // A customer as the entry screen wrote it: with its payment type and no pincode.
    void seedCustomer()
    {
        // With no pincode in the record, a screen opened from it cannot be updated until a test
        // fills that field in. The payment type and the date are there to show later that an
        // update leaves them alone.
        server->seed(QStringLiteral("customer"),
                     QJsonArray{QJsonObject{{"id", 7},
                                            {"custCode", "C007"},
                                            {"custName", "Arun Traders"},
                                            {"custAddress", "12 Mill Road"},
                                            {"custMobile", "9876543210"},
                                            {"gstin", validGstin},
                                            {"custPaytype", "Credit"},
                                            {"date", "2026-01-05 09:00:00.000"}}});
    }
    // Builds the screen from constructor arguments alone, so it works without a seeded record. The
    // defaults repeat the seeded customer, including the empty pincode: pressing UPDATE at once
    // ends in "* Enter a pincode". Tests whose update must succeed call seedCustomer() first.
    custedit *open(qint64 id = 7, const QString &name = QStringLiteral("Arun Traders"),
                   const QString &pincode = QString())
    {
        auto *screen = new custedit(id, 9876543210, name, QStringLiteral("C007"), QStringLiteral("12 Mill Road"),
                                    pincode, validGstin);
        navigator->push(screen);
        return screen;
    }
    // The way a user gets there: the report's edit icon of the customer's row.
    custedit *openFromReport()
    {
        auto *report = new CustomerReport;
        navigator->push(report);
        // The QTRY macros leave the function with a bare return when they fail, which does not
        // compile in a function that returns a pointer, hence the lambda. A failure in it is
        // recorded but ends only the lambda, not openFromReport(). The wait is needed because row
        // 0 exists only once the report has its data.
        [&] { QTRY_COMPARE(ui::tableLines(report->table()), 1); }();
        ui::pressRowAction(report->table(), 0, CustomerReport::YourDataTableSource::ActionColumn);
        return ui::topPage<custedit>(navigator.get());
    }
    // Reads the first customer, so the tests that use it seed exactly one.
    QJsonObject stored() { return server->rows(QStringLiteral("customer")).first().toObject(); }
    // Collects PUT requests whatever their path, so an update sent to a wrong address would be
    // counted as well.
    QList<TestDataServer::LoggedRequest> puts() const
    {
        QList<TestDataServer::LoggedRequest> found;
        for (const auto &request : server->requests()) {
            if (request.verb == "PUT")
                found << request;
        }
        return found;
    }

private Q_SLOTS:
    // QtTest runs this before each test function and again before each data row, so no row sees
    // the records, requests or planted failures of another. If it fails, the test itself is not
    // run.
    void init()
    {
        QVERIFY2(startScreens(QSize(1400, 1000)), qPrintable(server->errorString()));
    }
    void cleanup()
    {
        stopScreens();
    }

    // Each row spoils one field and leaves the others valid, so the message can come from that
    // field alone. The exception is the row with mobile and GSTIN both empty: it expects the
    // mobile message, which fixes the order of the tests.
    void updateTestsInOrderAndSendsNothingOnAFailure_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("pincode");
        QTest::addColumn<QString>("gstin");
        QTest::addColumn<QString>("message");
        const QString name = QStringLiteral("Arun Traders");
        const QString mobile = QStringLiteral("9876543210");
        const QString address = QStringLiteral("12 Mill Road");
        const QString pin = QStringLiteral("636001");
        QTest::newRow("opened without a name") << QString() << mobile << address << pin << validGstin
                                               << "* Enter a Customer Name";
        QTest::newRow("mobile and GSTIN both empty") << name << "" << address << pin << ""
                                                     << "* Enter a Customer Mobile";
        QTest::newRow("nine-digit mobile") << name << "987654321" << address << pin << validGstin
                                           << "* Mobile number should be 10 digits";
        QTest::newRow("no address") << name << mobile << "" << pin << validGstin << "* Enter a Customer Address";
        QTest::newRow("no pincode") << name << mobile << address << "" << validGstin << "* Enter a pincode";
        QTest::newRow("five-digit pincode") << name << mobile << address << "63600" << validGstin
                                            << "* Enter a valid pincode";
        QTest::newRow("no GSTIN") << name << mobile << address << pin << "" << "* Enter a GSTIN";
        QTest::newRow("GSTIN in small letters") << name << mobile << address << pin << "33abcde1234f1z5"
                                                << "* Invalid GSTIN";
        QTest::newRow("fourteenth character not Z") << name << mobile << address << pin << "33ABCDE1234F1A5"
                                                    << "* Invalid GSTIN";
    }
    void updateTestsInOrderAndSendsNothingOnAFailure()
    {
        QFETCH(QString, name);
        QFETCH(QString, mobile);
        QFETCH(QString, address);
        QFETCH(QString, pincode);
        QFETCH(QString, gstin);
        QFETCH(QString, message);
        // The name goes in through the constructor because its field is read-only and a user could
        // not empty it.
        custedit *screen = open(7, name);
        ui::fill(screen, QStringLiteral("Customer Mobile"), mobile);
        ui::fill(screen, QStringLiteral("Customer Address"), address);
        // This label is written with a space on each side, and every lookup of the field in these
        // tests spells it that way.
        ui::fill(screen, QStringLiteral(" Pincode "), pincode);
        ui::fill(screen, QStringLiteral("GSTIN"), gstin);
        ui::clickButton(screen, QStringLiteral("UPDATE"));
        // The message is checked twice, as the screen holds it and as the label displays it.
        QCOMPARE(screen->errorText(), message);
        QCOMPARE(ui::field<QLabel>(screen, QStringLiteral("Error"))->text(), message);
        QVERIFY(puts().isEmpty());
        QVERIFY(!ui::alertShown(QStringLiteral("Customer")));
        // The screen keeps every value.
        QCOMPARE(ui::field<QLineEdit>(screen, QStringLiteral("Customer Mobile"))->text(), mobile);
        QCOMPARE(ui::field<QLineEdit>(screen, QStringLiteral("GSTIN"))->text(), gstin);
    }

    // Pairs what is typed with what the field then shows. For example "98a76b543210" loses a and b
    // and leaves the ten digits 9876543210, while "6360012" stops at 636001. The GSTIN keeps its
    // small letters here, which is why the row with small letters above reaches UPDATE unchanged
    // and is refused.
    void fieldsTakeOnlyWhatTheyAllow_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("mobile drops letters") << "Customer Mobile" << "98a76b543210" << "9876543210";
        QTest::newRow("mobile refuses an eleventh digit") << "Customer Mobile" << "98765432101" << "9876543210";
        QTest::newRow("pincode drops letters") << " Pincode " << "63x6001" << "636001";
        QTest::newRow("pincode refuses a seventh digit") << " Pincode " << "6360012" << "636001";
        QTest::newRow("GSTIN is shown as typed") << "GSTIN" << "33abcde1234f1z5" << "33abcde1234f1z5";
    }
    void fieldsTakeOnlyWhatTheyAllow()
    {
        QFETCH(QString, label);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        custedit *screen = open();
        // open() fills the mobile and the GSTIN, so the field is emptied first. Otherwise a mobile
        // that already has ten digits would take nothing of the typed text.
        ui::fill(screen, label, QString());
        ui::type(screen, label, typed);
        QCOMPARE(ui::field<QLineEdit>(screen, label)->text(), shown);
        QVERIFY(ui::field<QLineEdit>(screen, QStringLiteral("Customer Code"))->isReadOnly());
        QVERIFY(ui::field<QLineEdit>(screen, QStringLiteral("Customer Name"))->isReadOnly());
    }

    // Follows one message through several fields. Typing in the address or the GSTIN clears it,
    // while typing in the mobile or the pincode leaves it standing until the next UPDATE.
    void typingInTheAddressClearsTheMessageTypingTheMobileDoesNot()
    {
        custedit *screen = open();
        ui::clickButton(screen, QStringLiteral("UPDATE"));
        QCOMPARE(screen->errorText(), QStringLiteral("* Enter a pincode"));
        ui::type(screen, QStringLiteral("Customer Mobile"), QStringLiteral("1"));
        QCOMPARE(screen->errorText(), QStringLiteral("* Enter a pincode"));
        ui::type(screen, QStringLiteral(" Pincode "), QStringLiteral("6"));
        QCOMPARE(screen->errorText(), QStringLiteral("* Enter a pincode"));
        ui::type(screen, QStringLiteral("Customer Address"), QStringLiteral(","));
        QCOMPARE(screen->errorText(), QString());
        // The single 6 typed above is still in the pincode, so the test now gets past the empty
        // check and stops at the length check with a different message.
        ui::clickButton(screen, QStringLiteral("UPDATE"));
        QCOMPARE(screen->errorText(), QStringLiteral("* Enter a valid pincode"));
        ui::type(screen, QStringLiteral("GSTIN"), QStringLiteral("x"));
        QCOMPARE(screen->errorText(), QString());
    }

    // The whole road: from the report's row, through the update, to the server's record and a new report.
    void updateStoresTheChangesAndConfirmsOnlyThen()
    {
        // The record has to be on the server before the report opens, since the report's row is
        // the way into the screen.
        seedCustomer();
        custedit *screen = openFromReport();
        QCOMPARE(ui::field<QLineEdit>(screen, QStringLiteral(" Pincode "))->text(), QString());
        ui::fill(screen, QStringLiteral("Customer Address"), QStringLiteral("new street, Salem"));
        ui::fill(screen, QStringLiteral(" Pincode "), QStringLiteral("636001"));
        ui::fill(screen, QStringLiteral("Customer Mobile"), QStringLiteral("9123456780"));
        ui::fill(screen, QStringLiteral("GSTIN"), QStringLiteral("33PQRST6789K1Z2"));
        // Drops what opening the report has logged, so that the log starts with this update.
        server->clearRequests();
        // The spy is attached before the click so that it cannot miss the signal. The signal's
        // first argument tells whether the update succeeded.
        QSignalSpy finished(screen, &custedit::updateFinished);
        ui::clickButton(screen, QStringLiteral("UPDATE"));
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().first().toBool(), true);

        const auto sent = puts();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().path(), QStringLiteral("custupdate_update/7"));
        QCOMPARE(sent.first().header("Content-Type"), QByteArray("application/json"));
        // The keys in their order; the code is never sent, the name goes as it was opened.
        const QByteArray body = sent.first().body;
        // Compared as bytes because QJsonObject sorts its keys, so a parsed body could not show
        // their order. The id and the mobile travel as strings. The comparison stops before the
        // value of modifyDate, which depends on when the test runs.
        QVERIFY2(body.startsWith(QByteArray("{\"id\":\"7\",\"custName\":\"Arun Traders\",\"custAddress\":"
                                            "\"New street, Salem\",\"pincode\":\"636001\",\"custMobile\":"
                                            "\"9123456780\",\"gstin\":\"33PQRST6789K1Z2\",\"modifyDate\":\"")),
                 body.constData());
        const QJsonObject json = sent.first().json().object();
        QVERIFY(!json.contains(QStringLiteral("custCode")));
        // Parsing yields an invalid date unless the text fits the pattern, so this checks the
        // format without depending on the clock.
        const QDateTime modified =
            QDateTime::fromString(json.value("modifyDate").toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY(modified.isValid());

        // The field still shows what was typed; the held address went with its first letter in capitals.
        QCOMPARE(ui::field<QPlainTextEdit>(screen, QStringLiteral("Customer Address"))->toPlainText(),
                 QStringLiteral("new street, Salem"));

        // The code, payment type and date were not in the request, yet must still be there: the
        // server merges the sent fields into the record instead of replacing it.
        const QJsonObject record = stored();
        QCOMPARE(record.value("custCode").toString(), QStringLiteral("C007"));
        QCOMPARE(record.value("custName").toString(), QStringLiteral("Arun Traders"));
        QCOMPARE(record.value("custAddress").toString(), QStringLiteral("New street, Salem"));
        QCOMPARE(record.value("pincode").toString(), QStringLiteral("636001"));
        // The mobile was sent as text but is stored as a number. toInteger() does not parse
        // strings and would give 0 for one, so this also checks the type. Ten digits exceed 32
        // bits, hence the LL.
        QCOMPARE(record.value("custMobile").toInteger(), 9123456780LL);
        QCOMPARE(record.value("gstin").toString(), QStringLiteral("33PQRST6789K1Z2"));
        QCOMPARE(record.value("custPaytype").toString(), QStringLiteral("Credit"));
        QCOMPARE(record.value("date").toString().left(10), QStringLiteral("2026-01-05"));
        QVERIFY(consoleLines.contains(QStringLiteral("Data updated successfully")));

        // The confirmation stays until "OK", which opens a new report showing the register as stored.
        QCOMPARE(ui::alertText(QStringLiteral("Customer")), QStringLiteral("Update successfully."));
        // A click beside the alert must not dismiss it; only the button leads on.
        ui::clickOutsideAlert(QStringLiteral("Customer"));
        QVERIFY(ui::alertShown(QStringLiteral("Customer")));
        ui::pressAlertButton(QStringLiteral("Customer"), QStringLiteral("OK"));
        auto *report = ui::topPage<CustomerReport>(navigator.get());
        // The new report loads its records from the server after it opens, so the comparison is
        // repeated until they are there.
        QTRY_COMPARE(report->shownRecords().size(), 1);
        QCOMPARE(report->shownRecords().first().value("custAddress").toString(), QStringLiteral("New street, Salem"));
    }

    // The console lines are only beginnings, since the text after them may vary with the network
    // error or the server's answer.
    void failedUpdateSaysItWasNotSavedAndKeepsTheValues_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("consoleLine");
        QTest::newRow("server refuses") << "status" << "Error updating data: {\"error\":\"disk full\"}";
        QTest::newRow("connection dropped") << "drop" << "Error updating data: ";
        QTest::newRow("customer no longer there") << "missing" << "Error updating data: {";
    }
    void failedUpdateSaysItWasNotSavedAndKeepsTheValues()
    {
        QFETCH(QString, failure);
        QFETCH(QString, consoleLine);
        seedCustomer();
        qint64 id = 7;
        // The first two cases plant a fault on the path of customer 7. The third plants none: it
        // opens the screen for id 99, which was not seeded, so the server itself turns the update
        // down.
        if (failure == QLatin1String("status"))
            server->failPath("PUT", QStringLiteral("custupdate_update/7"), 500, QByteArray("{\"error\":\"disk full\"}"));
        else if (failure == QLatin1String("drop"))
            server->dropPath("PUT", QStringLiteral("custupdate_update/7"));
        else
            id = 99;
        custedit *screen = open(id);
        ui::fill(screen, QStringLiteral(" Pincode "), QStringLiteral("636001"));
        ui::fill(screen, QStringLiteral("Customer Address"), QStringLiteral("Changed Road"));
        QSignalSpy finished(screen, &custedit::updateFinished);
        ui::clickButton(screen, QStringLiteral("UPDATE"));
        // Longer than the five seconds QSignalSpy waits by default, to leave room for a failure
        // that is reported late.
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.first().first().toBool(), false);

        QCOMPARE(ui::waitForSnackBar(screen), custedit::notSavedText);
        QVERIFY(!ui::alertShown(QStringLiteral("Customer")));
        // The expected text contains braces, which a regular expression would read as syntax, so
        // it is escaped. The leading ^ ties it to the start of a line.
        QVERIFY2(!consoleLines.filter(QRegularExpression("^" + QRegularExpression::escape(consoleLine))).isEmpty(),
                 qPrintable(consoleLines.join('\n')));
        QCOMPARE(ui::field<QPlainTextEdit>(screen, QStringLiteral("Customer Address"))->toPlainText(),
                 QStringLiteral("Changed Road"));
        QCOMPARE(ui::field<QLineEdit>(screen, QStringLiteral(" Pincode "))->text(), QStringLiteral("636001"));
        QCOMPARE(stored().value("custAddress").toString(), QStringLiteral("12 Mill Road"));
        QCOMPARE(navigator->top(), screen);

        // Once the server answers again, the same values go through.
        server->clearFailures();
        // Customer 99 still does not exist after the faults are cleared, so only the other two
        // cases can succeed on a second try. Nothing is typed again, which proves the screen kept
        // usable values.
        if (id == 7) {
            ui::clickButton(screen, QStringLiteral("UPDATE"));
            QCOMPARE(ui::alertText(QStringLiteral("Customer")), QStringLiteral("Update successfully."));
            QCOMPARE(stored().value("custAddress").toString(), QStringLiteral("Changed Road"));
        }
    }

    // The answer can only be handled once the event loop runs, so between the two click() calls
    // the update is certainly still open. Qt ignores click() on a disabled button, and that is
    // what holds the second press back.
    void aSecondPressWhileUpdatingSendsNothing()
    {
        seedCustomer();
        custedit *screen = open();
        ui::fill(screen, QStringLiteral(" Pincode "), QStringLiteral("636001"));
        QSignalSpy finished(screen, &custedit::updateFinished);
        auto *update = ui::button(screen, QStringLiteral("UPDATE"));
        update->click();
        QVERIFY(screen->isUpdating());
        QVERIFY(!update->isEnabled());
        update->click();
        QVERIFY(finished.wait());
        QCOMPARE(puts().size(), 1);
        QVERIFY(update->isEnabled());
        QVERIFY(!screen->isUpdating());
    }

    // The QPointer turns null when the screen is destroyed, so this checks that BACK deletes the
    // page and does not merely hide it. The report pushed first must be on top again.
    void backClosesTheScreen()
    {
        auto *report = new CustomerReport;
        navigator->push(report);
        custedit *screen = open();
        QPointer<custedit> guard = screen;
        ui::clickButton(screen, QStringLiteral("BACK"));
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(navigator->top(), report);
        QVERIFY(puts().isEmpty());
    }

    // The update outlives its screen: the new pincode still reaches the record, but no
    // confirmation appears for a page that is gone. The result is read from the server because a
    // destroyed screen can no longer signal the end.
    void closingWhileUpdatingIsSafe()
    {
        seedCustomer();
        navigator->push(new CustomerReport);
        QPointer<custedit> screen = open();
        ui::fill(screen, QStringLiteral(" Pincode "), QStringLiteral("636001"));
        ui::clickButton(screen, QStringLiteral("UPDATE"));
        navigator->closeTop();
        QTRY_VERIFY(screen.isNull());
        QTRY_COMPARE(stored().value("pincode").toString(), QStringLiteral("636001"));
        QVERIFY(!ui::alertShown(QStringLiteral("Customer")));
    }
};

// A class with Q_OBJECT that is defined in a .cpp file needs moc's output included after it, which
// the next line does.
CONEDESK_TEST_MAIN(TestCustomerEdit)
#include "test_customer_edit.moc"
