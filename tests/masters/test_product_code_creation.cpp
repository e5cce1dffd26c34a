/*
 * Drives the product creation screen through its widgets and checks what the screen shows, which
 * requests the data server recorded and which rows the server then holds. The fixture is started
 * before each test and stopped after it, so a test first seeds the register it needs and then
 * opens the screen, which reads the next code and the product list as it loads. Most tests wait
 * for both reads before they type. Tests that make a read fail, or close the screen early, take it
 * unloaded and wait for signs of their own.
 */
#include "masters/product_code_creation.h"
#include "support/test_main.h"
#include "masters/product_view.h"
#include "masters/register_list_documents.h"
#include "platform/console.h"
#include "platform/formatting.h"
#include "platform/navigator.h"
#include "platform/paginated_data_table.h"
#include "shell/home.h"
#include "shell/screen_factory.h"
#include "masters/product_screen_fixture.h"
#include "support/test_data_server.h"
#include "support/ui_helpers.h"

#include <QRegularExpression>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

// The product creation screen driven as a user would, against the real data server.
class TestProductCodeCreation : public QObject, private ProductScreenFixture
{
    Q_OBJECT
private:
    // Returns as soon as the screen is pushed, with its reads possibly still running. That lets a
    // caller attach a signal spy, expect a failed read or close the page before an answer has
    // come.
    ProductCodeCreation *open()
    {
        auto *screen = new ProductCodeCreation;
        navigator->push(screen);
        return screen;
    }
    // The two reads are awaited one by one because either may finish first. A QTRY_VERIFY that
    // fails here by default returns from this helper only, so the calling test goes on with an
    // unloaded screen and may report further failures after the first.
    static void waitLoaded(ProductCodeCreation *screen)
    {
        QTRY_VERIFY(screen->codeArrived());
        QTRY_VERIFY(screen->productsArrived());
    }
    ProductCodeCreation *openLoaded()
    {
        ProductCodeCreation *screen = open();
        waitLoaded(screen);
        return screen;
    }
    // The field has two forms. With a known next code it reads "PRODUCT CODE : PC010"; with none,
    // because the register is empty or the code could not be read, it shows the bare PC001.
    static QString codeShown(QWidget *screen)
    {
        return ui::field<QLineEdit>(screen, QStringLiteral("Product Code"))->text();
    }
    // Each entry holds code, name and unit in that order, and value() gives an empty string for a
    // position that is missing. Rows are added to those the server already holds:
    // takenMeanwhileIsNotGivenTwice() seeds twice and then expects two products. The shared date
    // is what the print test looks for later.
    void seedProducts(const QList<QStringList> &codeNameUnit)
    {
        QJsonArray rows;
        for (const QStringList &p : codeNameUnit)
            rows.append(QJsonObject{{"prodCode", p.value(0)}, {"prodName", p.value(1)}, {"unit", p.value(2)},
                                    {"date", "2024-12-02 10:00:00.000"}});
        server->seed(QStringLiteral("product"), rows);
    }
    // Gives the product part of the save request at that index. When fewer requests were sent the
    // result is an empty object, so a missing request shows as a failed comparison and not as an
    // index out of range.
    QJsonObject sentProduct(int index = 0)
    {
        const auto posts = server->requests("POST", QStringLiteral("productcode_creation"));
        if (index >= posts.size())
            return {};
        return posts.at(index).json().object().value(QStringLiteral("dataToInsertProduct")).toObject();
    }
    // The row counts within the page on show, not within the whole list: after one nextPage() at
    // five rows a page, row 0 is the sixth product.
    static QString cellText(ProductCodeCreation *screen, int row, int column)
    {
        return screen->table()->cellText(row, column);
    }

private Q_SLOTS:
    // When the server cannot start, the failed check here keeps QtTest from running the test body,
    // and the report carries the server's own error text.
    void init()
    {
        QVERIFY2(startScreens(), qPrintable(server->errorString()));
    }
    void cleanup() { stopScreens(); }

