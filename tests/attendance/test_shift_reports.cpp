#include "attendance/shift_documents.h"
#include "attendance/shift_report.h"

#include "platform/date_picker_field.h"
#include "platform/paginated_data_table.h"
#include "platform/type_ahead_field.h"
#include "kit/report_records.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

QJsonObject week(int id, const QString &code, const QString &name, const QString &from, const QString &to,
                 const QString &shiftType)
{
    return QJsonObject{{"id", id}, {"emp_code", code}, {"first_name", name}, {"fromDate", from}, {"toDate", to},
                       {"shiftType", shiftType}};
}

QJsonObject punch(const QJsonValue &id, const QString &code, const QString &at)
{
    QJsonObject row{{"emp_code", code}, {"first_name", "Worker " + code}, {"date", at}, {"punch_time", at}};
    if (!id.isUndefined())
        row.insert("id", id);
    return row;
}

QList<Row> rowsOf(const QJsonArray &array)
{
    QList<Row> rows;
    for (const QJsonValue &value : array)
        rows << value.toObject();
    return rows;
}

QDateTime midnight(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0));
}

} // namespace

// The shift and punch reports: what their keys, dates and columns make of the rows, and each screen over the real
// data server.
class TestShiftReports : public QObject, private ScreenFixture
{
    Q_OBJECT
private:
    static QStringList shown(ReportFrame *screen, int column)
    {
        screen->runPendingSearch();
        return ui::tableColumn(screen->table(), column);
    }
    static bool noDataShown(QWidget *screen)
    {
        for (auto *label : screen->findChildren<QLabel *>())
            if (label->text() == QStringLiteral("No Data Available"))
                return label->isVisibleTo(screen);
        return false;
    }
    static void generate(ReportFrame *screen, const QDate &from, const QDate &to)
    {
        if (from.isValid())
            screen->fromField()->setDate(from);
        if (to.isValid())
            screen->toField()->setDate(to);
        ui::clickButton(screen, QStringLiteral("Generate"));
        screen->runPendingSearch();
    }

private Q_SLOTS:
    void init() { QVERIFY2(startScreens(QSize(1400, 1000)), qPrintable(server->errorString())); }
    void cleanup() { stopScreens(); }

