/*
 * Feeds small JSON lists of punches to the conversion and compares the attendance rows, console
 * lines and tab lines that come back. punchesOf builds the punches of one employee, joinedPunches
 * strings several such lists together, and the result goes to convert, dayLines or
 * processNightShiftEntries. The values punchesOf fills in by itself, such as the name, the salary
 * and 3 March, return in the expected results, so a change there has to be made in both places.
 */
#include "attendance/punch_conversion.h"

#include "support/test_main.h"

#include <QtTest>

namespace {

// One employee's punches on the shift given, each time "yyyy-MM-dd HH:mm:ss" or a bare "HH:mm:ss" of 3 March.
QJsonArray punchesOf(const QString &code, const QString &shiftType, const QStringList &times)
{
    QJsonArray punches;
    for (const QString &time : times) {
        // Eight characters are taken as a bare HH:mm:ss, which gets the fixed day and a T in
        // front. A longer text goes in unchanged with its space, so both separators reach the
        // conversion, and the first ten characters are the date either way.
        const QString moment = time.size() == 8 ? QStringLiteral("2025-03-03T") + time : time;
        punches.append(QJsonObject{{"emp_code", code},        {"first_name", "Arun"}, {"punch_time", moment},
                                   {"punch_date", moment.left(10)}, {"shiftType", shiftType},
                                   {"salaryType", "Daily"},   {"salary", "500"}});
    }
    return punches;
}

// The punches of several lists, one after the other.
QJsonArray joinedPunches(std::initializer_list<QJsonArray> lists)
{
    QJsonArray all;
    for (const QJsonArray &list : lists) {
        // Punches are added one by one, since appending the list itself would put an array inside
        // the array. Their order is kept, and the night runs depend on it.
        for (const QJsonValue &punch : list)
            all.append(punch);
    }
    return all;
}

// Reads the row through the member pointers of AttendanceRow::fields(), so a comparison also
// covers the order in which the fields are listed.
QStringList rowValues(const AttendanceRow &row)
{
    QStringList values;
    for (const RecordField<AttendanceRow> &field : AttendanceRow::fields())
        values.append(row.*field.member);
    return values;
}

} // namespace

