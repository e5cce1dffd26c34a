#include "daily_work/daily_work_status.h"

#include "kit/line_table.h"
#include "support/route_fixture.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

// The daily work status entry against the real data server: its header's choices and what they reset, the
// duplicate alert, the rows of each machine type, SAVE's checks, and what a save stores: the rows, then their stock
// updates, as one save resumed by the next SAVE wherever it stopped.
class TestDailyWorkStatus : public QObject, private ScreenFixture
{
    Q_OBJECT

    using DWS = DailyWorkStatus;

    DailyWorkStatus *open() { return openLoaded<DailyWorkStatus>(); }
    // A header field by its name, shown or not.
    template<typename T>
    static T *named(DailyWorkStatus *screen, const QString &name)
    {
        for (T *field : screen->findChildren<T *>())
            if (field->accessibleName() == name)
                return field;
        return nullptr;
    }
    static void pick(DailyWorkStatus *screen, const QString &label, const QString &choice)
    {
        auto *box = ui::field<QComboBox>(screen, label);
        const int index = box->findText(choice);
        QVERIFY2(index >= 0, qPrintable(label + ": " + choice));
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
    void chooseHeader(DailyWorkStatus *screen, const QString &type, const QString &shift, const QString &machine)
    {
        QSignalSpy machines(screen, &DailyWorkStatus::machinesLoaded);
        pick(screen, DWS::machineTypeLabel, type);
        QVERIFY(machines.wait(ui::timeout()));
        pick(screen, DWS::shiftLabel, shift);
        QSignalSpy checked(screen, &DailyWorkStatus::duplicateChecked);
        pick(screen, DWS::machineLabel, machine);
        QVERIFY(checked.wait(ui::timeout()));
    }
    // A finishing row: its gsm, item and cones (the packs follow the cones).
    static void fillFinishingRow(DailyWorkStatus *screen, int line, const QString &name, const QString &cones)
    {
        ui::chooseInCell(screen, "GSM", line, "G", "Gsm 90");
        ui::chooseInCell(screen, "Item Group", line, "7", "7-70");
        ui::chooseInCell(screen, "Item Name", line, name.left(4), name);
        ui::fillCell(screen, "Produced Cones", line, cones);
    }
    bool saved(DailyWorkStatus *screen)
    {
        QSignalSpy finished(screen, &DailyWorkStatus::saveFinished);
        ui::clickButton(screen, "SAVE");
        return (!finished.isEmpty() || finished.wait(ui::timeout())) && server->drainRequests();
    }
    QStringList writesSent() const
    {
        QStringList paths;
        for (const TestDataServer::LoggedRequest &request : server->requests())
            if (request.verb == "POST" && !request.path().startsWith("fetch_") && request.path() != "Raw_materil_weight")
                paths << request.path();
        return paths;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY2(startScreens(), qPrintable(server->errorString()));
        server->seed(QStringLiteral("machine"),
                     QJsonArray{QJsonObject{{"machineName", "F 1"}, {"machineType", "Finishing"}},
                                QJsonObject{{"machineName", "W 1"}, {"machineType", "Winding"}},
                                QJsonObject{{"machineName", "W 1"}, {"machineType", "Winding"}},
                                QJsonObject{{"machineName", "P 1"}, {"machineType", "Printing"}}});
        server->seed(QStringLiteral("item"),
                     QJsonArray{QJsonObject{{"itemGroup", "7-70"}, {"itemName", "Cone A"}},
                                QJsonObject{{"itemGroup", "7-70"}, {"itemName", "Cone B"}},
                                QJsonObject{{"itemGroup", "7-70"}, {"itemName", "Cone C"}}});
        server->seed(QStringLiteral("printed_cone_stock"),
                     QJsonArray{QJsonObject{{"gsm", "Gsm 90"}, {"status", "with printing"}, {"numofcones", 5000}}});
        server->seed(QStringLiteral("finished_stock"),
                     QJsonArray{QJsonObject{{"itemGroup", "7-70"}, {"itemName", "Cone A"}, {"qty", 1}, {"totalcones", 500}}});
    }
    void cleanup() { stopScreens(); }

    // A fresh page: one row, the winding table with its item columns, no person field, the two winding shifts;
    // choosing printing shows its own table, the one shift and two persons, and asks for the printing machines.
    void theHeaderFollowsTheMachineType()
    {
        DailyWorkStatus *screen = open();
        QCOMPARE(screen->rows().size(), 1);
        QCOMPARE(screen->shownTable()->headings(),
                 (QStringList{"GSM", "S.No", "Weight", "Item Group", "Item Name", "Produced Cones", "Action"}));
        QVERIFY(!named<QLineEdit>(screen, "Person 1")->isVisibleTo(screen));
        QVERIFY(!named<QCheckBox>(screen, DWS::withPrintingLabel)->isVisibleTo(screen));
        QSignalSpy machines(screen, &DailyWorkStatus::machinesLoaded);
        pick(screen, DWS::machineTypeLabel, "Printing");
        QVERIFY(machines.wait(ui::timeout()));
        QCOMPARE(screen->machineNames(), QStringList{"P 1"});
        QCOMPARE(screen->shownTable()->headings(),
                 (QStringList{"GSM", "Item Group", "Item Name", "Produced Cones", "Action"}));
        QCOMPARE(ui::field<QComboBox>(screen, DWS::shiftLabel)->count(), 1);
        QVERIFY(ui::field<QLineEdit>(screen, "Person 2")->isVisibleTo(screen));
        QVERIFY(!named<QLineEdit>(screen, "Person 3")->isVisibleTo(screen));
        pick(screen, DWS::machineTypeLabel, "Winding");
        QVERIFY(machines.wait(ui::timeout()));
        QCOMPARE(screen->machineNames(), QStringList{"W 1"});
        QVERIFY(ui::field<QLineEdit>(screen, "Person 3")->isVisibleTo(screen));
        QVERIFY(ui::field<QCheckBox>(screen, DWS::withPrintingLabel)->isChecked());
    }

    // The item columns follow the option in force: a click on the ticked "With Printing" selects Without Printing
    // and hides them, so a row without printing is never asked for an item.
    void theItemColumnsFollowTheOption()
    {
        DailyWorkStatus *screen = open();
        QSignalSpy machines(screen, &DailyWorkStatus::machinesLoaded);
        pick(screen, DWS::machineTypeLabel, "Winding");
        QVERIFY(machines.wait(ui::timeout()));
        ui::field<QCheckBox>(screen, DWS::withPrintingLabel)->click();
        QCOMPARE(screen->printingOption(), int(DailyWork::WithoutPrinting));
        QVERIFY(ui::field<QCheckBox>(screen, DWS::withoutPrintingLabel)->isChecked());
        QCOMPARE(screen->shownTable()->headings(), (QStringList{"GSM", "S.No", "Weight", "Produced Cones", "Action"}));
        ui::field<QCheckBox>(screen, DWS::withoutPrintingLabel)->click();
        QCOMPARE(screen->printingOption(), int(DailyWork::WithPrinting));
        QCOMPARE(screen->shownTable()->headings().size(), 7);
    }

    // A day's work already stored for that date, type, shift and machine: the alert, and no person look-up.
    void aStoredDayAlertsInsteadOfLookingUpThePersons()
    {
        server->seed(QStringLiteral("daily_work_status"),
                     QJsonArray{QJsonObject{{"machineType", "Winding"}, {"shiftType", "Morning"}, {"machineName", "W 1"},
                                            {"createDate", QDate::currentDate().toString("yyyy-MM-dd")}}});
        DailyWorkStatus *screen = open();
        chooseHeader(screen, "Winding", "Morning", "W 1");
        QCOMPARE(ui::alertText("Duplicate Entry"),
                 QString("An entry with the same date, machineType, shiftType, and machineName already exists."));
        ui::pressAlertButton("Duplicate Entry", "OK");
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("GET", "daily_work_status_winding").isEmpty());
        // Another shift of the same machine is no duplicate: its persons are asked for.
        chooseHeader(screen, "Winding", "Night", "W 1");
        QVERIFY(!ui::alertShown("Duplicate Entry"));
        QVERIFY(server->drainRequests());
        QCOMPARE(server->requests("GET", "daily_work_status_winding").size(), 1);
    }

