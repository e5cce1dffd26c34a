/*
 * Checks the shared attendance rules with hand-built rows: which remark a set of punches earns,
 * when a lunch punch counts as late, and how times, durations and days are written. Qt Test runs a
 * slot ending in _data first and then calls the slot of the same name once for each row it added,
 * where QFETCH reads the columns by name. The remark, punch cell and duration checks put one input
 * through two or three functions side by side, so the differences between report, salary screen
 * and sheets stay visible.
 */
#include "attendance/attendance_sheet_rules.h"

#include "support/test_main.h"

#include <QtTest>

namespace {

// Takes the punches in the order of the day. An Undefined punch leaves its key out of the row,
// while null, "" and "0" go in as given, so a case can tell a missing key from an empty value.
Row punchRow(const QJsonValue &in, const QJsonValue &out, const QJsonValue &back, const QJsonValue &leave,
             const QString &shift = "Morning")
{
    Row row{{"shiftType", shift}};
    const QStringList keys{"check_in", "lunch_out", "lunch_in", "check_out"};
    const QList<QJsonValue> punches{in, out, back, leave};
    for (int i = 0; i < 4; ++i) {
        if (!punches.at(i).isUndefined())
            row.insert(keys.at(i), punches.at(i));
    }
    return row;
}

} // namespace