// The conversion of a day's punches into attendance rows, and the lines the three tabs show of them.
class TestPunchConversion : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void groupBecomesRow_data()
    {
        QTest::addColumn<QString>("shiftType");
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QStringList>("row"); // the row's sixteen values; none when no row is made

        // middle must hold eight texts: the shift type, the four punches, then the minutes of late
        // check-in, late lunch and early check-out. With the three fixed values in front and the
        // five behind they make sixteen. It is passed by value, so takeFirst changes only a copy.
        const auto row = [](QStringList middle, QString act, QString salaryType = "Daily", QString salary = "500",
                            QString remark = "P") {
            QStringList values{"E1", "Arun", "2025-03-03", middle.takeFirst()};
            values << middle << "690" << act << salaryType << salary << remark;
            return values;
        };
        QTest::newRow("one punch") << "Morning" << QStringList{"08:10:00"}
                                   << row({"Morning", "08:10:00", "", "", "", "10", "", ""}, "0");
        // The second punch goes to lunch out even when it is the last one. 08:00 to 13:00 gives
        // the 300 minutes worked.
        QTest::newRow("two punches") << "Morning" << QStringList{"08:00:00", "13:00:00"}
                                     << row({"Morning", "08:00:00", "13:00:00", "", "", "0", "", ""}, "300");
        // A break may last 30 minutes, so 13:00 to 13:45 is 15 too long. The worked time stays 0,
        // though the first pair alone would give 300.
        QTest::newRow("three punches: an odd count works nothing")
            << "Morning" << QStringList{"08:00:00", "13:00:00", "13:45:00"}
            << row({"Morning", "08:00:00", "13:00:00", "13:45:00", "", "0", "15", ""}, "0");
        // 08:05 to 13:00 is 295 minutes and 13:30 to 19:30 is 360, together 655. Leaving at 19:30
        // is 30 minutes before the Morning end of 20:00.
        QTest::newRow("a break of 30 minutes") << "Morning" << QStringList{"08:05:00", "13:00:00", "13:30:00", "19:30:00"}
                                               << row({"Morning", "08:05:00", "13:00:00", "13:30:00", "19:30:00", "5",
                                                       "0", "30"},
                                                      "655");
        QTest::newRow("a break of 31 minutes") << "Morning" << QStringList{"08:00:00", "13:00:00", "13:31:00", "20:00:00"}
                                               << row({"Morning", "08:00:00", "13:00:00", "13:31:00", "20:00:00", "0",
                                                       "1", "0"},
                                                      "689");
        // Lateness counts whole minutes and drops the seconds, as this case and the next show.
        QTest::newRow("in at 08:00:59 is on time") << "Morning" << QStringList{"08:00:59"}
                                                   << row({"Morning", "08:00:59", "", "", "", "0", "", ""}, "0");
        QTest::newRow("in at 08:01:00 is a minute late") << "Morning" << QStringList{"08:01:00"}
                                                         << row({"Morning", "08:01:00", "", "", "", "1", "", ""}, "0");
        // The dates matter here: 20:10 to midnight is 230 minutes and 00:30 to 07:30 is 420,
        // together 650. Against Night hours of 20:00 to 08:00 that is 10 late and 30 early. The
        // row is dated by its first punch, and 00:00:00 counts as a real punch.
        QTest::newRow("a night across midnight")
            << "Night"
            << QStringList{"2025-03-03 20:10:00", "2025-03-04 00:00:00", "2025-03-04 00:30:00", "2025-03-04 07:30:00"}
            << row({"Night", "20:10:00", "00:00:00", "00:30:00", "07:30:00", "10", "0", "30"}, "650");
        QTest::newRow("a night of two punches") << "Night" << QStringList{"2025-03-03 20:00:00", "2025-03-04 08:00:00"}
                                                << row({"Night", "20:00:00", "08:00:00", "", "", "0", "", ""}, "720");
        // The fifth punch has no place in the row, yet it turns the result: nothing worked, no
        // salary type, salary 0 and remark A. The other minutes are still worked out, against
        // 09:00 and 18:00 for General: 30 late, 10 over the break, 60 early.
        QTest::newRow("five punches: absent, unpaid")
            << "General" << QStringList{"09:30:00", "12:00:00", "12:40:00", "17:00:00", "17:05:00"}
            << row({"General", "09:30:00", "12:00:00", "12:40:00", "17:00:00", "30", "10", "60"}, "0", "", "0", "A");
        // Late check-in and early check-out stay empty, not 0. The break and the worked time do
        // not need the shift: 270 and 210 minutes make 480.
        QTest::newRow("another shift type has no thresholds")
            << "Evening" << QStringList{"08:30:00", "13:00:00", "13:30:00", "17:00:00"}
            << row({"Evening", "08:30:00", "13:00:00", "13:30:00", "17:00:00", "", "0", ""}, "480");
        // The empty list tells groupBecomesRow() that no row may be made.
        QTest::newRow("lunch out and in the same punch") << "Morning"
                                                         << QStringList{"08:00:00", "13:00:00", "13:00:00", "20:00:00"}
                                                         << QStringList();
    }
    void groupBecomesRow()
    {
        QFETCH(QString, shiftType);
        QFETCH(QStringList, times);
        QFETCH(QStringList, row);

        const PunchConversion::Conversion run = PunchConversion::convert(punchesOf("E1", shiftType, times));
        if (row.isEmpty()) {
            QVERIFY(run.rows.isEmpty());
            QCOMPARE(run.consoleLines,
                     QStringList{"Error: Lunch Out and Lunch In times are the same for emp_code E1"});
            // The checks below call first(), which needs a list that is not empty.
            return;
        }
        QCOMPARE(run.rows.size(), 1);
        QCOMPARE(rowValues(run.rows.first()), row);
        // Places 4 and 5 are check-in and lunch out. With a single punch the lunch out line is
        // still expected, with nothing after the colon and space.
        QCOMPARE(run.consoleLines, (QStringList{"Check-In: " + row.at(4), "Lunch_out: " + row.at(5)}));
    }

    // The body each row is sent as: the sixteen keys in order, the late lunch a number or "".
    void rowBody()
    {
        const PunchConversion::Conversion run = PunchConversion::convert(joinedPunches(
            {punchesOf("E1", "Morning", {"08:00:00", "13:00:00", "13:45:00"}), punchesOf("E2", "Morning", {"08:00:00"})}));
        QCOMPARE(run.rows.size(), 2);
        // The bytes are compared as a whole, so the order of the keys and the types count:
        // late_lunch is the number 15, while latecheck_in is the text "0".
        QCOMPARE(run.rows.at(0).conversionBody().toJson(),
                 QByteArray(R"({"emp_code":"E1","first_name":"Arun","inDate":"2025-03-03","shiftType":"Morning",)"
                            R"("check_in":"08:00:00","lunch_out":"13:00:00","lunch_in":"13:45:00","check_out":"",)"
                            R"("latecheck_in":"0","late_lunch":15,"earlycheck_out":"","req_time":"690",)"
                            R"("act_time":"0","salaryType":"Daily","salary":"500","remark":"P"})"));
        QVERIFY(run.rows.at(1).conversionBody().toJson().contains(R"("late_lunch":"")"));
    }

    // The shift type goes on as the view gave it: null for a day no shift row covers, "" kept as "".
    void shiftTypeAsReceived_data()
    {
        QTest::addColumn<QJsonValue>("given");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("no shift row") << QJsonValue(QJsonValue::Null) << QByteArray(R"("shiftType":null)");
        QTest::newRow("no key at all") << QJsonValue(QJsonValue::Undefined) << QByteArray(R"("shiftType":null)");
        QTest::newRow("an empty text") << QJsonValue("") << QByteArray(R"("shiftType":"")");
        QTest::newRow("a shift") << QJsonValue("Night") << QByteArray(R"("shiftType":"Night")");
    }
    void shiftTypeAsReceived()
    {
        QFETCH(QJsonValue, given);
        QFETCH(QByteArray, sent);

        QJsonArray punches = punchesOf("E1", "Morning", {"08:00:00"});
        // This is a copy of the punch, so the changed object has to be put back with replace()
        // below.
        QJsonObject punch = punches.first().toObject();
        if (given.isUndefined())
            punch.remove("shiftType");
        else
            punch["shiftType"] = given;
        punches.replace(0, punch);
        const PunchConversion::Conversion run = PunchConversion::convert(punches);
        QCOMPARE(run.rows.size(), 1);
        QVERIFY2(run.rows.first().conversionBody().toJson().contains(sent), run.rows.first().conversionBody().toJson());
    }

    // A punch time that cannot be read costs its employee the row, and no one else.
    void unreadablePunchSkipsOnlyItsEmployee()
    {
        // Only the second punch of E2 is unreadable, which shows that the whole row is dropped and
        // not built from the punch that could be read.
        QJsonArray broken = punchesOf("E2", "Morning", {"08:00:00", "13:00:00"});
        QJsonObject second = broken.at(1).toObject();
        second["punch_time"] = "13 o'clock";
        broken.replace(1, second);
        const QJsonArray punches = joinedPunches(
            {punchesOf("E1", "Morning", {"08:00:00"}), broken, punchesOf("E3", "Morning", {"08:20:00"})});

        const PunchConversion::Conversion run = PunchConversion::convert(punches);
        QCOMPARE(run.rows.size(), 2);
        QCOMPARE(run.rows.at(0).emp_code, QStringLiteral("E1"));
        QCOMPARE(run.rows.at(1).emp_code, QStringLiteral("E3"));
        // The row of E1 writes two lines, check-in and lunch out, at 0 and 1, so the line about E2
        // comes at 2.
        QVERIFY(run.consoleLines.at(2).contains("E2"));
    }

    void dayLines()
    {
        const QJsonArray punches =
            joinedPunches({punchesOf("E1", "General", {"09:00:00", "13:00:00", "13:30:00", "18:00:00", "18:05:00"}),
                           punchesOf("E2", "General", {"09:10:00"}), punchesOf("E1", "General", {"2025-03-04 09:00:00"})});
        // With false an employee gets one line for the whole list. The first four times of E1 fill
        // it under 3 March, so neither 18:05 nor the punch of 4 March shows.
        QCOMPARE(PunchConversion::dayLines(punches, false),
                 (QList<QStringList>{{"E1", "Arun", "2025-03-03", "09:00:00", "13:00:00", "13:30:00", "18:00:00"},
                                     {"E2", "Arun", "2025-03-03", "09:10:00", "", "", ""}}));
        // The Morning tab keeps the days apart.
        QCOMPARE(PunchConversion::dayLines(punches, true).size(), 3);
        QCOMPARE(PunchConversion::dayLines(punches, true).at(2),
                 (QStringList{"E1", "Arun", "2025-03-04", "09:00:00", "", "", ""}));
    }

    void nightRuns_data()
    {
        QTest::addColumn<QJsonArray>("punches");
        QTest::addColumn<QList<QStringList>>("rows");

        // The six values are code, name, date in, date out, time in and time out.
        QTest::newRow("in and out on two days")
            << punchesOf("A", "Night", {"2025-03-03 20:05:00", "2025-03-04 08:02:00"})
            << QList<QStringList>{{"A", "Arun", "2025-03-03", "2025-03-04", "20:05:00", "08:02:00"}};
        // With no second punch, the date in is repeated as the date out and the time out stays
        // empty.
        QTest::newRow("a single punch") << punchesOf("A", "Night", {"2025-03-03 20:05:00"})
                                        << QList<QStringList>{{"A", "Arun", "2025-03-03", "2025-03-03", "20:05:00", ""}};
        // A punch of another employee ends the run, so A's 08:00 is not paired with the 20:05
        // before it and opens a run of its own. To be paired, an employee's punches must stand
        // next to each other in the list.
        QTest::newRow("A, B, A gives three runs")
            << joinedPunches({punchesOf("A", "Night", {"2025-03-03 20:05:00"}), punchesOf("B", "Night", {"2025-03-03 20:06:00"}),
                              punchesOf("A", "Night", {"2025-03-04 08:00:00"})})
            << QList<QStringList>{{"A", "Arun", "2025-03-03", "2025-03-03", "20:05:00", ""},
                                  {"B", "Arun", "2025-03-03", "2025-03-03", "20:06:00", ""},
                                  {"A", "Arun", "2025-03-04", "2025-03-04", "08:00:00", ""}};
        QTest::newRow("day shifts are not shown")
            << joinedPunches({punchesOf("A", "Morning", {"08:00:00"}), punchesOf("B", "General", {"09:00:00"})})
                                                  << QList<QStringList>{};
    }
    void nightRuns()
    {
        QFETCH(QJsonArray, punches);
        QFETCH(QList<QStringList>, rows);
        // Comparing the full lists also checks the number of runs and their order.
        QCOMPARE(PunchConversion::processNightShiftEntries(punches), rows);
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestPunchConversion)
#include "test_punch_conversion.moc"