    // A machine no production entry names for the day: the look-up answers nothing, the persons stay empty and
    // nothing is said; the day is stored with empty persons and codes all the same.
    void aMachineWithoutAProductionEntryKeepsItsPersonsEmpty()
    {
        server->seed(QStringLiteral("finishing_entry"),
                     QJsonArray{QJsonObject{{"machName", "F 1"}, {"shiftType", "General"}, {"opOneName", "Ravi"},
                                            {"emp_code1", "E1"},
                                            {"fromDate", QDate::currentDate().addDays(-9).toString("yyyy-MM-dd 00:00:00.000")},
                                            {"toDate", QDate::currentDate().addDays(-3).toString("yyyy-MM-dd 00:00:00.000")}}});
        DailyWorkStatus *screen = open();
        QSignalSpy persons(screen, &DailyWorkStatus::personsLoaded);
        chooseHeader(screen, "Finishing", "General", "F 1");
        QVERIFY(persons.count() > 0 || persons.wait(ui::timeout()));
        QVERIFY(server->drainRequests());
        QCOMPARE(server->requests("GET", "daily_work_status_finishing").size(), 1);
        QVERIFY(!ui::alertShown("Duplicate Entry"));
        QVERIFY(consoleLines.contains("[]"));
        for (const QString &label : {"Person 1", "Person 2"}) {
            QVERIFY(ui::field<QLineEdit>(screen, label)->isVisibleTo(screen));
            QCOMPARE(ui::field<QLineEdit>(screen, label)->text(), QString());
        }
        fillFinishingRow(screen, 0, "Cone B", "500");
        QVERIFY(saved(screen));
        QVERIFY(ui::alertShown(DWS::title));
        const QJsonObject row = server->rows(QStringLiteral("daily_work_status")).first().toObject();
        for (const char *key : {"person1", "person2", "person3", "op_code", "ass_code1", "ass_code2"})
            QCOMPARE(row.value(QLatin1String(key)), QJsonValue(""));
    }

