#include "daily_work/daily_work_view.h"

#include "kit/view_state.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

namespace {

QStringList viewLine(const QTableWidget *table, int line)
{
    QStringList cells;
    for (int column = 0; column < table->columnCount(); ++column)
        cells << (table->item(line, column) ? table->item(line, column)->text() : QString());
    return cells;
}

QJsonObject dayRow(const QString &machineName, const QString &gsm, const QJsonValue &itemGroup)
{
    QJsonObject row{{"machineType", "Winding"}, {"shiftType", "Morning"}, {"machineName", machineName},
                    {"createDate", "2024-05-01"}, {"gsm", gsm}, {"itemName", "Cone A"},
                    {"num_of_production", "1200"}};
    if (!itemGroup.isUndefined())
        row.insert("itemGroup", itemGroup);
    return row;
}

} // namespace

// The daily work view as the daily work status report opens it, with its ten values, against the real data
// server's rows.
class TestDailyWorkView : public QObject, private ScreenFixture
{
    Q_OBJECT

    DailyWorkView *open(const QString &machineName = QStringLiteral("W 1&2"))
    {
        const QJsonArray reportRows{QJsonObject{{"machineName", machineName}}};
        auto *view = new DailyWorkView(QStringLiteral("Mala"), QStringLiteral("null"), reportRows,
                                       QStringLiteral("2024-05-01"), QStringLiteral("40"), machineName,
                                       QStringLiteral("Winding"), QStringLiteral("Ravi"), QStringLiteral("Morning"),
                                       QStringLiteral("22000"));
        navigator->push(view);
        [&] { QTRY_VERIFY(view->hasLoaded()); }();
        return view;
    }

private Q_SLOTS:
    void init() { QVERIFY2(startScreens(), qPrintable(server->errorString())); }
    void cleanup() { stopScreens(); }

    // The ten values land where their names say; the date as "dd-MM-yyyy"; the report's list is kept.
    void showsTheValuesItWasGiven()
    {
        DailyWorkView *view = open();
        QCOMPARE(ui::field<QLabel>(view, "Date")->text(), QString("01-05-2024"));
        const QList<std::pair<QString, QString>> shown{
            {"Shift", "Morning"},       {"Machine", "Winding"},  {"Machine Name", "W 1&2"},
            {"Production", "22000"},    {"Person 1", "Ravi"},    {"Person 2", "Mala"},
            {"Person 3", "null"},       {"Extra Production", "40"}};
        for (const auto &[label, value] : shown)
            QCOMPARE(ui::field<QLineEdit>(view, label)->text(), value);
        QCOMPARE(view->reportRows().size(), 1);
    }

    // The lines of that day, shift, machine and type, asked with every value percent-encoded and read back as
    // sent; a line without an item group shows "N/A".
    void listsTheLinesOfThatDay()
    {
        server->seed(QStringLiteral("daily_work_status"),
                     QJsonArray{dayRow("W 1&2", "gsm 120", "7-70"), dayRow("W 3", "gsm 80", "7-70"),
                                dayRow("W 1&2", "gsm 90", QJsonValue::Undefined)});
        DailyWorkView *view = open();
        const QList<TestDataServer::LoggedRequest> asked = server->requests("GET", "daily_work_status_view");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().target,
                 QString("/daily_work_status_view?createDate=2024-05-01&shiftType=Morning&machineName=W%201%262"
                         "&machineType=Winding"));
        QTableWidget *table = view->linesTable();
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(viewLine(table, 0), (QStringList{"1", "gsm 120", "7-70", "Cone A", "1200"}));
        QCOMPARE(viewLine(table, 1), (QStringList{"2", "gsm 90", "N/A", "Cone A", "1200"}));
        QCOMPARE(view->linesBox()->state(), ViewStateBox::Filled);
    }

    void anEmptyDayShowsTheHeadingsAlone()
    {
        DailyWorkView *view = open();
        QCOMPARE(view->linesTable()->rowCount(), 0);
        QCOMPARE(view->linesBox()->state(), ViewStateBox::Filled);
    }

    // A failed look-up leaves the values in place and tells the failure where the table would be.
    void aFailedLookUpShowsItsError()
    {
        server->failPath("GET", "daily_work_status_view", 500);
        DailyWorkView *view = open();
        QCOMPARE(view->linesBox()->state(), ViewStateBox::Failed);
        QCOMPARE(view->linesBox()->text(), QString("Error: Failed to load unit entries: Error loading unit entries: 500"));
        QCOMPARE(ui::field<QLineEdit>(view, "Machine Name")->text(), QString("W 1&2"));
    }
};

CONEDESK_TEST_MAIN(TestDailyWorkView)
#include "test_daily_work_view.moc"
