#include "daily_work/production_entry.h"

#include "platform/type_ahead_field.h"
#include "kit/entry_form.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

// The production entry of finished cones against the real data server: the quantity it works out, SAVE's checks,
// the batch it books, the duplicate question, and the finished stock row it makes only for an item without one.
class TestProductionEntry : public QObject, private ScreenFixture
{
    Q_OBJECT

    using PE = ProductionEntry;

    ProductionEntry *open()
    {
        return openLoadedWhen<ProductionEntry>(
            [](auto *screen) { return screen->startUpFinished() && screen->machineNames().size() == 1; });
    }
    void fillBatch(ProductionEntry *screen, const QString &total, const QString &damage)
    {
        auto *machines = ui::field<QComboBox>(screen, PE::machineLabel);
        machines->setCurrentIndex(machines->findText("F 1"));
        Q_EMIT machines->activated(machines->currentIndex());
        ui::chooseSuggestion(screen, PE::groupLabel, "7", "7-70");
        QVERIFY(server->drainRequests()); // the names of the group chosen
        ui::chooseSuggestion(screen, PE::nameLabel, "Cone", "Cone A");
        ui::fill(screen, PE::totalLabel, total);
        ui::fill(screen, PE::damageLabel, damage);
    }
    bool saved(ProductionEntry *screen)
    {
        QSignalSpy finished(screen, &ProductionEntry::saveFinished);
        ui::clickButton(screen, "SAVE");
        return (!finished.isEmpty() || finished.wait(ui::timeout())) && server->drainRequests();
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY2(startScreens(), qPrintable(server->errorString()));
        server->seed(QStringLiteral("machine"),
                     QJsonArray{QJsonObject{{"machineName", "F 1"}, {"machineType", "Finishing"}},
                                QJsonObject{{"machineName", "W 1"}, {"machineType", "Winding"}}});
        server->seed(QStringLiteral("item"),
                     QJsonArray{QJsonObject{{"itemGroup", "7-70"}, {"itemName", "Cone A"}},
                                QJsonObject{{"itemGroup", "5 Deg"}, {"itemName", "Cone B"}}});
    }
    void cleanup() { stopScreens(); }

    // Quantity and Pack follow the damage typed; new total cones empty the quantity until the damage is touched.
    void quantityFollowsTheDamage()
    {
        ProductionEntry *screen = open();
        ui::fill(screen, PE::totalLabel, "1234");
        ui::fill(screen, PE::damageLabel, "34");
        QCOMPARE(screen->form()->value(PE::quantityLabel), QString("1200"));
        QCOMPARE(screen->form()->value(PE::packLabel), QString("2"));
        ui::type(screen, PE::totalLabel, "5");
        QCOMPARE(screen->form()->value(PE::quantityLabel), QString());
        QCOMPARE(screen->form()->value(PE::packLabel), QString("2"));
        ui::fill(screen, PE::damageLabel, "150");
        QCOMPARE(screen->form()->value(PE::quantityLabel), QString("12195"));
    }

