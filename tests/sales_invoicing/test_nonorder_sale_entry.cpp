/*
 * Tests non-order sale entry first through the functions of NonOrderSaleRules, then through the
 * screen with a data server behind it. On opening, the screen fetches the last bill number and
 * shows the next one; SAVE reads it again, sends one POST per line and opens the printed bill when
 * all are stored. Private helpers type the customer and the lines the way a user would and wait
 * for the first fetch. Failures are injected at the server by path, and the saved-invoice counter
 * in the preferences shows whether a bill was completed.
 */
#include "platform/pdf_preview.h"
#include "support/test_main.h"
#include "platform/preferences.h"
#include "sales_invoicing/non_sales_generate_pdf.h"
#include "sales_invoicing/nonorder_sale_rules.h"
#include "sales_invoicing/nonrder_sale_entry.h"
#include "kit/line_table.h"
#include "shell/app_services.h"
#include "support/screen_fixture.h"
#include "support/test_app_files.h"
#include "support/ui_helpers.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace NonOrderSaleRules;

// The non-order sale entry: its numbering, row arithmetic and checks as plain rules, then the screen against the
// real data server.
class TestNonOrderSaleEntry : public QObject, private ScreenWithFilesFixture
{
    Q_OBJECT
private:

    // Waiting for the fetched number keeps a test from typing or seeding before the screen's first
    // read is over, which could change the number shown.
    NonrderSaleEntry *openFetched()
    {
        return openLoadedWhen<NonrderSaleEntry>([](auto *screen) { return screen->hasFetchedNumber(); });
    }
    // Just enough of a row to be the last bill; the mobile is a number here because that is how
    // the table holds it.
    static QJsonObject storedRow(const QString &invoiceNo)
    {
        return QJsonObject{{"invoiceNo", invoiceNo}, {"custName", "Old"}, {"custMobile", 9000000000LL},
                           {"prodName", "CONE"}, {"grandTotal", "10.00"}};
    }
    // Typed in lower case on purpose: the fields raise the first letter, and the stored row is
    // expected to hold Kumar traders and Salem.
    void fillCustomer(NonrderSaleEntry *screen)
    {
        ui::type(screen, NonrderSaleEntry::nameLabel, "kumar traders");
        ui::type(screen, NonrderSaleEntry::mobileLabel, "98765");
        ui::type(screen, NonrderSaleEntry::locationLabel, "salem");
    }
    // The enum value is the index into headings, so both have to keep the same order.
    static QString heading(NonrderSaleEntry::Column column) { return NonrderSaleEntry::headings.at(column); }
    // Quantity and rate are enough; the screen works out the total and the grand total from them.
    void fillRow(NonrderSaleEntry *screen, int row, const QString &product, const QString &qty, const QString &rate)
    {
        ui::typeInCell(screen, heading(NonrderSaleEntry::ProductName), row, product);
        ui::typeInCell(screen, heading(NonrderSaleEntry::Quantity), row, qty);
        ui::typeInCell(screen, heading(NonrderSaleEntry::Rate), row, rate);
    }
    QString cell(NonrderSaleEntry *screen, NonrderSaleEntry::Column column, int row)
    {
        return ui::cellText(screen, heading(column), row);
    }
    // The add icon of the last line.
    void addRow(NonrderSaleEntry *screen)
    {
        // The count before the press is also the index of the new line, since lines are added at
        // the end.
        const int before = screen->rowCount();
        ui::pressLineAction(screen, before - 1, LineTable::addAction);
        QCOMPARE(screen->rowCount(), before + 1);
        // Typing goes on in the new line's product name.
        auto *view = screen->findChild<LineTableView *>();
        QVERIFY(view);
        // The editor is looked up at each try, as it may not exist yet or may not have the focus
        // yet.
        const auto focused = [&] {
            QWidget *editor = view->editorAt(before, NonrderSaleEntry::ProductName);
            return editor && QApplication::focusWidget() == editor;
        };
        QTRY_VERIFY(focused());
    }
    // A, B and C, 28.00 in all.
    void fillThreeLines(NonrderSaleEntry *screen)
    {
        // Totals are 2 x 10.5 = 21, 1 x 4 = 4 and 3 x 1 = 3.
        fillRow(screen, 0, "a", "2", "10.5");
        addRow(screen);
        fillRow(screen, 1, "b", "1", "4");
        addRow(screen);
        fillRow(screen, 2, "c", "3", "1");
    }
    // Read by place from the screen, since the numbers shown need not run on without a gap.
    QStringList serials(NonrderSaleEntry *screen)
    {
        QStringList out;
        for (int row = 0; row < screen->rowCount(); ++row)
            out << screen->serialText(row);
        return out;
    }
    static QString thisMonth() { return billPrefix(QDate::currentDate()); }

private Q_SLOTS:
    // Each test starts without a saved-invoice counter.
    void init() { QVERIFY2(startScreensWithFiles(QSize(1400, 1000)), qPrintable(startFailure())); }
    void cleanup() { stopScreensWithFiles(); }

