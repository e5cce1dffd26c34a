#include "employees/other_worker_report.h"
#include "employees/other_worker_report_documents.h"

#include "platform/paginated_data_table.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QLabel>
#include <QtTest>

// The other workers report over the real data server: its order, its period and name filter, its pages.
class TestOtherWorkerReport : public QObject, private ScreenFixture
{
    Q_OBJECT
private:
    static QJsonObject work(const QString &name, const QString &shiftDate, const QString &from, const QString &to)
    {
        return QJsonObject{{"opOneName", name}, {"shiftdate", shiftDate}, {"fromDate", from}, {"toDate", to},
                           {"shiftType", "Morning"}, {"workingType", "Loading"}};
    }
    Other_Worker_Report *openLoaded()
    {
        auto *report = new Other_Worker_Report;
        navigator->push(report);
        [&] { QVERIFY(QTest::qWaitFor([&] { return ui::tableLines(report->table()) > 0; })); }();
        return report;
    }

private Q_SLOTS:
    void init() { QVERIFY2(startScreens(), qPrintable(server->errorString())); }
    void cleanup() { stopScreens(); }

    // Four rows around the period 10 to 12 March: before it, touching its start, inside it, after it; the rows
    // come newest shift date first, and an unreadable shift date last.
    void periodAndName_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("the period") << "" << QStringList{"Kavin (102)", "Mani (101)"};
        QTest::newRow("the period and a name") << "man" << QStringList{"Mani (101)"};
    }
    void periodAndName()
    {
        QFETCH(QString, search);
        server->seed("other_working",
                     QJsonArray{work("Selvi (103)", "2025-03-01 00:00:00.000", "2025-03-01 00:00:00.000",
                                     "2025-03-09 23:59:59.999"),
                                work("Mani (101)", "2025-03-02 00:00:00.000", "2025-03-05 00:00:00.000",
                                     "2025-03-10 00:00:00.000"),
                                work("Kavin (102)", "2025-03-03 00:00:00.000", "2025-03-11 00:00:00.000",
                                     "2025-03-11 12:00:00.000"),
                                work("Kala (104)", "bad", "2025-03-12 00:00:00.001", "2025-03-14 00:00:00.000")});
        Other_Worker_Report *report = openLoaded();
        QCOMPARE(ui::tableColumn(report->table(), 5),
                 (QStringList{"Kavin (102)", "Mani (101)", "Selvi (103)", "Kala (104)"}));
        ui::pickDate(report, "From Date", QDate(2025, 3, 10));
        ui::pickDate(report, "To Date", QDate(2025, 3, 12));
        ui::fill(report, "Employee Name", search);
        ui::clickButton(report, "Generate");
        QTEST(ui::tableColumn(report->table(), 5), "names");
    }

    void secondPageCountsOn()
    {
        QJsonArray rows;
        for (int i = 0; i < 30; ++i)
            rows.append(work(QStringLiteral("P%1").arg(i), "2025-03-01 00:00:00.000", "2025-03-01 00:00:00.000",
                             "2025-03-02 00:00:00.000"));
        server->seed("other_working", rows);
        Other_Worker_Report *report = openLoaded();
        report->table()->nextPage();
        QCOMPARE(ui::tableColumn(report->table(), 0).first(), QStringLiteral("26"));
    }

    // Print hands on exactly the rows the table shows, in its order; an empty table prints too.
    void printOpensTheListOfTheShownRows()
    {
        server->seed("other_working",
                     QJsonArray{work("Mani (101)", "2025-03-02 00:00:00.000", "2025-03-05 00:00:00.000", "2025-03-10 00:00:00.000"),
                                work("Kavin (102)", "2025-03-03 00:00:00.000", "2025-03-11 00:00:00.000", "2025-03-11 12:00:00.000")});
        Other_Worker_Report *report = openLoaded();
        ui::pickDate(report, "From Date", QDate(2025, 3, 11));
        ui::pickDate(report, "To Date", QDate(2025, 3, 12));
        ui::clickButton(report, "Generate");
        ui::clickButton(report, "Print");
        auto *list = ui::topPage<OtherWorkerReportPdf>(navigator.get());
        QVERIFY(list);
        QCOMPARE(list->records().size(), 1);
        QCOMPARE(list->records().first().toObject().value("opOneName").toString(), QStringLiteral("Kavin (102)"));
        QCOMPARE(list->titleLabel()->text(), QStringLiteral("Other Worker"));
        navigator->closeTop();

        ui::fill(report, "Employee Name", "nobody");
        ui::clickButton(report, "Generate");
        QCOMPARE(ui::tableLines(report->table()), 0);
        ui::clickButton(report, "Print");
        auto *empty = ui::topPage<OtherWorkerReportPdf>(navigator.get());
        QVERIFY(empty);
        QVERIFY(empty->records().isEmpty());
    }
};

CONEDESK_TEST_MAIN(TestOtherWorkerReport)
#include "test_other_worker_report.moc"
