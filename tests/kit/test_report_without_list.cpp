#include "report_fixture.h"

#include "support/test_main.h"

// A report page with no list behind it: it reads nothing, shows its headings over blank lines whatever is searched
// or generated, and its two date fields show one chosen day.
class TestReportWithoutList : public ReportFrameFixture
{
    Q_OBJECT

    static ReportDescription withoutList()
    {
        ReportDescription report = ReportDescription::of("customer_report", QStringLiteral("No List"));
        report.columns = {RecordColumn::key("Number", "custCode"), RecordColumn::key("Name", "custName")};
        report.blankLines = 2;
        report.detailsHeading.clear();
        report.oneChosenDay = ReportDescription::OneChosenDay{QStringLiteral("yyyy-MM-dd"), QDate(2100, 1, 1)};
        return report;
    }

    static QStringList cellsOf(const ReportFrame *frame)
    {
        QStringList cells;
        for (int line = 0; line < frame->model()->rowCount(); ++line) {
            for (int column = 0; column < frame->model()->columnCount(); ++column)
                cells << frame->model()->index(line, column).data().toString();
        }
        return cells;
    }

private Q_SLOTS:
    void init() { QVERIFY2(startScreens(), qPrintable(server->errorString())); }
    void cleanup() { stopScreens(); }

    // Searching and Generate leave the blank lines as they are, and nothing is asked of the data server.
    void readsNothingAndKeepsItsBlankLines()
    {
        seed({record("C1", "Arun", "2026-01-01 09:00:00.000")});
        auto *frame = new ReportFrame(withoutList());
        navigator->push(frame);
        QVERIFY(frame->hasFetched());
        QCOMPARE(ui::tableHeadings(frame->table()), (QStringList{"Number", "Name"}));
        QCOMPARE(cellsOf(frame), QStringList(4, QString()));
        ui::type(frame, "Search", "Arun");
        ui::clickButton(frame, "Generate");
        QCOMPARE(cellsOf(frame), QStringList(4, QString()));
        QCOMPARE(frame->shownCount(), 0);
        QCOMPARE(frame->errorText(), QString());
        QVERIFY(!frame->hasGenerated());
        QVERIFY(!labelShown(frame, "No Data Available"));
        QVERIFY(!labelShown(frame, "Report Details"));
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests().isEmpty());
    }

    // Both fields show today when the page opens; a day picked in either shows in both, in the page's format, and
    // the calendars end on the page's last day.
    void bothFieldsShowTheChosenDay()
    {
        auto *frame = new ReportFrame(withoutList());
        navigator->push(frame);
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(frame->fromField()->text(), today);
        QCOMPARE(frame->toField()->text(), today);
        QCOMPARE(frame->toField()->lastDate(), QDate(2100, 1, 1));
        QCOMPARE(frame->fromField()->firstDate(), QDate(2000, 1, 1));
        ui::pickDate(frame, "From Date", QDate(2040, 2, 29));
        QCOMPARE(frame->toField()->text(), QStringLiteral("2040-02-29"));
        QCOMPARE(frame->toField()->initialDate(), QDate(2040, 2, 29));
        ui::pickDate(frame, "To Date", QDate(2001, 1, 2));
        QCOMPARE(frame->fromField()->text(), QStringLiteral("2001-01-02"));
        QCOMPARE(frame->fromField()->date(), QDate(2001, 1, 2));
    }

    // A report with a list keeps its heading and reads its list.
    void aReportWithAListReadsIt()
    {
        seed({record("C1", "Arun", "2026-01-01 09:00:00.000")});
        ReportFrame *frame = openLoaded(description());
        QVERIFY(labelShown(frame, "Report Details"));
        QCOMPARE(frame->shownCount(), 1);
        QVERIFY(server->drainRequests());
        QCOMPARE(server->requests("GET", "getcustomers/").size(), 1);
    }
};

CONEDESK_TEST_MAIN(TestReportWithoutList)
#include "test_report_without_list.moc"
