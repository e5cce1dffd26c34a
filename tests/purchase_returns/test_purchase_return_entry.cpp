#include "purchase_returns/purchase_return.h"

#include "platform/type_ahead_field.h"
#include "kit/entry_form.h"
#include "kit/line_table.h"
#include "support/route_fixture.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QtTest>

// The purchase return entry against the real data server: the invoice chosen brings its supplier and rows, the rows'
// arithmetic follows the typed quantities, and SAVE stores the whole return once: the stock taken, a return row per
// product, the returned quantities and the return total on the purchase.
class TestPurchaseReturnEntry : public QObject, private ScreenFixture
{
    Q_OBJECT

    PurchaseReturn *openEntry()
    {
        return openLoadedWhen<PurchaseReturn>(
            [](auto *screen) { return screen->startUpFinished() && screen->pendingRowLoads() == 0; });
    }
    void chooseInvoice(PurchaseReturn *screen, const QString &typed, const QString &invoiceNo, int rows)
    {
        ui::chooseSuggestion(screen, PurchaseReturn::invoiceLabel, typed, invoiceNo);
        [&] { QTRY_VERIFY(screen->pendingRowLoads() == 0 && screen->lines()->rowCount() == rows); }();
    }
    // One unit of each of PI0007's two rows returned, for damage.
    void returnOneOfEach(PurchaseReturn *screen)
    {
        chooseInvoice(screen, "PI0007", "PI0007", 2);
        for (int row = 0; row < 2; ++row) {
            ui::fillCell(screen, "Quantity", row, "1");
            ui::fillCell(screen, "Reason", row, "Damage");
        }
    }
    void save(PurchaseReturn *screen)
    {
        QSignalSpy finished(screen, &PurchaseReturn::saveFinished);
        ui::clickButton(screen, "SAVE");
        QVERIFY(finished.wait(ui::timeout()));
    }
    QStringList writes() const
    {
        QStringList sent;
        for (const auto &request : server->requests()) {
            if (request.verb != "GET")
                sent << QString::fromLatin1(request.verb) + QLatin1Char(' ') + request.path();
        }
        return sent;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(startScreens(QSize(1400, 1000)));
        server->seed("purchase_entry_item",
                     QJsonArray{QJsonObject{{"invoiceNo", "PI0007"}, {"prodCode", "CB7"}, {"prodName", "CORE BOARD"},
                                            {"unit", "NOS"}, {"qty", "10"}, {"rate", "12.5"}, {"amt", "125.00"},
                                            {"gst", "18"}, {"amtGST", "22.50"}, {"total", "147.50"}, {"supName", "Reel House"},
                                            {"supCode", "S001"}, {"supMobile", 9123456789LL}, {"supAddress", "Salem"},
                                            {"pincode", "636001"}, {"grandTotal", "197.00"}, {"returnTotal", "0.00"}},
                                QJsonObject{{"invoiceNo", "PI0007"}, {"prodCode", "PX"}, {"prodName", "PASTE"},
                                            {"unit", "KG"}, {"qty", "4"}, {"rate", "10"}, {"amt", "40.00"}, {"gst", "0"}, {"total", "40.00"},
                                            {"supName", "Reel House"}, {"supCode", "S001"}, {"grandTotal", "197.00"},
                                            {"returnTotal", "0.00"}},
                                QJsonObject{{"invoiceNo", "PI0008"}, {"prodCode", "AB-1"}, {"prodName", "GSM 120 X"},
                                            {"sNo", "101"}, {"grandTotal", "900.00"}},
                                QJsonObject{{"invoiceNo", "PI0009"}, {"prodCode", "CB7"}, {"prodName", "CORE BOARD"},
                                            {"qty", "2"}, {"grandTotal", "25.00"}}});
        server->seed("raw_material", QJsonArray{QJsonObject{{"prodCode", "CB7"}, {"prodName", "CORE BOARD"},
                                                            {"unit", "NOS"}, {"qty", 30}},
                                                QJsonObject{{"prodCode", "PX"}, {"prodName", "PASTE"}, {"unit", "KG"},
                                                            {"qty", 1}}});
        server->seed("purchase_return",
                     QJsonArray{QJsonObject{{"invoiceNo", "PI0009"}, {"preturnNo", "PR2611/041"}, {"prodCode", "CB7"}}});
    }
    void cleanup() { stopScreens(); }