// The remarks, the late lunch punches and the time and duration forms the report, the salary screen and the
// sheets share.
class TestAttendanceSheetRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void remarks_data()
    {
        QTest::addColumn<Row>("row");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("sheet");

        const QJsonValue none = QJsonValue(QJsonValue::Undefined);
        const QJsonValue null = QJsonValue(QJsonValue::Null);
        QTest::newRow("four zero punches") << punchRow("00:00:00", "00:00:00", "00:00:00", "00:00:00") << "A" << "A";
        // Four ways of having no punch, in one row: key left out, null, "0", and "0" with spaces
        // round it.
        QTest::newRow("no punch at all") << punchRow(none, null, "0", " 0 ") << "A" << "A";
        QTest::newRow("empty punches count as missing") << punchRow("", "", "", "") << "A" << "A";
        QTest::newRow("in and out, lunch zero") << punchRow("08:00:00", "00:00:00", "00:00:00", "20:00:00") << "P" << "P";
        QTest::newRow("in and out, lunch empty") << punchRow("08:00:00", "", "", "20:00:00") << "P" << "P";
        // HD needs a check-in and a lunch out without a check-out; a lunch in after them changes
        // nothing.
        QTest::newRow("in and lunch out") << punchRow("08:00:00", "13:00:00", "", "") << "HD" << "HD";
        QTest::newRow("in, lunch out and in") << punchRow("08:00:00", "13:00:00", "13:30:00", "") << "HD" << "HD";
        QTest::newRow("all four") << punchRow("08:00:00", "13:00:00", "13:30:00", "20:00:00") << "P" << "P";
        QTest::newRow("in alone") << punchRow("08:00:00", "", "", "") << "A" << "A";
        // From here on the two remarks part: for a mix that fits none of A, HD and P the report
        // leaves the remark empty, while the sheet writes A.
        QTest::newRow("no check-in") << punchRow("", "13:00:00", "13:30:00", "20:00:00") << "" << "A";
        QTest::newRow("in and lunch in only") << punchRow("08:00:00", "", "13:30:00", "") << "" << "A";
        QTest::newRow("in and out with one lunch punch") << punchRow("08:00:00", "", "13:30:00", "20:00:00") << "" << "A";
    }
    void remarks()
    {
        QFETCH(Row, row);
        QFETCH(QString, report);
        QFETCH(QString, sheet);
        QCOMPARE(AttendanceSheet::calculateRemark(row), report);
        QCOMPARE(AttendanceSheet::calculateRemarkForPDF(row), sheet);
        // the report shows its remark red when absent, green when present, orange for the rest
        const QColor colour = report == "A" ? QColor(Qt::red) : report == "P" ? QColor(Qt::green) : QColor(0xFF, 0x98, 0x00);
        // The empty remark takes the orange as well, the same as HD.
        QCOMPARE(AttendanceSheet::remarkColour(report), colour);
    }

    void latePunches_data()
    {
        QTest::addColumn<QString>("punch");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<bool>("late");
        // The General window includes 16:00:00 and ends just before 23:00:00.
        QTest::newRow("General at 16") << "16:00:00" << "General" << true;
        QTest::newRow("General at 15:59") << "15:59:59" << "General" << false;
        QTest::newRow("General at 22:59") << "22:59:00" << "General" << true;
        QTest::newRow("General at 23") << "23:00:00" << "General" << false;
        QTest::newRow("Morning at 16:30") << "16:30:00" << "Morning" << false;
        QTest::newRow("Morning at 17") << "17:00:00" << "Morning" << true;
        QTest::newRow("Night never") << "18:00:00" << "Night" << false;
        QTest::newRow("zero") << "00:00:00" << "General" << false;
        // 17:45 lies inside the General window, so the false has to come from the missing seconds.
        QTest::newRow("no time") << "17:45" << "General" << false;
    }
    void latePunches()
    {
        QFETCH(QString, punch);
        QFETCH(QString, shift);
        QFETCH(bool, late);
        QCOMPARE(AttendanceSheet::isBetweenLunchOutTime(punch, shift), late);
    }

    // A late lunch punch is the check-out: the report tests both lunch punches of Morning and General rows, the
    // sheet the lunch out of General rows alone.
    void punchCells()
    {
        // The 17:45 lunch out is late for General, so it fills the empty check-out cell and leaves
        // "0" behind, in the report and the sheet alike.
        const Row general = punchRow("09:00:00", "17:45:00", "", "", "General");
        const AttendanceSheet::PunchCells shown = AttendanceSheet::reportPunchCells(general);
        // The lists stand in parentheses of their own because QCOMPARE is a macro, and the
        // preprocessor would split its arguments at the commas inside the braces.
        QCOMPARE((QStringList{shown.checkIn, shown.lunchOut, shown.lunchIn, shown.checkOut}),
                 (QStringList{"9:00 AM", "0", "0", "5:45 PM"}));
        const AttendanceSheet::PunchCells printed = AttendanceSheet::sheetPunchCells(general);
        QCOMPARE((QStringList{printed.lunchOut, printed.checkOut}), (QStringList{"0", "5:45 PM"}));

        // For Morning 16:30 is not yet late, but 17:30 is. The report moves that lunch in to the
        // check-out, where 5:30 PM takes the place of the 20:00 punch; the sheet leaves the
        // Morning row alone and prints 8:00 PM.
        const Row morning = punchRow("08:00:00", "16:30:00", "17:30:00", "20:00:00");
        const AttendanceSheet::PunchCells morningShown = AttendanceSheet::reportPunchCells(morning);
        QCOMPARE((QStringList{morningShown.lunchOut, morningShown.lunchIn, morningShown.checkOut}),
                 (QStringList{"4:30 PM", "0", "5:30 PM"}));
        const AttendanceSheet::PunchCells morningPrinted = AttendanceSheet::sheetPunchCells(morning);
        QCOMPARE((QStringList{morningPrinted.lunchOut, morningPrinted.lunchIn, morningPrinted.checkOut}),
                 (QStringList{"4:30 PM", "5:30 PM", "8:00 PM"}));
    }

    void timeForm_data()
    {
        QTest::addColumn<QString>("punch");
        QTest::addColumn<QString>("shown");
        QTest::newRow("morning") << "08:05:00" << "8:05 AM";
        QTest::newRow("evening") << "18:30:00" << "6:30 PM";
        // Midnight is expected as "0" and not as 12:00 AM, because 00:00:00 stands for no punch.
        QTest::newRow("zero") << "00:00:00" << "0";
        QTest::newRow("0") << "0" << "0";
        QTest::newRow("without seconds") << "08:00" << "0";
        QTest::newRow("empty") << "" << "0";
        QTest::newRow("words") << "eight:00:00" << "0";
    }
    void timeForm()
    {
        QFETCH(QString, punch);
        QFETCH(QString, shown);
        QCOMPARE(AttendanceSheet::formatTime(punch), shown);
    }

    void durations_data()
    {
        QTest::addColumn<double>("minutes");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("salaryScreen");
        QTest::addColumn<QString>("salarySheet");
        QTest::newRow("690") << 690.0 << "11 h 30 m" << "11 h 30 m" << "11 h 30 m";
        // The two short forms drop a part that is zero; the salary sheet writes both parts.
        QTest::newRow("60") << 60.0 << "1 h" << "1 h" << "1 h 0 m";
        QTest::newRow("45") << 45.0 << "45 m" << "45 m" << "0 h 45 m";
        QTest::newRow("0") << 0.0 << "" << "" << "0 h 0 m";
        QTest::newRow("negative") << -30.0 << "" << "" << "0 h 0 m";
        // Only the functions that take a double round: 599.5 becomes 600, which is 10 h. The
        // report's text is cut to 599 by the cast in durations(), which gives 9 h 59 m.
        QTest::newRow("half a minute rounds up") << 599.5 << "9 h 59 m" << "10 h" << "10 h 0 m";
    }
    void durations()
    {
        QFETCH(double, minutes);
        QFETCH(QString, report);
        QFETCH(QString, salaryScreen);
        QFETCH(QString, salarySheet);
        QCOMPARE(AttendanceSheet::formatDuration(QString::number(qint64(minutes))), report);
        QCOMPARE(AttendanceSheet::shortDuration(minutes), salaryScreen);
        QCOMPARE(AttendanceSheet::longDuration(minutes), salarySheet);
    }

    // The text must hold a whole number of minutes; a fraction gives an empty text, not a rounded
    // one.
    void durationOfNoNumber() { QCOMPARE(AttendanceSheet::formatDuration("11.5"), QString()); }

    // Rows on 5 of the 7 days from the 1st: two days absent, and a range the wrong way round has none.
    void absentDays()
    {
        QList<Row> rows;
        // 7 March stands twice and must count as one day present, which leaves the 3rd and the 6th
        // as the gaps.
        for (const char *day : {"2025-03-01", "2025-03-02", "2025-03-04", "2025-03-05", "2025-03-07", "2025-03-07"})
            rows.append(Row{{"inDate", day}});
        // A row with an unreadable date covers no day and must not stop the count. It is added
        // last because the dayCell check below fetches it with rows.last().
        rows.append(Row{{"inDate", "no day"}});
        QCOMPARE(AttendanceSheet::absentDays(rows, QDate(2025, 3, 1), QDate(2025, 3, 7)),
                 (QList<QDate>{QDate(2025, 3, 3), QDate(2025, 3, 6)}));
        QVERIFY(AttendanceSheet::absentDays(rows, QDate(2025, 3, 7), QDate(2025, 3, 1)).isEmpty());
        QCOMPARE(AttendanceSheet::dayCell(rows.last()), QString());
        QCOMPARE(AttendanceSheet::dayCell(Row{{"inDate", "2025-03-01T00:00:00"}}), QStringLiteral("2025-03-01"));
    }
};

// The moc include has to follow the class, as Q_OBJECT is used in a .cpp file and the generated
// code needs the full declaration.
CONEDESK_TEST_GUILESS_MAIN(TestAttendanceSheetRules)
#include "test_attendance_sheet_rules.moc"
