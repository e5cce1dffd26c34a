/*
 * Drives the supplier view through its labelled fields and buttons, and checks what it shows, what
 * it sends and what the data server holds afterwards. Each test starts from init(), which starts
 * the screens and the server, stores one supplier and pushes a plain page; open() then puts the
 * view on top of that page. Results are read from the view, the navigator, the server's request
 * list and consoleLines. Where requests are counted the order matters: forget the earlier ones,
 * act, let the server drain, then look.
 */
#include "masters/supplier_report.h"
#include "support/test_main.h"
#include "masters/supplier_view.h"
#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/navigator.h"
#include "support/screen_fixture.h"
#include "support/test_data_server.h"
#include "support/ui_helpers.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// The supplier view driven as a user would, against the real data server holding supplier 12.
class TestSupplierView : public QObject, private ScreenFixture
{
    Q_OBJECT
private:
    // The page under the view. BACK has to uncover exactly this one, which shows that a single
    // page was closed.
    QWidget *below = nullptr;

    // The row as seeded, also used after an update as the reference for the keys that must not
    // change. Tests which open the view with blanks pass those to open() and leave this row
    // complete.
    const QJsonObject stored{{"id", 12},
                             {"supCode", "S007"},
                             {"supName", "Kovai Cones"},
                             {"supAddress", "Salem"},
                             {"pincode", "636001"},
                             {"supMobile", "9876543210"},
                             {"supGSTIN", "33ABCDE1234F1Z5"},
                             {"supPaytype", "Credit"},
                             {"date", "2026-01-05 10:00:00.000"}};