    // The number runs on from the last stored one under today's prefix; the invoices offered leave out reels and
    // returned invoices; a chosen invoice brings its supplier, its grand total and its rows.
    void anInvoiceBringsItsSupplierAndRows()
    {
        PurchaseReturn *screen = openEntry();
        const QDate today = QDate::currentDate();
        QCOMPARE(screen->shownNumber(), PurchaseReturnRules::numberPrefix(today) + "042");
        QCOMPARE(screen->lines()->rowCount(), 0);
        chooseInvoice(screen, "pi", "PI0007", 2);
        EntryForm *supplier = screen->supplierForm();
        QCOMPARE(supplier->value(PurchaseReturn::nameLabel), QStringLiteral("Reel House"));
        QCOMPARE(supplier->value(PurchaseReturn::mobileLabel), QStringLiteral("9123456789"));
        QCOMPARE(supplier->value(PurchaseReturn::pincodeLabel), QStringLiteral("636001"));
        // The rows' totals make the grand total once they are in, whatever the purchase's own was.
        QCOMPARE(screen->grandTotalText(), QStringLiteral("187.50"));
        QCOMPARE(ui::cellText(screen, "Product Name", 1), QStringLiteral("PASTE"));
        QCOMPARE(screen->errorText(), QString());
        // Emptying the number clears the supplier, the total and the rows.
        ui::fill(screen, PurchaseReturn::invoiceLabel, "");
        QTRY_COMPARE(screen->lines()->rowCount(), 0);
        QCOMPARE(supplier->value(PurchaseReturn::nameLabel), QString());
        QCOMPARE(screen->grandTotalText(), QString());
    }

    // An invoice that has a return is told at once, and SAVE refuses it before looking at the rows.
    void aReturnedInvoiceIsRefused()
    {
        PurchaseReturn *screen = openEntry();
        chooseInvoice(screen, "PI0009", "PI0009", 1);
        QCOMPARE(screen->errorText(), QStringLiteral("* Invoice Number already exists"));
        ui::clickButton(screen, "SAVE");
        QCOMPARE(screen->errorText(), QStringLiteral("* Invoice Number already exists"));
        QVERIFY(server->drainRequests());
        QCOMPARE(writes(), QStringList());
    }

    // 12 of 10 bought is set back to 10.0 and told; the rows' totals make the grand total.
    void quantitiesAreHeldToWhatWasBought()
    {
        PurchaseReturn *screen = openEntry();
        chooseInvoice(screen, "PI0007", "PI0007", 2);
        ui::fillCell(screen, "Quantity", 0, "12");
        QCOMPARE(ui::waitForSnackBar(screen), QStringLiteral("Quantity should be less than or equal to 10.0"));
        QCOMPARE(ui::cellText(screen, "Quantity", 0), QStringLiteral("10.0"));
        QCOMPARE(ui::cellText(screen, "Total", 0), QStringLiteral("147.50"));
        ui::fillCell(screen, "Quantity", 1, "4");
        QCOMPARE(ui::cellText(screen, "Amount", 1), QStringLiteral("40.00"));
        QCOMPARE(screen->grandTotalText(), QStringLiteral("187.50"));
        ui::fillCell(screen, "Rate", 1, "1.2.");
        QCOMPARE(ui::cellText(screen, "Rate", 1), QString());
        QCOMPARE(ui::cellText(screen, "Total", 1), QStringLiteral("0.00"));
    }

