/*
 * Drives the customer entry screen from loading the register, through the checks on its fields, to
 * the stored record. The screen first fetches the customers, derives the next code from them and
 * only then shows its form, so most tests go through openLoaded(), and those about loading itself
 * use open(). Records and load failures that should affect the first code must be in place before
 * the screen opens. Saves are followed through saveFinished, the server's request log and the
 * console lines the fixture collects.
 */
#include "masters/customer_entry.h"
#include "support/test_main.h"
#include "platform/console.h"
#include "platform/navigator.h"
#include "shell/home.h"
#include "support/screen_fixture.h"
#include "support/test_data_server.h"
#include "support/ui_helpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// The customer entry driven as a user would, against the real data server.
class TestCustomerEntry : public QObject, private ScreenFixture
{
    Q_OBJECT
private:

    // Returns without waiting for the register, so the form may not exist yet.
    CustomerEntry *open()
    {
        auto *screen = new CustomerEntry;
        navigator->push(screen);
        return screen;
    }
    // Waits for the register, because the fields tests look up by label are shown only after it
    // arrives. As the wait sits in a lambda, a timeout is recorded as a failure but the screen is
    // still returned.
    CustomerEntry *openLoaded()
    {
        CustomerEntry *screen = open();
        [&] { QTRY_VERIFY(screen->registerArrived()); }();
        return screen;
    }
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex(), so
    // the signal is sent by hand. The type must be one of the listed texts: for an unknown one
    // findText() gives -1, which clears the selection.
    static void choosePayment(QWidget *screen, const QString &type)
    {
        auto *combo = ui::field<QComboBox>(screen, QStringLiteral("Payment Type"));
        const int index = combo->findText(type);
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }
    // Name and GSTIN are given in small letters on purpose: the stored customer must show "Arun
    // traders" and "33ABCDE1234F1Z5". The address begins with a digit, so it stays as written. The
    // code is left to the screen.
    static void fillValid(QWidget *screen)
    {
        ui::fill(screen, QStringLiteral("Address"), QStringLiteral("12 mill road, Salem"));
        ui::fill(screen, QStringLiteral("Customer/Company Name"), QStringLiteral("arun traders"));
        ui::fill(screen, QStringLiteral("Mobile Number"), QStringLiteral("9876543210"));
        ui::fill(screen, QStringLiteral("GSTIN"), QStringLiteral("33abcde1234f1z5"));
        choosePayment(screen, QStringLiteral("Credit"));
    }
    QString code(QWidget *screen) { return ui::field<QLineEdit>(screen, QStringLiteral("Customer Code"))->text(); }
    // The rows keep the order of the list, which matters because the next code follows from the
    // last record.
    void seedCodes(const QStringList &codes)
    {
        QJsonArray rows;
        for (const QString &c : codes)
            rows.append(QJsonObject{{"custCode", c}, {"custName", "Seeded " + c}});
        server->seed(QStringLiteral("customer"), rows);
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY2(startScreens(), qPrintable(server->errorString()));
    }
    void cleanup()
    {
        stopScreens();
    }

