/*
 * Pins down the shift rules by calling them with plain dates, text and JSON. Qt Test runs a slot
 * that has a _data partner once per table row: the partner adds the columns, QFETCH reads one by
 * name, and QTEST compares a result with the column named in its second argument, so a name must
 * be the same in both. Two helpers build the stored register rows and the device list. The overlap
 * test also sets the console sink, which is state outside the test, to count the lines the rule
 * prints.
 */
#include "attendance/shift_rules.h"

#include "platform/console.h"
#include "support/test_main.h"

#include <QJsonDocument>
#include <QtTest>

namespace {

QJsonObject storedRow(const QString &code, const QString &from, const QString &to, const QString &standInCode = {})
{
    QJsonObject row{{"id", 1}, {"emp_code", code}, {"fromDate", from}, {"toDate", to}};
    // A plain week has no alterEmpID key at all, not an empty one, so the rule is tried against an
    // absent key.
    if (!standInCode.isEmpty())
        row.insert("alterEmpID", standInCode);
    return row;
}

// The order matters: lower-case arun (E07) comes first, so a result in list order starts with E07,
// while a case-sensitive sort starts with E01. Two employees share the exact name Arun and differ
// by code alone.
QJsonArray devices()
{
    return QJsonArray{QJsonObject{{"first_name", "arun"}, {"emp_code", "E07"}},
                      QJsonObject{{"first_name", "Bala"}, {"emp_code", "E02"}},
                      QJsonObject{{"first_name", "Arun"}, {"emp_code", "E01"}},
                      QJsonObject{{"first_name", "Arun"}, {"emp_code", "E03"}}};
}

} // namespace