    // A two-row return: seven writes, stock taken and the purchase marked, the rows under the next number with the
    // quantity as checked, and the return's own total (not the purchase's) everywhere.
    void aTwoRowReturnIsStoredWhole()
    {
        PurchaseReturn *screen = openEntry();
        chooseInvoice(screen, "PI0007", "PI0007", 2);
        ui::fillCell(screen, "Quantity", 0, "12");
        ui::chooseInCell(screen, "Reason", 0, "dam", "Damage");
        ui::fillCell(screen, "Quantity", 1, "1");
        ui::fillCell(screen, "Reason", 1, "Short");
        save(screen);
        QVERIFY(screen->isStored());
        QCOMPARE(ui::alertText("Purchase Returns"), QStringLiteral("Saved successfully"));
        QCOMPARE(writes(), (QStringList{"POST purchase_ret_item", "POST updateRawMaterial", "POST updateReturnQty",
                                        "POST purchase_ret_item", "POST updateRawMaterial", "POST updateReturnQty",
                                        "PUT returnTotal_update/PI0007"}));
        const QString number = PurchaseReturnRules::numberPrefix(QDate::currentDate()) + "042";
        const QJsonArray returned = server->rows("purchase_return");
        QCOMPARE(returned.size(), 3);
        const QJsonObject first = returned.at(1).toObject();
        QCOMPARE(first.value("preturnNo").toString(), number);
        QCOMPARE(first.value("qty").toString(), QStringLiteral("10.0"));
        QCOMPARE(first.value("reason").toString(), QStringLiteral("Damage"));
        QCOMPARE(first.value("grandTotal").toString(), QStringLiteral("157.50"));
        QCOMPARE(first.value("supMobile").toString(), QStringLiteral("9123456789"));
        const QJsonArray stock = server->rows("raw_material");
        QCOMPARE(stock.at(0).toObject().value("qty").toDouble(), 20.0);
        QCOMPARE(stock.at(1).toObject().value("qty").toDouble(), 0.0);
        const QJsonArray purchases = server->rows("purchase_entry_item");
        QCOMPARE(purchases.at(0).toObject().value("returnQty").toInteger(), 10);
        QCOMPARE(purchases.at(1).toObject().value("returnQty").toInteger(), 1);
        QCOMPARE(purchases.at(1).toObject().value("returnTotal").toString(), QStringLiteral("157.50"));
        QVERIFY(purchases.at(3).toObject().value("returnTotal").toString() != QStringLiteral("157.50"));
        ui::pressAlertButton("Purchase Returns", "OK");
        QTRY_VERIFY(ui::topPage(navigator.get()) != screen);
    }

    // More returned than the stock holds: the stock refuses after the row is stored, the failure is told and the
    // next SAVE, once the stock is there, sends the stock decrease and what follows it, never the row again.
    void aShortStockStopsTheSaveAndSaysSo()
    {
        PurchaseReturn *screen = openEntry();
        chooseInvoice(screen, "PI0007", "PI0007", 2);
        ui::fillCell(screen, "Quantity", 0, "1");
        ui::fillCell(screen, "Reason", 0, "Damage");
        ui::fillCell(screen, "Quantity", 1, "3");
        ui::fillCell(screen, "Reason", 1, "Damage");
        ui::clickButton(screen, "SAVE");
        QCOMPARE(ui::waitForSnackBar(screen), QStringLiteral("Failed to save data. Please try again."));
        QVERIFY(!screen->isStored());
        QVERIFY(screen->errorText().contains("row 2"));
        QVERIFY(!ui::alertShown("Purchase Returns"));
        QCOMPARE(server->rows("purchase_return").size(), 3);
        QCOMPARE(server->rows("raw_material").at(1).toObject().value("qty").toDouble(), 1.0);
        server->storage().exec(QStringLiteral("UPDATE raw_material SET qty = ? WHERE prodCode = ?"),
                               {5, QStringLiteral("PX")});
        save(screen);
        QVERIFY(screen->isStored());
        QCOMPARE(server->rows("purchase_return").size(), 3);
        QCOMPARE(server->requests("POST", "purchase_ret_item").size(), 2);
        QCOMPARE(server->rows("raw_material").at(1).toObject().value("qty").toDouble(), 2.0);
    }

