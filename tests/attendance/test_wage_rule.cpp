/*
 * Checks how a wage is worked out: late minutes are totalled, a band of the shift type turns them
 * into days of salary, and these are taken off the sum of salaries and extra production. The
 * figures are reached by two routes, from the rows directly, or from figuresOf() and a list of
 * places, with or without a keeper that holds totals between calls. Tables fix the numbers of the
 * first route, and the search test holds the second to them. The last test compares the texts for
 * screen and sheet.
 */
#include "attendance/wage_rule.h"

#include "attendance/attendance_documents.h"
#include "attendance/salary_calculation.h"
#include "platform/console.h"
#include "support/test_main.h"

#include <QtTest>

namespace {

// Figures are held as text, so a test can pass "abc" or an empty salary. A null shift leaves
// shiftType out of the row, which is how a day without a band is made.
Row dayOfWork(const QString &shift, const QString &salary, const QString &required, const QString &worked,
              const QString &extra = "0")
{
    Row row{{"salary", salary}, {"req_time", required}, {"act_time", worked}, {"calculated_extraproduction", extra}};
    if (!shift.isNull())
        row.insert("shiftType", shift);
    return row;
}

// The exact amount as a number, for the figures the tables give as numbers.
double rupeesOf(const ExactAmount &amount)
{
    return amount.text().toDouble();
}

} // namespace

