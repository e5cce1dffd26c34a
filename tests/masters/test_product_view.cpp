/*
 * Opens the product edit screen with a code, name and unit, changes its fields, presses UPDATE and
 * compares the recorded PUT request, the rows the server then holds and the message shown. Two
 * products are seeded before each test, so that an update of one can clash with the name of the
 * other or be shown to leave it alone. The screen takes its values from its constructor and reads
 * nothing, so tests act on it at once. A successful update ends in an alert, a failed one in a
 * text on the form that the next change clears.
 */
#include "masters/product_code_creation.h"
#include "support/test_main.h"
#include "masters/product_view.h"
#include "platform/console.h"
#include "platform/navigator.h"
#include "platform/paginated_data_table.h"
#include "masters/product_screen_fixture.h"
#include "support/test_data_server.h"
#include "support/ui_helpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// The product edit screen against the real data server: what UPDATE sends, what the server then holds, and how
// each answer is told to the user.
class TestProductView : public QObject, private ProductScreenFixture
{
    Q_OBJECT
private:
    // The values need not match a stored product: some tests pass a code that is not in the
    // register or a unit that is not in the list.
    productView *open(const QString &code, const QString &name, const QString &unit)
    {
        auto *screen = new productView(code, name, unit);
        navigator->push(screen);
        return screen;
    }
    // Looks through the rows the server holds at the moment of the call. An unknown code gives an
    // empty object, whose fields then read as empty strings in the comparisons.
    QJsonObject storedProduct(const QString &code)
    {
        for (const QJsonValue &row : server->rows(QStringLiteral("product")))
            if (row[QStringLiteral("prodCode")].toString() == code)
                return row.toObject();
        return {};
    }
    // The local day without a time, in the form expected in modifyDate.
    static QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

private Q_SLOTS:
    void init()
    {
        QVERIFY2(startScreens(), qPrintable(server->errorString()));
        // Each test starts from these two rows. GUM of PC003 is the name that PC004 must not take.
        server->seed(QStringLiteral("product"),
                     {QJsonObject{{"prodCode", "PC003"}, {"prodName", "GUM"}, {"unit", "Kg"}},
                      QJsonObject{{"prodCode", "PC004"}, {"prodName", "INK"}, {"unit", "Litre"}}});
    }
    void cleanup() { stopScreens(); }

