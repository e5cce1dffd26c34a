#include "masters/item_insert_page.h"
#include "support/test_main.h"
#include "core/request_body.h"
#include "core/route_registry.h"
#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/formatting.h"
#include "platform/navigator.h"
#include "routes/all_routes.h"
#include "shell/route_table.h"
#include "support/test_data_server.h"
#include "support/ui_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Every path of the real server, except that the item insert refuses the records of one group.
RouteDeclarer refusingGroup(const QString &group)
{
    return [group](RouteRegistry &r) {
        RouteRegistry all;
        declareAllRoutes(all);
        for (const Table &table : all.tables())
            r.table(table.name, table.columns);
        for (RouteRegistry::Route route : all.routes()) {
            if (route.verb == "POST" && route.pattern == QLatin1String("item_entry/")) {
                const Operation insert = route.operation;
                route.operation = Operation::custom([insert, group](RequestContext &c) {
                    const QJsonObject record = wrappedRecord(c.request, QStringLiteral("dataToInsert"));
                    if (record.value(QStringLiteral("itemGroup")).toString() == group)
                        throw RequestError{500, QStringLiteral("refused by the test")};
                    return runOperation(insert, c);
                });
            }
            r.path(route.verb, route.pattern, route.operation);
        }
    };
}

QStringList texts(const QJsonArray &rows, const QString &key)
{
    QStringList values;
    for (const QJsonValue &row : rows)
        values << row.toObject().value(key).toString();
    return values;
}
} // namespace

// The item entry for every item group, driven as a user would against the real data server.
class TestItemInsertPage : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestDataServer> server;
    std::unique_ptr<Navigator> navigator;
    QStringList consoleLines;

    void startServer(RouteDeclarer declare = {})
    {
        navigator.reset();
        server.reset();
        server = std::make_unique<TestDataServer>(declare);
        QVERIFY2(server->isRunning(), qPrintable(server->errorString()));
        navigator = std::make_unique<Navigator>();
        navigator->setRouteTable(getPageWidget);
        navigator->resize(1280, 900);
        navigator->show();
    }
    void seedGroups(const QStringList &groups)
    {
        QJsonArray rows;
        for (const QString &g : groups)
            rows.append(QJsonObject{{"itemGroup", g}});
        server->seed(QStringLiteral("item_group"), rows);
    }
    void seedGst(const QStringList &rates)
    {
        QJsonArray rows;
        for (const QString &rate : rates)
            rows.append(QJsonObject{{"gst", rate}});
        server->seed(QStringLiteral("gst_rate"), rows);
    }
    ItemInsertPage *openLoaded()
    {
        auto *screen = new ItemInsertPage;
        navigator->push(screen);
        [&] { QTRY_VERIFY(screen->groupsArrived() && screen->gstArrived()); }();
        return screen;
    }
    static void chooseGst(QWidget *screen, const QString &rate)
    {
        auto *combo = ui::field<QComboBox>(screen, QStringLiteral("GST(%)"));
        const int index = combo->findText(rate);
        QVERIFY2(index >= 0, qPrintable(rate));
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }
    static void fillForm(QWidget *screen, const QString &name)
    {
        ui::fill(screen, QStringLiteral("Item Name"), name);
        ui::fill(screen, QStringLiteral("Rate per Unit"), QStringLiteral("125"));
        ui::fill(screen, QStringLiteral("HSN/SAC Code"), QStringLiteral("4823ab"));
    }
    // Presses SAVE and waits for the save to end; whether every group was stored.
    static bool save(ItemInsertPage *screen)
    {
        QSignalSpy finished(screen, &ItemInsertPage::saveFinished);
        ui::clickButton(screen, QStringLiteral("SAVE"));
        if (finished.isEmpty() && !finished.wait())
            return false;
        return finished.first().first().toBool();
    }
    QList<QJsonObject> sentRecords() const
    {
        QList<QJsonObject> records;
        for (const auto &request : server->requests("POST", QStringLiteral("item_entry/")))
            records << request.json().object().value(QStringLiteral("dataToInsert")).toObject();
        return records;
    }
    static int openAlerts(const QString &title)
    {
        int count = 0;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *alert = qobject_cast<Alert *>(w); alert && alert->isVisible() && alert->title() == title)
                ++count;
        }
        return count;
    }