// The wage rule: the totals, both late totals and the working salary with its bands.
class TestWageRule : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The screen's late total adds up the days that fall short; the sheet's takes all minutes
    // worked from all minutes required. Both wages use the same bands, so they differ just where
    // the two late totals fall in different bands.
    void workingSalary_data()
    {
        QTest::addColumn<QList<Row>>("rows");
        QTest::addColumn<double>("screenLate");
        QTest::addColumn<double>("sheetLate");
        QTest::addColumn<double>("screenWage");
        QTest::addColumn<double>("sheetWage");

        QTest::newRow("no rows") << QList<Row>{} << 0.0 << 0.0 << 0.0 << 0.0;
        // 690 required less 300 worked is 390 late, which costs half a Morning day: 500 + 40 - 250
        // = 290. Extra production is paid in full.
        QTest::newRow("half a day off, extra production added")
            << QList<Row>{dayOfWork("Morning", "500", "690", "300", "40")} << 390.0 << 390.0 << 290.0 << 290.0;
        QTest::newRow("Morning 344 late costs nothing") << QList<Row>{dayOfWork("Morning", "500", "690", "346")}
                                                        << 344.0 << 344.0 << 500.0 << 500.0;
        QTest::newRow("Morning 345 late costs half a day") << QList<Row>{dayOfWork("Morning", "500", "690", "345")}
                                                           << 345.0 << 345.0 << 250.0 << 250.0;
        QTest::newRow("Morning 690 late costs a day") << QList<Row>{dayOfWork("Morning", "500", "690", "0")}
                                                      << 690.0 << 690.0 << 0.0 << 0.0;
        QTest::newRow("Night 1000 late costs a day") << QList<Row>{dayOfWork("Night", "400", "1000", "0")}
                                                     << 1000.0 << 1000.0 << 0.0 << 0.0;
        // The same 1000 minutes cost one day for Night, but a day and a half for General: 800 -
        // 600 = 200.
        QTest::newRow("General 1000 late costs a day and a half")
            << QList<Row>{dayOfWork("General", "400", "1000", "0"), dayOfWork("General", "400", "0", "0")} << 1000.0
            << 1000.0 << 200.0 << 200.0;
        // Four days of 690 make 2760 late minutes, and the deduction is two days: 2000 + 30 - 1000
        // = 1030. The next rows show that the wage is not held at zero: 300 - 600 = -300.
        QTest::newRow("past the last Morning band two days still go")
            << QList<Row>{dayOfWork("Morning", "500", "690", "0"), dayOfWork("Morning", "500", "690", "0"),
                          dayOfWork("Morning", "500", "690", "0"), dayOfWork("Morning", "500", "690", "0", "30")}
            << 2760.0 << 2760.0 << 1030.0 << 1030.0;
        QTest::newRow("past the last General band")
            << QList<Row>{dayOfWork("General", "300", "1300", "0")} << 1300.0 << 1300.0 << -300.0 << -300.0;
        QTest::newRow("past the last Night band")
            << QList<Row>{dayOfWork("Night", "300", "2160", "0", "5")} << 2160.0 << 2160.0 << -295.0 << -295.0;
        // The first day is 10 over and the second 90 short. The short days alone give 90; 1380
        // required less 1300 worked gives 80.
        QTest::newRow("extra minutes one day: the screen ignores them, the sheet nets them")
            << QList<Row>{dayOfWork("Morning", "500", "690", "700"), dayOfWork("Morning", "500", "690", "600")} << 90.0
            << 80.0 << 1000.0 << 1000.0;
        // The net figure would be 1380 - 1420 = -40 and is held at zero.
        QTest::newRow("more worked every day: no late minutes")
            << QList<Row>{dayOfWork("Morning", "500", "690", "700"), dayOfWork("Morning", "500", "690", "720")} << 0.0
            << 0.0 << 1000.0 << 1000.0;
        // A row without a shift type still adds its salary and extra production but chooses no
        // band: 800 + 10 less one Morning day of 400 is 410.
        QTest::newRow("a last row of no shift type leaves the wage the Morning row set")
            << QList<Row>{dayOfWork("Morning", "400", "690", "0"), dayOfWork(QString(), "400", "0", "0", "10")}
            << 690.0 << 690.0 << 410.0 << 410.0;
        // The lateness falls on the first day, yet half of the second day's 500 goes: 800 - 250 =
        // 550. Half of the first day's 300 would leave 650.
        QTest::newRow("the last banded row's salary is deducted")
            << QList<Row>{dayOfWork("General", "300", "300", "0"), dayOfWork("General", "500", "0", "0")} << 300.0
            << 300.0 << 550.0 << 550.0;
        // For the screen the abc day drops out of the late total: 390 minutes, half a day, 1000 -
        // 250. The sheet counts abc as 0 worked: 1380 - 300 = 1080 minutes, a day and a half, 1000
        // - 750. The day's salary is paid in both.
        QTest::newRow("the screen skips a row of no number")
            << QList<Row>{dayOfWork("Morning", "500", "690", "abc"), dayOfWork("Morning", "500", "690", "300")}
            << 390.0 << 1080.0 << 750.0 << 250.0;
    }
    void workingSalary()
    {
        QFETCH(QList<Row>, rows);
        QFETCH(double, screenLate);
        QFETCH(double, sheetLate);
        QFETCH(double, screenWage);
        QFETCH(double, sheetWage);

        QCOMPARE(WageRule::calculateTotalLate(rows, WageRule::LateTotal::DaysShort), screenLate);
        QCOMPARE(WageRule::calculateTotalLate(rows, WageRule::LateTotal::Net), sheetLate);
        QCOMPARE(rupeesOf(WageRule::calculateTotalWorkingSalary(rows, WageRule::LateTotal::DaysShort)), screenWage);
        QCOMPARE(rupeesOf(WageRule::calculateTotalWorkingSalary(rows, WageRule::LateTotal::Net)), sheetWage);
    }

    void totals()
    {
        // The empty salary and the row without keys add nothing and do not stop the sums.
        const QList<Row> rows{dayOfWork("Morning", "500.5", "690", "600", "12.25"), dayOfWork("Night", "", "690", "700"),
                              Row{}};
        QCOMPARE(WageRule::calculateTotalWorkSalary(rows).text(), QByteArray("500.5"));
        QCOMPARE(WageRule::calculateTotalExtraProduction(rows).text(), QByteArray("12.25"));
        QCOMPARE(WageRule::totalOf(rows, "act_time"), 1300.0);
    }

    // A list's figures are read once and each total reads those at the places shown, in their order: the records
    // left out count nothing, and the last banded day shown (not the last of the list) chooses the deduction.
    void totalsOfThePlacesShown()
    {
        const QList<WageRule::DayFigures> days = WageRule::figuresOf(
            QList<Row>{dayOfWork("Morning", "500", "690", "300", "40"), dayOfWork("General", "300", "300", "0"),
                       dayOfWork("Night", "400", "690", "abc"), dayOfWork(QString(), "200", "60", "30", "5")});
        // Place 0 comes last here, so its Morning band and salary of 500 are used, though place 1
        // stands later in the list.
        const QList<int> shown{3, 0};
        QCOMPARE(WageRule::totalWorkSalary(days, shown).text(), QByteArray("700"));
        QCOMPARE(WageRule::totalExtraProduction(days, shown).text(), QByteArray("45"));
        QCOMPARE(WageRule::totalRequired(days, shown), 750.0);
        QCOMPARE(WageRule::totalWorked(days, shown), 330.0);
        QCOMPARE(WageRule::totalLate(days, shown, WageRule::LateTotal::DaysShort), 420.0);
        // 420 late minutes of a Morning day of 500 take half of it off the 700.
        QCOMPARE(rupeesOf(WageRule::totalWorkingSalary(days, shown, WageRule::LateTotal::DaysShort)), 495.0);
        // Now the General day of 300 is the last banded one. 390 + 300 = 690 late minutes cost one
        // day of it: 800 + 40 - 300 = 540.
        QCOMPARE(rupeesOf(WageRule::totalWorkingSalary(days, {0, 1}, WageRule::LateTotal::DaysShort)), 540.0);
        // A day of no number is skipped by the screen's late total, with its line.
        QCOMPARE(days.at(2).unread, QStringLiteral("Error parsing double: abc is no number"));
        QCOMPARE(WageRule::totalLate(days, {2, 3}, WageRule::LateTotal::DaysShort), 30.0);
        QCOMPARE(rupeesOf(WageRule::totalWorkingSalary(days, {}, WageRule::LateTotal::DaysShort)), 0.0);
    }

    // The totals summed in one pass, and kept while the same places are shown, are at every step of a search that
    // narrows, widens, reorders and empties the list those of each total worked from scratch over the places
    // shown, with the same console lines; places as many as before but others, or the same in another order (the
    // last banded day another), are summed again.
    void keptTotalsFollowTheSearch_data()
    {
        // Each table row is a run of searches over one keeper, so a stale total left by one step
        // would show in the next.
        QTest::addColumn<QList<QList<int>>>("steps");
        QTest::newRow("narrowed and widened") << QList<QList<int>>{{0, 1, 2, 3, 4, 5}, {0, 2, 4}, {2}, {0, 2, 4},
                                                                   {0, 1, 2, 3, 4, 5}};
        QTest::newRow("the same places again") << QList<QList<int>>{{1, 3, 4}, {1, 3, 4}, {1, 3, 4}};
        // Three places at each step: a keeper that compared just their number would give the first
        // sums again.
        QTest::newRow("as many places, others") << QList<QList<int>>{{0, 1, 2}, {0, 1, 3}, {0, 1, 5}};
        // The same places end on 4, then 0, then 4, with salaries of 333.33 and 500.5. The sum of
        // salaries is the same in any order, but the day the deduction comes from is not, so order
        // has to be part of the comparison.
        QTest::newRow("another order, another last banded day") << QList<QList<int>>{{0, 1, 4}, {4, 1, 0}, {1, 0, 4}};
        QTest::newRow("emptied and filled") << QList<QList<int>>{{}, {5, 4, 3, 2, 1, 0}, {}, {3}};
    }
    void keptTotalsFollowTheSearch()
    {
        QFETCH(QList<QList<int>>, steps);
        // Places 2 and 4 hold text that is no number, as worked and as required time, and place 5
        // has two empty figures. They give the comparison of console lines something to find.
        const QList<Row> all{dayOfWork("Morning", "500.5", "690", "300", "0.1"), dayOfWork("General", "300", "300", "0"),
                             dayOfWork("Night", "400", "690", "abc", "0.2"), dayOfWork(QString(), "200", "60", "30", "5"),
                             dayOfWork("Morning", "333.33", "x", "600"), dayOfWork("General", "", "", "700", "1.25")};
        const QList<WageRule::DayFigures> days = WageRule::figuresOf(all);
        QStringList lines;
        setConsoleSink([&lines](const QString &line) { lines << line; });
        // Returns a copy of the lines one piece of work printed. Clearing first keeps the two
        // sides of a comparison apart although both write to the same list.
        const auto linesOf = [&lines](const auto &work) {
            lines.clear();
            work();
            return lines;
        };
        // Lives outside the loop: made anew for each step, it would have nothing to keep.
        WageRule::KeptShownTotals kept;
        for (const QList<int> &step : steps) {
            const QList<int> shown(step.cbegin(), step.cend()); // a list of its own, as each search makes
            const WageRule::ShownTotals &totals = kept.of(days, shown);
            QCOMPARE(totals.days, shown.size());
            QCOMPARE(totals.salaries, WageRule::totalWorkSalary(days, shown));
            QCOMPARE(totals.extraProduction, WageRule::totalExtraProduction(days, shown));
            QCOMPARE(totals.required, WageRule::totalRequired(days, shown));
            QCOMPARE(totals.worked, WageRule::totalWorked(days, shown));
            for (const auto variant : {WageRule::LateTotal::DaysShort, WageRule::LateTotal::Net}) {
                double late = 0;
                double scratchLate = 0;
                // The late minutes are set while the lines are compared and are themselves
                // compared after it, so one run of each side serves both checks.
                QCOMPARE(linesOf([&] { late = WageRule::lateOf(totals, variant); }),
                         linesOf([&] { scratchLate = WageRule::totalLate(days, shown, variant); }));
                QCOMPARE(late, scratchLate);
            }
            ExactAmount working;
            ExactAmount scratch;
            QCOMPARE(linesOf([&] { working = WageRule::workingSalaryOf(days, totals, WageRule::LateTotal::DaysShort); }),
                     linesOf([&] {
                         // The rows are put in the order shown, because the last banded one
                         // decides the deduction.
                         QList<Row> rows;
                         for (int place : shown)
                             rows << all.at(place);
                         scratch = WageRule::calculateTotalWorkingSalary(rows, WageRule::LateTotal::DaysShort);
                     }));
            QCOMPARE(working, scratch);
            // The same text has to come out with the keeper and without it.
            QCOMPARE(SalaryCalculation::totalsText(days, shown, false, true, "name", &kept),
                     SalaryCalculation::totalsText(days, shown, false, true, "name"));
        }
        setConsoleSink({});
    }

    // Amounts are summed, halved and shown as the decimals they are: as doubles 0.1 + 0.2 of extra production
    // showed 0.30000000000000004, and half of 333.33 off a day of 333.33 showed 166.66.
    void amountsCarryNoBinaryNoise_data()
    {
        QTest::addColumn<QList<Row>>("rows");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("screenTotals");
        QTest::addColumn<QString>("sheetLines");
        // The sheet gives extra production as a whole number, so 0.3 shows as 0 and the next row's
        // 0.5 as 1, while its salary still contains the full 0.30.
        QTest::newRow("tenths of extra production")
            << QList<Row>{dayOfWork("Morning", "500", "690", "690", "0.1"), dayOfWork("Morning", "500", "690", "690", "0.2")}
            << "0.3" << "Extra Production: \u20B90.3\nTotal Salary: \u20B91000.30" << "Extra Production: 0|Salary: 1000.30";
        // 390 late minutes take off half a day, 166.665: 333.33 + 0.5 - 166.665 = 167.165, shown
        // as 167.17. Rounding waits until the final amount.
        QTest::newRow("half of an odd day's salary")
            << QList<Row>{dayOfWork("Morning", "333.33", "690", "300", "0.5")}
            << "0.5" << "Extra Production: \u20B90.5\nTotal Salary: \u20B9167.17" << "Extra Production: 1|Salary: 167.17";
        // 775 - 10 = 765 late minutes cost a day and a half of 100.01, or 150.015: 200.02 + 0.07 -
        // 150.015 = 50.075, shown as 50.08.
        QTest::newRow("a day and a half of a salary of paise")
            << QList<Row>{dayOfWork("General", "100.01", "775", "10"), dayOfWork("General", "100.01", "0", "0", "0.07")}
            << "0.07" << "Extra Production: \u20B90.07\nTotal Salary: \u20B950.08" << "Extra Production: 0|Salary: 50.08";
    }
    void amountsCarryNoBinaryNoise()
    {
        QFETCH(QList<Row>, rows);
        QFETCH(QString, extra);
        QFETCH(QString, screenTotals);
        QFETCH(QString, sheetLines);
        QCOMPARE(QString::fromLatin1(WageRule::calculateTotalExtraProduction(rows).text()), extra);
        const QList<WageRule::DayFigures> days = WageRule::figuresOf(rows);
        QList<int> shown;
        for (int place = 0; place < rows.size(); ++place)
            shown << place;
        const QString totals = SalaryCalculation::totalsText(days, shown, false, true, QStringLiteral("name"));
        // Just the ending is compared, since other text may come before the totals; a failure
        // prints the whole of it.
        QVERIFY2(totals.endsWith(screenTotals), qPrintable(totals));
        QJsonArray array;
        for (const Row &row : rows)
            array << row;
        // The first four lines are passed over and the rest joined to fit one table cell, so a
        // line added or removed ahead of the totals shifts this count.
        QCOMPARE(SalaryPdf::totalsLines(array).mid(4).join(QLatin1Char('|')), sheetLines);
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestWageRule)
#include "test_wage_rule.moc"