    // SAVE checks the header first and then every row: nothing is sent while a row is incomplete.
    void saveChecksEveryRowBeforeSending()
    {
        DailyWorkStatus *screen = open();
        QVERIFY(saved(screen));
        QCOMPARE(screen->errorText(), QString("* Select a Machine Type"));
        chooseHeader(screen, "Finishing", "General", "F 1");
        QVERIFY(saved(screen));
        QCOMPARE(screen->errorText(), QString("* Fill All fields in Table"));
        fillFinishingRow(screen, 0, "Cone B", "1499");
        QCOMPARE(ui::cellText(screen, "Packs", 0), QString("2"));
        ui::pressLineAction(screen, 0, LineTable::addAction);
        ui::chooseInCell(screen, "GSM", 1, "G", "Gsm 90");
        QVERIFY(saved(screen));
        QCOMPARE(screen->errorText(), QString("* Fill All fields in Table"));
        QVERIFY(server->requests("POST", "daily_work_status_entry").isEmpty());
    }

    // Three finishing rows: three rows stored, then the six updates in row order, then one confirmation; the item
    // without stock gets its row, the others add to theirs, and the printed cones are taken.
    void aThreeRowFinishingSave()
    {
        DailyWorkStatus *screen = open();
        chooseHeader(screen, "Finishing", "General", "F 1");
        fillFinishingRow(screen, 0, "Cone A", "1499");
        ui::pressLineAction(screen, 0, LineTable::addAction);
        fillFinishingRow(screen, 1, "Cone B", "499");
        ui::pressLineAction(screen, 1, LineTable::addAction);
        fillFinishingRow(screen, 2, "Cone C", "12000");
        QCOMPARE(ui::field<QLineEdit>(screen, DWS::productionLabel)->text(), QString("13998"));
        QCOMPARE(ui::field<QLineEdit>(screen, DWS::extraLabel)->text(), QString("20"));
        server->clearRequests();
        QVERIFY(saved(screen));
        QVERIFY(ui::alertShown(DWS::title));
        QCOMPARE(writesSent().mid(0, 3), QStringList(3, "daily_work_status_entry"));
        const QJsonArray stored = server->rows(QStringLiteral("daily_work_status"));
        QCOMPARE(stored.size(), 3);
        for (const QJsonValue &row : stored) {
            QCOMPARE(row.toObject().value("productionQty"), QJsonValue("13998"));
            QCOMPARE(row.toObject().value("createDate"), QJsonValue(QDate::currentDate().toString("yyyy-MM-dd")));
        }
        QCOMPARE(stored.at(1).toObject().value("num_of_production"), QJsonValue("499"));
        QVERIFY(stored.at(0).toObject().value("finish_reel").isNull());

        QCOMPARE(writesSent().mid(3),
                 (QStringList{"update_finishing_dailywork", "updatewithprinting_production", "update_finishing_dailywork",
                              "updatewithprinting_production", "update_finishing_dailywork",
                              "updatewithprinting_production"}));
        const QJsonArray stock = server->rows(QStringLiteral("finished_stock"));
        QCOMPARE(stock.size(), 3);
        QCOMPARE(stock.at(0).toObject().value("qty"), QJsonValue(3));
        QCOMPARE(stock.at(0).toObject().value("totalcones"), QJsonValue(1999));
        QCOMPARE(stock.at(1).toObject().value("qty"), QJsonValue(0));
        QCOMPARE(stock.at(2).toObject().value("totalcones"), QJsonValue(12000));
        QCOMPARE(server->rows(QStringLiteral("printed_cone_stock")).first().toObject().value("numofcones"),
                 QJsonValue(5000 - 13998));
        ui::pressAlertButton(DWS::title, "OK");
        QTRY_VERIFY(ui::topPage<DailyWorkStatus>(navigator.get()) != screen);
        QVERIFY(server->drainRequests());
        QCOMPARE(writesSent().size(), 9);
    }