// The week rules of the shift pickers, the overlap rule of the register and the employee choice of the shift
// screens.
class TestShiftRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The two rules differ on their own day: a Monday is its own next Monday, while a Saturday
    // moves on to the Saturday after.
    void weekStarts_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("monday");
        QTest::addColumn<QDate>("saturday");
        // 2025-03-03 is a Monday.
        QTest::newRow("Monday") << QDate(2025, 3, 3) << QDate(2025, 3, 3) << QDate(2025, 3, 8);
        QTest::newRow("Tuesday") << QDate(2025, 3, 4) << QDate(2025, 3, 10) << QDate(2025, 3, 8);
        QTest::newRow("Wednesday") << QDate(2025, 3, 5) << QDate(2025, 3, 10) << QDate(2025, 3, 8);
        QTest::newRow("Thursday") << QDate(2025, 3, 6) << QDate(2025, 3, 10) << QDate(2025, 3, 8);
        QTest::newRow("Friday") << QDate(2025, 3, 7) << QDate(2025, 3, 10) << QDate(2025, 3, 8);
        QTest::newRow("Saturday: the next Saturday") << QDate(2025, 3, 8) << QDate(2025, 3, 10) << QDate(2025, 3, 15);
        QTest::newRow("Sunday: one and six days on") << QDate(2025, 3, 9) << QDate(2025, 3, 10) << QDate(2025, 3, 15);
        // From Tuesday 30 December the next Saturday comes before the next Monday, so neither date
        // can be had from the other by adding a fixed number of days.
        QTest::newRow("across a year") << QDate(2025, 12, 30) << QDate(2026, 1, 5) << QDate(2026, 1, 3);
    }
    void weekStarts()
    {
        QFETCH(QDate, today);
        // Seconds and milliseconds would expose a result rebuilt from the date alone: both must
        // keep 15:42:07.250.
        const QDateTime now(today, QTime(15, 42, 7, 250));
        const QDateTime monday = ShiftWeeks::nextMonday(now);
        const QDateTime saturday = ShiftWeeks::nextSaturday(now);
        QTEST(monday.date(), "monday");
        QTEST(saturday.date(), "saturday");
        QCOMPARE(monday.time(), now.time());
        QCOMPARE(saturday.time(), now.time());
        QVERIFY(ShiftWeeks::isSelectableMonday(monday.date()));
        QVERIFY(ShiftWeeks::isSelectableSaturday(saturday.date()));
        // The end day belongs to the week, hence six days and not seven: a week from 10 March ends
        // on the 16th.
        QCOMPARE(ShiftWeeks::weekEnd(monday.date()), monday.date().addDays(6));
    }

    void selectableDays()
    {
        // Over one whole week each filter has to accept exactly one day: Monday the 3rd at offset
        // 0, Saturday the 8th at offset 5.
        for (int offset = 0; offset < 7; ++offset) {
            const QDate day = QDate(2025, 3, 3).addDays(offset); // Monday to Sunday
            QCOMPARE(ShiftWeeks::isSelectableMonday(day), offset == 0);
            QCOMPARE(ShiftWeeks::isSelectableSaturday(day), offset == 5);
        }
        QVERIFY(ShiftWeeks::isGeneralWeek("General"));
        QVERIFY(!ShiftWeeks::isGeneralWeek("Morning"));
        QVERIFY(!ShiftWeeks::isGeneralWeek("general"));
    }

    void timings()
    {
        QCOMPARE(ShiftRules::timingOf("General"), QStringLiteral("9:00AM - 6:00PM"));
        QCOMPARE(ShiftRules::timingOf("Morning"), QStringLiteral("8:00AM - 8:00PM"));
        QCOMPARE(ShiftRules::timingOf("Night"), QStringLiteral("8:00PM - 8:00AM"));
        // An unknown type gives empty text here; substituteRow() puts the General hours in its
        // place, as rowsAsSent() checks.
        QCOMPARE(ShiftRules::timingOf("Evening"), QString());
    }

    void overlapAtItsEnds_data()
    {
        QTest::addColumn<QJsonArray>("stored");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("standInCode"); // empty: a new week
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("blocked");

        const QJsonArray morningWeek{storedRow("E01", "2025-03-03", "2025-03-09")};
        QTest::newRow("a General week from the Saturday of a stored Morning week")
            << morningWeek << "E01" << "" << "2025-03-08" << "2025-03-14" << true;
        QTest::newRow("a week beginning on the stored week's last day")
            << morningWeek << "E01" << "" << "2025-03-09" << "2025-03-15" << true;
        // Starts on the 10th, one day after the stored end, so no day is shared; the next row ends
        // on 2 March, one day before the stored start.
        QTest::newRow("the consecutive week") << morningWeek << "E01" << "" << "2025-03-10" << "2025-03-16" << false;
        QTest::newRow("the week before") << morningWeek << "E01" << "" << "2025-02-24" << "2025-03-02" << false;
        QTest::newRow("another employee") << morningWeek << "E02" << "" << "2025-03-03" << "2025-03-09" << false;
        // A stored time, with or without milliseconds, does not count: the period still includes
        // the whole of the 9th.
        QTest::newRow("a stored date with a time")
            << QJsonArray{storedRow("E01", "2025-03-03T00:00:00", "2025-03-09T00:00:00.000")} << "E01" << ""
            << "2025-03-09" << "2025-03-15" << true;

        // E01's days from 3 to 5 March with E03 standing in. The 5th is taken, so a candidate from
        // the 5th is blocked and one from the 6th is free.
        const QJsonArray substitute{storedRow("E01", "2025-03-03", "2025-03-05", "E03")};
        QTest::newRow("a substitute Monday-Wednesday blocks Wednesday-Friday")
            << substitute << "E01" << "E03" << "2025-03-05" << "2025-03-07" << true;
        QTest::newRow("and not Thursday-Friday") << substitute << "E01" << "E03" << "2025-03-06" << "2025-03-07" << false;
        QTest::newRow("another stand-in on the same days")
            << substitute << "E01" << "E04" << "2025-03-03" << "2025-03-05" << false;
        // The stored week belongs to E03 and the candidate to E01, so the shared code E03 in two
        // different fields is no match. The next row tries the reverse.
        QTest::newRow("a week of the stand-in never blocks his substitute")
            << QJsonArray{storedRow("E03", "2025-03-03", "2025-03-09")} << "E01" << "E03" << "2025-03-04"
            << "2025-03-05" << false;
        QTest::newRow("the stand-in's substitute does not block his own week")
            << substitute << "E03" << "" << "2025-03-03" << "2025-03-09" << false;

        QTest::newRow("an unreadable stored row blocks nothing")
            << QJsonArray{storedRow("E01", "someday", "2025-03-09")} << "E01" << "" << "2025-03-03" << "2025-03-09"
            << false;
        // The row with empty dates is passed over with its console line, and the search must go
        // on: stopping there would let the same week in twice.
        QTest::newRow("an unreadable row, and the readable one after it still blocks")
            << QJsonArray{storedRow("E01", "", ""), storedRow("E01", "2025-03-03", "2025-03-09")} << "E01" << ""
            << "2025-03-03" << "2025-03-09" << true;
        // The number 1 is not turned into the text "1", and this mismatch prints nothing.
        QTest::newRow("a code stored as a number is not the text")
            << QJsonArray{QJsonObject{{"emp_code", 1}, {"fromDate", "2025-03-03"}, {"toDate", "2025-03-09"}}} << "1"
            << "" << "2025-03-03" << "2025-03-09" << false;
    }
    void overlapAtItsEnds()
    {
        QFETCH(QJsonArray, stored);
        QFETCH(QString, code);
        QFETCH(QString, standInCode);
        QFETCH(QString, from);
        QFETCH(QString, to);
        ShiftAssignment candidate{.emp_code = code, .fromDate = from, .toDate = to};
        if (!standInCode.isEmpty()) {
            candidate.alterEmp = QStringLiteral("Stand-in");
            candidate.alterEmpID = standInCode;
        }
        QStringList lines;
        setConsoleSink([&lines](const QString &line) { lines << line; });
        QTEST(ShiftRules::blocksCandidate(stored, candidate), "blocked");
        // Emptied once the call is made, because the sink writes to a list that lives just in this
        // function.
        setConsoleSink({});
        const bool unreadable = QByteArray(QTest::currentDataTag()).contains("unreadable");
        QCOMPARE(lines.size(), unreadable ? 1 : 0);
    }

    // Against 1 to 7 January, the first two periods share a single end day (7 to 10 January, 29
    // December to 1 January) and overlap; the last two stay one day clear of it and do not.
    void periodsOverlapBothEndsCounting()
    {
        const QDate a(2025, 1, 1), b(2025, 1, 7);
        QVERIFY(ShiftRules::periodsOverlap(a, b, b, b.addDays(3)));
        QVERIFY(ShiftRules::periodsOverlap(a, b, a.addDays(-3), a));
        QVERIFY(!ShiftRules::periodsOverlap(a, b, b.addDays(1), b.addDays(3)));
        QVERIFY(!ShiftRules::periodsOverlap(a, b, a.addDays(-3), a.addDays(-1)));
    }

    // Every employee is offered with the code, so a namesake can be chosen; a typed name takes the first.
    void employeeChoice_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("match");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("offered");
        const int contains = int(ShiftRules::SuggestionMatch::Contains);
        const int startsWith = int(ShiftRules::SuggestionMatch::StartsWith);
        const int byName = int(ShiftRules::SuggestionOrder::ByName);
        const int asListed = int(ShiftRules::SuggestionOrder::AsListed);
        // Upper-case letters sort before lower-case ones, so Bala comes before arun. Matching, in
        // contrast, ignores case: RU in the next row finds Arun and arun alike.
        QTest::newRow("empty: everyone, capitals first")
            << "" << contains << byName << QStringList{"Arun (E01)", "Arun (E03)", "Bala (E02)", "arun (E07)"};
        QTest::newRow("contained in a name") << "RU" << contains << byName
                                             << QStringList{"Arun (E01)", "Arun (E03)", "arun (E07)"};
        QTest::newRow("contained in a code") << "2" << contains << byName << QStringList{"Bala (E02)"};
        QTest::newRow("starting, in the list's order")
            << "a" << startsWith << asListed << QStringList{"arun (E07)", "Arun (E01)", "Arun (E03)"};
        // The typed text is tried against the code as well as the name, and not against the label
        // shown: no label starts with e0, yet all four employees are offered.
        QTest::newRow("a code's start") << "e0" << startsWith << asListed
                                        << QStringList{"arun (E07)", "Bala (E02)", "Arun (E01)", "Arun (E03)"};
        QTest::newRow("not at the start") << "ru" << startsWith << asListed << QStringList{};
    }
    void employeeChoice()
    {
        QFETCH(QString, typed);
        QFETCH(int, match);
        QFETCH(int, order);
        QTEST(ShiftRules::employeeSuggestions(devices(), typed, ShiftRules::SuggestionMatch(match),
                                              ShiftRules::SuggestionOrder(order)),
              "offered");
    }

    void choosingAndTypingANamesake()
    {
        const ShiftRules::EmployeeChoice second = ShiftRules::choiceOfSuggestion("Arun (E03)");
        QCOMPARE(second.name, QStringLiteral("Arun"));
        QCOMPARE(second.code, QStringLiteral("E03"));
        // The code is what stands in the last pair of brackets, so a name may hold brackets of its
        // own.
        const ShiftRules::EmployeeChoice bracketed = ShiftRules::choiceOfSuggestion("Raj (Jr) (E09)");
        QCOMPARE(bracketed.name, QStringLiteral("Raj (Jr)"));
        QCOMPARE(bracketed.code, QStringLiteral("E09"));
        QCOMPARE(ShiftRules::choiceOfSuggestion("Plain").code, QString());
        // Typing cannot tell namesakes apart: ARUN fits three employees when case is ignored, and
        // the first in the list, E07, is taken. The whole name must match, so Bal finds no one,
        // and empty text does not fall back on the first employee.
        QCOMPARE(ShiftRules::codeOfTypedName(devices(), "ARUN"), QStringLiteral("E07"));
        QCOMPARE(ShiftRules::codeOfTypedName(devices(), "Bala"), QStringLiteral("E02"));
        QCOMPARE(ShiftRules::codeOfTypedName(devices(), "Bal"), QString());
        QCOMPARE(ShiftRules::codeOfTypedName(devices(), ""), QString());
    }

    // An empty refusal means nothing stands in the way. Each refusing row leaves out one entry, so
    // the text it expects has a single cause.
    void weekRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shiftType");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no name") << "" << "E01" << "Night" << "* Enter Employee Name";
        QTest::newRow("no code") << "Arun" << "" << "Night" << "* Enter Employee ID";
        QTest::newRow("no shift type") << "Arun" << "E01" << "" << "* Select a Shift Type";
        QTest::newRow("complete") << "Arun" << "E01" << "Night" << "";
    }
    void weekRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(QString, shiftType);
        QTEST(ShiftRules::weekRefusal(name, code, shiftType), "refusal");
    }

    // An invalid QDate in this table stands for a date not chosen. The timing is not checked for
    // its form, so "t" will do.
    void substituteRefusals_data()
    {
        QTest::addColumn<QString>("timing");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("refusal");
        const QDate mon(2025, 3, 3), wed(2025, 3, 5);
        QTest::newRow("no timing") << "" << "E03" << "Arun" << mon << wed << "* Enter Timing";
        QTest::newRow("no code") << "t" << "" << "Arun" << mon << wed << "* Enter Employee ID";
        QTest::newRow("no name") << "t" << "E03" << "" << mon << wed << "* Enter Employee Name";
        QTest::newRow("no From Date") << "t" << "E03" << "Arun" << QDate() << wed << "* Select both From and To Date.";
        QTest::newRow("no To Date") << "t" << "E03" << "Arun" << mon << QDate() << "* Select both From and To Date.";
        QTest::newRow("To before From") << "t" << "E03" << "Arun" << wed << mon
                                        << "* 'To Date' must not be before 'From Date'.";
        QTest::newRow("one day") << "t" << "E03" << "Arun" << wed << wed << "";
    }
    void substituteRefusals()
    {
        QFETCH(QString, timing);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        // The rule takes optional dates, so the table's invalid QDate becomes nullopt here; passed
        // on as a value it would count as a date that was given.
        const auto given = [](const QDate &day) { return day.isValid() ? std::optional<QDate>(day) : std::nullopt; };
        QTEST(ShiftRules::substituteRefusal(timing, code, name, given(from), given(to)), "refusal");
    }

    // What SUBMIT and UPDATE send: the keys in their order, the week's "date" with "T", the substitute's as a day.
    void rowsAsSent()
    {
        // One-digit hour, minute and second and 12 milliseconds show whether the sent texts are
        // zero-padded, as in 09:05:07.012.
        const QDateTime openedAt(QDate(2025, 3, 4), QTime(9, 5, 7, 12));
        // The end is derived from the start, 10 to 16 March. The shift time "8" is sent as given,
        // not looked up from the type.
        const ShiftAssignment week = ShiftRules::weekRow(openedAt, {"Arun", "E03"}, "Morning", "8", QDate(2025, 3, 10));
        // Compared as bytes because a QJsonObject sorts its keys and would hide a change of order.
        QCOMPARE(week.weekBody().toJson(),
                 QByteArray(R"({"date":"2025-03-04T09:05:07.012","first_name":"Arun","emp_code":"E03",)"
                            R"("shiftType":"Morning","shiftTime":"8","fromDate":"2025-03-10","toDate":"2025-03-16"})"));

        // With no shift type assigned, General and its hours are filled in. The week's own start,
        // 8 March, gives way to the substitute's 9 March.
        const ShiftAssignment assigned{.first_name = "Bala", .emp_code = "E02", .shiftType = "", .fromDate = "2025-03-08"};
        const ShiftAssignment standIn = ShiftRules::substituteRow(assigned, {"Arun", "E03"}, QDate(2025, 3, 9),
                                                                  QDate(2025, 3, 10), openedAt);
        // The opening time goes out twice: its day as date, and in full as modifyDate, with a
        // space where the week's date has a T.
        QCOMPARE(standIn.toBody().toJson(),
                 QByteArray(R"({"date":"2025-03-04","first_name":"Bala","emp_code":"E02","alterEmp":"Arun",)"
                            R"("alterEmpID":"E03","shiftType":"General","shiftTime":"9:00AM - 6:00PM",)"
                            R"("modifyDate":"2025-03-04 09:05:07.012","fromDate":"2025-03-09","toDate":"2025-03-10"})"));
        const ShiftAssignment odd = ShiftRules::substituteRow({.shiftType = "Evening"}, {"Arun", "E03"},
                                                              QDate(2025, 3, 9), QDate(2025, 3, 10), openedAt);
        QCOMPARE(odd.shiftTime, QStringLiteral("9:00AM - 6:00PM"));
        QCOMPARE(odd.shiftType, QStringLiteral("Evening"));
    }

    void shownDays_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a day") << QJsonObject{{"fromDate", "2025-03-08"}} << "08-03-2025";
        // Text without an offset is local time. At 23:30 a conversion to a zone further east would
        // show the 9th, so the day has to stay as written.
        QTest::newRow("a local date-time") << QJsonObject{{"fromDate", "2025-03-08T23:30:00"}} << "08-03-2025";
        QTest::newRow("missing") << QJsonObject{} << "";
        QTest::newRow("no date") << QJsonObject{{"fromDate", "soon"}} << "";
    }
    void shownDays()
    {
        QFETCH(QJsonObject, row);
        QTEST(ShiftRules::shownDay(row, "fromDate"), "shown");
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestShiftRules)
#include "test_shift_rules.moc"