    void showsTheGivenProduct()
    {
        productView *screen = open(QStringLiteral("PC004"), QStringLiteral("INK"), QStringLiteral("Litre"));
        QCOMPARE(nameShown(screen), QStringLiteral("INK"));
        auto *unit = ui::field<QComboBox>(screen, QStringLiteral("Product Unit"));
        QCOMPARE(unit->currentText(), QStringLiteral("Litre"));
        QCOMPARE(unit->count(), 4);
        QCOMPARE(unit->itemText(0), QStringLiteral("Kg"));
        QCOMPARE(unit->itemText(3), QStringLiteral("Pack"));
        QCOMPARE(ui::field<QLabel>(screen, QStringLiteral("Product Code"))->text(), QStringLiteral("PC004"));
        // The whole record of requests is checked, not just one path: everything shown above has
        // to come from the constructor. The drain makes a read that is still under way count.
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests().isEmpty());
    }

    // With typed and unit both empty the fields are left alone and a full update is still sent.
    // The columns name and sentUnit hold what must go out and be stored.
    void updateSendsTheFieldsAndTheServerKeepsThem_data()
    {
        QTest::addColumn<QString>("typed"); // replaces the name when not empty
        QTest::addColumn<QString>("unit");  // chosen when not empty
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sentUnit");
        QTest::newRow("no change") << "" << "" << "INK" << "Litre";
        QTest::newRow("only the unit") << "" << "Pack" << "INK" << "Pack";
        QTest::newRow("a name typed in small letters") << "printing ink" << "" << "PRINTING INK" << "Litre";
        // INK is taken, but by the product being edited. A product may keep its own name, so the
        // search for a clash must pass over its own row.
        QTest::newRow("its own name in another case") << "ink" << "Nos" << "INK" << "Nos";
    }
    void updateSendsTheFieldsAndTheServerKeepsThem()
    {
        QFETCH(QString, typed);
        QFETCH(QString, unit);
        QFETCH(QString, name);
        QFETCH(QString, sentUnit);
        productView *screen = open(QStringLiteral("PC004"), QStringLiteral("INK"), QStringLiteral("Litre"));
        if (!typed.isEmpty()) {
            ui::fill(screen, QStringLiteral("Product Name"), typed);
            QCOMPARE(nameShown(screen), name);
        }
        if (!unit.isEmpty())
            chooseUnit(screen, unit);
        ui::clickButton(screen, QStringLiteral("UPDATE"));
        QCOMPARE(ui::alertText(QStringLiteral("Product")), QStringLiteral("Updated Successfully"));

        const auto puts = server->requests("PUT", QStringLiteral("product_update/PC004"));
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts.first().header("Content-Type"), QByteArray("application/json"));
        // All four fields go out even when just one was changed, and an extra field would fail the
        // comparison. The code stands in the body as well as in the path.
        QCOMPARE(puts.first().json().object(), (QJsonObject{{"prodCode", "PC004"},
                                                            {"prodName", name},
                                                            {"modifyDate", today()},
                                                            {"unit", sentUnit}}));
        const QJsonObject stored = storedProduct(QStringLiteral("PC004"));
        QCOMPARE(stored.value(QStringLiteral("prodName")).toString(), name);
        QCOMPARE(stored.value(QStringLiteral("unit")).toString(), sentUnit);
        QCOMPARE(stored.value(QStringLiteral("modifyDate")).toString(), today());
        // The other seeded product must not be touched by the update.
        QCOMPARE(storedProduct(QStringLiteral("PC003")).value(QStringLiteral("prodName")).toString(),
                 QStringLiteral("GUM"));
        QCOMPARE(screen->errorText(), QString());
    }

    // A click outside closes this alert, unlike the one on the creation screen, and leaves the
    // edit screen open with its fields. The second UPDATE thus sends the same values again and
    // succeeds, although the product already carries that name by then.
    void okOpensTheListWithTheChangeAndOutsideStays()
    {
        productView *screen = open(QStringLiteral("PC003"), QStringLiteral("GUM"), QStringLiteral("Kg"));
        ui::fill(screen, QStringLiteral("Product Name"), QStringLiteral("gum arabic"));
        chooseUnit(screen, QStringLiteral("Pack"));
        ui::clickButton(screen, QStringLiteral("UPDATE"));
        ui::clickOutsideAlert(QStringLiteral("Product"));
        ui::waitForNoAlert(QStringLiteral("Product"));
        QCOMPARE(ui::topPage(navigator.get()), static_cast<QWidget *>(screen));

        ui::clickButton(screen, QStringLiteral("UPDATE"));
        ui::pressAlertButton(QStringLiteral("Product"), QStringLiteral("OK"));
        auto *list = ui::topPage<ProductCodeCreation>(navigator.get());
        // OK opens a creation screen that has to read the register first, hence the wait. PC003
        // was seeded first, so its change shows in row 0, where column 3 is the unit.
        QTRY_VERIFY(list->productsArrived());
        QCOMPARE(list->products().first().value(QStringLiteral("prodName")).toString(), QStringLiteral("GUM ARABIC"));
        QCOMPARE(list->table()->cellText(0, 3), QStringLiteral("Pack"));
    }

    void emptyNameIsRefusedUntilTyped()
    {
        productView *screen = open(QStringLiteral("PC004"), QStringLiteral("INK"), QStringLiteral("Litre"));
        ui::fill(screen, QStringLiteral("Product Name"), QString());
        ui::clickButton(screen, QStringLiteral("UPDATE"));
        QCOMPARE(screen->errorText(), QStringLiteral("* Enter a Product Name"));
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("PUT", QStringLiteral("product_update/PC004")).isEmpty());
        // The field was emptied before, so the name is now the single letter W, which the creation
        // screen would turn down as too short.
        ui::type(screen, QStringLiteral("Product Name"), QStringLiteral("w"));
        QCOMPARE(screen->errorText(), QString());
        // The creation screen's other name rules do not apply here: the server decides.
        ui::clickButton(screen, QStringLiteral("UPDATE"));
        QCOMPARE(ui::alertText(QStringLiteral("Product")), QStringLiteral("Updated Successfully"));
        QCOMPARE(storedProduct(QStringLiteral("PC004")).value(QStringLiteral("prodName")).toString(),
                 QStringLiteral("W"));
    }

    // Only the refusal of the name says the name exists; every other failure says that nothing was saved, and the
    // typed name and chosen unit stay for another try.
    void failedUpdateSaysWhyAndKeepsTheFields_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("failure"); // "", "drop" or a status the path is made to answer
        QTest::addColumn<QString>("message");
        QTest::newRow("another product's name, other case")
            << "PC004" << "" << "* Product Name already exist";
        // Nothing is seeded as PC009, while the typed name gum is also taken by PC003. The missing
        // product is what counts: the general message must appear, not the one about the name.
        QTest::newRow("product no longer there") << "PC009" << "" << "* The change was not saved. Please try again.";
        QTest::newRow("server fault") << "PC004" << "500" << "* The change was not saved. Please try again.";
        QTest::newRow("connection lost") << "PC004" << "drop" << "* The change was not saved. Please try again.";
    }
    void failedUpdateSaysWhyAndKeepsTheFields()
    {
        QFETCH(QString, code);
        QFETCH(QString, failure);
        QFETCH(QString, message);
        const QString path = QStringLiteral("product_update/") + code;
        // An empty failure sets up nothing and leaves the answer to the server's own rules.
        if (failure == QLatin1String("drop"))
            server->dropPath("PUT", path);
        else if (!failure.isEmpty())
            server->failPath("PUT", path, failure.toInt());
        productView *screen = open(code, QStringLiteral("INK"), QStringLiteral("Litre"));
        ui::fill(screen, QStringLiteral("Product Name"), QStringLiteral("gum"));
        chooseUnit(screen, QStringLiteral("Nos"));
        QSignalSpy finished(screen, &productView::updateFinished);
        ui::clickButton(screen, QStringLiteral("UPDATE"));
        QVERIFY(finished.wait(20000));
        QCOMPARE(screen->errorText(), message);
        QVERIFY(!ui::alertShown(QStringLiteral("Product")));
        QCOMPARE(nameShown(screen), QStringLiteral("GUM"));
        QCOMPARE(screen->selectedUnit(), QStringLiteral("Nos"));
        // Neither the typed name nor the chosen unit may have reached the register: PC004 is still
        // INK, and PC003, whose name was typed, still has Kg.
        QCOMPARE(storedProduct(QStringLiteral("PC004")).value(QStringLiteral("prodName")).toString(),
                 QStringLiteral("INK"));
        QCOMPARE(storedProduct(QStringLiteral("PC003")).value(QStringLiteral("unit")).toString(), QStringLiteral("Kg"));

        // The next change clears the message; a try after the fault is sent again.
        ui::type(screen, QStringLiteral("Product Name"), QStringLiteral(" 2"));
        QCOMPARE(screen->errorText(), QString());
        // Takes back the dropped connection or the set status, so that the second try meets the
        // server's normal handling.
        server->clearFailures();
        ui::clickButton(screen, QStringLiteral("UPDATE"));
        // Two are expected because the failed first try was recorded as well, even when its
        // connection was dropped.
        QTRY_COMPARE(server->requests("PUT", path).size(), 2);
    }

    // After the first click the button is disabled, so Qt ignores the second. The direct call of
    // updateProduct() goes past the button and must be refused by the screen while isUpdating()
    // holds.
    void aSecondPressWhileUpdatingSendsNothing()
    {
        productView *screen = open(QStringLiteral("PC004"), QStringLiteral("INK"), QStringLiteral("Litre"));
        QSignalSpy finished(screen, &productView::updateFinished);
        auto *update = ui::button(screen, QStringLiteral("UPDATE"));
        update->click();
        QVERIFY(screen->isUpdating());
        QVERIFY(!update->isEnabled());
        update->click();
        screen->updateProduct();
        QVERIFY(finished.wait());
        QCOMPARE(finished.size(), 1);
        QVERIFY(server->drainRequests());
        QCOMPARE(server->requests("PUT", QStringLiteral("product_update/PC004")).size(), 1);
        // The button must come back once the answer is in, or no further change could be sent from
        // this screen.
        QVERIFY(update->isEnabled());
    }

    // Box is not one of the four units offered, so nothing is selected and the index is -1. The
    // screen has to remember the unit it was given and send it back; taking the empty selection
    // instead would wipe out the stored unit on any update.
    void aUnitOutsideTheListIsKeptUnlessChanged()
    {
        productView *screen = open(QStringLiteral("PC004"), QStringLiteral("INK"), QStringLiteral("Box"));
        auto *unit = ui::field<QComboBox>(screen, QStringLiteral("Product Unit"));
        QCOMPARE(unit->currentIndex(), -1);
        ui::clickButton(screen, QStringLiteral("UPDATE"));
        ui::waitForAlert(QStringLiteral("Product"));
        const auto puts = server->requests("PUT", QStringLiteral("product_update/PC004"));
        QCOMPARE(puts.first().json().object().value(QStringLiteral("unit")).toString(), QStringLiteral("Box"));
    }

    void backClosesThePage()
    {
        // The page beneath gives BACK somewhere to return to. Leaving this way gives up the edit,
        // so no PUT may follow.
        auto *below = new ProductCodeCreation;
        navigator->push(below);
        productView *screen = open(QStringLiteral("PC004"), QStringLiteral("INK"), QStringLiteral("Litre"));
        ui::clickButton(screen, QStringLiteral("BACK"));
        QTRY_COMPARE(ui::topPage(navigator.get()), static_cast<QWidget *>(below));
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("PUT", QStringLiteral("product_update/PC004")).isEmpty());
    }

    // The page is closed while its update is under way, so the answer may come when the screen is
    // gone. The request must still reach the server once, but the success alert must not open over
    // the page beneath.
    void closingWhileUpdatingIsSafe()
    {
        navigator->push(new ProductCodeCreation);
        productView *screen = open(QStringLiteral("PC004"), QStringLiteral("INK"), QStringLiteral("Litre"));
        // The guard turns null when the screen is deleted, which shows that the pending update
        // does not keep it alive.
        QPointer<productView> guard = screen;
        ui::clickButton(screen, QStringLiteral("UPDATE"));
        navigator->closeTop();
        QTRY_VERIFY(guard.isNull());
        QTRY_COMPARE(server->requests("PUT", QStringLiteral("product_update/PC004")).size(), 1);
        QVERIFY(!ui::alertShown(QStringLiteral("Product")));
    }
};

CONEDESK_TEST_MAIN(TestProductView)
#include "test_product_view.moc"