    // A week is shown for a range it touches at either end.
    void theWeeksThatTouchTheRange_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<bool>("shown");
        QTest::newRow("7 to 10 January") << midnight(2025, 1, 7) << midnight(2025, 1, 10) << true;
        QTest::newRow("25 December to 1 January") << midnight(2024, 12, 25) << midnight(2025, 1, 1) << true;
        QTest::newRow("8 to 10 January") << midnight(2025, 1, 8) << midnight(2025, 1, 10) << false;
        QTest::newRow("within the week") << midnight(2025, 1, 3) << midnight(2025, 1, 4) << true;
        QTest::newRow("the week before") << midnight(2024, 12, 24) << midnight(2024, 12, 31) << false;
    }
    void theWeeksThatTouchTheRange()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        const ReportDateRule rule = *ShiftReport::description().dates;
        QTEST(rule.passes(week(1, "E01", "Arun", "2025-01-01", "2025-01-07", "Night"), from, to), "shown");
        QVERIFY(!rule.passes(week(1, "E01", "Arun", "2025-01-01", "", "Night"), from, to));
        // Unset or reversed dates are ignored without a word.
        QCOMPARE(rule.refusal(QDateTime(), to), std::optional<QString>(QString()));
        QCOMPARE(rule.refusal(to.addDays(1), to), std::optional<QString>(QString()));
    }

    void shiftSearchAndSuggestions()
    {
        const QList<Row> rows = rowsOf({week(1, "E01", "Arun", "2025-01-01", "2025-01-07", "Night"),
                                        week(2, "E02", "Karun", "2025-01-04", "2025-01-10", "General"),
                                        week(3, "E03", "Bala", "2025-01-06", "2025-01-12", "Morning")});
        const ReportKeys keys = ShiftReport::description().keys;
        const auto codes = [](const QList<Row> &found) {
            QStringList shown;
            for (const Row &row : found)
                shown << rowText(row, "emp_code");
            return shown;
        };
        QCOMPARE(codes(ReportRecords::searched(rows, keys, "NIGHT")), QStringList{"E01"});
        QCOMPARE(codes(ReportRecords::searched(rows, keys, "e02")), QStringList{"E02"});
        QCOMPARE(codes(ReportRecords::searched(rows, keys, "run")), (QStringList{"E01", "E02"}));
        QCOMPARE(codes(ReportRecords::listed(rows, keys)), (QStringList{"E03", "E02", "E01"})); // newest week first
        QCOMPARE(ReportRecords::suggestions(rows, keys, "M"), QStringList{"Morning"});
        QCOMPARE(ReportRecords::suggestions(rows, keys, "e"), (QStringList{"E01", "E02", "E03"}));
    }

    void theShiftReportShowsTheRegister()
    {
        server->seed("shift_data",
                     QJsonArray{QJsonObject{{"first_name", "Arun"}, {"emp_code", "E01"}, {"shiftType", "Night"},
                                            {"fromDate", "2025-01-01"}, {"toDate", "2025-01-07"}},
                                QJsonObject{{"first_name", "Arun"}, {"emp_code", "E01"}, {"alterEmp", "Name"},
                                            {"alterEmpID", "E05"}, {"shiftType", "Night"}, {"fromDate", "2025-01-08"},
                                            {"toDate", "2025-01-09"}},
                                QJsonObject{{"first_name", "Bala"}, {"shiftType", "General"}}});
        auto *screen = openLoaded<ShiftReport>();
        QCOMPARE(shown(screen, 1), (QStringList{"E01", "E01", "null"}));
        QCOMPARE(shown(screen, 3), (QStringList{"08-01-2025", "01-01-2025", ""}));
        QCOMPARE(shown(screen, 4), (QStringList{"09-01-2025", "07-01-2025", ""}));
        QCOMPARE(shown(screen, 6), (QStringList{"Name - (E05)", "", ""}));
        QVERIFY(screen->printButton()->isVisibleTo(screen));

        generate(screen, QDate(2025, 1, 8), QDate(2025, 1, 10));
        QCOMPARE(screen->errorText(), QString());
        QCOMPARE(shown(screen, 6), QStringList{"Name - (E05)"});
        generate(screen, QDate(2025, 1, 10), QDate(2025, 1, 8)); // ignored
        QCOMPARE(screen->errorText(), QString());
        QCOMPARE(shown(screen, 6), QStringList{"Name - (E05)"});
        // Generate keeps the weeks in the data server's order, the older week first as it was stored; a fresh
        // screen lists them newest first again.
        generate(screen, QDate(2025, 1, 1), QDate(2025, 1, 10));
        QCOMPARE(shown(screen, 3), (QStringList{"01-01-2025", "08-01-2025"}));
        // Typing does not filter: only the next Generate reads the search.
        ui::type(screen, QStringLiteral("Search"), QStringLiteral("Bala"));
        QCOMPARE(shown(screen, 3), (QStringList{"01-01-2025", "08-01-2025"}));
        ui::clickButton(screen, QStringLiteral("Refresh"));
        QTRY_VERIFY(navigator->top() != screen);
        auto *fresh = qobject_cast<ShiftReport *>(navigator->top());
        QVERIFY(fresh);
        QTRY_VERIFY(fresh->hasFetched());
        QCOMPARE(shown(fresh, 3), (QStringList{"08-01-2025", "01-01-2025", ""}));
    }

    void anEmptyShiftReportOffersNoPrint()
    {
        auto *screen = openLoaded<ShiftReport>();
        QVERIFY(noDataShown(screen));
        QVERIFY(!screen->printButton()->isVisibleTo(screen));
    }

    // Repeats of one id are listed once, the first the server sent; so are the punches without an id.
    void onePunchPerId()
    {
        const QList<Row> rows = rowsOf({punch(1, "E01", "2025-03-02T08:00:00"), punch(1, "E02", "2025-03-03T08:00:00"),
                                        punch(1, "E03", "2025-03-04T08:00:00"), punch(QJsonValue(), "E04", "2025-03-01T08:00:00"),
                                        punch(QJsonValue(), "E05", "2025-03-05T08:00:00"),
                                        punch(2, "E06", "2025-03-06T08:00:00")});
        QStringList codes;
        for (const Row &row : ReportRecords::listed(rows, Punch::description().keys))
            codes << rowText(row, "emp_code");
        QCOMPARE(codes, (QStringList{"E06", "E01", "E04"}));
    }

    void thePunchRange_data()
    {
        QTest::addColumn<QString>("at");
        QTest::addColumn<bool>("shown");
        QTest::newRow("5 March 23:59") << "2025-03-05T23:59:00" << true;
        QTest::newRow("6 March 00:00") << "2025-03-06T00:00:00" << true;
        QTest::newRow("6 March 00:01") << "2025-03-06T00:01:00" << false;
        QTest::newRow("1 March 00:00") << "2025-03-01T00:00:00" << true;
        QTest::newRow("28 February 23:59") << "2025-02-28T23:59:00" << false;
        QTest::newRow("no date") << "soon" << false;
    }
    void thePunchRange()
    {
        QFETCH(QString, at);
        const ReportDateRule rule = *Punch::description().dates;
        QTEST(rule.passes(punch(1, "E01", at), midnight(2025, 3, 1), midnight(2025, 3, 5)), "shown");
    }

    void thePunchReport()
    {
        server->seed("punch", QJsonArray{punch(1, "E012", "2025-03-05T23:59:00"), punch(2, "XE01", "2025-03-06T00:00:00"),
                                         punch(3, "E02", "2025-03-04T09:00:00"),
                                         QJsonObject{{"id", 4}, {"emp_code", "Z9"}, {"first_name", "e01 name"},
                                                     {"date", "2025-03-03T10:00:00"}},
                                         punch(5, "E01", "2025-02-28T23:59:00")});
        auto *screen = openLoaded<Punch>();
        QCOMPARE(shown(screen, 1), (QStringList{"XE01", "E012", "E02", "Z9", "E01"}));
        QCOMPARE(shown(screen, 2), (QStringList{"2025-03-06", "2025-03-05", "2025-03-04", "", "2025-02-28"}));
        QCOMPARE(shown(screen, 3), (QStringList{"00:00:00", "23:59:00", "09:00:00", "", "23:59:00"}));

        ui::clickButton(screen, QStringLiteral("Generate"));
        QCOMPARE(screen->errorText(), QStringLiteral("* Enter a 'From and To Date'."));
        generate(screen, QDate(2025, 3, 5), QDate(2025, 3, 1));
        QCOMPARE(screen->errorText(), QStringLiteral("* 'From Date' must be less than\n  or equal to 'To Date'."));
        QCOMPARE(shown(screen, 1).size(), 5);

        screen->searchField()->setText(QStringLiteral("e01"));
        generate(screen, QDate(2025, 3, 1), QDate(2025, 3, 5));
        QCOMPARE(screen->errorText(), QString());
        QCOMPARE(shown(screen, 1), (QStringList{"XE01", "E012"}));
        QVERIFY(screen->printButton()->isVisibleTo(screen));
    }

    void anEmptyPunchReportStillPrints()
    {
        auto *screen = openLoaded<Punch>();
        QVERIFY(screen->printButton()->isVisibleTo(screen));
        QCOMPARE(screen->shownCount(), 0);
    }
};

CONEDESK_TEST_MAIN(TestShiftReports)
#include "test_shift_reports.moc"