    // A short stock on the very first row is the stock's refusal, not a number another desk took: the number is
    // read once, the row stays stored under it, nothing is sent after the refusal, and the line tells what is
    // missing.
    void aShortStockOnTheFirstRowIsToldAsItIs()
    {
        PurchaseReturn *screen = openEntry();
        chooseInvoice(screen, "PI0007", "PI0007", 2);
        server->storage().exec(QStringLiteral("UPDATE raw_material SET qty = ? WHERE prodCode = ?"),
                               {2, QStringLiteral("CB7")});
        ui::fillCell(screen, "Quantity", 0, "5");
        ui::fillCell(screen, "Reason", 0, "Damage");
        ui::fillCell(screen, "Quantity", 1, "1");
        ui::fillCell(screen, "Reason", 1, "Damage");
        const qsizetype numberReads = server->requests("GET", "get_returnNo").size();
        ui::clickButton(screen, "SAVE");
        QCOMPARE(ui::waitForSnackBar(screen), QStringLiteral("Failed to save data. Please try again."));
        QCOMPARE(server->requests("GET", "get_returnNo").size(), numberReads + 1);
        QCOMPARE(server->requests("POST", "updateRawMaterial").size(), 1);
        QVERIFY2(screen->errorText().contains(QStringLiteral("Row 1 of the return is stored under")),
                 qPrintable(screen->errorText()));
        QVERIFY2(screen->errorText().contains(QStringLiteral("the stock decrease of rows 1 and 2")),
                 qPrintable(screen->errorText()));
        QCOMPARE(server->rows("purchase_return").size(), 2);
        QCOMPARE(server->rows("raw_material").at(0).toObject().value("qty").toDouble(), 2.0);
    }