    // An empty register starts at C001, and C999 is followed by C1000, so three digits are a
    // minimum width and not a limit. After C005 and C003 the answer is C004, because the last
    // record counts and not the highest code.
    void showsTheNextCode_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty register") << QStringList{} << "C001";
        QTest::newRow("after C999") << QStringList{"C998", "C999"} << "C1000";
        QTest::newRow("last record, not the largest") << QStringList{"C005", "C003"} << "C004";
    }
    void showsTheNextCode()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, next);
        seedCodes(codes);
        CustomerEntry *screen = openLoaded();
        QCOMPARE(code(screen), next);
        QVERIFY(consoleLines.contains(next));
    }

    // Unlike the edit screen, which stops at the first fault, this form marks every faulty field
    // at once. The code gets no message since the screen fills it in itself.
    void untouchedSubmitShowsEveryMessageAndSendsNothing()
    {
        CustomerEntry *screen = openLoaded();
        server->clearRequests();
        ui::clickButton(screen, QStringLiteral("SUBMIT"));
        QCOMPARE(screen->message(QStringLiteral("Address")), QStringLiteral("* Enter Address"));
        QCOMPARE(screen->message(QStringLiteral("Customer/Company Name")), QStringLiteral("* Enter Customer/Company Name"));
        QCOMPARE(screen->message(QStringLiteral("Mobile Number")), QStringLiteral("* Enter Mobile Number"));
        QCOMPARE(screen->message(QStringLiteral("GSTIN")), QStringLiteral("* Enter GSTIN"));
        QCOMPARE(screen->message(QStringLiteral("Payment Type")), QStringLiteral("* select a payment Type"));
        QCOMPARE(screen->message(QStringLiteral("Customer Code")), QString());
        // The server is drained before the log is read, so that a request still on its way would
        // be seen.
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("POST", QStringLiteral("Customer")).isEmpty());

        // RESET clears the field messages and leaves the drop-down's.
        ui::clickButton(screen, QStringLiteral("RESET"));
        QCOMPARE(screen->message(QStringLiteral("Address")), QString());
        QCOMPARE(screen->message(QStringLiteral("Payment Type")), QStringLiteral("* select a payment Type"));
    }

    // Typing is shaped as it goes in: "98a7654321x5" loses a and x and leaves 9876543215, the
    // GSTIN is put in capitals, and name and address get only their first letter raised.
    void inputAidsShapeWhatIsTyped()
    {
        CustomerEntry *screen = openLoaded();
        ui::type(screen, QStringLiteral("Mobile Number"), QStringLiteral("98a7654321x5"));
        QCOMPARE(ui::field<QLineEdit>(screen, QStringLiteral("Mobile Number"))->text(), QStringLiteral("9876543215"));
        ui::type(screen, QStringLiteral("GSTIN"), QStringLiteral("33abcde"));
        QCOMPARE(ui::field<QLineEdit>(screen, QStringLiteral("GSTIN"))->text(), QStringLiteral("33ABCDE"));
        ui::type(screen, QStringLiteral("Customer/Company Name"), QStringLiteral("arun traders"));
        QCOMPARE(ui::field<QLineEdit>(screen, QStringLiteral("Customer/Company Name"))->text(),
                 QStringLiteral("Arun traders"));
        ui::type(screen, QStringLiteral("Address"), QStringLiteral("mill road"));
        QCOMPARE(ui::field<QPlainTextEdit>(screen, QStringLiteral("Address"))->toPlainText(),
                 QStringLiteral("Mill road"));

        // Nine digits are one short, and the GSTIN typed above has only seven characters, so a
        // single SUBMIT brings up both messages.
        ui::fill(screen, QStringLiteral("Mobile Number"), QStringLiteral("987654321"));
        ui::clickButton(screen, QStringLiteral("SUBMIT"));
        QCOMPARE(screen->message(QStringLiteral("Mobile Number")), QStringLiteral("* Mobile Number should be 10 digits"));
        QCOMPARE(screen->message(QStringLiteral("GSTIN")), QStringLiteral("* Enter a valid GSTIN"));
    }

    // The list contains its own heading, "Payment Type", as an entry. Going back to it counts as
    // no choice and brings the message back at once, without a SUBMIT.
    void paymentTypeMessageFollowsTheChoice()
    {
        CustomerEntry *screen = openLoaded();
        choosePayment(screen, QStringLiteral("Cash"));
        QCOMPARE(screen->message(QStringLiteral("Payment Type")), QString());
        choosePayment(screen, QStringLiteral("Payment Type"));
        QCOMPARE(screen->message(QStringLiteral("Payment Type")), QStringLiteral("* select a payment Type"));
        choosePayment(screen, QStringLiteral("Online"));
        QCOMPARE(screen->message(QStringLiteral("Payment Type")), QString());
    }

    void submitStoresTheCustomerAndMovesOn()
    {
        // One record with C041 makes the screen offer C042, which the request below must carry.
        seedCodes({"C041"});
        CustomerEntry *screen = openLoaded();
        fillValid(screen);
        QSignalSpy finished(screen, &CustomerEntry::saveFinished);
        ui::clickButton(screen, QStringLiteral("SUBMIT"));
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().first().toBool(), true);

        const auto posts = server->requests("POST", QStringLiteral("Customer"));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().header("Content-Type"), QByteArray("application/json; charset=UTF-8"));
        // The customer travels inside a dataToInsert object and not at the top level of the body.
        const QJsonObject sent = posts.first().json().object().value(QStringLiteral("dataToInsert")).toObject();
        // The whole object is compared, so an additional key would fail too. The outer parentheses
        // keep the preprocessor from splitting the macro's arguments at the commas inside the
        // braces.
        QCOMPARE(sent, (QJsonObject{{"custCode", "C042"}, {"custName", "Arun traders"},
                                    {"custAddress", "12 mill road, Salem"}, {"custMobile", "9876543210"},
                                    {"custGSTIN", "33ABCDE1234F1Z5"}, {"custPaytype", "Credit"}}));
        const QJsonObject stored = server->rows(QStringLiteral("customer")).last().toObject();
        // The GSTIN is sent as custGSTIN but stored as gstin, the key the edit screen's update
        // uses.
        QCOMPARE(stored.value(QStringLiteral("gstin")).toString(), QStringLiteral("33ABCDE1234F1Z5"));
        QCOMPARE(stored.value(QStringLiteral("custMobile")).toInteger(), 9876543210LL);
        // The fallback "absent" tells a missing key from an empty text: the record must hold a
        // pincode that is an empty string.
        QCOMPARE(stored.value(QStringLiteral("pincode")).toString(QStringLiteral("absent")), QString());
        QVERIFY(consoleLines.contains(QStringLiteral("Data inserted successfully")));
        QVERIFY(consoleLines.contains(QStringLiteral("Selected Paymenttype: Credit")));

        // The fields keep their texts, and the code moves on so that a second SUBMIT is a new customer.
        QCOMPARE(code(screen), QStringLiteral("C043"));
        QCOMPARE(ui::field<QLineEdit>(screen, QStringLiteral("GSTIN"))->text(), QStringLiteral("33ABCDE1234F1Z5"));
        ui::clickButton(screen, QStringLiteral("SUBMIT"));
        // The same spy waits for a further signal. The unchanged texts are then stored a second
        // time under C043.
        QVERIFY(finished.wait());
        QCOMPARE(server->rows(QStringLiteral("customer")).last()[QStringLiteral("custCode")].toString(),
                 QStringLiteral("C043"));
    }

    void aSecondPressWhileSavingSendsNothing()
    {
        CustomerEntry *screen = openLoaded();
        fillValid(screen);
        QSignalSpy finished(screen, &CustomerEntry::saveFinished);
        auto *submit = ui::button(screen, QStringLiteral("SUBMIT"));
        submit->click();
        QVERIFY(screen->isSaving());
        QVERIFY(!submit->isEnabled());
        // The button is disabled while the first save runs, so Qt ignores this click. The log must
        // hold one POST, and the button must work again after the save.
        submit->click();
        QVERIFY(finished.wait());
        QVERIFY(server->drainRequests());
        QCOMPARE(server->requests("POST", QStringLiteral("Customer")).size(), 1);
        QVERIFY(submit->isEnabled());
    }

    // An empty console line stands for a text that cannot be given exactly; the test then looks
    // only for its fixed beginning.
    void failedSaveSaysSoAndKeepsTheForm_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("consoleLine");
        QTest::newRow("refused") << false << "Error inserting data: Error: Failed to insert data";
        QTest::newRow("connection dropped") << true << "";
    }
    void failedSaveSaysSoAndKeepsTheForm()
    {
        QFETCH(bool, drop);
        QFETCH(QString, consoleLine);
        CustomerEntry *screen = openLoaded();
        // Only the POST is made to fail, so loading the register is not affected.
        if (drop)
            server->dropPath("POST", QStringLiteral("Customer"));
        else
            server->failPath("POST", QStringLiteral("Customer"), 500);
        fillValid(screen);
        QSignalSpy finished(screen, &CustomerEntry::saveFinished);
        ui::clickButton(screen, QStringLiteral("SUBMIT"));
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(ui::waitForSnackBar(screen), QStringLiteral("Failed to save data. Please try again."));
        if (!consoleLine.isEmpty()) {
            QVERIFY2(consoleLines.contains(consoleLine), qPrintable(consoleLines.join('\n')));
            QVERIFY(consoleLines.contains(QStringLiteral("Failed to insert data")));
        } else {
            QVERIFY(!consoleLines.filter(QStringLiteral("Error inserting data: Error: ")).isEmpty());
        }
        // After a failure the code does not move on. Nothing was stored under C001, so the next
        // try may use it again.
        QCOMPARE(code(screen), QStringLiteral("C001"));
        QCOMPARE(ui::field<QLineEdit>(screen, QStringLiteral("Mobile Number"))->text(), QStringLiteral("9876543210"));
        QVERIFY(server->rows(QStringLiteral("customer")).isEmpty());
    }

    // Another screen saved the code meanwhile: the save is refused, and the screen reads the register again.
    void codeTakenMeanwhileIsNotGivenTwice()
    {
        // The order matters: the screen must read the empty register and settle on C001 before
        // that code is seeded behind its back.
        CustomerEntry *screen = openLoaded();
        QCOMPARE(code(screen), QStringLiteral("C001"));
        seedCodes({"C001"});
        fillValid(screen);
        ui::clickButton(screen, QStringLiteral("SUBMIT"));
        QCOMPARE(ui::waitForSnackBar(screen), QStringLiteral("Failed to save data. Please try again."));
        // The register is read again after the refusal, which takes a moment. Its last record is
        // now C001, so C002 follows, and the single row shows that the refused customer was not
        // stored.
        QTRY_COMPARE(code(screen), QStringLiteral("C002"));
        QCOMPARE(server->rows(QStringLiteral("customer")).size(), 1);
    }

    // A status of 0 stands for a dropped connection. The texts are compared as beginnings, because
    // the connection error adds its own wording.
    void failedLoadShowsAnAlertAndNoForm_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("status") << 500 << "Failed to fetch data";
        QTest::newRow("connection") << 0 << "An error occurred: ";
    }
    void failedLoadShowsAnAlertAndNoForm()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        if (status == 0)
            server->dropPath("GET", QStringLiteral("getcustall"));
        else
            server->failPath("GET", QStringLiteral("getcustall"), status);
        // openLoaded() would time out here, as the register does not arrive.
        CustomerEntry *screen = open();
        QVERIFY(ui::alertText(QStringLiteral("Error")).startsWith(text));
        QVERIFY(!screen->registerArrived());
        QVERIFY(!ui::hasField(screen, QStringLiteral("Customer Code")));
        ui::pressAlertButton(QStringLiteral("Error"), QStringLiteral("OK"));
        ui::waitForNoAlert(QStringLiteral("Error"));
    }

    // Refresh does not reload the screen in place but puts a different CustomerEntry on top, which
    // fetches the register for itself. CANCEL is therefore pressed on the new one.
    void cancelOpensHomeAndRefreshOpensAnewEntry()
    {
        seedCodes({"C001"});
        CustomerEntry *screen = openLoaded();
        ui::clickButton(screen, QStringLiteral("Refresh"));
        auto *fresh = ui::topPage<CustomerEntry>(navigator.get());
        QVERIFY(fresh != screen);
        QTRY_VERIFY(fresh->registerArrived());
        ui::clickButton(fresh, QStringLiteral("CANCEL"));
        ui::topPage<Home>(navigator.get());
        QVERIFY(consoleLines.contains(QStringLiteral("Form cancelled!")));
    }

    void everyFieldFitsA1280By800Window()
    {
        // The size is set before the screen opens, so the form is laid out for this window from
        // the start.
        navigator->resize(1280, 800);
        CustomerEntry *screen = openLoaded();
        const QStringList labels{"Customer Code", "Address", "Customer/Company Name", "Mobile Number", "GSTIN",
                                 "Payment Type", "SUBMIT", "RESET", "CANCEL"};
        // The first six labels are the fields in their order on the form; the remaining three are
        // the buttons, taken with mid(6) below.
        QCOMPARE(screen->form()->labels(), labels.mid(0, 6));
        QTRY_COMPARE(ui::fieldsOutsideWindow(screen, labels.mid(0, 6)), QStringList());
        // The button row stands inside the window, under every field, also with every message shown.
        ui::clickButton(screen, QStringLiteral("SUBMIT"));
        QCOMPARE(screen->message(QStringLiteral("GSTIN")), QStringLiteral("* Enter GSTIN"));
        // Showing the messages changes the heights, and Qt recomputes layouts through posted
        // events. They are delivered here so that the positions measured next are current.
        QCoreApplication::sendPostedEvents();
        // Widgets have positions relative to their parents, so both are mapped to the navigator
        // before they are compared.
        const auto place = [this](const QWidget *w) { return QRect(w->mapTo(navigator.get(), QPoint(0, 0)), w->size()); };
        for (const QString &text : labels.mid(6)) {
            const QRect button = place(ui::button(screen, text));
            QVERIFY(navigator->rect().contains(button));
            // QRect::bottom() is the last row inside the rectangle. A cell from 100 with height 50
            // ends at 149, so a button starting at 150 passes and any overlap fails.
            for (const QString &label : labels.mid(0, 6))
                QVERIFY2(place(screen->form()->cell(label)).bottom() < button.top(), qPrintable(label));
        }
    }

    // Closes the screen without waiting for the register. Home lies beneath it so that a page
    // remains, and the last check makes sure the request really went out, without which there
    // would have been no load to interrupt.
    void closingWhileLoadingIsSafe()
    {
        auto *first = new Home;
        navigator->push(first);
        CustomerEntry *screen = open();
        QPointer<CustomerEntry> guard = screen;
        navigator->closeTop();
        QTRY_VERIFY(guard.isNull());
        QTRY_VERIFY(!server->requests("GET", QStringLiteral("getcustall")).isEmpty());
    }
};

CONEDESK_TEST_MAIN(TestCustomerEntry)
#include "test_customer_entry.moc"