    // The column shown is the text of the code field, next is the code counted on from the
    // register. They part on an empty register, where the field offers PC001 while next stays
    // empty because there is no last code to count from.
    void showsTheNextCode_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty register") << QStringList{} << "PC001" << "";
        QTest::newRow("after PC009") << QStringList{"PC008", "PC009"} << "PRODUCT CODE : PC010" << "PC010";
        // Three digits are the least width, not the greatest: 9 + 1 is padded to 010, while 999 +
        // 1 grows to 1000.
        QTest::newRow("after PC999") << QStringList{"PC998", "PC999"} << "PRODUCT CODE : PC1000" << "PC1000";
        // PC007 is the larger code, but PC003 was stored last, so the count goes on from 3 and
        // gives PC004.
        QTest::newRow("the last record, not the largest")
            << QStringList{"PC007", "PC003"} << "PRODUCT CODE : PC004" << "PC004";
    }
    void showsTheNextCode()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, shown);
        QFETCH(QString, next);
        QList<QStringList> products;
        for (const QString &code : codes)
            products << QStringList{code, "Seeded " + code, "Kg"};
        seedProducts(products);
        ProductCodeCreation *screen = openLoaded();
        QCOMPARE(codeShown(screen), shown);
        QCOMPARE(screen->nextProductCode(), next);
        // contains() on a string list matches whole lines, so the code must stand on a console
        // line of its own. For the empty register that line is an empty one.
        QVERIFY(consoleLines.contains(next));
    }

    // An empty unit means that none is chosen. The row with 0 and no unit breaks two rules and
    // gets the message about the name, so the name is judged valid before the unit is looked at.
    void saveChecksTheFormAndSendsNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing typed") << "" << "Kg" << "* Enter a Product Name";
        QTest::newRow("0 without a unit") << "0" << "" << "* Enter a Valid Product Name";
        QTest::newRow("00") << "00" << "Nos" << "* Enter a Valid Product Name";
        QTest::newRow("three letters without a unit") << "wax" << "" << "* Select a Product Unit";
        QTest::newRow("two letters") << "ab" << "Pack" << "* Product Name has at least 3 letters";
        QTest::newRow("an existing name in small letters") << "gum" << "Litre" << "Product name is already Exist";
    }
    void saveChecksTheFormAndSendsNothing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, unit);
        QFETCH(QString, message);
        // The register holds Gum in mixed case, while the field turns typed letters into capitals.
        // So gum is compared as GUM with Gum, and it is refused only if the comparison ignores
        // case.
        seedProducts({{"PC001", "Gum", "Kg"}});
        ProductCodeCreation *screen = openLoaded();
        // Opening the screen has already caused requests; from here on the server's record holds
        // just what the test itself sets off.
        server->clearRequests();
        ui::fill(screen, QStringLiteral("Product Name"), typed);
        if (!unit.isEmpty())
            chooseUnit(screen, unit);
        ui::clickButton(screen, QStringLiteral("SAVE"));
        QCOMPARE(screen->errorText(), message);
        // That nothing was sent can be judged only once requests still under way have reached the
        // server, hence the drain before the check.
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("POST", QStringLiteral("productcode_creation")).isEmpty());

        // Typing clears the message, and what was typed stays.
        ui::type(screen, QStringLiteral("Product Name"), QStringLiteral("x"));
        QCOMPARE(screen->errorText(), QString());
        // ui::fill() replaced the text, ui::type() adds to it: after gum the field reads GUMX, and
        // after an empty name just X.
        QCOMPARE(nameShown(screen), typed.toUpper() + "X");
    }

    // Follows one product from the form to the stored row. With PC004 as the last record the new
    // product must be sent and stored as PC005, after which both the old screen and the one opened
    // by OK offer PC006.
    void saveStoresTheProductAndOkOpensAfreshScreen()
    {
        seedProducts({{"PC004", "INK", "Litre"}});
        ProductCodeCreation *screen = openLoaded();
        ui::type(screen, QStringLiteral("Product Name"), QStringLiteral("gum arabic"));
        QCOMPARE(nameShown(screen), QStringLiteral("GUM ARABIC"));
        chooseUnit(screen, QStringLiteral("Kg"));
        // The spy has to exist before the click, since it counts only the signals sent after it
        // was attached.
        QSignalSpy finished(screen, &ProductCodeCreation::saveFinished);
        ui::clickButton(screen, QStringLiteral("SAVE"));
        QCOMPARE(ui::alertText(QStringLiteral("Product")), QStringLiteral("Saved Successfully"));
        // No wait is needed on the spy: once the alert can be read, saveFinished must already have
        // been sent, exactly once and with true.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), true);

        const auto posts = server->requests("POST", QStringLiteral("productcode_creation"));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().header("Content-Type"), QByteArray("application/json; charset=UTF-8"));
        // Whole objects are compared, so a field too many fails as well as one too few. The date
        // must be the screen's own createdAt() put through the request format, and gsm goes out as
        // an empty string.
        QCOMPARE(sentProduct(), (QJsonObject{{"date", Formatting::requestDateTime(screen->createdAt())},
                                             {"prodName", "GUM ARABIC"},
                                             {"prodCode", "PC005"},
                                             {"unit", "Kg"},
                                             {"gsm", ""}}));
        // The request and the stored row are checked apart, because a request sent rightly proves
        // nothing about what the register holds. The new product is the last row, as rows keep the
        // order in which they were added.
        const QJsonObject stored = server->rows(QStringLiteral("product")).last().toObject();
        QCOMPARE(stored.value(QStringLiteral("prodCode")).toString(), QStringLiteral("PC005"));
        QCOMPARE(stored.value(QStringLiteral("prodName")).toString(), QStringLiteral("GUM ARABIC"));
        QVERIFY(consoleLines.contains(QStringLiteral("TableData inserted successfully")));
        QCOMPARE(nameShown(screen), QString());
        // The old screen no longer offers the code it gave out.
        QCOMPARE(codeShown(screen), QStringLiteral("PRODUCT CODE : PC006"));

        // The alert stays on a click outside; its OK goes on in a new screen that lists the product.
        ui::clickOutsideAlert(QStringLiteral("Product"));
        QVERIFY(ui::alertShown(QStringLiteral("Product")));
        ui::pressAlertButton(QStringLiteral("Product"), QStringLiteral("OK"));
        auto *fresh = ui::topPage<ProductCodeCreation>(navigator.get());
        QVERIFY(fresh != screen);
        waitLoaded(fresh);
        QCOMPARE(codeShown(fresh), QStringLiteral("PRODUCT CODE : PC006"));
        // Row 0 is the seeded INK and row 1 the product just saved; column 2 holds the name.
        QCOMPARE(fresh->products().size(), 2);
        QCOMPARE(cellText(fresh, 1, 2), QStringLiteral("GUM ARABIC"));
    }

    // With nothing seeded the counted next code is empty, and the product sent must carry the
    // fallback PC001 instead of an empty code.
    void firstProductOfAnEmptyRegisterIsPC001()
    {
        ProductCodeCreation *screen = openLoaded();
        ui::type(screen, QStringLiteral("Product Name"), QStringLiteral("wax"));
        chooseUnit(screen, QStringLiteral("Nos"));
        ui::clickButton(screen, QStringLiteral("SAVE"));
        ui::pressAlertButton(QStringLiteral("Product"), QStringLiteral("OK"));
        QCOMPARE(sentProduct().value(QStringLiteral("prodCode")).toString(), QStringLiteral("PC001"));
        QCOMPARE(server->rows(QStringLiteral("product")).size(), 1);
    }

    // Tries to save twice more while the first save is under way. Qt ignores click() on a disabled
    // button, but the direct call of save() does not go through the button, so the screen itself
    // has to refuse it while isSaving() holds.
    void aSecondPressWhileSavingSendsNothing()
    {
        ProductCodeCreation *screen = openLoaded();
        ui::type(screen, QStringLiteral("Product Name"), QStringLiteral("wax"));
        chooseUnit(screen, QStringLiteral("Nos"));
        QSignalSpy finished(screen, &ProductCodeCreation::saveFinished);
        auto *save = ui::button(screen, QStringLiteral("SAVE"));
        // click() runs its handler before it returns, and the answer can be handled only when the
        // event loop runs again in finished.wait(). The checks in between therefore meet the
        // screen while it is saving.
        save->click();
        QVERIFY(screen->isSaving());
        QVERIFY(!save->isEnabled());
        save->click();
        screen->save();
        QVERIFY(finished.wait());
        // A second request, had one gone out, might arrive after the first answer; draining makes
        // sure that it would be counted.
        QVERIFY(server->drainRequests());
        QCOMPARE(server->requests("POST", QStringLiteral("productcode_creation")).size(), 1);
        QCOMPARE(finished.size(), 1);
        QVERIFY(save->isEnabled());
    }

    // A refused save has an answer with status 500, a dropped one has no answer at all. The user
    // must see the same in both cases; only the console lines differ.
    void failedSaveSaysSoAndKeepsTheName_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::newRow("refused") << false;
        QTest::newRow("connection dropped") << true;
    }
    void failedSaveSaysSoAndKeepsTheName()
    {
        QFETCH(bool, drop);
        ProductCodeCreation *screen = openLoaded();
        // The failure is tied to POST and set after loading, so the reads of the screen have gone
        // through and only the save is hit.
        if (drop)
            server->dropPath("POST", QStringLiteral("productcode_creation"));
        else
            server->failPath("POST", QStringLiteral("productcode_creation"), 500);
        ui::type(screen, QStringLiteral("Product Name"), QStringLiteral("wax"));
        chooseUnit(screen, QStringLiteral("Nos"));
        QSignalSpy finished(screen, &ProductCodeCreation::saveFinished);
        ui::clickButton(screen, QStringLiteral("SAVE"));
        // Allows 20 seconds in place of the 5 that QSignalSpy waits by default, as a dropped
        // connection may take longer to be reported than an answer with a status.
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(ui::waitForSnackBar(screen), QStringLiteral("Failed to save data. Please try again."));
        QVERIFY(!ui::alertShown(QStringLiteral("Product")));
        // For a dropped connection only the fixed beginning of the line is checked. A refused save
        // has fixed text throughout and must leave three lines, each putting a further prefix
        // before the one above it.
        if (drop) {
            QVERIFY(!consoleLines.filter(QStringLiteral("Error inserting data: Error: ")).isEmpty());
        } else {
            QVERIFY(consoleLines.contains(QStringLiteral("Failed to Table insert data")));
            QVERIFY(consoleLines.contains(QStringLiteral("Error: Failed to Table insert data")));
            QVERIFY(consoleLines.contains(QStringLiteral("Error inserting data: Error: Failed to Table insert data")));
        }
        QCOMPARE(nameShown(screen), QStringLiteral("WAX"));
        // Nothing was stored, so the register is still empty, PC001 is still the code on offer and
        // the same form can be sent again.
        QCOMPARE(codeShown(screen), QStringLiteral("PC001"));
        QVERIFY(server->rows(QStringLiteral("product")).isEmpty());
    }

    // Another screen gave out the code, or took the name, after this one loaded: the server refuses, and the
    // screen reads the register again so that the next try is sound.
    void takenMeanwhileIsNotGivenTwice()
    {
        ProductCodeCreation *screen = openLoaded();
        QCOMPARE(codeShown(screen), QStringLiteral("PC001"));
        // Seeding after the screen has loaded takes PC001 behind its back: the screen still
        // believes the register is empty and will send that code.
        seedProducts({{"PC001", "GUM", "Kg"}});
        ui::type(screen, QStringLiteral("Product Name"), QStringLiteral("wax"));
        chooseUnit(screen, QStringLiteral("Nos"));
        ui::clickButton(screen, QStringLiteral("SAVE"));
        QCOMPARE(ui::waitForSnackBar(screen), QStringLiteral("Failed to save data. Please try again."));
        // PC001 is now the last record, so reading again moves the offer on to PC002. The checks
        // retry because the new reads may end after the snack bar has appeared.
        QTRY_COMPARE(codeShown(screen), QStringLiteral("PRODUCT CODE : PC002"));
        QTRY_COMPARE(screen->products().size(), 1);
        QCOMPARE(server->rows(QStringLiteral("product")).size(), 1);

        // This time both code and name clash: the seed takes PC002, which is on offer, and Wax,
        // which is still in the field. The screen's list dates from before the seed, so its own
        // checks pass and the refusal has to come from the server.
        seedProducts({{"PC002", "Wax", "Kg"}});
        ui::clickButton(screen, QStringLiteral("SAVE"));
        QCOMPARE(ui::waitForSnackBar(screen), QStringLiteral("Failed to save data. Please try again."));
        // Both reads again: the register, and the next free code (each may come back first).
        QTRY_COMPARE(screen->products().size(), 2);
        QTRY_COMPARE(codeShown(screen), QStringLiteral("PRODUCT CODE : PC003"));
        // With the list read again the screen finds the clash itself: WAX in the field meets the
        // stored Wax, and the message stands at once, without an answer from the server.
        ui::clickButton(screen, QStringLiteral("SAVE"));
        QCOMPARE(screen->errorText(), QStringLiteral("Product name is already Exist"));

        // Only the name is replaced. The unit Nos chosen at the start is still set after the two
        // refusals, so the form is complete again.
        ui::fill(screen, QStringLiteral("Product Name"), QStringLiteral("paraffin"));
        ui::clickButton(screen, QStringLiteral("SAVE"));
        ui::pressAlertButton(QStringLiteral("Product"), QStringLiteral("OK"));
        // The refused tries used up no code: the register runs PC001, PC002, PC003.
        QCOMPARE(server->rows(QStringLiteral("product")).last()[QStringLiteral("prodCode")].toString(),
                 QStringLiteral("PC003"));
    }

    // A status of 0 stands for a dropped connection, and 200 for a normal answer whose last record
    // has a code that cannot be counted on from; lastCode matters only there. The column text is
    // the beginning of the alert, not the whole of it.
    void failedCodeLoadAlertsAndGivesNoCode_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("lastCode");
        QTest::addColumn<QString>("text");
        QTest::newRow("status") << 500 << "" << "Failed to fetch data";
        QTest::newRow("connection") << 0 << "" << "An error occurred: ";
        QTest::newRow("digits unreadable") << 200 << "PCX1" << "An error occurred: ";
        QTest::newRow("last product without a code") << 200 << "" << "An error occurred: ";
    }
    void failedCodeLoadAlertsAndGivesNoCode()
    {
        QFETCH(int, status);
        QFETCH(QString, lastCode);
        QFETCH(QString, text);
        // For status 200 a sound PC001 is seeded first and the odd code second, because the count
        // goes on from the last record. A sound code earlier in the register must not be used in
        // its place.
        if (status == 0)
            server->dropPath("GET", QStringLiteral("get_product_code"));
        else if (status != 200)
            server->failPath("GET", QStringLiteral("get_product_code"), status);
        else
            server->seed(QStringLiteral("product"),
                         {QJsonObject{{"prodCode", "PC001"}, {"prodName", "GUM"}, {"unit", "Kg"}},
                          QJsonObject{{"prodCode", lastCode}, {"prodName", "ODD"}, {"unit", "Kg"}}});
        // openLoaded() would not do here, since it waits for codeArrived(), which has to stay
        // false in each of these cases.
        ProductCodeCreation *screen = open();
        QVERIFY(ui::alertText(QStringLiteral("Error")).startsWith(text));
        ui::pressAlertButton(QStringLiteral("Error"), QStringLiteral("OK"));
        ui::waitForNoAlert(QStringLiteral("Error"));
        // The field now shows the same bare PC001 as for an empty register. codeArrived() is what
        // tells the two apart, and a save must go by it and not by the text.
        QVERIFY(!screen->codeArrived());
        QCOMPARE(codeShown(screen), QStringLiteral("PC001"));

        // No code is guessed: the save is refused with a reason and the typed name stays.
        QTRY_VERIFY(screen->productsArrived() || status != 200);
        // PARAFFIN with Kg passes the checks of name, unit and length, and no seeded product has
        // that name, so the unknown code is the one reason left to refuse.
        ui::type(screen, QStringLiteral("Product Name"), QStringLiteral("paraffin"));
        chooseUnit(screen, QStringLiteral("Kg"));
        ui::clickButton(screen, QStringLiteral("SAVE"));
        QCOMPARE(screen->errorText(), ProductCodeCreation::codeUnknownMessage);
        QCOMPARE(nameShown(screen), QStringLiteral("PARAFFIN"));
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("POST", QStringLiteral("productcode_creation")).isEmpty());
    }

    // Twelve records with eleven codes go in. The first record of a code wins, so the second PC002
    // is left out, and eleven products at five a page make pages of 5, 5 and 1.
    void listShowsEachCodeOnceFivePerPage()
    {
        QList<QStringList> products;
        // The number is padded with zeros to three digits, so 1 gives PC001 and 11 gives PC011.
        // Odd numbers get Kg, even ones Nos.
        for (int i = 1; i <= 11; ++i)
            products << QStringList{QStringLiteral("PC%1").arg(i, 3, 10, QLatin1Char('0')),
                                    QStringLiteral("PRODUCT %1").arg(i), i % 2 ? "Kg" : "Nos"};
        // Position 3 lies right after PC003. Were the repeated code listed, row 3 would show PC002
        // again instead of PC004.
        products.insert(3, QStringList{"PC002", "SECOND RECORD OF PC002", "Pack"});
        seedProducts(products);
        ProductCodeCreation *screen = openLoaded();
        PaginatedDataTable *table = screen->table();
        QCOMPARE(screen->products().size(), 11);
        // The blanks before Product Name and Action belong to the headings and are compared
        // exactly.
        QCOMPARE(table->source()->headings(),
                 (QStringList{"S.No", "Product Code", "         Product Name", "Unit", " Action"}));
        QCOMPARE(table->pageCount(), 3);
        QCOMPARE(ui::tableLines(table), 5);
        QCOMPARE(cellText(screen, 1, 1), QStringLiteral("PC002"));
        QCOMPARE(cellText(screen, 1, 2), QStringLiteral("PRODUCT 2"));
        QCOMPARE(cellText(screen, 3, 1), QStringLiteral("PC004"));
        table->nextPage();
        QCOMPARE(ui::tableLines(table), 5);
        // The serial number runs on over the pages while the row starts again at 0. Product 6 is
        // an even one, hence the unit Nos.
        QCOMPARE(cellText(screen, 0, 0), QStringLiteral("6"));
        QCOMPARE(cellText(screen, 0, 3), QStringLiteral("Nos"));
        table->nextPage();
        QCOMPARE(ui::tableLines(table), 1);
        QCOMPARE(cellText(screen, 0, 0), QStringLiteral("11"));
        QCOMPARE(cellText(screen, 0, 1), QStringLiteral("PC011"));
        // The console may say how many records came but must not print the records themselves.
        QVERIFY(consoleLines.filter(QStringLiteral("Data: [")).isEmpty());
        QVERIFY(!consoleLines.filter(QRegularExpression(QStringLiteral("^Data: \\d+ records$"))).isEmpty());

        // The row's edit icon opens the edit screen with that product.
        QCOMPARE(table->viewIndex(0, 4).data(Qt::ToolTipRole).toString(), QStringLiteral("Edit PC011"));
        ui::pressRowAction(table, 0, 4);
        auto *edit = ui::topPage<productView>(navigator.get());
        // Code, name and unit are all handed over from the row; 11 is odd, so its unit is Kg.
        QCOMPARE(edit->prodCode(), QStringLiteral("PC011"));
        QCOMPARE(ui::field<QLineEdit>(edit, QStringLiteral("Product Name"))->text(), QStringLiteral("PRODUCT 11"));
        QCOMPARE(edit->selectedUnit(), QStringLiteral("Kg"));
    }

    // The document gets the products as the screen keeps them, one per code: GUM AGAIN is left
    // out, which makes INK the record at index 1. Fields without a column in the table, such as
    // the date, must come along too.
    void printOpensTheListDocumentWithTheProducts()
    {
        seedProducts({{"PC001", "GUM", "Kg"}, {"PC001", "GUM AGAIN", "Kg"}, {"PC002", "INK", "Litre"}});
        ProductCodeCreation *screen = openLoaded();
        ui::clickButton(screen, QStringLiteral("Print"));
        auto *report = ui::topPage<ProductOverallReport>(navigator.get());
        QCOMPARE(report->records().size(), 2);
        QCOMPARE(report->records().at(1).toObject().value(QStringLiteral("prodName")).toString(),
                 QStringLiteral("INK"));
        // The first ten characters are the day of the seeded date and time.
        QCOMPARE(report->records().at(0).toObject().value(QStringLiteral("date")).toString().left(10),
                 QStringLiteral("2024-12-02"));
    }

    void failedListLoadLeavesTheTableEmpty_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::newRow("status") << false;
        QTest::newRow("connection") << true;
    }
    // Only the read of the list fails here. The code must still arrive, which shows that neither
    // read depends on the other, and unlike a failed code this failure raises no alert.
    void failedListLoadLeavesTheTableEmpty()
    {
        QFETCH(bool, drop);
        seedProducts({{"PC001", "GUM", "Kg"}});
        if (drop)
            server->dropPath("GET", QStringLiteral("fetch_productCode/"));
        else
            server->failPath("GET", QStringLiteral("fetch_productCode/"), 500);
        ProductCodeCreation *screen = open();
        QSignalSpy loaded(screen, &ProductCodeCreation::productsLoaded);
        // productsLoaded has to be sent for a failed read too. The wait for it tells a table that
        // stays empty from one that is merely not filled yet.
        QVERIFY(loaded.wait(20000));
        QTRY_VERIFY(screen->codeArrived());
        QCOMPARE(ui::tableLines(screen->table()), 0);
        // Only an answered request has a status to write to the console, so the line is not
        // expected after a dropped connection.
        if (!drop)
            QVERIFY(consoleLines.contains(QStringLiteral("Error: 500")));
        QVERIFY(!ui::alertShown(QStringLiteral("Error")));
        QCOMPARE(codeShown(screen), QStringLiteral("PRODUCT CODE : PC002"));
    }

    // RESET and Refresh both open a new creation screen with empty fields in place of clearing the
    // old one. Refresh leaves the earlier screen beneath, since Back returns to it.
    void headerButtonsResetAndCancel()
    {
        auto *home = new Home;
        navigator->push(home);
        ProductCodeCreation *screen = openLoaded();
        ui::type(screen, QStringLiteral("Product Name"), QStringLiteral("wax"));
        ui::clickButton(screen, QStringLiteral("RESET"));
        auto *reset = ui::topPage<ProductCodeCreation>(navigator.get());
        QVERIFY(reset != screen);
        QCOMPARE(nameShown(reset), QString());
        ui::clickButton(reset, QStringLiteral("Refresh"));
        auto *refreshed = ui::topPage<ProductCodeCreation>(navigator.get());
        QVERIFY(refreshed != reset);
        ui::clickButton(refreshed, QStringLiteral("Back"));
        QTRY_COMPARE(ui::topPage(navigator.get()), static_cast<QWidget *>(reset));

        // CANCEL asks first: No leaves the same screen on top, Yes leads to a home page. That page
        // is a new one and not the Home pushed at the start, hence the comparison of pointers.
        ui::clickButton(reset, QStringLiteral("CANCEL"));
        ui::pressAlertButton(QStringLiteral("Confirmation"), QStringLiteral("No"));
        ui::waitForNoAlert(QStringLiteral("Confirmation"));
        QCOMPARE(ui::topPage(navigator.get()), static_cast<QWidget *>(reset));
        ui::clickButton(reset, QStringLiteral("CANCEL"));
        ui::pressAlertButton(QStringLiteral("Confirmation"), QStringLiteral("Yes"));
        QVERIFY(ui::topPage<Home>(navigator.get()) != home);
    }

    // The route name must lead to the same screen that the other tests push by hand, and a screen
    // opened this way has to do its own loading.
    void sideMenuRouteOpensTheScreen()
    {
        QVERIFY(navigator->pushNamed(QStringLiteral("product_code_creation")));
        ProductCodeCreation *screen = ui::topPage<ProductCodeCreation>(navigator.get());
        waitLoaded(screen);
        QCOMPARE(codeShown(screen), QStringLiteral("PC001"));
        // The edit screen needs a product: nothing opens it by name.
        QCOMPARE(createScreen(QStringLiteral("productView")), nullptr);
    }

    // The page is closed right after it was pushed, so its reads may be answered when the screen
    // is gone. The guard turns null once the screen is deleted; the test then waits until the
    // server has seen the request, so that it does not end before the late answer is in play.
    void closingWhileLoadingIsSafe()
    {
        navigator->push(new Home);
        ProductCodeCreation *screen = open();
        QPointer<ProductCodeCreation> guard = screen;
        navigator->closeTop();
        QTRY_VERIFY(guard.isNull());
        QTRY_VERIFY(!server->requests("GET", QStringLiteral("get_product_code")).isEmpty());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output must be included below,
// after the class; otherwise its meta-object would be missing at link time.
CONEDESK_TEST_MAIN(TestProductCodeCreation)
#include "test_product_code_creation.moc"
