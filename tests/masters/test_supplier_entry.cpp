/*
 * Opens the supplier entry screen against a test data server and works it through its labelled
 * fields and buttons. Each test starts with init, seeds rows or sets up a failure on the server,
 * and then opens the screen, because the code and code list come from what the server returns.
 * Results are read in three places: the widgets, the requests the server logged, and the rows it
 * stored. Checks that depend on a network reply or on layout wait or poll, while the rest compare
 * at once.
 */
#include "masters/supplier_entry.h"
#include "support/test_main.h"
#include "platform/console.h"
#include "platform/navigator.h"
#include "support/screen_fixture.h"
#include "support/test_data_server.h"
#include "support/ui_helpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

// The supplier entry driven as a user would, against the real data server.
class TestSupplierEntry : public QObject, private ScreenFixture
{
    Q_OBJECT
private:
    static void choosePayment(QWidget *screen, const QString &type)
    {
        // setCurrentIndex alone does not emit activated, which Qt keeps for a choice made by the
        // user, so the signal is sent by hand. A text missing from the combo gives index -1 and
        // clears the selection.
        auto *combo = ui::field<QComboBox>(screen, QStringLiteral("Payment Type"));
        const int index = combo->findText(type);
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }
    static QString code(QWidget *screen)
    {
        return ui::field<QLineEdit>(screen, QStringLiteral("Supplier Code"))->text();
    }

private Q_SLOTS:
    void init()
    {
        // If the start fails here, Qt Test skips the test body, so no test runs without a server.
        QVERIFY2(startScreens(QSize(1280, 900)), qPrintable(server->errorString()));
    }
    void cleanup() { stopScreens(); }