private Q_SLOTS:
    void init()
    {
        consoleLines.clear();
        setConsoleSink([this](const QString &line) { consoleLines << line; });
        startServer();
    }
    void cleanup()
    {
        navigator.reset();
        server.reset();
        setConsoleSink({});
    }

    void routeNameOpensTheScreenWithItsLists()
    {
        seedGroups({"8-80"});
        seedGst({"5", "12", "18"});
        QVERIFY(navigator->pushNamed(QStringLiteral("/item_entry")));
        auto *screen = ui::topPage<ItemInsertPage>(navigator.get());
        QTRY_VERIFY(screen->groupsArrived() && screen->gstArrived());
        QCOMPARE(screen->groups(), (QStringList{"7-70", "8-80"}));
        // Sorted as text.
        QCOMPARE(screen->gstList(), (QStringList{"12", "18", "5"}));
        auto *combo = ui::field<QComboBox>(screen, QStringLiteral("GST(%)"));
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->currentIndex(), -1);
        QVERIFY(consoleLines.contains(QStringLiteral("Item Groups: [7-70, 8-80]")));
        QVERIFY(consoleLines.contains(QStringLiteral("Response status: 200")));
    }

    void oneItemIsStoredUnderEveryGroup()
    {
        seedGroups({"8-80", "9-90"});
        ItemInsertPage *screen = openLoaded();
        ui::fill(screen, QStringLiteral("Item Name"), QStringLiteral("paper cone  "));
        ui::fill(screen, QStringLiteral("Rate per Unit"), QStringLiteral("12a.5"));
        ui::fill(screen, QStringLiteral("HSN/SAC Code"), QStringLiteral(" 4823 ab "));
        QCOMPARE(ui::field<QLineEdit>(screen, QStringLiteral("Item Name"))->text(), QStringLiteral("Paper cone  "));
        QCOMPARE(ui::field<QLineEdit>(screen, QStringLiteral("Rate per Unit"))->text(), QStringLiteral("125"));
        QVERIFY(save(screen));

        const auto posts = server->requests("POST", QStringLiteral("item_entry/"));
        QCOMPARE(posts.size(), 3);
        for (const auto &post : posts)
            QCOMPARE(post.header("Content-Type"), QByteArray("application/json; charset=UTF-8"));
        const QList<QJsonObject> sent = sentRecords();
        QStringList groups;
        for (QJsonObject record : sent) {
            groups << record.value(QStringLiteral("itemGroup")).toString();
            const QString created = record.take(QStringLiteral("createdDate")).toString();
            QVERIFY2(QDateTime::fromString(created, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).isValid(), qPrintable(created));
            record.remove(QStringLiteral("itemGroup"));
            QCOMPARE(record, (QJsonObject{{"itemName", "Paper cone"}, {"hsn/sac", "4823 AB"}, {"unit", "500"},
                                          {"packSize", "Pack"}, {"rate", "125"}, {"gst", "18"}}));
        }
        QCOMPARE(groups, (QStringList{"7-70", "8-80", "9-90"}));

        const QJsonArray stored = server->rows(QStringLiteral("item"));
        QCOMPARE(texts(stored, QStringLiteral("itemGroup")), (QStringList{"7-70", "8-80", "9-90"}));
        QCOMPARE(texts(stored, QStringLiteral("itemName")), (QStringList{"Paper cone", "Paper cone", "Paper cone"}));
        QCOMPARE(texts(stored, QStringLiteral("hsnSac")), (QStringList{"4823 AB", "4823 AB", "4823 AB"}));
        QTRY_COMPARE(openAlerts(QStringLiteral("Item Name")), 3);
        QCOMPARE(consoleLines.count(QStringLiteral("Data inserted successfully")), 3);

        // The fields keep their values; a second SAVE of the same values asks first, and sends every group again
        // only when told to.
        QCOMPARE(ui::field<QLineEdit>(screen, QStringLiteral("Item Name"))->text(), QStringLiteral("Paper cone  "));
        QCOMPARE(screen->errorText(), QString());
        for (int i = 0; i < 3; ++i)
            ui::pressAlertButton(QStringLiteral("Item Name"), QStringLiteral("OK"));
        QTRY_COMPARE(openAlerts(QStringLiteral("Item Name")), 0);
        ui::clickButton(screen, QStringLiteral("SAVE"));
        QCOMPARE(ui::alertText(ItemInsertPage::againTitle), ItemInsertPage::againText);
        ui::pressAlertButton(ItemInsertPage::againTitle, ItemInsertPage::keepButton);
        QTRY_VERIFY(ui::button(screen, QStringLiteral("SAVE"))->isEnabled());
        QVERIFY(server->drainRequests());
        QCOMPARE(server->rows(QStringLiteral("item")).size(), 3);

        QSignalSpy finished(screen, &ItemInsertPage::saveFinished);
        ui::clickButton(screen, QStringLiteral("SAVE"));
        ui::pressAlertButton(ItemInsertPage::againTitle, ItemInsertPage::againButton);
        QVERIFY(finished.wait());
        QCOMPARE(server->rows(QStringLiteral("item")).size(), 6);
        for (int i = 0; i < 3; ++i)
            ui::pressAlertButton(QStringLiteral("Item Name"), QStringLiteral("OK"));

        // Other values are a new item: stored without a question.
        ui::fill(screen, QStringLiteral("Rate per Unit"), QStringLiteral("130"));
        QVERIFY(save(screen));
        QVERIFY(!ui::alertShown(ItemInsertPage::againTitle));
        QCOMPARE(server->rows(QStringLiteral("item")).size(), 9);
    }

    void fieldsShapeWhatIsTyped()
    {
        ItemInsertPage *screen = openLoaded();
        ui::type(screen, QStringLiteral("Rate per Unit"), QStringLiteral("12345.678901"));
        QCOMPARE(ui::field<QLineEdit>(screen, QStringLiteral("Rate per Unit"))->text(), QStringLiteral("1234567890"));
        ui::type(screen, QStringLiteral("HSN/SAC Code"), QStringLiteral("ab12"));
        QCOMPARE(ui::field<QLineEdit>(screen, QStringLiteral("HSN/SAC Code"))->text(), QStringLiteral("AB12"));
        ui::type(screen, QStringLiteral("Item Name"), QStringLiteral("kumar cone"));
        QCOMPARE(ui::field<QLineEdit>(screen, QStringLiteral("Item Name"))->text(), QStringLiteral("Kumar cone"));
    }

    void storedGstFollowsTheChoice_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("stored");
        QTest::newRow("nothing chosen") << "" << "18";
        QTest::newRow("5 chosen") << "5" << "5";
        QTest::newRow("12.5 chosen") << "12.5" << "12.5";
        QTest::newRow("18 chosen") << "18" << "18";
    }
    void storedGstFollowsTheChoice()
    {
        QFETCH(QString, choice);
        QFETCH(QString, stored);
        seedGroups({"8-80"});
        seedGst({"5", "12.5", "18"});
        ItemInsertPage *screen = openLoaded();
        fillForm(screen, QStringLiteral("Cone"));
        if (!choice.isEmpty())
            chooseGst(screen, choice);
        QCOMPARE(ui::field<QComboBox>(screen, QStringLiteral("GST(%)"))->currentText(), choice);
        QVERIFY(save(screen));
        QCOMPARE(texts(server->rows(QStringLiteral("item")), QStringLiteral("gst")), (QStringList{stored, stored}));
    }

    void resetEmptiesTheFormAndForgetsTheRate()
    {
        seedGst({"5", "18"});
        ItemInsertPage *screen = openLoaded();
        fillForm(screen, QStringLiteral("Cone"));
        chooseGst(screen, QStringLiteral("5"));
        ui::clickButton(screen, QStringLiteral("RESET"));
        for (const char *label : {"Item Name", "Rate per Unit", "HSN/SAC Code"})
            QCOMPARE(ui::field<QLineEdit>(screen, QString::fromLatin1(label))->text(), QString());
        QCOMPARE(ui::field<QComboBox>(screen, QStringLiteral("GST(%)"))->currentIndex(), -1);
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("POST", QStringLiteral("item_entry/")).isEmpty());

        ui::fill(screen, QStringLiteral("Item Name"), QStringLiteral("Cone"));
        QVERIFY(save(screen));
        QCOMPARE(sentRecords().value(0).value(QStringLiteral("gst")).toString(), QStringLiteral("18"));
    }

    void anEmptyNameSendsNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks only") << "   ";
    }
    void anEmptyNameSendsNothing()
    {
        QFETCH(QString, name);
        seedGroups({"8-80", "9-90"});
        ItemInsertPage *screen = openLoaded();
        fillForm(screen, name);
        ui::clickButton(screen, QStringLiteral("SAVE"));
        QCOMPARE(screen->errorText(), ItemInsertPage::nameMessage);
        QVERIFY(!screen->isSaving());
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("POST", QStringLiteral("item_entry/")).isEmpty());
        QVERIFY(server->rows(QStringLiteral("item")).isEmpty());
        QCOMPARE(ui::field<QLineEdit>(screen, QStringLiteral("Rate per Unit"))->text(), QStringLiteral("125"));
        QCOMPARE(ui::field<QLineEdit>(screen, QStringLiteral("HSN/SAC Code"))->text(), QStringLiteral("4823AB"));

        // Typing a name clears the message, and the save goes through.
        ui::type(screen, QStringLiteral("Item Name"), QStringLiteral("x"));
        QCOMPARE(screen->errorText(), QString());
        QVERIFY(save(screen));
        QCOMPARE(server->rows(QStringLiteral("item")).size(), 3);
    }

    void aSecondPressWhileSavingSendsNothing()
    {
        seedGroups({"8-80", "9-90"});
        ItemInsertPage *screen = openLoaded();
        fillForm(screen, QStringLiteral("Cone"));
        QSignalSpy finished(screen, &ItemInsertPage::saveFinished);
        auto *button = ui::button(screen, QStringLiteral("SAVE"));
        button->click();
        QVERIFY(screen->isSaving());
        QVERIFY(!button->isEnabled());
        button->click();
        screen->save();
        // Typing while it sends does not change what the later groups get.
        ui::fill(screen, QStringLiteral("Item Name"), QStringLiteral("Other"));
        QVERIFY(finished.wait());
        QCOMPARE(finished.size(), 1);
        QVERIFY(server->drainRequests());
        QCOMPARE(server->requests("POST", QStringLiteral("item_entry/")).size(), 3);
        QCOMPARE(texts(server->rows(QStringLiteral("item")), QStringLiteral("itemName")),
                 (QStringList{"Cone", "Cone", "Cone"}));
        QVERIFY(button->isEnabled());
    }

    void aRefusedGroupEndsTheSaveAndSaysWhich()
    {
        startServer(refusingGroup(QStringLiteral("8-80")));
        seedGroups({"8-80", "9-90"});
        ItemInsertPage *screen = openLoaded();
        fillForm(screen, QStringLiteral("Cone"));
        QVERIFY(!save(screen));

        // The first group stays stored, the third is not sent.
        QCOMPARE(texts(server->rows(QStringLiteral("item")), QStringLiteral("itemGroup")), QStringList{"7-70"});
        QStringList sentGroups;
        for (const QJsonObject &record : sentRecords())
            sentGroups << record.value(QStringLiteral("itemGroup")).toString();
        QCOMPARE(sentGroups, (QStringList{"7-70", "8-80"}));
        QCOMPARE(openAlerts(QStringLiteral("Item Name")), 1);
        const QString text = ui::alertText(QStringLiteral("Error"));
        QVERIFY2(text.contains(QStringLiteral("item group 8-80 (Error: Failed to insert data)")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Saved in: 7-70.")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Not sent: 9-90.")), qPrintable(text));
        QVERIFY(consoleLines.contains(QStringLiteral("Failed to insert data")));
        QVERIFY(consoleLines.contains(QStringLiteral("Error: Failed to insert data")));
        QVERIFY(ui::button(screen, QStringLiteral("SAVE"))->isEnabled());
        QCOMPARE(ui::field<QLineEdit>(screen, QStringLiteral("Item Name"))->text(), QStringLiteral("Cone"));
    }

    void aLostConnectionOnTheFirstGroupSavesNothing()
    {
        seedGroups({"8-80"});
        ItemInsertPage *screen = openLoaded();
        fillForm(screen, QStringLiteral("Cone"));
        server->dropPath("POST", QStringLiteral("item_entry/"));
        QVERIFY(!save(screen));
        // Only the first group was tried (Qt may re-send it once over a new connection, under the same key).
        QSet<QByteArray> keys;
        for (const auto &post : server->requests("POST", QStringLiteral("item_entry/"))) {
            keys << post.header("Idempotency-Key");
            QCOMPARE(post.json()[QStringLiteral("dataToInsert")][QStringLiteral("itemGroup")].toString(),
                     QStringLiteral("7-70"));
        }
        QCOMPARE(keys.size(), 1);
        QVERIFY(server->rows(QStringLiteral("item")).isEmpty());
        QCOMPARE(openAlerts(QStringLiteral("Item Name")), 0);
        const QString text = ui::alertText(QStringLiteral("Error"));
        QVERIFY2(text.contains(QStringLiteral("item group 7-70")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("saved in no group")), qPrintable(text));
    }

    void failedListLoads_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("consoleLine");
        QTest::newRow("groups refused") << "itemGroups" << false << "Error: 500";
        QTest::newRow("groups connection lost") << "itemGroups" << true << "Error making HTTP request: ";
        QTest::newRow("GST refused") << "gst_entry/" << false << "Error: 500";
        QTest::newRow("GST connection lost") << "gst_entry/" << true << "Error: ";
    }
    void failedListLoads()
    {
        QFETCH(QString, path);
        QFETCH(bool, drop);
        QFETCH(QString, consoleLine);
        seedGroups({"8-80"});
        seedGst({"5"});
        if (drop)
            server->dropPath("GET", path);
        else
            server->failPath("GET", path, 500);
        ItemInsertPage *screen = openLoaded();
        QVERIFY2(std::any_of(consoleLines.cbegin(), consoleLines.cend(),
                             [&](const QString &line) { return line.startsWith(consoleLine); }),
                 qPrintable(consoleLines.join('\n')));
        fillForm(screen, QStringLiteral("Cone"));
        if (path == QLatin1String("itemGroups")) {
            ui::clickButton(screen, QStringLiteral("SAVE"));
            // Nothing to save under: the screen says so instead of staying silent.
            QVERIFY(screen->groups().isEmpty());
            QCOMPARE(screen->errorText(), ItemInsertPage::noGroupsMessage);
            QVERIFY(server->drainRequests());
            QVERIFY(server->requests("POST", QStringLiteral("item_entry/")).isEmpty());
        } else {
            // An empty drop-down does not hinder the save, which stores the default rate.
            QCOMPARE(ui::field<QComboBox>(screen, QStringLiteral("GST(%)"))->count(), 0);
            QVERIFY(save(screen));
            QCOMPARE(texts(server->rows(QStringLiteral("item")), QStringLiteral("gst")), (QStringList{"18", "18"}));
        }
    }
};

CONEDESK_TEST_MAIN(TestItemInsertPage)
#include "test_item_insert_page.moc"
