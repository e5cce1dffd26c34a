/*
 * Checks the rules behind the attendance edit without opening a screen: form values go in, and
 * worked minutes, late minutes, a refusal text or a request body come out. The time rules give no
 * result when a time is missing or cannot be read, and the tests turn that into a mark they can
 * compare. Further tests cover finding the stored row for a code and a day, suggesting codes, and
 * the order in which missing fields are reported.
 */
#include "attendance/attendance_edit_rules.h"

#include "support/test_main.h"

#include <QtTest>

// Lets the test tables carry form values in a QVariant; the macro has to stand outside any
// namespace and ahead of its first use.
Q_DECLARE_METATYPE(FormValues)

namespace {

namespace EditLabels = AttendanceEdit::Labels;

// The times go in the order of the day: check in, lunch out, lunch in, check out. `out` and `back`
// are therefore the lunch, and `leave` is the end of work.
FormValues editTimes(const QString &shift, const QString &in, const QString &out, const QString &back, const QString &leave)
{
    return FormValues{{EditLabels::shiftType, shift}, {EditLabels::checkIn, in}, {EditLabels::lunchOut, out},
                      {EditLabels::lunchIn, back},    {EditLabels::checkOut, leave}};
}

} // namespace

// What the attendance edit recomputes, fills and refuses.
class TestAttendanceEditRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recomputations_data()
    {
        QTest::addColumn<FormValues>("values");
        QTest::addColumn<QString>("actual");     // "-" leaves the field as it is
        QTest::addColumn<QStringList>("late");   // Late Checkin, Early CheckOut, Lunch Late; none: left as they are

        // From 20:00 to minute 1439 are 239 minutes, and from midnight to 08:00 another 480,
        // together 719. The half hour of lunch is not taken off.
        QTest::newRow("a night counts to 23:59:59 and on")
            << editTimes("Night", "20:00:00", "00:00:00", "00:30:00", "08:00:00") << "719" << QStringList{"0", "0", "0"};
        QTest::newRow("a night without its lunch in keeps the actual time")
            << editTimes("Night", "20:00:00", "00:00:00", "", "08:00:00") << "-" << QStringList{};
        // 08:00 to 13:00 gives 300 minutes and 13:30 to 20:00 gives 390; here the lunch is left
        // out.
        QTest::newRow("a morning of both halves")
            << editTimes("Morning", "08:00:00", "13:00:00", "13:30:00", "20:00:00") << "690" << QStringList{"0", "0", "0"};
        QTest::newRow("night in other letter case and blanks")
            << editTimes(" NIGHT ", "20:00:00", "00:00:00", "00:30:00", "08:00:00") << "719" << QStringList{"0", "0", "0"};
        // The halves are still added up, 270 + 330 = 600, but a check-in at 08:30 is not counted
        // late: the late rule takes the shift's name exactly as spelled.
        QTest::newRow("\"morning\" in lower case has no thresholds")
            << editTimes("morning", "08:30:00", "13:00:00", "13:30:00", "19:00:00") << "600" << QStringList{"0", "0", "0"};
        // Seconds are dropped, so 08:10:30 is minute 490: 290 before lunch and 375 after it make
        // 665. The check-in is 10 minutes past 08:00, and the 45 minutes of lunch are 15 over the
        // half hour.
        QTest::newRow("late in, long lunch") << editTimes("Morning", "08:10:30", "13:00:00", "13:45:00", "20:00:00")
                                             << "665" << QStringList{"10", "0", "15"};
        // 240 + 250 = 490 minutes, and leaving at 17:40 is 20 minutes before 18:00.
        QTest::newRow("a General day left early") << editTimes("General", "09:00:00", "13:00:00", "13:30:00", "17:40:00")
                                                  << "490" << QStringList{"0", "20", "0"};
        QTest::newRow("a time without seconds changes nothing")
            << editTimes("Morning", "08:00", "13:00:00", "13:30:00", "20:00:00") << "-" << QStringList{};
        // The halves overlap and are added as they are, 330 + 420 = 750; the negative lunch gives
        // 0 and not a number below it.
        QTest::newRow("lunch in before lunch out is no late lunch")
            << editTimes("Morning", "08:00:00", "13:30:00", "13:00:00", "20:00:00") << "750" << QStringList{"0", "0", "0"};
    }
    void recomputations()
    {
        QFETCH(FormValues, values);
        QFETCH(QString, actual);
        QFETCH(QStringList, late);
        QCOMPARE(AttendanceEdit::calculateActTime(values).value_or(QStringLiteral("-")), actual);
        const std::optional<AttendanceEdit::LateValues> computed = AttendanceEdit::calculateLateTime(values);
        // No result becomes an empty list, which differs from a result of three zeros: the first
        // leaves the fields alone, the second fills them.
        const QStringList shown = computed ? QStringList{computed->late, computed->early, computed->lunch} : QStringList();
        QCOMPARE(shown, late);
    }

    void minutesOfTheDay_data()
    {
        // A minute of the day lies between 0 and 1439, so -1 cannot be mistaken for one. 08:10:59
        // gives 8 x 60 + 10 = 490.
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("minutes"); // -1: no minutes
        QTest::newRow("seconds add nothing") << "08:10:59" << 490;
        QTest::newRow("the last second of the day") << "23:59:59" << 1439;
        QTest::newRow("one digit each") << "8:5:0" << 485;
        QTest::newRow("two parts") << "08:00" << -1;
        QTest::newRow("a letter") << "08:0a:00" << -1;
    }
    void minutesOfTheDay()
    {
        QFETCH(QString, time);
        QFETCH(int, minutes);
        QCOMPARE(AttendanceEdit::convertToMinutes(time).value_or(-1), minutes);
    }

    // The form fills from the row of exactly the typed code (E1 is not E10) on the picked day.
    void rowOfTheCodeOnTheDay()
    {
        // The row wanted comes last: a match on the start of the code would stop at E10, and one
        // on the code alone at the row of the 4th.
        const QJsonArray rows{QJsonObject{{"emp_code", "E10"}, {"inDate", "2025-03-03"}, {"check_in", "08:10:00"}},
                              QJsonObject{{"emp_code", "E1"}, {"inDate", "2025-03-04"}, {"check_in", "08:20:00"}},
                              QJsonObject{{"emp_code", "E1"}, {"inDate", "2025-03-03"}, {"check_in", "08:30:00"}}};
        QCOMPARE(AttendanceEdit::rowOf(rows, "E1", "2025-03-03")->check_in, QStringLiteral("08:30:00"));
        // The row is found by the whole code in its own letter case, unlike the suggestions below.
        QVERIFY(!AttendanceEdit::rowOf(rows, "e1", "2025-03-03"));
        QVERIFY(!AttendanceEdit::rowOf(rows, "E", "2025-03-03"));
        // Suggestions ignore case and name a code once, though E1 has two rows, in the order the
        // codes first appear.
        QCOMPARE(AttendanceEdit::codeSuggestions(rows, "e1"), (QStringList{"E10", "E1"}));
        QVERIFY(AttendanceEdit::codeSuggestions(rows, "").isEmpty());
    }

    void saveRefusals_data()
    {
        QTest::addColumn<FormValues>("values");
        QTest::addColumn<QString>("refusal");
        const FormValues whole{{EditLabels::code, "E1"}, {EditLabels::date, "2025-03-03"}, {EditLabels::name, "Arun"},
                               {EditLabels::shiftType, "Morning"}};
        QTest::newRow("all there") << whole << "";
        // One field at a time is emptied from a complete form, so each refusal can come from that
        // field alone.
        for (const auto &[label, refusal] : QList<std::pair<QString, QString>>{
                 {EditLabels::code, "* Enter a employee code"}, {EditLabels::name, "* Enter a employee Name"},
                 {EditLabels::shiftType, "* select a shift type"}, {EditLabels::date, "* select a date"}}) {
            FormValues without = whole;
            without.set(label, QString());
            QTest::newRow(qPrintable("no " + label)) << without << refusal;
        }
        // All four fields are missing here, and only the first refusal is given.
        QTest::newRow("the code is asked first") << FormValues{} << "* Enter a employee code";
    }
    void saveRefusals()
    {
        QFETCH(FormValues, values);
        QFETCH(QString, refusal);
        QCOMPARE(AttendanceEdit::saveRefusal(values), refusal);
    }

    // The fourteen keys of a correction in their order, each the text of its field.
    void correctionBody()
    {
        FormValues values{{EditLabels::code, "E1"}, {EditLabels::date, "2025-03-03"}};
        // Each value is its own key with a mark behind it, so a value sent under another field's
        // key shows in the comparison. Code and date are set above, as the loop leaves them alone.
        for (const auto &[label, key] : AttendanceEdit::filledFields())
            values.set(label, key + "!");
        // The bytes are compared, so the order counts as well; a QJsonObject would sort its keys
        // and put act_time first.
        QCOMPARE(AttendanceEdit::correctionOf(values).correctionBody().toJson(),
                 QByteArray(R"({"emp_code":"E1","inDate":"2025-03-03","first_name":"first_name!",)"
                            R"("shiftType":"shiftType!","check_in":"check_in!","lunch_out":"lunch_out!",)"
                            R"("lunch_in":"lunch_in!","check_out":"check_out!","late_lunch":"late_lunch!",)"
                            R"("latecheck_in":"latecheck_in!","earlycheck_out":"earlycheck_out!",)"
                            R"("req_time":"req_time!","act_time":"act_time!","remark":"remark!"})"));
    }
};

// These rules need no widgets, so the test runs without a GUI application.
CONEDESK_TEST_GUILESS_MAIN(TestAttendanceEditRules)
#include "test_attendance_edit_rules.moc"