    // A row that is not stored: no confirmation, the error line says which rows are stored; the next SAVE stores
    // the rest only, and only then confirms.
    void aSaveStoppedPartWayResumes()
    {
        DailyWorkStatus *screen = open();
        chooseHeader(screen, "Finishing", "General", "F 1");
        fillFinishingRow(screen, 0, "Cone A", "500");
        ui::pressLineAction(screen, 0, LineTable::addAction);
        fillFinishingRow(screen, 1, "Cone B", "600");
        server->failPath("POST", "daily_work_status_entry", 500, {}, {.letThrough = 1, .times = 1});
        QVERIFY(saved(screen));
        QVERIFY(!ui::alertShown(DWS::title));
        QVERIFY2(screen->errorText().contains("Not confirmed yet: row 2"), qPrintable(screen->errorText()));
        QCOMPARE(server->rows(QStringLiteral("daily_work_status")).size(), 1);
        QVERIFY(server->requests("POST", "update_finishing_dailywork").isEmpty());
        QVERIFY(saved(screen));
        QCOMPARE(server->rows(QStringLiteral("daily_work_status")).size(), 2);
        QVERIFY(ui::alertShown(DWS::title));
    }
    // A two-row finishing day stopped at each of its six writes (two rows, then each row's finished stock and
    // printed cones), refused, cut before it was handled or cut after it was committed: nothing is confirmed, the
    // error line says what is missing, and the next SAVE stores the rest, each write once: two rows, the finished
    // stock raised once per row, the printed cones taken once per row.
    void aDayStoppedAtAnyWriteIsStoredWholeOnce_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("letThrough");
        QTest::addColumn<int>("cut"); // 0: refused (500 a row, 409 an update); else the TestDataServer::Cut + 1
        QTest::addColumn<QString>("shown");
        const struct
        {
            const char *name;
            const char *path;
            int letThrough;
            const char *shown;
        } writes[] = {{"row 1", "daily_work_status_entry", 0, "of the day's work"},
                      {"row 2", "daily_work_status_entry", 1, "Not confirmed yet: row 2"},
                      {"finished stock of row 1", "update_finishing_dailywork", 0, "the stock update of rows 1 and 2"},
                      {"finished stock of row 2", "update_finishing_dailywork", 1, "the stock update of row 2"},
                      {"printed cones of row 1", "updatewithprinting_production", 0, "the stock update of rows 1 and 2"},
                      {"printed cones of row 2", "updatewithprinting_production", 1, "the stock update of row 2"}};
        for (const auto &write : writes) {
            for (const auto &[how, cut] : {std::pair{"refused", 0},
                                           {"cut before", int(TestDataServer::Cut::BeforeHandling) + 1},
                                           {"cut after", int(TestDataServer::Cut::AfterHandling) + 1}})
                QTest::addRow("%s, %s", write.name, how) << write.path << write.letThrough << cut << write.shown;
        }
    }
    void aDayStoppedAtAnyWriteIsStoredWholeOnce()
    {
        QFETCH(QString, path);
        QFETCH(int, letThrough);
        QFETCH(int, cut);
        QFETCH(QString, shown);
        DailyWorkStatus *screen = open();
        chooseHeader(screen, "Finishing", "General", "F 1");
        fillFinishingRow(screen, 0, "Cone A", "1500");
        ui::pressLineAction(screen, 0, LineTable::addAction);
        fillFinishingRow(screen, 1, "Cone B", "500");
        if (cut == 0)
            server->failPath("POST", path, path == "daily_work_status_entry" ? 500 : 409, {}, {.letThrough = letThrough});
        else
            server->dropPath("POST", path, TestDataServer::Cut(cut - 1), {.letThrough = letThrough});
        QVERIFY(saved(screen));
        QVERIFY(!ui::alertShown(DWS::title));
        QVERIFY2(screen->errorText().contains(shown), qPrintable(screen->errorText()));

        server->clearFailures();
        server->clearRequests();
        QVERIFY(saved(screen));
        QVERIFY(ui::alertShown(DWS::title));
        QCOMPARE(screen->errorText(), QString());
        // What the first SAVE had stored is not sent again.
        QVERIFY(!writesSent().contains("daily_work_status_entry") || path == "daily_work_status_entry");
        const QJsonArray stored = server->rows(QStringLiteral("daily_work_status"));
        QCOMPARE(stored.size(), 2);
        QCOMPARE(values(stored, "itemName"), (QStringList{"Cone A", "Cone B"}));
        const QJsonArray stock = server->rows(QStringLiteral("finished_stock"));
        QCOMPARE(stock.size(), 2);
        QCOMPARE(stock.at(0).toObject().value("totalcones"), QJsonValue(500 + 1500));
        QCOMPARE(stock.at(1).toObject().value("totalcones"), QJsonValue(500));
        QCOMPARE(server->rows(QStringLiteral("printed_cone_stock")).first().toObject().value("numofcones"),
                 QJsonValue(5000 - 2000));
    }

    // The same machine's shift of the day saved from a second page (opened before the first was saved): the data
    // server refuses it, the page says so in its own words, and nothing of it is stored or moves stock.
    void aDaySavedAtTwoDesksIsStoredOnce()
    {
        DailyWorkStatus *later = open();
        chooseHeader(later, "Finishing", "General", "F 1");
        fillFinishingRow(later, 0, "Cone A", "1500");
        DailyWorkStatus *sooner = open();
        chooseHeader(sooner, "Finishing", "General", "F 1");
        fillFinishingRow(sooner, 0, "Cone A", "1500");
        const int depth = navigator->depth();
        QVERIFY(saved(sooner));
        ui::pressAlertButton(DWS::title, "OK");
        // Back past the fresh page and the saved one to the page still waiting.
        QTRY_COMPARE(navigator->depth(), depth + 1);
        navigator->closeTop();
        navigator->closeTop();
        QTRY_VERIFY(navigator->top() == later);
        QVERIFY(saved(later));
        QCOMPARE(later->errorText(), DailyWork::duplicateDayText);
        QVERIFY(!ui::alertShown(DWS::title));
        QCOMPARE(server->rows(QStringLiteral("daily_work_status")).size(), 1);
        QCOMPARE(server->rows(QStringLiteral("finished_stock")).first().toObject().value("totalcones"),
                 QJsonValue(500 + 1500));
    }

    // A printing machine's two persons come from its production entry of the week; their codes are kept as the
    // assistants' codes and stored so, the operator's code empty; both printing updates carry the row's cones.
    void printingPersonsAndTheirCodes()
    {
        const QDate today = QDate::currentDate();
        server->seed(QStringLiteral("printing_entry"),
                     QJsonArray{QJsonObject{{"machName", "P 1"}, {"shiftType", "General"}, {"opOneName", "Ravi"},
                                            {"assOne", "Mala"}, {"emp_code1", "E1"}, {"emp_code2", "E2"},
                                            {"fromDate", today.addDays(-1).toString("yyyy-MM-dd 00:00:00.000")},
                                            {"toDate", today.addDays(1).toString("yyyy-MM-dd 00:00:00.000")}}});
        DailyWorkStatus *screen = open();
        QSignalSpy persons(screen, &DailyWorkStatus::personsLoaded);
        chooseHeader(screen, "Printing", "General", "P 1");
        QVERIFY(persons.count() > 0 || persons.wait(ui::timeout()));
        QCOMPARE(ui::field<QLineEdit>(screen, "Person 1")->text(), QString("Ravi"));
        QCOMPARE(ui::field<QLineEdit>(screen, "Person 2")->text(), QString("Mala"));
        ui::chooseInCell(screen, "GSM", 0, "G", "Gsm 90");
        ui::chooseInCell(screen, "Item Group", 0, "7", "7-70");
        ui::chooseInCell(screen, "Item Name", 0, "Cone", "Cone A");
        ui::fillCell(screen, "Produced Cones", 0, "700");
        QVERIFY(saved(screen));
        const QJsonObject row = server->rows(QStringLiteral("daily_work_status")).first().toObject();
        QCOMPARE(row.value("ass_code1"), QJsonValue("E1"));
        QCOMPARE(row.value("ass_code2"), QJsonValue("E2"));
        QCOMPARE(row.value("op_code"), QJsonValue(""));
        QCOMPARE(row.value("person1"), QJsonValue("Ravi"));
        const QList<TestDataServer::LoggedRequest> with = server->requests("POST", "updateprinting_production");
        const QList<TestDataServer::LoggedRequest> without = server->requests("POST", "updatewithoutprinting_production");
        QCOMPARE(with.size(), 1);
        QCOMPARE(without.size(), 1);
        QCOMPARE(with.first().json().object().value("numofcones"), QJsonValue("700"));
        QCOMPARE(without.first().json().object().value("status"), QJsonValue("without printing"));
        QCOMPARE(with.first().header("Content-Type"), QByteArray("application/json"));
    }

    // A winding row's Weight is the weight left on the reel, filled from the reel's stock row. A stored decimal
    // weight is sent as it is and the reel keeps it; a stored weight that reads as no number is refused at SAVE,
    // with the error line, before anything is sent (it used to set the reel to 0 kg).
    void aReelKeepsItsStoredWeight_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("decimal weight") << "150.5" << "";
        QTest::newRow("whole weight") << "148" << "";
        QTest::newRow("weight that is no number") << "150,5" << "* Enter a valid Weight";
    }
    void aReelKeepsItsStoredWeight()
    {
        QFETCH(QString, stored);
        QFETCH(QString, refusal);
        server->seed(QStringLiteral("product"),
                     QJsonArray{QJsonObject{{"prodCode", "G90"}, {"prodName", "Gsm 90"}, {"unit", "KG"}}});
        server->seed(QStringLiteral("raw_material"),
                     QJsonArray{QJsonObject{{"prodCode", "G90"}, {"prodName", "Gsm 90"}, {"unit", "KG"}, {"sNo", "R-1"},
                                            {"totalweight", stored}}});
        DailyWorkStatus *screen = open();
        chooseHeader(screen, "Winding", "Morning", "W 1");
        ui::chooseInCell(screen, "GSM", 0, "G", "Gsm 90");
        QTRY_COMPARE(screen->rows().first().serialNumbers.size(), 1);
        ui::chooseInCell(screen, "S.No", 0, "R", "1 - R-1");
        QTRY_COMPARE(ui::cellText(screen, "Weight", 0), stored);
        ui::chooseInCell(screen, "Item Group", 0, "7", "7-70");
        ui::chooseInCell(screen, "Item Name", 0, "Cone", "Cone A");
        ui::fillCell(screen, "Produced Cones", 0, "900");
        server->clearRequests();
        QVERIFY(saved(screen));
        QCOMPARE(screen->errorText(), refusal);
        if (!refusal.isEmpty()) {
            QVERIFY(writesSent().isEmpty());
            QVERIFY(!ui::alertShown(DWS::title));
            return;
        }
        // The reel's update is a write of the day's save: stored before the day is told saved.
        QVERIFY(ui::alertShown(DWS::title));
        ui::pressAlertButton(DWS::title, "OK");
        const auto reelUpdates = server->requests("POST", "updateRawMaterial_daily_work");
        QCOMPARE(reelUpdates.size(), 1);
        QCOMPARE(reelUpdates.first().json().object().value("totalweight"), QJsonValue(stored.toDouble()));
        QCOMPARE(server->rows(QStringLiteral("raw_material")).first().toObject().value("totalweight"), QJsonValue(stored));
    }
};

CONEDESK_TEST_MAIN(TestDailyWorkStatus)
#include "test_daily_work_status.moc"