    // A one-unit return of each row of PI0007, stopped at each of its seven writes (the two rows, each row's stock
    // decrease and returned quantity, the return total), refused, cut before it was handled or cut after it was
    // committed: the next SAVE stores the rest under the same number, each write once.
    void aReturnStoppedAtAnyWriteIsStoredWholeOnce_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("letThrough");
        QTest::addColumn<int>("cut"); // 0: refused with 500; else the TestDataServer::Cut + 1
        const struct
        {
            const char *name;
            const char *verb;
            const char *path;
            int letThrough;
        } writes[] = {{"row 1", "POST", "purchase_ret_item", 0},
                      {"row 2", "POST", "purchase_ret_item", 1},
                      {"stock of row 1", "POST", "updateRawMaterial", 0},
                      {"stock of row 2", "POST", "updateRawMaterial", 1},
                      {"returned quantity of row 1", "POST", "updateReturnQty", 0},
                      {"returned quantity of row 2", "POST", "updateReturnQty", 1},
                      {"return total", "PUT", "returnTotal_update/PI0007", 0}};
        for (const auto &write : writes) {
            for (const auto &[how, cut] : {std::pair{"refused", 0},
                                           {"cut before", int(TestDataServer::Cut::BeforeHandling) + 1},
                                           {"cut after", int(TestDataServer::Cut::AfterHandling) + 1}})
                QTest::addRow("%s, %s", write.name, how)
                    << QByteArray(write.verb) << QString::fromLatin1(write.path) << write.letThrough << cut;
        }
    }
    void aReturnStoppedAtAnyWriteIsStoredWholeOnce()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QString, path);
        QFETCH(int, letThrough);
        QFETCH(int, cut);
        PurchaseReturn *screen = openEntry();
        chooseInvoice(screen, "PI0007", "PI0007", 2);
        for (int row = 0; row < 2; ++row) {
            ui::fillCell(screen, "Quantity", row, "1");
            ui::fillCell(screen, "Reason", row, "Damage");
        }
        if (cut == 0)
            server->failPath(verb, path, 500, {}, {.letThrough = letThrough});
        else
            server->dropPath(verb, path, TestDataServer::Cut(cut - 1), {.letThrough = letThrough});
        ui::clickButton(screen, "SAVE");
        QCOMPARE(ui::waitForSnackBar(screen), QStringLiteral("Failed to save data. Please try again."));
        QVERIFY(!screen->isStored());
        QVERIFY(!screen->errorText().isEmpty());
        // The return total is the whole return's, told without a line.
        if (path.startsWith("returnTotal_update"))
            QVERIFY2(screen->errorText().contains(QStringLiteral("Not confirmed yet: the return total.")),
                     qPrintable(screen->errorText()));
        server->clearFailures();
        save(screen);
        QVERIFY2(screen->isStored(), qPrintable(screen->errorText()));
        const QString number = PurchaseReturnRules::numberPrefix(QDate::currentDate()) + "042";
        const QJsonArray returned = server->rows("purchase_return");
        QCOMPARE(returned.size(), 3);
        QCOMPARE(values(returned, "preturnNo"), (QStringList{"PR2611/041", number, number}));
        const QJsonArray stock = server->rows("raw_material");
        QCOMPARE(stock.at(0).toObject().value("qty").toDouble(), 29.0);
        QCOMPARE(stock.at(1).toObject().value("qty").toDouble(), 0.0);
        const QJsonArray purchases = server->rows("purchase_entry_item");
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(purchases.at(row).toObject().value("returnQty").toInteger(), 1);
            QCOMPARE(purchases.at(row).toObject().value("returnTotal").toString(), screen->grandTotalText());
        }
    }

    // Another desk took the paste's stock while the return was open: its stock decrease is refused, part of the
    // return stands stored, and no SAVE can store the rest until stock comes. "Drop" (RESET) takes back what the
    // return stored (its rows, the core board's stock and returned quantity), as a bill is returned once; once the
    // paste is in stock again the same bill is returned afresh, whole, each stock taken once.
    void aReturnStoppedByTooSmallAStockIsTakenBackAndEnteredAfresh()
    {
        PurchaseReturn *screen = openEntry();
        returnOneOfEach(screen);
        const QByteArray takePaste = R"({"prodCode":"PX","prodName":"PASTE","unit":"KG","qty":1,"modifyDate":"x"})";
        QCOMPARE(RawHttp::send(server->port(), "POST", "/updateRawMaterial", takePaste).status, 200);
        ui::clickButton(screen, "SAVE");
        QCOMPARE(ui::waitForSnackBar(screen), QStringLiteral("Failed to save data. Please try again."));
        QCOMPARE(server->rows("purchase_return").size(), 3);
        QCOMPARE(server->rows("raw_material").at(0).toObject().value("qty").toDouble(), 29.0);

        ui::clickButton(screen, "RESET");
        QVERIFY2(ui::alertText("Confirmation").contains(QStringLiteral("Drop the return? What is stored of it is taken "
                                                                       "back, with the stock it moved")),
                 qPrintable(ui::alertText("Confirmation")));
        ui::pressAlertButton("Confirmation", "Drop");
        QTRY_VERIFY(ui::topPage(navigator.get()) != screen);
        QCOMPARE(values(server->rows("purchase_return"), "preturnNo"), QStringList{"PR2611/041"});
        QCOMPARE(server->rows("raw_material").at(0).toObject().value("qty").toDouble(), 30.0);
        const QJsonArray untouched = server->rows("purchase_entry_item");
        QCOMPARE(untouched.at(0).toObject().value("returnQty").toInteger(), 0);
        QCOMPARE(untouched.at(0).toObject().value("returnTotal").toString(), QStringLiteral("0.00"));

        const QByteArray pasteArrives = R"({"prodCode":"PX","qty":1})";
        QCOMPARE(RawHttp::send(server->port(), "POST", "/addRawMaterial", pasteArrives).status, 200);
        PurchaseReturn *fresh = openEntry();
        returnOneOfEach(fresh);
        save(fresh);
        QVERIFY2(fresh->isStored(), qPrintable(fresh->errorText()));
        QCOMPARE(server->rows("purchase_return").size(), 3);
        const QJsonArray stock = server->rows("raw_material");
        QCOMPARE(stock.at(0).toObject().value("qty").toDouble(), 29.0);
        QCOMPARE(stock.at(1).toObject().value("qty").toDouble(), 0.0);
        const QJsonArray returned = server->rows("purchase_entry_item");
        for (int row = 0; row < 2; ++row)
            QCOMPARE(returned.at(row).toObject().value("returnQty").toInteger(), 1);
    }

    // The same bill returned at two desks, both opened before either saved: the data server refuses the second,
    // which says so in the entry's own words; nothing of it is stored and no stock moves for it.
    void aBillReturnedAtTwoDesksIsStoredOnce()
    {
        const auto fillIn = [this](PurchaseReturn *screen) {
            chooseInvoice(screen, "PI0007", "PI0007", 2);
            for (int row = 0; row < 2; ++row) {
                ui::fillCell(screen, "Quantity", row, "1");
                ui::fillCell(screen, "Reason", row, "Damage");
            }
        };
        PurchaseReturn *later = openEntry();
        fillIn(later);
        PurchaseReturn *sooner = openEntry();
        fillIn(sooner);
        const int depth = navigator->depth();
        save(sooner);
        QVERIFY(sooner->isStored());
        ui::pressAlertButton("Purchase Returns", "OK");
        QTRY_COMPARE(navigator->depth(), depth + 1);
        navigator->closeTop();
        navigator->closeTop();
        QTRY_VERIFY(navigator->top() == later);
        ui::clickButton(later, "SAVE");
        QCOMPARE(ui::waitForSnackBar(later), QStringLiteral("Failed to save data. Please try again."));
        QVERIFY(!later->isStored());
        QCOMPARE(later->errorText(), PurchaseReturnRules::alreadyReturnedText);
        QCOMPARE(server->rows("purchase_return").size(), 3);
        QCOMPARE(server->rows("raw_material").at(0).toObject().value("qty").toDouble(), 29.0);
    }

    // Two suppliers' bills under one number: the return lands on its own supplier's purchase rows only.
    void aReturnLandsOnItsOwnSuppliersBill()
    {
        server->seed("purchase_entry_item",
                     QJsonArray{QJsonObject{{"invoiceNo", "PI0007"}, {"prodCode", "CB7"}, {"prodName", "CORE BOARD"},
                                            {"unit", "NOS"}, {"qty", "6"}, {"rate", "10"}, {"supName", "Paper Mill"},
                                            {"supCode", "S002"}, {"grandTotal", "60.00"}, {"returnTotal", "0.00"}}});
        PurchaseReturn *screen = openEntry();
        chooseInvoice(screen, "PI0007", "PI0007 - Reel House (S001)", 2);
        for (int row = 0; row < 2; ++row) {
            ui::fillCell(screen, "Quantity", row, "1");
            ui::fillCell(screen, "Reason", row, "Damage");
        }
        save(screen);
        QVERIFY2(screen->isStored(), qPrintable(screen->errorText()));
        const QJsonObject other = server->rows("purchase_entry_item").at(4).toObject();
        QCOMPARE(other.value("supCode").toString(), QStringLiteral("S002"));
        QCOMPARE(other.value("returnTotal").toString(), QStringLiteral("0.00"));
        QVERIFY(other.value("returnQty").isNull());
        QCOMPARE(server->rows("purchase_entry_item").at(0).toObject().value("returnQty").toInteger(), 1);
    }

    // SAVE's checks before anything is sent: a row without reason, a part of a unit.
    void incompleteRowsSendNothing()
    {
        PurchaseReturn *screen = openEntry();
        chooseInvoice(screen, "PI0007", "PI0007", 2);
        ui::fillCell(screen, "Quantity", 0, "2");
        ui::clickButton(screen, "SAVE");
        QCOMPARE(screen->errorText(), QStringLiteral("* Please fill all fields "));
        ui::fillCell(screen, "Reason", 0, "Damage");
        ui::fillCell(screen, "Quantity", 1, "1.5");
        ui::fillCell(screen, "Reason", 1, "Damage");
        ui::clickButton(screen, "SAVE");
        QCOMPARE(screen->errorText(), QStringLiteral("* Quantity of PX must be a whole number"));
        QVERIFY(server->drainRequests());
        QCOMPARE(writes(), QStringList());
    }
};

CONEDESK_TEST_MAIN(TestPurchaseReturnEntry)
#include "test_purchase_return_entry.moc"
