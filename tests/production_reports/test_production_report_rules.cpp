#include "production_reports/daily_work_status_report.h"
#include "production_reports/finished_production_reports.h"
#include "production_reports/production_entry_reports.h"
#include "production_reports/stock_report.h"

#include "kit/report_records.h"
#include "support/test_main.h"

#include <QtTest>

namespace {

// A production entry of a shift week: the day it was made, its week, machine and persons.
Row entry(const QString &machine, const QString &shiftdate, const QString &from, const QString &to,
          const QString &operatorName = QStringLiteral("Arun"), const QString &assistant = QStringLiteral("Bala"))
{
    Row row{{"machName", machine}, {"opOneName", operatorName}, {"assOne", assistant}, {"asstwo", "Chitra"},
            {"shiftType", "Day"}, {"status", "With Printing"}};
    if (!shiftdate.isNull())
        row.insert("shiftdate", shiftdate);
    if (!from.isNull())
        row.insert("fromDate", from);
    if (!to.isNull())
        row.insert("toDate", to);
    return row;
}

QStringList valuesOf(const QList<Row> &rows, const QString &key)
{
    QStringList values;
    for (const Row &row : rows)
        values << row.value(key).toString();
    return values;
}

QDateTime midnight(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0));
}

} // namespace

// What the production and stock reports make of their rows: each report's order, dates, search and suggestions,
// read through its own description over plain rows.
class TestProductionReportRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Winding entries stand newest first by the day they were made; one whose day cannot be read goes last.
    void windingNewestFirst()
    {
        const QList<Row> rows{entry("W1", "2025-03-02 10:00:00.000", "2025-03-03", "2025-03-08"),
                              entry("W2", "soon", "2025-03-03", "2025-03-08"),
                              entry("W3", "2025-03-09T08:00:00", "2025-03-10", "2025-03-15"),
                              entry("W4", QString(), "2025-03-10", "2025-03-15"),
                              entry("W5", "2025-03-05", "2025-03-03", "2025-03-08")};
        QCOMPARE(valuesOf(ReportRecords::listed(rows, WindingReport::description().keys), "machName"),
                 (QStringList{"W3", "W5", "W1", "W2", "W4"}));
    }

    // The week of an entry is kept when it meets the From/To days, the picked days at midnight; the same table
    // holds for the printing, finishing and printed-cone reports, which read their weeks alike.
    void weekOverlapAtItsEdges_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QDateTime>("pickedFrom");
        QTest::addColumn<QDateTime>("pickedTo");
        QTest::addColumn<bool>("kept");
        const QDateTime day = midnight(2025, 3, 10);
        QTest::newRow("ends and starts at the day's midnight") << "2025-03-10" << "2025-03-10" << day << day << true;
        QTest::newRow("starts before, ends at midnight") << "2025-03-03" << "2025-03-10 00:00:00.000" << day << day
                                                         << true;
        QTest::newRow("starts later on the To day") << "2025-03-10 06:00:00.000" << "2025-03-15" << day << day << false;
        QTest::newRow("ends before the From day") << "2025-03-03" << "2025-03-09 23:59:59.000" << day << day << false;
        QTest::newRow("spans the range") << "2025-03-01" << "2025-03-31" << day << midnight(2025, 3, 12) << true;
        QTest::newRow("starts after the To day") << "2025-03-13" << "2025-03-20" << day << midnight(2025, 3, 12)
                                                 << false;
        QTest::newRow("ends on the From day") << "2025-03-03T00:00:00" << "2025-03-10T18:00:00" << day
                                              << midnight(2025, 3, 12) << true;
        QTest::newRow("no end") << "2025-03-03" << QString() << day << day << false;
        QTest::newRow("an unreadable start") << "03/03/2025" << "2025-03-15" << day << day << false;
    }
    void weekOverlapAtItsEdges()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QDateTime, pickedFrom);
        QFETCH(QDateTime, pickedTo);
        const Row row = entry("W1", "2025-03-10", from, to);
        for (const ReportDescription &report : {WindingReport::description(), PrintingReport::description(),
                                                FinishingReport::description(),
                                                Winding_printing_production::description()})
            QTEST(report.dates->passes(row, pickedFrom, pickedTo), "kept");
    }

    // An unset or reversed range is refused: silently by the winding and printing reports, with the one line of
    // the finishing and printed-cone reports, and with its own line for each by the daily work and machine reports.
    void refusedRanges_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("unset");
        QTest::addColumn<QString>("reversed");
        QTest::newRow("winding") << "winding" << "" << "";
        QTest::newRow("printing") << "printing" << "" << "";
        QTest::newRow("finishing") << "finishing" << kEnterFromAndToDate << kEnterFromAndToDate;
        QTest::newRow("printed cones") << "printed cones" << kEnterFromAndToDate << kEnterFromAndToDate;
        QTest::newRow("daily work") << "daily work" << kEnterFromAndToDate << kFromDateAfterToDate;
        QTest::newRow("machine production") << "machine production" << kEnterFromAndToDate << kFromDateAfterToDate;
    }
    void refusedRanges()
    {
        QFETCH(QString, report);
        QFETCH(QString, unset);
        QFETCH(QString, reversed);
        const QMap<QString, ReportDescription> reports{
            {"winding", WindingReport::description()},
            {"printing", PrintingReport::description()},
            {"finishing", FinishingReport::description()},
            {"printed cones", Winding_printing_production::description()},
            {"daily work", DailyWorkStatusReport::description()},
            {"machine production", OverallProduction::description()}};
        const ReportDateRule rule = *reports.value(report).dates;
        const QDateTime day = midnight(2025, 3, 10);
        QCOMPARE(rule.refusal(QDateTime(), day), std::optional<QString>(unset));
        QCOMPARE(rule.refusal(day, QDateTime()), std::optional<QString>(unset));
        QCOMPARE(rule.refusal(day.addDays(1), day), std::optional<QString>(reversed));
        QCOMPARE(rule.refusal(day, day), std::optional<QString>());
    }

    // Generate of the winding report matches the machine, ignoring case, and nothing else.
    void windingMatchesTheMachine_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("a digit") << "2" << QStringList{"Winder-2", "W12"};
        QTest::newRow("another case") << "WINDER-2" << QStringList{"Winder-2"};
        QTest::newRow("an operator only") << "arun" << QStringList{};
        QTest::newRow("empty") << "" << QStringList{"Winder-2", "W12", "Cone-1"};
    }
    void windingMatchesTheMachine()
    {
        QFETCH(QString, search);
        const QList<Row> rows{entry("Winder-2", "2025-03-10", "2025-03-10", "2025-03-15"),
                              entry("W12", "2025-03-10", "2025-03-10", "2025-03-15"),
                              entry("Cone-1", "2025-03-10", "2025-03-10", "2025-03-15")};
        QTEST(valuesOf(ReportRecords::generated(rows, WindingReport::description().keys, search), "machName"), "kept");
    }

    // Suggestions offer what the search matches (the field's caption notwithstanding), each text once and in the
    // order of the keys: the winding report its machines; the printing and finishing reports the machines, then
    // the second persons, then the first persons.
    void suggestionsOfWhatIsSearched_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("winding machines") << "winding" << "m" << QStringList{"Mx-1", "M2"};
        QTest::newRow("winding none for a person") << "winding" << "ma" << QStringList{};
        QTest::newRow("printing") << "printing" << "m" << QStringList{"Mx-1", "M2", "Mani", "Mala", "Meena"};
        QTest::newRow("finishing") << "finishing" << "M" << QStringList{"Mx-1", "M2", "Mani", "Mala", "Meena"};
        QTest::newRow("finishing persons") << "finishing" << "ma" << QStringList{"Mani", "Mala"};
        QTest::newRow("nothing typed") << "finishing" << "" << QStringList{};
    }
    void suggestionsOfWhatIsSearched()
    {
        QFETCH(QString, report);
        QFETCH(QString, typed);
        const QList<Row> rows{entry("Mx-1", "2025-03-10", "2025-03-10", "2025-03-15", "Mala", "Mani"),
                              entry("M2", "2025-03-10", "2025-03-10", "2025-03-15", "Meena", "Mala"),
                              entry("Mx-1", "2025-03-10", "2025-03-10", "2025-03-15", "Arun", "Mani")};
        const ReportKeys keys = report == "winding"    ? WindingReport::description().keys
                                : report == "printing" ? PrintingReport::description().keys
                                                       : FinishingReport::description().keys;
        QTEST(ReportRecords::suggestions(rows, keys, typed), "offered");
    }

    // The printing and finishing searches: typing finds the machine and both persons, Generate the machine alone.
    void pressSearches_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("generated");
        QTest::newRow("a machine") << "p-1" << QStringList{"P-1"} << QStringList{"P-1"};
        QTest::newRow("a first person") << "ravi" << QStringList{"P-2"} << QStringList{};
        QTest::newRow("a second person") << "SUNDAR" << QStringList{"P-1"} << QStringList{};
        QTest::newRow("x anywhere") << "x" << QStringList{"P-2", "Px"} << QStringList{"Px"};
    }
    void pressSearches()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, generated);
        const QList<Row> rows{entry("P-1", "2025-03-10", "2025-03-03", "2025-03-08", "Arun", "Sundar"),
                              entry("P-2", "2025-03-10", "2025-03-10", "2025-03-15", "Ravi", "Xavier"),
                              entry("Px", "2025-03-10", "2025-03-01", "2025-03-06", "Arun", "Bala")};
        for (const ReportDescription &report : {PrintingReport::description(), FinishingReport::description()}) {
            const QList<Row> listed = ReportRecords::listed(rows, report.keys);
            QCOMPARE(valuesOf(ReportRecords::searched(listed, report.keys, search), "machName"), typed);
            QCOMPARE(valuesOf(ReportRecords::generated(rows, report.keys, search), "machName"), generated);
        }
    }

    // Stock rows stand by group, then name, by character codes: a capital before any small letter, a text after
    // its own prefixes; the search finds the group or the name, ignoring case.
    void stockOrderAndSearch_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("everything") << "" << QStringList{"Zeta 1", "Beta 2", "Alpha", "Alpha 2", "alpha 1"};
        QTest::newRow("a group") << "CONES" << QStringList{"Zeta 1", "Beta 2"};
        QTest::newRow("a name") << "ALPHA" << QStringList{"Alpha", "Alpha 2", "alpha 1"};
        QTest::newRow("nothing") << "qq" << QStringList{};
    }
    void stockOrderAndSearch()
    {
        QFETCH(QString, search);
        const QList<Row> rows{Row{{"itemGroup", "alpha"}, {"itemName", "alpha 1"}},
                              Row{{"itemGroup", "Zeta"}, {"itemName", "Alpha 2"}},
                              Row{{"itemGroup", "Cones"}, {"itemName", "Zeta 1"}},
                              Row{{"itemGroup", "Zeta"}, {"itemName", "Alpha"}},
                              Row{{"itemGroup", "Cones"}, {"itemName", "Beta 2"}}};
        // "Cones" < "Zeta" < "alpha"; within "Cones", "Beta 2" < "Zeta 1".
        const ReportKeys keys = StockReport::description().keys;
        QStringList expected = {"Beta 2", "Zeta 1", "Alpha", "Alpha 2", "alpha 1"};
        QCOMPARE(valuesOf(ReportRecords::listed(rows, keys), "itemName"), expected);
        QFETCH(QStringList, names);
        QStringList found = valuesOf(ReportRecords::searched(ReportRecords::listed(rows, keys), keys, search), "itemName");
        std::sort(names.begin(), names.end());
        std::sort(found.begin(), found.end());
        QCOMPARE(found, names);
    }

    // The daily work rows of the From day through the next midnight after the To day are kept.
    void dailyWorkSameDayRange_data()
    {
        QTest::addColumn<QString>("fromDate");
        QTest::addColumn<bool>("kept");
        QTest::newRow("the day's midnight") << "2025-03-10 00:00:00.000" << true;
        QTest::newRow("the day's evening") << "2025-03-10 21:30:00.000" << true;
        QTest::newRow("the next midnight") << "2025-03-11T00:00:00" << true;
        QTest::newRow("just after it") << "2025-03-11 00:00:00.001" << false;
        QTest::newRow("the day before") << "2025-03-09 23:59:59.999" << false;
        QTest::newRow("a date alone") << "2025-03-10" << true;
        QTest::newRow("unreadable") << "10-03-2025" << false;
    }
    void dailyWorkSameDayRange()
    {
        QFETCH(QString, fromDate);
        const QDateTime day = midnight(2025, 3, 10);
        QTEST(DailyWorkStatusReport::description().dates->passes(Row{{"fromDate", fromDate}}, day, day), "kept");
        // The machine report reads its saving moments the same way.
        QTEST(OverallProduction::description().dates->passes(Row{{"createDate", fromDate}}, day, day), "kept");
    }

    // The daily work rows: the department is searched and suggested, each once in the order of the rows.
    void dailyWorkDepartments()
    {
        const QList<Row> rows{Row{{"machineType", "Winding"}, {"fromDate", "2025-03-10 08:00:00.000"}},
                              Row{{"machineType", "Printing"}, {"fromDate", "2025-03-11 08:00:00.000"}},
                              Row{{"machineType", "winding"}, {"fromDate", "2025-03-09 08:00:00.000"}},
                              Row{{"machineType", "Winding"}, {"fromDate", "2025-03-12 08:00:00.000"}},
                              Row{{"fromDate", "2025-03-13 08:00:00.000"}}};
        const ReportKeys keys = DailyWorkStatusReport::description().keys;
        QCOMPARE(ReportRecords::suggestions(rows, keys, "w"), (QStringList{"Winding", "winding"}));
        QCOMPARE(valuesOf(ReportRecords::searched(ReportRecords::listed(rows, keys), keys, "PRINT"), "fromDate"),
                 QStringList{"2025-03-11 08:00:00.000"});
        QCOMPARE(valuesOf(ReportRecords::listed(rows, keys), "machineType"),
                 (QStringList{"", "Winding", "Printing", "Winding", "winding"}));
    }

    // The detail view is opened with the row's values as text, in its order, "null" for what the row lacks.
    void dailyWorkViewValues_data()
    {
        QTest::addColumn<Row>("row");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("whole") << Row{{"person1", "Arun"}, {"person2", "Bala"}, {"person3", "Chitra"},
                                      {"createDate", "2025-03-10"}, {"extraproduction", "40"},
                                      {"machineName", "W-1"}, {"machineType", "Winding"}, {"shiftType", "Day"},
                                      {"productionQty", 22000}}
                               << QStringList{"Bala", "Chitra", "2025-03-10", "40", "W-1", "Winding", "Arun", "Day",
                                              "22000"};
        QTest::newRow("no third person nor extra") << Row{{"person1", "Arun"}, {"person2", "Bala"},
                                                          {"createDate", "2025-03-10"}, {"machineName", "W-1"},
                                                          {"machineType", "Winding"}, {"shiftType", "Day"},
                                                          {"productionQty", "100"}, {"extraproduction", QJsonValue()}}
                                                   << QStringList{"Bala", "null", "2025-03-10", "null", "W-1",
                                                                  "Winding", "Arun", "Day", "100"};
    }
    void dailyWorkViewValues()
    {
        QFETCH(Row, row);
        QTEST(DailyWorkStatusReport::viewValues(row), "values");
    }

    // The machine production rows: the search finds the item, the machine or the group anywhere; suggestions start
    // with the text, item names first, then groups, then machines, each text once.
    void machineProductionSearch()
    {
        const QList<Row> rows{Row{{"itemName", "Cone 40"}, {"itemGroup", "Cones"}, {"machineName", "CM-1"}},
                              Row{{"itemName", "Cones"}, {"itemGroup", "Cones"}, {"machineName", "Coner"}},
                              Row{{"itemName", "Tube"}, {"itemGroup", "Tubes"}, {"machineName", "TM-4"}}};
        const ReportKeys keys = OverallProduction::description().keys;
        QCOMPARE(ReportRecords::suggestions(rows, keys, "co"), (QStringList{"Cone 40", "Cones", "Coner"}));
        QCOMPARE(ReportRecords::suggestions(rows, keys, "m"), QStringList{});
        QCOMPARE(valuesOf(ReportRecords::searched(rows, keys, "m-"), "itemName"), (QStringList{"Cone 40", "Tube"}));
        QCOMPARE(valuesOf(ReportRecords::searched(rows, keys, "UBES"), "itemName"), QStringList{"Tube"});
    }

    // The printed-cone rows: typing finds the gsm or the status, Generate the status alone; "with" is held by
    // both statuses, and both are offered for it.
    void printedConeSearch()
    {
        const QList<Row> rows{Row{{"gsm", 180}, {"status", "with printing"}},
                              Row{{"gsm", "220"}, {"status", "without printing"}},
                              Row{{"gsm", "WITH-1"}, {"status", "without printing"}}};
        const ReportKeys keys = Winding_printing_production::description().keys;
        QCOMPARE(ReportRecords::searched(rows, keys, "WITH").size(), 3);
        QCOMPARE(ReportRecords::generated(rows, keys, "WITH").size(), 3);
        QCOMPARE(ReportRecords::searched(rows, keys, "18").size(), 1);
        QCOMPARE(ReportRecords::generated(rows, keys, "18").size(), 0);
        QCOMPARE(ReportRecords::generated(rows, keys, "WITHOUT").size(), 2);
        QCOMPARE(ReportRecords::suggestions(rows, keys, "WITH"),
                 (QStringList{"WITH-1", "with printing", "without printing"}));
        QCOMPARE(ReportRecords::suggestions(rows, keys, "1"), QStringList{"180"});
    }
};

CONEDESK_TEST_MAIN(TestProductionReportRules)
#include "test_production_report_rules.moc"