    // The defaults repeat the seeded row, so a test that names no values starts from a supplier
    // that passes the checks of UPDATE. The view gets its values from these arguments, which lets
    // a test show something other than what the server holds. The mobile is 64-bit because ten
    // digits such as 9876543210 exceed a 32-bit int; std::nullopt stands for a supplier without
    // one.
    supplierView *open(qint64 id = 12, const QString &name = QStringLiteral("Kovai Cones"),
                       const QString &address = QStringLiteral("Salem"), const QString &pincode = QStringLiteral("636001"),
                       std::optional<qint64> mobile = 9876543210LL)
    {
        auto *view = new supplierView(id, QStringLiteral("S007"), name, address, pincode, mobile);
        navigator->push(view);
        return view;
    }
    // Finds line edits only; the "Today" field is a label and is looked up separately.
    static QString text(QWidget *view, const QString &label)
    {
        return ui::field<QLineEdit>(view, label)->text();
    }
    // Needs the seed made in init(): first() must not be called on an empty array. With one row
    // seeded, the first row is supplier 12.
    QJsonObject storedRow() { return server->rows(QStringLiteral("supplier")).first().toObject(); }
    static QString today() { return QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")); }

private Q_SLOTS:
    // The server has to be running before it is seeded, and the plain page must be pushed before a
    // test calls open(). If starting fails, QtTest does not run the test function, and the
    // server's error string is reported.
    void init()
    {
        QVERIFY2(startScreens(QSize(1400, 900)), qPrintable(server->errorString()));
        server->seed(QStringLiteral("supplier"), QJsonArray{stored});
        below = new QWidget;
        navigator->push(below);
    }
    void cleanup()
    {
        stopScreens();
    }

    // A missing mobile must come out as an empty field, not as 0. Code and name are read-only, so
    // other tests can vary the name only through open().
    void opensWithTheRowsValues()
    {
        supplierView *view = open(12, QStringLiteral("Kovai Cones"), QString(), QString(), std::nullopt);
        QCOMPARE(text(view, QStringLiteral("Supplier Code")), QStringLiteral("S007"));
        QCOMPARE(text(view, QStringLiteral("Supplier/Company Name")), QStringLiteral("Kovai Cones"));
        QVERIFY(ui::field<QLineEdit>(view, QStringLiteral("Supplier Code"))->isReadOnly());
        QVERIFY(ui::field<QLineEdit>(view, QStringLiteral("Supplier/Company Name"))->isReadOnly());
        QCOMPARE(text(view, QStringLiteral("Supplier Address")), QString());
        QCOMPARE(text(view, QStringLiteral("Supplier Mobile")), QString());
        QCOMPARE(ui::field<QLabel>(view, QStringLiteral("Today"))->text(), today());
    }

    void fieldsShapeWhatIsTyped()
    {
        supplierView *view = open(12, QStringLiteral("Kovai Cones"), QString(), QString(), std::nullopt);
        ui::type(view, QStringLiteral("Supplier Address"), QStringLiteral("mill road"));
        QCOMPARE(text(view, QStringLiteral("Supplier Address")), QStringLiteral("Mill road"));
        // The letter is dropped before the length limit applies: 63a60019 becomes 6360019, cut to
        // six digits 636001. If the letter used up a place, only 63600 would remain. The mobile
        // below works alike, with the hyphen dropped and ten digits kept.
        ui::type(view, QStringLiteral("Pincode"), QStringLiteral("63a60019"));
        QCOMPARE(text(view, QStringLiteral("Pincode")), QStringLiteral("636001"));
        ui::type(view, QStringLiteral("Supplier Mobile"), QStringLiteral("98-7654321012"));
        QCOMPARE(text(view, QStringLiteral("Supplier Mobile")), QStringLiteral("9876543210"));
    }

    // The rows follow the order of the checks: name, address, pincode present, pincode length,
    // mobile present, mobile length. Rows with several mistakes fix that order, for example 6360
    // with no mobile must report the pincode.
    void updateChecksInOrderAndSendsNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("pincode");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name, nothing else either") << "" << "" << "" << "" << "* Enter a Supplier/Company Name";
        QTest::newRow("from the entry screen: no address")
            << "Kovai Cones" << "" << "" << "9876543210" << "* Enter a Supplier Address";
        QTest::newRow("address, no pincode") << "Kovai Cones" << "Salem" << "" << "9876543210" << "* Enter a Pincode";
        QTest::newRow("pincode of 5 digits")
            << "Kovai Cones" << "Salem" << "63600" << "9876543210" << "* Enter a valid pincode";
        QTest::newRow("pincode before mobile") << "Kovai Cones" << "Salem" << "6360" << "" << "* Enter a valid pincode";
        // Messages are compared exactly, so the blank at the end here and the line break in the
        // next row are part of what is expected.
        QTest::newRow("mobile cleared")
            << "Kovai Cones" << "Salem" << "636001" << "" << "* Enter a Supplier Mobile Number ";
        QTest::newRow("mobile of 9 digits")
            << "Kovai Cones" << "Salem" << "636001" << "987654321" << "* Mobile Number should be\n 10 Digit";
    }
    void updateChecksInOrderAndSendsNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, pincode);
        QFETCH(QString, mobile);
        QFETCH(QString, message);
        // The name goes in through the constructor because its field is read-only. The other
        // opening values are all filled in, so a message about a missing address, pincode or
        // mobile shows that UPDATE reads the fields and not the values the view was opened with.
        supplierView *view = open(12, name, QStringLiteral("Old street"), QStringLiteral("111111"), 1234567890LL);
        ui::fill(view, QStringLiteral("Supplier Address"), address);
        ui::fill(view, QStringLiteral("Pincode"), pincode);
        ui::fill(view, QStringLiteral("Supplier Mobile"), mobile);
        server->clearRequests();
        ui::clickButton(view, QStringLiteral("UPDATE"));
        QCOMPARE(view->errorText(), message);
        // Draining comes first, since a request still on its way would not yet be in the list and
        // the check for an empty list would prove nothing.
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests().isEmpty());
        QVERIFY(!ui::alertShown(QStringLiteral("Supplier")));
        QCOMPARE(text(view, QStringLiteral("Supplier Address")), address);
    }

    void typingInAnEditableFieldClearsTheError_data()
    {
        QTest::addColumn<QString>("label");
        QTest::newRow("address") << "Supplier Address";
        QTest::newRow("pincode") << "Pincode";
        QTest::newRow("mobile") << "Supplier Mobile";
    }
    // UPDATE on a blank address raises the message, then one character in any of the three fields
    // removes it. In the pincode and mobile rows the address is still blank, so the message goes
    // on typing, not on the mistake being mended.
    void typingInAnEditableFieldClearsTheError()
    {
        QFETCH(QString, label);
        supplierView *view = open(12, QStringLiteral("Kovai Cones"), QString(), QString(), std::nullopt);
        ui::clickButton(view, QStringLiteral("UPDATE"));
        QCOMPARE(view->errorText(), QStringLiteral("* Enter a Supplier Address"));
        // A digit, because the pincode and mobile fields drop other characters.
        ui::type(view, label, QStringLiteral("4"));
        QCOMPARE(view->errorText(), QString());
    }

    void updateStoresTheChangeThenConfirms()
    {
        supplierView *view = open(12, QStringLiteral("Kovai Cones"), QString(), QString(), std::nullopt);
        ui::type(view, QStringLiteral("Supplier Address"), QStringLiteral("new mill road, Salem"));
        ui::type(view, QStringLiteral("Pincode"), QStringLiteral("636002"));
        ui::type(view, QStringLiteral("Supplier Mobile"), QStringLiteral("9123456789"));
        server->clearRequests();
        // The spy must exist before the press, or an early signal would be missed.
        QSignalSpy finished(view, &supplierView::saveFinished);
        ui::clickButton(view, QStringLiteral("UPDATE"));
        QCOMPARE(ui::alertText(QStringLiteral("Supplier")), QStringLiteral("Saved successfully."));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), true);

        const auto puts = server->requests("PUT", QStringLiteral("supplier_update/12"));
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts.first().header("Content-Type"), QByteArray("application/json"));
        // Compared byte for byte, so key order counts as well: a body written from a QJsonObject
        // would have its keys sorted and fail here. The id and the mobile travel as strings, and
        // the address carries the capital letter the field gave it.
        QCOMPARE(puts.first().body,
                 QByteArray("{\"id\":\"12\",\"supName\":\"Kovai Cones\",\"supAddress\":\"New mill road, Salem\","
                            "\"pincode\":\"636002\",\"supMobile\":\"9123456789\",\"modifyDate\":\"")
                     + today().toLatin1() + "\"}");
        QVERIFY(consoleLines.contains(QStringLiteral("Data updated successfully")));

        // What the data server holds now: the changed values, and every key the view does not send kept.
        const QJsonObject row = storedRow();
        QCOMPARE(row.value(QStringLiteral("supAddress")).toString(), QStringLiteral("New mill road, Salem"));
        QCOMPARE(row.value(QStringLiteral("pincode")).toString(), QStringLiteral("636002"));
        // toInteger() gives 0 for a JSON string, so this also requires the server to hold the
        // mobile as a number although it was sent as text.
        QCOMPARE(row.value(QStringLiteral("supMobile")).toInteger(), 9123456789LL);
        QCOMPARE(row.value(QStringLiteral("modifyDate")).toString(), today());
        // supName is in the request too, but with its old value, so it also has to match the seed.
        for (const char *kept : {"supCode", "supName", "supGSTIN", "supPaytype", "date"})
            QCOMPARE(row.value(QLatin1String(kept)), stored.value(QLatin1String(kept)));

        // "OK" opens a fresh report over the view, which shows the register as stored.
        ui::pressAlertButton(QStringLiteral("Supplier"), QStringLiteral("OK"));
        auto *report = ui::topPage<SupplierReport>(navigator.get());
        QTRY_VERIFY(report->hasFetched());
        QCOMPARE(report->shownRecords().first().value(QStringLiteral("supAddress")).toString(),
                 QStringLiteral("New mill road, Salem"));
        // The page directly beneath the top one: the report was pushed over the view and did not
        // replace it.
        QCOMPARE(navigator->pageAt(navigator->depth() - 2), static_cast<QWidget *>(view));
    }

    void clickOutsideTheConfirmationStaysOnTheView()
    {
        supplierView *view = open();
        ui::clickButton(view, QStringLiteral("UPDATE"));
        ui::clickOutsideAlert(QStringLiteral("Supplier"));
        ui::waitForNoAlert(QStringLiteral("Supplier"));
        QCOMPARE(navigator->top(), static_cast<QWidget *>(view));
    }

    // An empty consoleLine means that only the start of the logged line is checked. Supplier 99
    // needs no arranged failure, because the seed has no such row.
    void failedUpdateSaysNotSavedAndKeepsTheTypedValues_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("consoleLine");
        QTest::newRow("refused") << "refuse" << 12LL
                                 << "Error updating data: {\"error\":\"Failure made by the test\"}";
        QTest::newRow("supplier no longer there") << "" << 99LL << "";
        QTest::newRow("connection dropped") << "drop" << 12LL << "";
    }
    void failedUpdateSaysNotSavedAndKeepsTheTypedValues()
    {
        QFETCH(QString, failure);
        QFETCH(qint64, id);
        QFETCH(QString, consoleLine);
        if (failure == QLatin1String("refuse"))
            server->failPath("PUT", QStringLiteral("supplier_update/12"), 500);
        else if (failure == QLatin1String("drop"))
            server->dropPath("PUT", QStringLiteral("supplier_update/12"));
        supplierView *view = open(id);
        ui::fill(view, QStringLiteral("Supplier Address"), QStringLiteral("Karur"));
        QSignalSpy finished(view, &supplierView::saveFinished);
        ui::clickButton(view, QStringLiteral("UPDATE"));
        // wait() counts only signals that arrive after it is called, so the save must end later
        // than the click itself.
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(ui::waitForSnackBar(view), QStringLiteral("Failed to save data. Please try again."));
        QVERIFY(!ui::alertShown(QStringLiteral("Supplier")));
        QCOMPARE(text(view, QStringLiteral("Supplier Address")), QStringLiteral("Karur"));
        QCOMPARE(navigator->top(), static_cast<QWidget *>(view));
        QVERIFY(ui::button(view, QStringLiteral("UPDATE"))->isEnabled());
        // Holds for id 99 too: an update for an unknown supplier must not touch supplier 12.
        QCOMPARE(storedRow().value(QStringLiteral("supAddress")).toString(), QStringLiteral("Salem"));
        if (!consoleLine.isEmpty())
            QVERIFY(consoleLines.contains(consoleLine));
        else
            QVERIFY(std::any_of(consoleLines.cbegin(), consoleLines.cend(), [](const QString &l) {
                return l.startsWith(QStringLiteral("Error updating data: "));
            }));

        // Once the data server takes it, the same values go through.
        server->clearFailures();
        // Supplier 99 is still absent after the failures are cleared, so only supplier 12 can be
        // saved on the second try.
        if (id == 12) {
            ui::clickButton(view, QStringLiteral("UPDATE"));
            QCOMPARE(ui::alertText(QStringLiteral("Supplier")), QStringLiteral("Saved successfully."));
            QCOMPARE(storedRow().value(QStringLiteral("supAddress")).toString(), QStringLiteral("Karur"));
        }
    }

    void aSecondPressWhileSavingSendsNothing()
    {
        supplierView *view = open();
        QSignalSpy finished(view, &supplierView::saveFinished);
        auto *update = ui::button(view, QStringLiteral("UPDATE"));
        update->click();
        QVERIFY(view->isSaving());
        QVERIFY(!update->isEnabled());
        update->click();
        // click() does nothing on a disabled button, so the slot is called directly to show that
        // the view itself refuses a second save.
        view->submitUpdate();
        QVERIFY(finished.wait());
        // Lets a second PUT, had one been sent, reach the server before they are counted.
        QVERIFY(server->drainRequests());
        QCOMPARE(server->requests("PUT", QStringLiteral("supplier_update/12")).size(), 1);
        QCOMPARE(finished.size(), 1);
        QVERIFY(update->isEnabled());
    }

    void backClosesOnlyTheView()
    {
        supplierView *view = open();
        ui::clickButton(view, QStringLiteral("BACK"));
        // Retried because the view may leave the navigator a little after the press.
        QTRY_COMPARE(navigator->top(), below);
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("PUT", QStringLiteral("supplier_update/12")).isEmpty());
    }
};

CONEDESK_TEST_MAIN(TestSupplierView)
#include "test_supplier_view.moc"