    void nextBillNumber_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("next");
        QTest::newRow("the prefix follows the month") << "IN2405/012" << QDate(2024, 6, 9) << "IN2406/013";
        // The counter goes on across the year and grows to four digits.
        QTest::newRow("and the year") << "IN2412/999" << QDate(2025, 1, 2) << "IN2501/1000";
        // The year counts by its last two digits without a leading zero: 2105 gives 5, then month
        // 03, so IN503/. The counter is still read as 041 although the new prefix is one character
        // shorter than the old one.
        QTest::newRow("a year below ten has one digit") << "IN2412/041" << QDate(2105, 3, 1) << "IN503/042";
    }
    void nextBillNumber()
    {
        QFETCH(QString, last);
        QFETCH(QDate, today);
        QFETCH(QString, next);
        QCOMPARE(NonOrderSaleRules::nextBillNumber(last, today).number, next);
    }

    void noStoredBillStartsTheMonthAtOne()
    {
        // An empty list has no last number, so nextBillNumber answers with an empty one and the
        // month's first number comes from firstBillNumber.
        QCOMPARE(NonOrderSaleRules::nextBillNumber(lastBillNumber({}), QDate(2024, 6, 9)).number, QString());
        QCOMPARE(firstBillNumber(QDate(2024, 6, 9)), QStringLiteral("IN2406/001"));
        QCOMPARE(*lastBillNumber({"IN2405/011", "IN2405/012"}), QStringLiteral("IN2405/012"));
    }

    void rowArithmetic_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("total");
        QTest::newRow("two of 10.5") << "2" << "10.5" << "21.00";
        QTest::newRow("three of 12.5") << "3" << "12.5" << "37.50";
        QTest::newRow("a rate that is no number") << "2" << "X" << "0.00";
        QTest::newRow("empty quantity") << "" << "10" << "0.00";
        // An infinite rate would make the totals infinite, so it counts as zero like text that is
        // no number.
        QTest::newRow("an infinite rate counts as nothing") << "2" << "INF" << "0.00";
        // 0.125 has an exact binary form, so this is a true half: 0.13, where rounding to even
        // would give 0.12.
        QTest::newRow("a half rounds away from zero") << "1" << "0.125" << "0.13";
    }
    void rowArithmetic()
    {
        QFETCH(QString, qty);
        QFETCH(QString, rate);
        QFETCH(QString, total);
        QCOMPARE(lineTotal(qty, rate), total);
    }

    void grandTotalCountsMalformedTotalsAsZero()
    {
        // 21.00 + 0 + 0.5 gives 21.50: the malformed total of B adds nothing and does not spoil
        // the sum.
        QCOMPARE(grandTotal({{"A", "", "", "21.00"}, {"B", "", "", "X"}, {"C", "", "", "0.5"}}), QStringLiteral("21.50"));
        QCOMPARE(grandTotal({}), QStringLiteral("0.00"));
    }

    void saveChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("grandTotal");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("message");
        // The customer check comes first: total and product are missing here too, yet the
        // mandatory message is the one given.
        QTest::newRow("no name, whatever else is missing") << "" << "" << "" << "0.00" << "" << mandatoryMessage;
        QTest::newRow("no mobile") << "Kumar" << "" << "Salem" << "10.00" << "A" << mandatoryMessage;
        QTest::newRow("no location") << "Kumar" << "98" << "" << "10.00" << "A" << mandatoryMessage;
        QTest::newRow("nothing sold") << "Kumar" << "98" << "Salem" << "0.00" << "A" << noItemsMessage;
        QTest::newRow("nothing sold, one decimal") << "Kumar" << "98" << "Salem" << "0.0" << "A" << noItemsMessage;
        // The total is judged by its written form: 0.0 is refused like 0.00, while a bare 0
        // passes.
        QTest::newRow("a zero without decimals is a total") << "Kumar" << "98" << "Salem" << "0" << "A" << "";
        // A product of one blank counts as empty.
        QTest::newRow("a line without a product") << "Kumar" << "98" << "Salem" << "10.00" << " "
                                                 << emptyProductMessage(2);
        QTest::newRow("a short mobile passes") << "Kumar" << "98" << "Salem" << "10.00" << "A" << "";
    }
    void saveChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, mobile);
        QFETCH(QString, location);
        QFETCH(QString, grandTotal);
        QFETCH(QString, product);
        QFETCH(QString, message);
        const NonOrderBill bill{"IN2406/001", QDateTime::currentDateTime(), name, location, mobile, grandTotal};
        // The first line is valid, so the refusal has to name row 2, counted from 1.
        QCOMPARE(saveRefusal(bill, {{"CONE", "1", "10", "10.00"}, {product, "1", "1", "1.00"}}), message);
    }

    void storedRowKeepsItsKeysInOrder()
    {
        // Single-digit parts show the padding: 10:05:07 and 42 ms are written as 10:05:07.042.
        const NonOrderBill bill{"IN2406/013", QDateTime(QDate(2024, 6, 9), QTime(10, 5, 7, 42)), "Kumar", "Salem",
                                "98765", "21.00"};
        const JsonBody record = saleRecord(bill, {"CONE 4", "2", "10.5", "21.00"});
        QCOMPARE(record.keys(), (QStringList{"invoiceNo", "date", "custName", "custAddress", "custMobile", "prodName",
                                             "rate", "qty", "total", "grandTotal"}));
        QCOMPARE(record.value("date").toString(), QStringLiteral("2024-06-09 10:05:07.042"));
        // The mobile leaves the screen as text; turning it into a number is the server's part.
        QCOMPARE(record.value("custMobile").toString(), QStringLiteral("98765"));
    }

    void opensWithOneLineAndTheNextNumber_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none stored") << QStringList{} << thisMonth() + "001";
        QTest::newRow("after an earlier month's bill") << QStringList{"IN2405/011", "IN2405/012"} << thisMonth() + "013";
    }
    void opensWithOneLineAndTheNextNumber()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, shown);
        QJsonArray rows;
        for (const QString &number : stored)
            rows.append(storedRow(number));
        server->seed("nonsales", rows);
        NonrderSaleEntry *screen = openFetched();
        QCOMPARE(screen->rowCount(), 1);
        QCOMPARE(serials(screen), QStringList{"1"});
        QCOMPARE(screen->grandTotalText(), QStringLiteral("0.00"));
        QCOMPARE(screen->shownInvoiceNumber(), shown);
        QCOMPARE(ui::field<QLabel>(screen, "Invoice Number")->text(), shown);
    }

    void aFailedNumberFetchIsAnAlert_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("lastNumber");
        QTest::addColumn<QString>("alert");
        QTest::newRow("refused") << 500 << "" << "Failed to fetch data";
        // A status of 0 marks the case with no injected failure, where the seeded number IN24
        // causes the alert.
        QTest::newRow("a last number without a counter") << 0 << "IN24" << "An error occurred: ";
    }
    void aFailedNumberFetchIsAnAlert()
    {
        QFETCH(int, status);
        QFETCH(QString, lastNumber);
        QFETCH(QString, alert);
        if (status)
            server->failPath("GET", "get_Noninvoice_no", status);
        else
            server->seed("nonsales", QJsonArray{storedRow(lastNumber)});
        // The screen is pushed directly, as the test waits for the alert and not for a fetched
        // number.
        auto *screen = new NonrderSaleEntry;
        navigator->push(screen);
        QVERIFY2(ui::alertText("Error").startsWith(alert), qPrintable(ui::alertText("Error")));
        ui::pressAlertButton("Error", "OK");
        // After the alert the screen shows the month's first number rather than none.
        QCOMPARE(screen->shownInvoiceNumber(), thisMonth() + "001");
    }

    void aLastNumberWithoutACounterSavesUnderTheMonthsFirst()
    {
        server->seed("nonsales", QJsonArray{storedRow("IN24")});
        auto *screen = new NonrderSaleEntry;
        navigator->push(screen);
        ui::pressAlertButton("Error", "OK");
        fillCustomer(screen);
        fillRow(screen, 0, "a", "1", "5");
        QSignalSpy finished(screen, &NonrderSaleEntry::saveFinished);
        ui::clickButton(screen, "SAVE");
        QVERIFY(finished.wait());
        // The seeded row comes first in the table, so the last one is the line just saved.
        QCOMPARE(server->rows("nonsales").last().toObject().value("invoiceNo").toString(), thisMonth() + "001");
    }

    void aFailedNumberReadAtSaveStoresNothing()
    {
        NonrderSaleEntry *screen = openFetched();
        fillCustomer(screen);
        fillRow(screen, 0, "a", "1", "5");
        // Set after the opening fetch has succeeded, so the failure strikes the second read, the
        // one SAVE makes before it stores anything.
        server->failPath("GET", "get_Noninvoice_no", 503);
        ui::clickButton(screen, "SAVE");
        QCOMPARE(ui::waitForSnackBar(screen), NonrderSaleEntry::saveFailedMessage);
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("POST", "nonsales_insert").isEmpty());
        // 1 is the counter's value when nothing has been saved yet.
        QCOMPARE(screen->savedSaleCounter(), 1);
    }

    void linesComputeAsTheyAreTyped()
    {
        NonrderSaleEntry *screen = openFetched();
        fillRow(screen, 0, "cone 4", "2", "10.5");
        QCOMPARE(cell(screen, NonrderSaleEntry::ProductName, 0), QStringLiteral("CONE 4"));
        QCOMPARE(cell(screen, NonrderSaleEntry::Total, 0), QStringLiteral("21.00"));
        QCOMPARE(screen->grandTotalText(), QStringLiteral("21.00"));
        // A total typed by hand gives way to quantity times rate at once.
        ui::typeInCell(screen, heading(NonrderSaleEntry::Total), 0, "5");
        QCOMPARE(cell(screen, NonrderSaleEntry::Total, 0), QStringLiteral("21.00"));
        // The editor itself is checked besides the table, as it could go on showing the typed 5.
        QCOMPARE(qobject_cast<QLineEdit *>(ui::lineCell(screen, heading(NonrderSaleEntry::Total), 0))->text(),
                 QStringLiteral("21.00"));
        addRow(screen);
        fillRow(screen, 1, "cone 5", "2", "x");
        QCOMPARE(cell(screen, NonrderSaleEntry::Total, 1), QStringLiteral("0.00"));
        QCOMPARE(screen->grandTotalText(), QStringLiteral("21.00"));
        // 2 x 4 = 8 replaces the 0.00 of line two, and 21 + 8 gives 29.
        ui::fillCell(screen, heading(NonrderSaleEntry::Rate), 1, "4");
        QCOMPARE(screen->grandTotalText(), QStringLiteral("29.00"));
    }

    void removedLinesKeepTheNumbersOfTheirPlaces()
    {
        NonrderSaleEntry *screen = openFetched();
        // A single line stays, without a question; it offers the add icon, as the last line does.
        QVERIFY(ui::lineActionOffered(screen, 0, LineTable::addAction));
        ui::pressLineAction(screen, 0, LineTable::removeAction);
        QTRY_VERIFY(consoleLines.contains("Cannot remove the first row. At least one row is required."));
        QVERIFY(!ui::alertShown("Confirmation"));
        addRow(screen);
        addRow(screen);
        // The middle and last lines get different amounts, 100 and 7, so the grand total shows
        // which line went.
        fillRow(screen, 1, "B", "1", "100");
        fillRow(screen, 2, "C", "1", "7");
        QCOMPARE(serials(screen), (QStringList{"1", "2", "3"}));
        // Only the last line offers to add another.
        QVERIFY(!ui::lineActionOffered(screen, 0, LineTable::addAction));
        QVERIFY(!ui::lineActionOffered(screen, 1, LineTable::addAction));
        QVERIFY(ui::lineActionOffered(screen, 2, LineTable::addAction));
        ui::pressLineAction(screen, 1, LineTable::removeAction);
        QCOMPARE(ui::alertText("Confirmation"), QStringLiteral("Are you sure you want to remove this row?"));
        ui::pressAlertButton("Confirmation", "Cancel");
        ui::waitForNoAlert("Confirmation");
        QCOMPARE(screen->rowCount(), 3);
        ui::pressLineAction(screen, 1, LineTable::removeAction);
        ui::pressAlertButton("Confirmation", "Remove");
        QTRY_COMPARE(screen->rowCount(), 2);
        // C has moved up from the third place, and with B's 100 gone the grand total is 7.00.
        QCOMPARE(cell(screen, NonrderSaleEntry::ProductName, 1), QStringLiteral("C"));
        QCOMPARE(screen->grandTotalText(), QStringLiteral("7.00"));
        addRow(screen);
        // C now shows 2, the number of its new place, while the added line gets 4: 3 was given out
        // before the removal.
        QCOMPARE(serials(screen), (QStringList{"1", "2", "4"}));
    }

    void theMobileTakesTenDigitsAndResetOpensAFreshEntry()
    {
        NonrderSaleEntry *screen = openFetched();
        // Letters and the dash are dropped first and the limit applied afterwards: eleven digits
        // remain, of which the first ten are kept.
        ui::type(screen, NonrderSaleEntry::mobileLabel, "98a765-432101");
        QCOMPARE(ui::field<QLineEdit>(screen, NonrderSaleEntry::mobileLabel)->text(), QStringLiteral("9876543210"));
        ui::type(screen, NonrderSaleEntry::nameLabel, "kumar");
        QLineEdit *name = ui::field<QLineEdit>(screen, NonrderSaleEntry::nameLabel);
        QCOMPARE(name->text(), QStringLiteral("Kumar"));
        ui::clickButton(screen, "RESET");
        QCOMPARE(ui::alertText("Confirmation"), QStringLiteral("Do you want to Reset?"));
        ui::pressAlertButton("Confirmation", "No");
        ui::waitForNoAlert("Confirmation");
        QCOMPARE(ui::topPage(navigator.get()), screen);
        ui::clickButton(screen, "RESET");
        ui::pressAlertButton("Confirmation", "Yes");
        // Reset puts a new entry on top instead of clearing the old one, which is why name stays
        // valid to read below.
        QTRY_VERIFY(ui::topPage(navigator.get()) != screen);
        auto *fresh = ui::topPage<NonrderSaleEntry>(navigator.get());
        QCOMPARE(ui::field<QLineEdit>(fresh, NonrderSaleEntry::nameLabel)->text(), QString());
        // The entry beneath keeps what was typed.
        QCOMPARE(name->text(), QStringLiteral("Kumar"));
    }

    void refusedSavesSendNothing()
    {
        NonrderSaleEntry *screen = openFetched();
        ui::type(screen, NonrderSaleEntry::nameLabel, "kumar");
        ui::type(screen, NonrderSaleEntry::mobileLabel, "98765");
        // The location is still empty at this point.
        ui::clickButton(screen, "SAVE");
        QCOMPARE(screen->errorText(), mandatoryMessage);
        // Typing a customer value leaves the message; a product cell clears it.
        ui::type(screen, NonrderSaleEntry::locationLabel, "salem");
        QCOMPARE(screen->errorText(), mandatoryMessage);
        // All customer fields are filled now, so the next check, a grand total of 0.00, refuses.
        ui::clickButton(screen, "SAVE");
        QCOMPARE(screen->errorText(), noItemsMessage);
        ui::typeInCell(screen, heading(NonrderSaleEntry::Quantity), 0, "2");
        QCOMPARE(screen->errorText(), QString());
        ui::typeInCell(screen, heading(NonrderSaleEntry::Rate), 0, "3");
        ui::clickButton(screen, "SAVE");
        QCOMPARE(screen->errorText(), emptyProductMessage(1));
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("POST", "nonsales_insert").isEmpty());
        QVERIFY(server->rows("nonsales").isEmpty());
    }

    void aSaveStoresEveryLineUnderTheNumberReadAtSave()
    {
        NonrderSaleEntry *screen = openFetched();
        QCOMPARE(screen->shownInvoiceNumber(), thisMonth() + "001");
        fillCustomer(screen);
        fillThreeLines(screen);
        // Another entry stored a bill after this one opened.
        server->seed("nonsales", QJsonArray{storedRow("IN2405/012")});

        QSignalSpy finished(screen, &NonrderSaleEntry::saveFinished);
        ui::clickButton(screen, "SAVE");
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().first().toBool(), true);
        auto *bill = ui::topPage<NonSalesGeneratePDF>(navigator.get());
        // The number comes from the read at save: 012 was stored meanwhile, so the bill is 013 and
        // not the 001 shown on opening.
        QCOMPARE(bill->heading().invoiceNo, thisMonth() + "013");
        QCOMPARE(bill->heading().custMobile, QStringLiteral("98765"));
        QCOMPARE(bill->heading().grandTotal, QStringLiteral("28.00"));

        const QJsonArray stored = server->rows("nonsales");
        // One seeded row and three lines. The seeded one is at 0, so the loop starts at 1.
        QCOMPARE(stored.size(), 4);
        QCOMPARE(server->requests("POST", "nonsales_insert").size(), 3);
        for (int row = 1; row < 4; ++row) {
            const QJsonObject record = stored.at(row).toObject();
            QCOMPARE(record.value("invoiceNo").toString(), thisMonth() + "013");
            QCOMPARE(record.value("custName").toString(), QStringLiteral("Kumar traders"));
            QCOMPARE(record.value("custAddress").toString(), QStringLiteral("Salem"));
            QCOMPARE(record.value("custMobile"), QJsonValue(98765));
            QCOMPARE(record.value("grandTotal").toString(), QStringLiteral("28.00"));
            // The lines and the printed heading must carry the same date, so it cannot be taken
            // anew for each line.
            QCOMPARE(record.value("date").toString(), bill->heading().saleDate);
        }
        QCOMPARE(stored.at(1).toObject().value("total").toString(), QStringLiteral("21.00"));
        QCOMPARE(stored.at(3).toObject().value("prodName").toString(), QStringLiteral("C"));
        QVERIFY(consoleLines.contains("All data inserted successfully"));
        // One bill raises the counter by one, from 1 to 2, even with three lines.
        QCOMPARE(files->preferences().currentInvoiceNumber(), 2);

        // One bill on top; the entry beneath stores nothing a second time.
        QCOMPARE(navigator->findChildren<NonSalesGeneratePDF *>().size(), 1);
        QVERIFY(!screen->saveButton()->isEnabled());
        // Calling the save directly goes past the disabled button, so the screen itself has to
        // turn down a second save.
        QMetaObject::invokeMethod(screen, [screen] { screen->saveNonOrderSale(); });
        QVERIFY(server->drainRequests());
        QCOMPARE(server->requests("POST", "nonsales_insert").size(), 3);
    }

    void aFailedStoreIsASnackBarAndNoBill()
    {
        // Set before the screen opens, with a value other than the default, so that an unwanted
        // reset would show as well.
        files->preferences().setCurrentInvoiceNumber(7);
        NonrderSaleEntry *screen = openFetched();
        fillCustomer(screen);
        fillRow(screen, 0, "a", "2", "10.5");
        server->failPath("POST", "nonsales_insert", 500);
        QSignalSpy finished(screen, &NonrderSaleEntry::saveFinished);
        ui::clickButton(screen, "SAVE");
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(ui::waitForSnackBar(screen), NonrderSaleEntry::saveFailedMessage);
        QVERIFY(server->drainRequests());
        QCOMPARE(ui::topPage(navigator.get()), screen);
        // The counter moves only when the bill was stored whole; SAVE may be pressed again.
        QCOMPARE(files->preferences().currentInvoiceNumber(), 7);
        QCOMPARE(screen->savedSaleCounter(), 7);
        QVERIFY(screen->saveButton()->isEnabled());
        QVERIFY(consoleLines.contains("Error inserting data: Error: Failed to insert data into the table"));
    }

    // The connection is cut after the second line was stored, before its answer: the error line says what is
    // stored, and SAVE stores the rest under the same number though another bill was stored meanwhile. The bill
    // then holds each line once.
    void aCutSaveResumesUnderItsNumber()
    {
        NonrderSaleEntry *screen = openFetched();
        fillCustomer(screen);
        fillThreeLines(screen);
        // The cut comes after the server handled the row, so row 2 is in the table though the
        // screen got no answer for it.
        server->dropPath("POST", "nonsales_insert", TestDataServer::Cut::AfterHandling, {1, -1});
        QSignalSpy finished(screen, &NonrderSaleEntry::saveFinished);
        ui::clickButton(screen, "SAVE");
        QVERIFY(finished.wait());
        QCOMPARE(finished.last().first().toBool(), false);
        QCOMPARE(ui::waitForSnackBar(screen), NonrderSaleEntry::saveFailedMessage);
        const QString number = thisMonth() + "001";
        // Row 2 is stored but was never confirmed, and row 3 did not get through; the screen
        // cannot tell them apart and names both.
        QCOMPARE(screen->errorText(), "Row 1 of the bill is stored under " + number
                                          + ". Not confirmed yet: rows 2 and 3. Press SAVE to store the rest under "
                                            "the same number.");

        server->clearFailures();
        // A new read of the last number would now give 008, so a bill under 001 shows that the
        // number was kept.
        server->seed("nonsales", QJsonArray{storedRow(thisMonth() + "007")});
        ui::clickButton(screen, "SAVE");
        QVERIFY(finished.wait());
        QCOMPARE(finished.last().first().toBool(), true);
        QCOMPARE(screen->errorText(), QString());
        auto *bill = ui::topPage<NonSalesGeneratePDF>(navigator.get());
        QCOMPARE(bill->heading().invoiceNo, number);
        QCOMPARE(bill->heading().grandTotal, QStringLiteral("28.00"));
        QStringList products;
        // The bill 007 is in the table as well, so rows are picked by number. B appears once
        // although it was in the table before the second SAVE.
        for (const QJsonValue &row : server->rows("nonsales")) {
            if (row.toObject().value("invoiceNo").toString() == number)
                products << row.toObject().value("prodName").toString();
        }
        QCOMPARE(products, (QStringList{"A", "B", "C"}));
        // The two presses of SAVE count as one bill.
        QCOMPARE(files->preferences().currentInvoiceNumber(), 2);
    }
};

CONEDESK_TEST_MAIN(TestNonOrderSaleEntry)
#include "test_nonorder_sale_entry.moc"
