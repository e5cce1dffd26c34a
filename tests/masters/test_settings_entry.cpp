#include "masters/settings_entry.h"
#include "support/test_main.h"
#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/navigator.h"
#include "shell/home.h"
#include "support/screen_fixture.h"
#include "support/test_data_server.h"
#include "kit/list_table_view.h"
#include "support/ui_helpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

// The unit and GST rate registers of the settings screen, driven as a user would against the real data server.
class TestSettingsEntry : public QObject, private ScreenFixture
{
    Q_OBJECT
private:

    SettingsEntry *open()
    {
        return openLoadedWhen<SettingsEntry>(
            [](auto *screen) { return screen->unitTab()->listBox()->state() != EntryListBox::State::Loading; });
    }
    GstEntry *openGstTab(SettingsEntry *screen)
    {
        screen->tabs()->setCurrentIndex(1);
        [&] { QTRY_VERIFY(screen->gstTab()->listBox()->state() != EntryListBox::State::Loading); }();
        return screen->gstTab();
    }
    static void chooseWord(UnItEntry *tab, const QString &word)
    {
        auto *combo = ui::field<QComboBox>(tab, QStringLiteral("Unit"));
        const int index = combo->findText(word);
        QVERIFY2(index >= 0, qPrintable(word));
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }
    static QList<QStringList> listed(SettingsTab *tab)
    {
        QList<QStringList> rows;
        ListTableView *table = tab->listTable();
        const int columns = table->model()->columnCount();
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            QStringList texts;
            for (int column = 0; column + 1 < columns; ++column)
                texts << table->cellText(row, column);
            rows << texts;
        }
        return rows;
    }
    static void pressDeleteOfRow(SettingsTab *tab, int row)
    {
        ui::pressRowAction(tab->listTable(), row, tab->listTable()->model()->columnCount() - 1, QStringLiteral("Delete"));
    }
    void saveAndWait(SettingsTab *tab)
    {
        QSignalSpy finished(tab, &SettingsTab::saveFinished);
        ui::clickButton(tab, QStringLiteral("SAVE"));
        QVERIFY(finished.wait(20000));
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

    void packSizeCheck_data()
    {
        QTest::addColumn<QString>("packSize");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "* Enter a Pack Size";
        QTest::newRow("zero") << "0" << "* Pack Size cannot be zero";
        QTest::newRow("two zeros") << "00" << "";
        QTest::newRow("four digits") << "1000" << "";
    }
    void packSizeCheck()
    {
        QFETCH(QString, packSize);
        QFETCH(QString, message);
        QCOMPARE(UnItEntry::packSizeMessage(packSize), message);
    }

    void unitListAndWhatThePackSizeFieldTakes()
    {
        server->seed(QStringLiteral("unit"), QJsonArray{QJsonObject{{"unit", "25"}, {"packsize", "Kg"}},
                                                        QJsonObject{{"unit", "40"}, {"packsize", QJsonValue()}}});
        SettingsEntry *screen = open();
        QCOMPARE(screen->tabs()->currentIndex(), 0);
        QCOMPARE(screen->tabs()->tabText(0), QStringLiteral("Unit Entry"));
        QCOMPARE(screen->tabs()->tabText(1), QStringLiteral("GST Entry"));
        UnItEntry *tab = screen->unitTab();
        QTRY_COMPARE(tab->listBox()->state(), EntryListBox::State::Content);
        QCOMPARE(listed(tab), (QList<QStringList>{{"1", "Kg", "25"}, {"2", " ", "40"}}));
        QCOMPARE(tab->listTable()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Unit per"));
        auto *combo = ui::field<QComboBox>(tab, QStringLiteral("Unit"));
        QCOMPARE(combo->currentIndex(), -1);
        QStringList words;
        for (int i = 0; i < combo->count(); ++i)
            words << combo->itemText(i);
        QCOMPARE(words, (QStringList{"Kg", "Litre", "Nos", "Pack"}));

        ui::type(tab, QStringLiteral("Pack Size"), QStringLiteral("1a.2345"));
        QCOMPARE(ui::field<QLineEdit>(tab, QStringLiteral("Pack Size"))->text(), QStringLiteral("1234"));

        // Choosing a word draws the tab again, which reads the list again.
        const int loads = server->requests("GET", QStringLiteral("unit_entry")).size();
        chooseWord(tab, QStringLiteral("Nos"));
        QTRY_COMPARE(server->requests("GET", QStringLiteral("unit_entry")).size(), loads + 1);
    }

    void zeroPackSizeIsRefusedAndTwoZerosStored()
    {
        SettingsEntry *screen = open();
        UnItEntry *tab = screen->unitTab();
        ui::clickButton(tab, QStringLiteral("SAVE"));
        QCOMPARE(tab->message(), QStringLiteral("* Enter a Pack Size"));
        ui::fill(tab, QStringLiteral("Pack Size"), QStringLiteral("0"));
        ui::clickButton(tab, QStringLiteral("SAVE"));
        QCOMPARE(tab->message(), QStringLiteral("* Pack Size cannot be zero"));
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("POST", QStringLiteral("unit_entry/")).isEmpty());

        ui::fill(tab, QStringLiteral("Pack Size"), QStringLiteral("00"));
        chooseWord(tab, QStringLiteral("Pack"));
        saveAndWait(tab);
        QCOMPARE(tab->message(), QString());
        QCOMPARE(ui::alertText(QStringLiteral("Unit")), QStringLiteral("Saved Successfully"));
        QVERIFY(consoleLines.contains(QStringLiteral("Data inserted successfully")));
        const auto posts = server->requests("POST", QStringLiteral("unit_entry/"));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().header("Content-Type"), QByteArray("application/json; charset=UTF-8"));
        QCOMPARE(posts.first().json().object(),
                 (QJsonObject{{"dataToInsert", QJsonObject{{"unit", "00"}, {"packsize", "Pack"}}}}));
        QCOMPARE(posts.first().body, QByteArray("{\"dataToInsert\":{\"unit\":\"00\",\"packsize\":\"Pack\"}}"));

        // "OK" opens a new settings screen, which lists the new unit.
        ui::pressAlertButton(QStringLiteral("Unit"), QStringLiteral("OK"));
        auto *fresh = ui::topPage<SettingsEntry>(navigator.get());
        QVERIFY(fresh != screen);
        QTRY_COMPARE(fresh->unitTab()->listBox()->state(), EntryListBox::State::Content);
        QCOMPARE(listed(fresh->unitTab()), (QList<QStringList>{{"1", "Pack", "00"}}));
    }

    void unitDuplicateTest_data()
    {
        QTest::addColumn<QString>("packSize");
        QTest::addColumn<QString>("word"); // "" for none chosen
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("same size and word") << "25" << "Kg" << true;
        QTest::newRow("same size, other word") << "25" << "Nos" << false;
        QTest::newRow("same size, no word, stored with a word") << "25" << "" << false;
        QTest::newRow("same size and no word") << "40" << "" << true;
        QTest::newRow("word chosen, stored without") << "40" << "Kg" << false;
        QTest::newRow("leading zero is another size") << "025" << "Kg" << false;
    }
    void unitDuplicateTest()
    {
        QFETCH(QString, packSize);
        QFETCH(QString, word);
        QFETCH(bool, duplicate);
        server->seed(QStringLiteral("unit"), QJsonArray{QJsonObject{{"unit", "25"}, {"packsize", "Kg"}},
                                                        QJsonObject{{"unit", "40"}, {"packsize", QJsonValue()}}});
        SettingsEntry *screen = open();
        UnItEntry *tab = screen->unitTab();
        ui::fill(tab, QStringLiteral("Pack Size"), packSize);
        if (!word.isEmpty())
            chooseWord(tab, word);
        saveAndWait(tab);
        if (duplicate) {
            QCOMPARE(ui::alertText(QStringLiteral("Alert")), QStringLiteral("Unit already exists"));
            QVERIFY(server->drainRequests());
            QVERIFY(server->requests("POST", QStringLiteral("unit_entry/")).isEmpty());
            QCOMPARE(server->rows(QStringLiteral("unit")).size(), 2);
            ui::pressAlertButton(QStringLiteral("Alert"), QStringLiteral("OK"));
            QVERIFY(ui::topPage<SettingsEntry>(navigator.get()) != screen);
            return;
        }
        QCOMPARE(ui::alertText(QStringLiteral("Unit")), QStringLiteral("Saved Successfully"));
        const QJsonArray stored = server->rows(QStringLiteral("unit"));
        QCOMPARE(stored.size(), 3);
        QCOMPARE(stored.last()[QStringLiteral("unit")].toString(), packSize);
        QCOMPARE(stored.last()[QStringLiteral("packsize")],
                 word.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(word));
    }

    // A unit without a word, saved twice (the second time from the same screen after its alert was clicked
    // away, and with a press while the first save runs): stored once.
    void unitWithoutWordIsStoredOnce()
    {
        SettingsEntry *screen = open();
        UnItEntry *tab = screen->unitTab();
        ui::fill(tab, QStringLiteral("Pack Size"), QStringLiteral("12"));
        QSignalSpy finished(tab, &SettingsTab::saveFinished);
        auto *save = ui::button(tab, QStringLiteral("SAVE"));
        save->click();
        QVERIFY(tab->isSaving());
        QVERIFY(!save->isEnabled());
        save->click();
        QVERIFY(finished.wait());
        QCOMPARE(finished.size(), 1);
        QVERIFY(server->drainRequests());
        QCOMPARE(server->requests("POST", QStringLiteral("unit_entry/")).size(), 1);
        QCOMPARE(tab->lastRecord(), (QJsonObject{{"unit", "12"}, {"packsize", QJsonValue()}}));

        ui::clickOutsideAlert(QStringLiteral("Unit"));
        ui::waitForNoAlert(QStringLiteral("Unit"));
        saveAndWait(tab);
        QCOMPARE(ui::alertText(QStringLiteral("Alert")), QStringLiteral("Unit already exists"));
        QVERIFY(server->drainRequests());
        QCOMPARE(server->requests("POST", QStringLiteral("unit_entry/")).size(), 1);
        QCOMPARE(server->rows(QStringLiteral("unit")).size(), 1);
    }

    void resetClearsThePackSizeAndItsMessage()
    {
        SettingsEntry *screen = open();
        UnItEntry *tab = screen->unitTab();
        ui::fill(tab, QStringLiteral("Pack Size"), QStringLiteral("0"));
        ui::clickButton(tab, QStringLiteral("SAVE"));
        QCOMPARE(tab->message(), QStringLiteral("* Pack Size cannot be zero"));
        chooseWord(tab, QStringLiteral("Kg"));
        ui::clickButton(tab, QStringLiteral("RESET"));
        QCOMPARE(tab->message(), QString());
        QCOMPARE(ui::field<QLineEdit>(tab, QStringLiteral("Pack Size"))->text(), QString());
        QCOMPARE(ui::field<QComboBox>(tab, QStringLiteral("Unit"))->currentText(), QStringLiteral("Kg"));
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("POST", QStringLiteral("unit_entry/")).isEmpty());
        QVERIFY(!ui::alertShown(QStringLiteral("Confirmation")));

        GstEntry *gst = openGstTab(screen);
        ui::clickButton(gst, QStringLiteral("SAVE"));
        QCOMPARE(gst->message(), QStringLiteral("* Enter a GST"));
        ui::type(gst, QStringLiteral("GST(%)"), QStringLiteral("18"));
        ui::clickButton(gst, QStringLiteral("RESET"));
        QCOMPARE(gst->message(), QString());
        QCOMPARE(ui::field<QLineEdit>(gst, QStringLiteral("GST(%)"))->text(), QString());
    }

    void unitDeleteOpensAnewScreenAtOnce()
    {
        server->seed(QStringLiteral("unit"), QJsonArray{QJsonObject{{"unit", "25"}, {"packsize", "Kg"}}});
        const qint64 id = server->rows(QStringLiteral("unit")).first()[QStringLiteral("id")].toInteger();
        SettingsEntry *screen = open();
        UnItEntry *tab = screen->unitTab();
        QTRY_COMPARE(tab->listBox()->state(), EntryListBox::State::Content);
        pressDeleteOfRow(tab, 0);
        QCOMPARE(ui::alertText(QStringLiteral("Delete")), QStringLiteral("Are you sure you want to delete the unit?"));
        ui::pressAlertButton(QStringLiteral("Delete"), QStringLiteral("No"));
        ui::waitForNoAlert(QStringLiteral("Delete"));
        QCOMPARE(navigator->top(), screen);

        pressDeleteOfRow(tab, 0);
        QSignalSpy finished(tab, &SettingsTab::deleteFinished);
        ui::pressAlertButton(QStringLiteral("Delete"), QStringLiteral("Yes"));
        QVERIFY(ui::topPage<SettingsEntry>(navigator.get()) != screen);
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(ui::alertText(QStringLiteral("Unit")), QStringLiteral("Deleted Successfully"));
        QCOMPARE(server->requests("DELETE", "unit_delete/" + QString::number(id)).size(), 1);
        QVERIFY(server->rows(QStringLiteral("unit")).isEmpty());
        ui::pressAlertButton(QStringLiteral("Unit"), QStringLiteral("OK"));
        auto *last = ui::topPage<SettingsEntry>(navigator.get());
        QTRY_COMPARE(last->unitTab()->listBox()->state(), EntryListBox::State::Content);
        QCOMPARE(last->unitTab()->listTable()->model()->rowCount(), 0);
        QCOMPARE(navigator->depth(), 3);
    }

    void failedDeleteShowsNothing_data()
    {
        QTest::addColumn<int>("tabIndex");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("consoleLine");
        QTest::newRow("unit refused") << 0 << false << "Error deleting UNIT: 500";
        QTest::newRow("unit dropped") << 0 << true << "Failed to delete UNIT: ";
        QTest::newRow("GST refused") << 1 << false << "Error deleting gst: 500";
        QTest::newRow("GST dropped") << 1 << true << "Failed to delete gst: ";
    }
    void failedDeleteShowsNothing()
    {
        QFETCH(int, tabIndex);
        QFETCH(bool, drop);
        QFETCH(QString, consoleLine);
        server->seed(QStringLiteral("unit"), QJsonArray{QJsonObject{{"unit", "25"}, {"packsize", "Kg"}}});
        server->seed(QStringLiteral("gst_rate"), QJsonArray{QJsonObject{{"gst", "18"}}});
        const QString table = tabIndex == 0 ? QStringLiteral("unit") : QStringLiteral("gst_rate");
        const qint64 id = server->rows(table).first()[QStringLiteral("id")].toInteger();
        const QString path = (tabIndex == 0 ? "unit_delete/" : "gst_delete/") + QString::number(id);
        if (drop)
            server->dropPath("DELETE", path);
        else
            server->failPath("DELETE", path, 500);
        SettingsEntry *screen = open();
        SettingsTab *tab = tabIndex == 0 ? static_cast<SettingsTab *>(screen->unitTab()) : openGstTab(screen);
        QTRY_COMPARE(tab->listBox()->state(), EntryListBox::State::Content);
        pressDeleteOfRow(tab, 0);
        QSignalSpy finished(tab, &SettingsTab::deleteFinished);
        ui::pressAlertButton(QStringLiteral("Delete"), QStringLiteral("Yes"));
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.first().first().toBool(), false);
        QVERIFY2(!consoleLines.filter(consoleLine).isEmpty(), qPrintable(consoleLines.join('\n')));
        QVERIFY(!ui::alertShown(QStringLiteral("Unit")));
        QVERIFY(!ui::alertShown(QStringLiteral("GST")));
        QCOMPARE(server->rows(table).size(), 1);
        if (!drop) // Qt itself sends a request again once when its connection drops
            QCOMPARE(server->requests("DELETE", path).size(), 1);
    }

    void failedListLoadShowsTheError_data()
    {
        QTest::addColumn<int>("tabIndex");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("text");
        QTest::newRow("unit refused")
            << 0 << false << "Error: Failed to load unit entries: Error loading unit entries: 500";
        QTest::newRow("unit dropped") << 0 << true << "Error: Failed to load unit entries: ";
        QTest::newRow("GST refused") << 1 << false << "Error: Failed to load gst entries: Error loading gst entries: 500";
        QTest::newRow("GST dropped") << 1 << true << "Error: Failed to load gst entries: ";
    }
    void failedListLoadShowsTheError()
    {
        QFETCH(int, tabIndex);
        QFETCH(bool, drop);
        QFETCH(QString, text);
        const QString path = tabIndex == 0 ? QStringLiteral("unit_entry") : QStringLiteral("gst_entry");
        if (drop)
            server->dropPath("GET", path);
        else
            server->failPath("GET", path, 500);
        SettingsEntry *screen = open();
        SettingsTab *tab = tabIndex == 0 ? static_cast<SettingsTab *>(screen->unitTab()) : openGstTab(screen);
        QTRY_VERIFY(tab->listBox()->text().startsWith(text));
        if (drop)
            QVERIFY(tab->listBox()->text().size() > text.size());

        // A save whose duplicate test cannot read the list ends without an alert and sends nothing.
        ui::fill(tab, tabIndex == 0 ? QStringLiteral("Pack Size") : QStringLiteral("GST(%)"), QStringLiteral("12"));
        saveAndWait(tab);
        QVERIFY(!ui::alertShown(QStringLiteral("Alert")));
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("POST", path + "/").isEmpty());
        QVERIFY(!consoleLines.filter(text.mid(7)).isEmpty());
    }

    void failedPostShowsNothingAndKeepsTheText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("consoleLine");
        QTest::newRow("refused") << 500 << "Error: Failed to insert data";
        QTest::newRow("an exact repeat refused by the server") << 409 << "Error: Failed to insert data";
    }
    void failedPostShowsNothingAndKeepsTheText()
    {
        QFETCH(int, status);
        QFETCH(QString, consoleLine);
        server->failPath("POST", QStringLiteral("gst_entry/"), status);
        SettingsEntry *screen = open();
        GstEntry *tab = openGstTab(screen);
        ui::type(tab, QStringLiteral("GST(%)"), QStringLiteral("18"));
        saveAndWait(tab);
        QVERIFY(consoleLines.contains(consoleLine));
        QVERIFY(consoleLines.contains(QStringLiteral("Failed to insert data")));
        QVERIFY(!ui::alertShown(QStringLiteral("GST")));
        QCOMPARE(ui::field<QLineEdit>(tab, QStringLiteral("GST(%)"))->text(), QStringLiteral("18"));
        QVERIFY(ui::button(tab, QStringLiteral("SAVE"))->isEnabled());
    }

    void gstFieldKeepsTheRateShape_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("third digit starts the fraction") << "123" << "12.3";
        QTest::newRow("fourth digit dropped") << "1234" << "12.3";
        QTest::newRow("letters") << "abc" << "";
        QTest::newRow("one point: a second is not taken") << "1.2.3" << "1.2";
        QTest::newRow("one digit after the point") << "5.75" << "5.7";
        QTest::newRow("a lone point") << "." << ".";
        QTest::newRow("letters among digits") << "1x8%" << "18";
    }
    void gstFieldKeepsTheRateShape()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        SettingsEntry *screen = open();
        GstEntry *tab = openGstTab(screen);
        ui::type(tab, QStringLiteral("GST(%)"), typed);
        auto *field = ui::field<QLineEdit>(tab, QStringLiteral("GST(%)"));
        QCOMPARE(field->text(), shown);
        QCOMPARE(field->cursorPosition(), int(shown.size()));
        field->setCursorPosition(0);
        QCOMPARE(field->cursorPosition(), int(shown.size()));
    }

    void gstDuplicateTest_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("same rate") << "18" << true;
        QTest::newRow("same value, other text") << "18.0" << false;
        QTest::newRow("a new rate") << "12.5" << false;
        QTest::newRow("a lone point passes the check") << "." << false;
    }
    void gstDuplicateTest()
    {
        QFETCH(QString, typed);
        QFETCH(bool, duplicate);
        server->seed(QStringLiteral("gst_rate"), QJsonArray{QJsonObject{{"gst", "18"}}, QJsonObject{{"gst", "5"}}});
        SettingsEntry *screen = open();
        GstEntry *tab = openGstTab(screen);
        QCOMPARE(listed(tab), (QList<QStringList>{{"1", "18"}, {"2", "5"}}));
        QCOMPARE(tab->listTable()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("GST (%)"));
        ui::type(tab, QStringLiteral("GST(%)"), typed);
        saveAndWait(tab);
        if (duplicate) {
            QCOMPARE(ui::alertText(QStringLiteral("Alert")), QStringLiteral("GST already exists"));
            QVERIFY(server->drainRequests());
            QVERIFY(server->requests("POST", QStringLiteral("gst_entry/")).isEmpty());
            return;
        }
        QCOMPARE(ui::alertText(QStringLiteral("GST")), QStringLiteral("Saved Successfully"));
        QCOMPARE(server->requests("POST", QStringLiteral("gst_entry/")).first().json().object(),
                 (QJsonObject{{"dataToInsert", QJsonObject{{"gst", typed}}}}));
        QCOMPARE(server->rows(QStringLiteral("gst_rate")).last()[QStringLiteral("gst")].toString(), typed);

        // The new screen starts on the unit tab, also after a GST rate was saved.
        ui::pressAlertButton(QStringLiteral("GST"), QStringLiteral("OK"));
        auto *fresh = ui::topPage<SettingsEntry>(navigator.get());
        QVERIFY(fresh != screen);
        QCOMPARE(fresh->tabs()->currentIndex(), 0);
    }

    void gstDeleteClosesTheDialogAndDeletes()
    {
        server->seed(QStringLiteral("gst_rate"), QJsonArray{QJsonObject{{"gst", "18"}}, QJsonObject{{"gst", "5"}}});
        const qint64 id = server->rows(QStringLiteral("gst_rate")).first()[QStringLiteral("id")].toInteger();
        SettingsEntry *screen = open();
        GstEntry *tab = openGstTab(screen);
        QTRY_COMPARE(tab->listBox()->state(), EntryListBox::State::Content);
        pressDeleteOfRow(tab, 0);
        QCOMPARE(ui::alertText(QStringLiteral("Delete")), QStringLiteral("Are you sure you want to delete the GST?"));
        QSignalSpy finished(tab, &SettingsTab::deleteFinished);
        ui::pressAlertButton(QStringLiteral("Delete"), QStringLiteral("Yes"));
        ui::waitForNoAlert(QStringLiteral("Delete"));
        QCOMPARE(navigator->top(), screen);
        QVERIFY(finished.wait());
        QCOMPARE(ui::alertText(QStringLiteral("GST")), QStringLiteral("Deleted Successfully"));
        QCOMPARE(server->requests("DELETE", "gst_delete/" + QString::number(id)).size(), 1);
        QCOMPARE(server->rows(QStringLiteral("gst_rate")).size(), 1);
        ui::pressAlertButton(QStringLiteral("GST"), QStringLiteral("OK"));
        auto *fresh = ui::topPage<SettingsEntry>(navigator.get());
        QVERIFY(fresh != screen);
        QCOMPARE(fresh->tabs()->currentIndex(), 0);
    }

    void eachSwitchToTheGstTabReadsItsList()
    {
        SettingsEntry *screen = open();
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("GET", QStringLiteral("gst_entry")).isEmpty());
        openGstTab(screen);
        QCOMPARE(server->requests("GET", QStringLiteral("gst_entry")).size(), 1);
        server->seed(QStringLiteral("gst_rate"), QJsonArray{QJsonObject{{"gst", "28"}}});
        screen->tabs()->setCurrentIndex(0);
        GstEntry *tab = openGstTab(screen);
        QTRY_COMPARE(listed(tab), (QList<QStringList>{{"1", "28"}}));
        QCOMPARE(server->requests("GET", QStringLiteral("gst_entry")).size(), 2);
    }

    void closingWhileLoadingIsSafe()
    {
        navigator->push(new Home);
        auto *screen = new SettingsEntry;
        navigator->push(screen);
        QPointer<SettingsEntry> guard = screen;
        navigator->closeTop();
        QTRY_VERIFY(guard.isNull());
        QTRY_VERIFY(!server->requests("GET", QStringLiteral("unit_entry")).isEmpty());
    }
};

CONEDESK_TEST_MAIN(TestSettingsEntry)
#include "test_settings_entry.moc"