    void showsTheNextCodeAndTheCodeList_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("next");
        // The chained << fills one column after the other: the empty list goes into codes and S001
        // into next.
        QTest::newRow("empty register") << QStringList{} << "S001";
        QTest::newRow("after S009") << QStringList{"S009"} << "S010";
        // Three digits are the least width, not a limit: 999 + 1 gives S1000.
        QTest::newRow("after S999") << QStringList{"S998", "S999"} << "S1000";
    }
    void showsTheNextCodeAndTheCodeList()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, next);
        QJsonArray rows;
        for (const QString &c : codes)
            rows.append(QJsonObject{{"supCode", c}});
        server->seed(QStringLiteral("supplier"), rows);
        SupplierEntry *screen = openLoaded<SupplierEntry>();
        QCOMPARE(code(screen), next);
        // Polled, because the list may be filled later than the code field.
        QTRY_COMPARE(screen->codeList(), codes);
    }

    void untouchedSubmitShowsEveryMessage()
    {
        SupplierEntry *screen = openLoaded<SupplierEntry>();
        ui::clickButton(screen, QStringLiteral("SUBMIT"));
        QCOMPARE(screen->message(QStringLiteral("Supplier/Company Name")), QStringLiteral("* Enter Supplier/Company Name"));
        QCOMPARE(screen->message(QStringLiteral("Mobile Number")), QStringLiteral("* Enter Mobile Number"));
        QCOMPARE(screen->message(QStringLiteral("GSTIN")), QStringLiteral("* Enter GSTIN"));
        QCOMPARE(screen->message(QStringLiteral("Payment Type")), QStringLiteral("* select a payment Type"));
        // An empty POST log proves something only once outstanding requests are through, so the
        // server is drained first.
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("POST", QStringLiteral("Suplier")).isEmpty());
    }

    void paymentTypeIsCheckedOnlyAtSubmitAndTheSaveMovesOn()
    {
        SupplierEntry *screen = openLoaded<SupplierEntry>();
        ui::fill(screen, QStringLiteral("Supplier/Company Name"), QStringLiteral("reel house"));
        // Eleven digits are typed on purpose; the save below must carry the first ten, 9123456789.
        ui::fill(screen, QStringLiteral("Mobile Number"), QStringLiteral("91234567890"));
        ui::fill(screen, QStringLiteral("GSTIN"), QStringLiteral("33abcde1234f1z5"));
        ui::clickButton(screen, QStringLiteral("SUBMIT"));
        QCOMPARE(screen->message(QStringLiteral("Payment Type")), QStringLiteral("* select a payment Type"));
        QCOMPARE(screen->message(QStringLiteral("GSTIN")), QString());
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("POST", QStringLiteral("Suplier")).isEmpty());

        choosePayment(screen, QStringLiteral("Cash"));
        // Choosing a type leaves the old message standing; the choice is looked at again by the
        // next SUBMIT.
        QCOMPARE(screen->message(QStringLiteral("Payment Type")), QStringLiteral("* select a payment Type"));
        // The spy must exist before the click, or the signal could be missed.
        QSignalSpy finished(screen, &SupplierEntry::saveFinished);
        ui::clickButton(screen, QStringLiteral("SUBMIT"));
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().first().toBool(), true);
        const auto posts = server->requests("POST", QStringLiteral("Suplier"));
        QCOMPARE(posts.size(), 1);
        // Shows the clean-up of the typed text: the name gets a capital first letter, the GSTIN
        // becomes upper case, and the untouched address is sent as an empty string.
        QCOMPARE(posts.first().json().object().value(QStringLiteral("dataToInsert")).toObject(),
                 (QJsonObject{{"supCode", "S001"}, {"supName", "Reel house"}, {"supAddress", ""},
                              {"supMobile", "9123456789"}, {"supGSTIN", "33ABCDE1234F1Z5"}, {"supPaytype", "Cash"}}));
        // The mobile number is sent as text but stored as a number: toInteger would give 0 for a
        // string. Ten digits do not fit a 32-bit int, hence the LL literal.
        QCOMPARE(server->rows(QStringLiteral("supplier")).first()[QStringLiteral("supMobile")].toInteger(),
                 9123456789LL);
        QCOMPARE(code(screen), QStringLiteral("S002"));

        // RESET empties the fields and keeps the payment type.
        ui::clickButton(screen, QStringLiteral("RESET"));
        QCOMPARE(ui::field<QLineEdit>(screen, QStringLiteral("GSTIN"))->text(), QString());
        QCOMPARE(ui::field<QComboBox>(screen, QStringLiteral("Payment Type"))->currentText(), QStringLiteral("Cash"));
    }

    void failedSaveShowsTheSnackBar()
    {
        SupplierEntry *screen = openLoaded<SupplierEntry>();
        server->failPath("POST", QStringLiteral("Suplier"), 500);
        ui::fill(screen, QStringLiteral("Supplier/Company Name"), QStringLiteral("Reel House"));
        ui::fill(screen, QStringLiteral("Mobile Number"), QStringLiteral("9123456789"));
        ui::fill(screen, QStringLiteral("GSTIN"), QStringLiteral("33ABCDE1234F1Z5"));
        choosePayment(screen, QStringLiteral("Online"));
        ui::clickButton(screen, QStringLiteral("SUBMIT"));
        QCOMPARE(ui::waitForSnackBar(screen), QStringLiteral("Failed to save data. Please try again."));
        QVERIFY(consoleLines.contains(QStringLiteral("Error inserting data: Error: Failed to insert data")));
        // Nothing was stored, so S001 is still the next code, and the name stays in place for
        // another try.
        QCOMPARE(code(screen), QStringLiteral("S001"));
        QCOMPARE(ui::field<QLineEdit>(screen, QStringLiteral("Supplier/Company Name"))->text(),
                 QStringLiteral("Reel House"));
    }

    void everyFieldFitsA1280By800Window()
    {
        navigator->resize(1280, 800);
        SupplierEntry *screen = openLoaded<SupplierEntry>();
        const QStringList labels{"Supplier Code", "Supplier Codes", "Supplier/Company Name", "Mobile Number", "GSTIN",
                                 "Payment Type"};
        // Comparing the whole label list first makes a newly added field fail here instead of
        // escaping the window check below.
        QCOMPARE(screen->form()->labels(), labels);
        QTRY_COMPARE(ui::fieldsOutsideWindow(screen, labels), QStringList());
    }

    void failedLoadShowsAnAlert()
    {
        server->failPath("GET", QStringLiteral("getall"), 500);
        // Pushed by hand, as this load is meant to fail. Without the register the form's fields
        // are not there at all.
        auto *screen = new SupplierEntry;
        navigator->push(screen);
        QCOMPARE(ui::alertText(QStringLiteral("Error")), QStringLiteral("Failed to fetch data"));
        QVERIFY(!screen->registerArrived());
        QVERIFY(!ui::hasField(screen, QStringLiteral("Supplier Code")));
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
CONEDESK_TEST_MAIN(TestSupplierEntry)
#include "test_supplier_entry.moc"