    // SAVE shows the first failing check; equal totals and damage, or damage above the total, book nothing.
    void saveRefusesWhatIsNoBatch_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        QTest::newRow("equal") << "500" << "500" << "* Enter a valid Quantity";
        QTest::newRow("damage above total") << "100" << "150" << "* Enter a valid Quantity";
    }
    void saveRefusesWhatIsNoBatch()
    {
        QFETCH(QString, total);
        QFETCH(QString, damage);
        QFETCH(QString, message);
        ProductionEntry *screen = open();
        QVERIFY(saved(screen));
        QCOMPARE(screen->errorText(), QString("* Select a Machine name"));
        fillBatch(screen, total, damage);
        QVERIFY(saved(screen));
        QCOMPARE(screen->errorText(), message);
        QVERIFY(server->requests("POST", "production_entry").isEmpty());
        QVERIFY(server->requests("POST", "stock_insert").isEmpty());
    }

    // A batch is booked with the day as "dd-MM-yyyy"; the item had no stock, so its stock row is made with the
    // batch's packs and good cones.
    void aBatchIsBookedAndItsStockRowMade()
    {
        ProductionEntry *screen = open();
        ui::pickDate(screen, PE::dateLabel, QDate(2024, 5, 1));
        fillBatch(screen, "1234", "34");
        QVERIFY(saved(screen));
        ui::pressAlertButton("Production", "OK");
        const QJsonArray booked = server->rows(QStringLiteral("production_entry"));
        QCOMPARE(booked.size(), 1);
        const QJsonObject row = booked.first().toObject();
        QCOMPARE(row.value("date"), QJsonValue("01-05-2024"));
        QCOMPARE(row.value("qty"), QJsonValue("1200"));
        QCOMPARE(row.value("num_of_cones"), QJsonValue("1234"));
        QCOMPARE(row.value("damage"), QJsonValue("34"));
        const QJsonArray stock = server->rows(QStringLiteral("finished_stock"));
        QCOMPARE(stock.size(), 1);
        QCOMPARE(stock.first().toObject().value("qty"), QJsonValue(2));
        QCOMPARE(stock.first().toObject().value("totalcones"), QJsonValue(1200));
        QVERIFY(stock.first().toObject().value("date").toString().startsWith("2024-05-01"));
        [&] { QTRY_VERIFY(ui::topPage<ProductionEntry>(navigator.get()) != screen); }();
    }

    // The batch and its stock row are one save: refused or cut at either write, the next SAVE sends only what is
    // missing, under its own key, without asking about the batch it stored itself; both are stored once.
    void aBatchStoppedAtAnyWriteIsStoredWholeOnce_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("cut"); // 0: refused with 500; else the TestDataServer::Cut + 1
        QTest::addColumn<QString>("shown");
        const struct
        {
            const char *name;
            const char *path;
            const char *shown;
        } writes[] = {{"the batch", "production_entry", "of the batch"},
                      {"the stock row", "stock_insert", "Not confirmed yet: the finished stock row."}};
        for (const auto &write : writes) {
            for (const auto &[how, cut] : {std::pair{"refused", 0},
                                           {"cut before", int(TestDataServer::Cut::BeforeHandling) + 1},
                                           {"cut after", int(TestDataServer::Cut::AfterHandling) + 1}})
                QTest::addRow("%s, %s", write.name, how) << write.path << cut << write.shown;
        }
    }
    void aBatchStoppedAtAnyWriteIsStoredWholeOnce()
    {
        QFETCH(QString, path);
        QFETCH(int, cut);
        QFETCH(QString, shown);
        ProductionEntry *screen = open();
        fillBatch(screen, "1234", "34");
        if (cut == 0)
            server->failPath("POST", path, 500);
        else
            server->dropPath("POST", path, TestDataServer::Cut(cut - 1));
        QVERIFY(saved(screen));
        QVERIFY(!ui::alertShown("Production"));
        QVERIFY2(screen->errorText().contains(shown), qPrintable(screen->errorText()));

        server->clearFailures();
        server->clearRequests();
        QVERIFY(saved(screen));
        QCOMPARE(ui::alertText("Production"), QString("Saved successfully"));
        QCOMPARE(screen->errorText(), QString());
        // What the first SAVE had stored is not sent again.
        if (path == "stock_insert")
            QVERIFY(server->requests("POST", "production_entry").isEmpty());
        QCOMPARE(server->rows(QStringLiteral("production_entry")).size(), 1);
        const QJsonArray stock = server->rows(QStringLiteral("finished_stock"));
        QCOMPARE(stock.size(), 1);
        QCOMPARE(stock.first().toObject().value("totalcones"), QJsonValue(1200));
        ui::pressAlertButton("Production", "OK");
    }

    // The same machine, item and day again: the question, nothing booked; a stock row already there stays as it is.
    void theSameBatchAgainAsksAndBooksNothing()
    {
        server->seed(QStringLiteral("production_entry"),
                     QJsonArray{QJsonObject{{"date", QDate::currentDate().toString("dd-MM-yyyy")},
                                            {"machineName", "F 1"}, {"itemGroup", "7-70"}, {"itemName", "Cone A"}}});
        server->seed(QStringLiteral("finished_stock"),
                     QJsonArray{QJsonObject{{"itemGroup", "7-70"}, {"itemName", "Cone A"}, {"qty", 9}, {"totalcones", 4500}}});
        ProductionEntry *screen = open();
        fillBatch(screen, "1000", "0");
        QVERIFY(saved(screen));
        QCOMPARE(ui::alertText("Production"), QString("This item already exists on this date. do you want continue...??"));
        QVERIFY(server->requests("POST", "production_entry").isEmpty());
        QVERIFY(server->requests("POST", "stock_insert").isEmpty());
        QCOMPARE(server->rows(QStringLiteral("finished_stock")).first().toObject().value("qty"), QJsonValue(9));
        ui::pressAlertButton("Production", "No");
        QCOMPARE(ui::topPage<ProductionEntry>(navigator.get()), screen);
        QCOMPARE(screen->form()->value(PE::totalLabel), QString("1000"));
    }

    // Two desks book the same batch at once, each having read the list before the other stored it: the server
    // stores it once and refuses the second, which asks its own question.
    void twoDesksBookingOneBatchStoreItOnce()
    {
        ProductionEntry *first = open();
        auto *second = openAtOtherDesk<ProductionEntry>();
        QTRY_COMPARE(second->machineNames().size(), 1);
        fillBatch(first, "1000", "0");
        fillBatch(second, "1000", "0");

        QSignalSpy firstDone(first, &ProductionEntry::saveFinished);
        QSignalSpy secondDone(second, &ProductionEntry::saveFinished);
        ui::clickButton(first, "SAVE");
        ui::clickButton(second, "SAVE");
        QTRY_VERIFY(!firstDone.isEmpty() && !secondDone.isEmpty());
        QVERIFY(server->drainRequests());
        // Both desks found the batch new and sent it.
        QCOMPARE(server->requests("GET", "production_entry_get_report").size(), 2);
        QCOMPARE(server->rows(QStringLiteral("production_entry")).size(), 1);
        QCOMPARE(server->rows(QStringLiteral("finished_stock")).size(), 1);
        QCOMPARE(ui::alertTexts("Production"), (QStringList{"Saved successfully",
                                     "This item already exists on this date. do you want continue...??"}));
    }
};

CONEDESK_TEST_MAIN(TestProductionEntry)
#include "test_production_entry.moc"
