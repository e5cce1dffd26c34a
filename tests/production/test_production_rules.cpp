/*
 * Runs the functions of ProductionRules against fixed inputs and compares what they return, with
 * no database, window or clock involved. Most tests come in pairs: QTest calls the slot ending in
 * _data first to fill a table, then calls its partner once per row, which fetches the columns by
 * name and makes the comparison. The remaining slots hold their few cases inline. Small builders
 * supply employee rows, substitute rows, person lists and times, so a table row shows just what
 * matters to its case. Refusal rules return a message, and an empty text means that the values
 * pass.
 */
#include "production/production_rules.h"

#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace ProductionRules;

// QTest keeps table cells by metatype, so the columns of type Work and Role rely on these
// declarations. They stand outside the anonymous namespace because the macro specialises a Qt
// template and has to be used at global scope.
Q_DECLARE_METATYPE(ProductionRules::Work)
Q_DECLARE_METATYPE(ProductionRules::Role)

namespace {
// Builds a row with the keys that the tab's suggestions read. An empty code still leaves the
// emp_code key present, which is a different case from a row without the key.
Row person(const char *name, const char *code)
{
    return Row{{"first_name", name}, {"emp_code", code}};
}
// The view's suggestions read other keys than the tab's, hence a second builder. A row whose
// alterEmpID key must be absent can't come from here and is written out by hand in
// viewSuggestions().
Row substitute(const char *name, const char *code)
{
    return Row{{"alterEmp", name}, {"alterEmpID", code}, {"shiftType", "Morning"}};
}
// The two lists run in parallel: place 0 is the operator or person 1, and places 1 and 2 are the
// assistants, or person 2 alone. A text with an empty code beside it stands for a name that was
// typed but not picked.
Persons persons(QStringList texts, QStringList codes)
{
    return Persons{std::move(texts), std::move(codes)};
}
// A text without an offset is read as local time, and a fraction such as .250 is kept as
// milliseconds. Text that isn't ISO gives an invalid QDateTime rather than an error, so a typing
// slip here shows up only in the comparison.
QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}
} // namespace

// The production entry's rules as tables: IDs, weeks, the persons' labels, suggestions and picks, the checks of
// SAVE and UPDATE, and the duplicate and overlap tests.
class TestProductionRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Separates two results: next is empty when there is no counter to go on from, while shown
    // then falls back to the prefix and 001. That is why "none stored" expects an empty next but
    // WI001 on display.
    void entryIds_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("last"); // "-" for none
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none stored") << "WI" << "-" << "" << "WI001";
        QTest::newRow("after WI007") << "WI" << "WI007" << "WI008" << "WI008";
        // Three digits are the least width, not a limit: 999 + 1 gives WI1000, and the row for
        // WI1000 checks that counting goes on from four digits to WI1001.
        QTest::newRow("after WI999") << "WI" << "WI999" << "WI1000" << "WI1000";
        QTest::newRow("after PR009") << "PR" << "PR009" << "PR010" << "PR010";
        QTest::newRow("after PR099") << "PR" << "PR099" << "PR100" << "PR100";
        QTest::newRow("after FI999") << "FI" << "FI999" << "FI1000" << "FI1000";
        QTest::newRow("after WI1000") << "WI" << "WI1000" << "WI1001" << "WI1001";
        // A counter of 0 is still a counter, so WI001 is a real next ID here and not the fallback;
        // the next column tells the two apart.
        QTest::newRow("after a counter of 0") << "WI" << "WI000" << "WI001" << "WI001";
        // FIX starts with the prefix, but X is no number, so there is nothing to add 1 to. The row
        // below does the same with an ID that is the prefix and nothing more.
        QTest::newRow("an ID without a counter") << "FI" << "FIX" << "" << "FI001";
        QTest::newRow("an ID of two letters") << "PR" << "PR" << "" << "PR001";
    }
    void entryIds()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, last);
        QFETCH(QString, next);
        QFETCH(QString, shown);
        // A QString column can't hold "no value", so the dash is turned into nullopt here. An
        // empty text wouldn't do as the marker, since it would read as an ID that is stored but
        // empty.
        const std::optional<QString> lastId = last == "-" ? std::nullopt : std::optional<QString>(last);
        QCOMPARE(nextEntryId(prefix, lastId), next);
        // The shown ID is made from the result of nextEntryId, not from the stored ID, so this
        // line checks the two functions as a chain.
        QCOMPARE(shownEntryId(prefix, nextEntryId(prefix, lastId)), shown);
    }

    // Compared as text, WI999 sorts after WI1000 because 9 comes after 1. Expecting WI1000
    // therefore guards against picking the greatest text instead of the ID in the last row.
    void lastIdIsTheLastRowsId()
    {
        const QList<Row> codes{Row{{"id", 1}, {"winding_ID", "WI999"}}, Row{{"id", 2}, {"winding_ID", "WI1000"}}};
        QCOMPARE(lastEntryIdOf(codes, "winding_ID"), std::optional<QString>("WI1000"));
        QCOMPARE(lastEntryIdOf({}, "winding_ID"), std::nullopt);
        // A last row without the asked key counts the same as an empty list: no last ID, which
        // makes the numbering start afresh.
        QCOMPARE(lastEntryIdOf({Row{{"id", 3}}}, "winding_ID"), std::nullopt);
    }

    // Here the rules are called while the table is being filled, and weeks() only compares. A row
    // thus carries both the computed and the expected pair, in that order.
    void weeks_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QDateTime>("expectedFrom");
        QTest::addColumn<QDateTime>("expectedTo");
        const QDateTime opened = at("2026-12-16T10:15:30.250");
        // The second argument is the number of days added, and the time of day stays as it is down
        // to the millisecond: the 16th at 10:15:30.250 plus 5 days is the 21st at 10:15:30.250.
        const Week winding = openingWeek(opened, 5);
        QTest::newRow("winding, unpicked: the opening moment and 5 days on")
            << winding.from << winding.to << opened << at("2026-12-21T10:15:30.250");
        const Week printing = openingWeek(opened, 6);
        QTest::newRow("printing, unpicked: 6 days on") << printing.from << printing.to << opened
                                                       << at("2026-12-22T10:15:30.250");
        // A picked day drops the time: both ends are at midnight, 6 days apart, so the 21st gives
        // the 27th. The end is the first moment of the seventh day, not its last.
        const Week monday = pickedWeek(QDate(2026, 12, 21));
        QTest::newRow("a picked Monday gives the Sunday") << monday.from << monday.to << at("2026-12-21T00:00:00")
                                                          << at("2026-12-27T00:00:00");
        const Week saturday = pickedWeek(QDate(2026, 12, 19));
        QTest::newRow("a picked Saturday gives the Friday") << saturday.from << saturday.to
                                                            << at("2026-12-19T00:00:00") << at("2026-12-25T00:00:00");
    }
    // QFETCH finds a column by the variable's name and type, so renaming a variable here means
    // renaming its column in weeks_data() too.
    void weeks()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QDateTime, expectedFrom);
        QFETCH(QDateTime, expectedTo);
        QCOMPARE(from, expectedFrom);
        QCOMPARE(to, expectedTo);
    }

    // The expected moment is the first asked weekday on or after now, with now's time of day kept.
    // From Wednesday the 16th, Monday is 5 days on and Saturday 3; if today is already that
    // weekday, 0 days are added rather than 7.
    void pickersOpenOnTheFirstWeekStart_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("day");
        QTest::addColumn<QDateTime>("opening");
        QTest::newRow("Wednesday, the next Monday") << at("2026-12-16T10:00:00") << int(Qt::Monday)
                                                    << at("2026-12-21T10:00:00");
        QTest::newRow("Wednesday, the next Saturday") << at("2026-12-16T10:00:00") << int(Qt::Saturday)
                                                      << at("2026-12-19T10:00:00");
        QTest::newRow("a Monday is its own") << at("2026-12-21T08:00:00") << int(Qt::Monday) << at("2026-12-21T08:00:00");
        QTest::newRow("a Saturday is its own") << at("2026-12-19T08:00:00") << int(Qt::Saturday)
                                               << at("2026-12-19T08:00:00");
    }
    // The weekday travels through the table as an int and is cast back for the call, which spares
    // a metatype declaration for Qt::DayOfWeek.
    void pickersOpenOnTheFirstWeekStart()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, day);
        QFETCH(QDateTime, opening);
        QCOMPARE(firstWeekdayFrom(now, Qt::DayOfWeek(day)), opening);
    }

    void labels()
    {
        QCOMPARE(personLabel(person("Arun", "007"), "first_name", "emp_code"), QStringLiteral("Arun (007)"));
        // A row without the code key yields the word null between the parentheses, not an empty
        // pair. An empty code, by contrast, gives "Anitha ()" in the suggestions below.
        QCOMPARE(personLabel(Row{{"first_name", "Arun"}}, "first_name", "emp_code"), QStringLiteral("Arun (null)"));
        QCOMPARE(codeOfLabel("Mani raj (E01)"), QStringLiteral("E01"));
        // The first pair of parentheses decides, so a name that has its own pair yields raj and
        // not E01.
        QCOMPARE(codeOfLabel("Mani (raj) (E01)"), QStringLiteral("raj"));
        // Empty parentheses and no parentheses at all both come back as an empty text, so a caller
        // can't tell the two apart by the result.
        QCOMPARE(codeOfLabel("Mani ()"), QString());
        QCOMPARE(codeOfLabel("Mani"), QString());
        QCOMPARE(firstWordOf("Mani raj (E01)"), QStringLiteral("Mani"));
        QCOMPARE(statusOf(Work::WithPrinting), QStringLiteral("With Printing"));
        QCOMPARE(statusOf(Work::WithoutPrinting), QStringLiteral("Without Printing"));
    }

    // The texts column holds what the three person fields show at the moment, and picked holds the
    // labels already chosen. The expected list is in the order of the week's rows, so a change of
    // order fails as well.
    void tabSuggestions_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QStringList>("offered");
        const QStringList none{"", "", ""};
        // Anitha also starts with "a" but has an empty code, so the operator isn't offered her.
        // Arun stands twice in the week's rows and is offered once.
        QTest::newRow("operator: names starting with the text, a code needed")
            << First << "a" << none << QStringList{} << QStringList{"Arun (E01)", "Anbu (E03)"};
        QTest::newRow("operator: letter case aside") << First << "AR" << none << QStringList{}
                                                     << QStringList{"Arun (E01)"};
        QTest::newRow("operator: less what the assistants show")
            << First << "a" << QStringList{"", "Anbu (E03)", ""} << QStringList{} << QStringList{"Arun (E01)"};
        // With nothing typed, an assistant's list skips the check for a code, so "Anitha ()"
        // appears. As soon as a text is typed the code counts again: the assistant 2 row types "a"
        // and doesn't get her.
        QTest::newRow("assistant 1: everyone while nothing is typed")
            << Second << "" << none << QStringList{}
            << QStringList{"Arun (E01)", "Bala (E02)", "Anbu (E03)", "Anitha ()"};
        QTest::newRow("assistant 1: a typed text filters") << Second << "b" << none << QStringList{}
                                                           << QStringList{"Bala (E02)"};
        QTest::newRow("assistant 2: less the operator's and assistant 1's")
            << Third << "a" << QStringList{"Arun (E01)", "", ""} << QStringList{} << QStringList{"Anbu (E03)"};
        // One picked label switches the rule over: the typed text no longer filters, or "zzz"
        // would leave nothing, and only the picked labels are taken out.
        QTest::newRow("once anyone is picked, everyone not picked, whatever is typed")
            << Second << "zzz" << none << QStringList{"Arun (E01)", "Anitha ()"}
            << QStringList{"Bala (E02)", "Anbu (E03)"};
    }
    void tabSuggestions()
    {
        QFETCH(Role, role);
        QFETCH(QString, typed);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, picked);
        QFETCH(QStringList, offered);
        // The data covers two edges at once: Anitha has an empty code, and Arun's row is repeated
        // at the end to prove that doubles are dropped.
        const QList<Row> week{person("Arun", "E01"), person("Bala", "E02"), person("Anbu", "E03"),
                              person("Anitha", ""), person("Arun", "E01")};
        // The rule is named with its namespace because this slot has the same name, and inside the
        // class the member would hide the function that the using directive brings in. All codes
        // are empty here, so the expected exclusions rest on the texts.
        QCOMPARE(ProductionRules::tabSuggestions(week, role, typed, persons(texts, {"", "", ""}), picked), offered);
    }

    // The last three columns share the type QStringList. QTest checks the type of each cell but
    // can't notice two swapped lists, so their order in a row needs care.
    void viewSuggestions_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QStringList>("offered");
        // Unlike in the tab, an empty code is good enough for the operator: "Empty ()" is offered.
        // Nobody lacks the alterEmpID key altogether and is left out.
        QTest::newRow("names starting with the text; no code key, never offered")
            << First << "" << QStringList{"", "", ""} << QStringList{}
            << QStringList{"Chitra (E03)", "Devi (E04)", "Empty ()"};
        // The operator's own field shows Chitra and she stays on offer; only Devi, shown by
        // assistant 1, is taken out.
        QTest::newRow("operator: less the assistants' texts")
            << First << "" << QStringList{"Chitra (E03)", "Devi (E04)", ""} << QStringList{}
            << QStringList{"Chitra (E03)", "Empty ()"};
        // For assistant 2 it is the other way round: its own Devi is removed, while Chitra remains
        // although the operator's field shows her.
        QTest::newRow("assistant 2: less its own text only")
            << Third << "" << QStringList{"Chitra (E03)", "", "Devi (E04)"} << QStringList{}
            << QStringList{"Chitra (E03)", "Empty ()"};
        QTest::newRow("after a pick, every one not picked") << Second << "x" << QStringList{"", "", ""}
                                                            << QStringList{"Devi (E04)"}
                                                            << QStringList{"Chitra (E03)", "Empty ()"};
    }
    void viewSuggestions()
    {
        QFETCH(Role, role);
        QFETCH(QString, typed);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, picked);
        QFETCH(QStringList, offered);
        // Chitra's row is repeated to check that she is offered once, and the row for Nobody is
        // the one without a code key.
        const QList<Row> substitutes{substitute("Chitra", "E03"), substitute("Devi", "E04"), substitute("Empty", ""),
                                     Row{{"alterEmp", "Nobody"}}, substitute("Chitra", "E03")};
        QCOMPARE(ProductionRules::viewSuggestions(substitutes, role, typed, persons(texts, {"", "", ""}), picked),
                 offered);
    }

    // Each row states two outcomes for the same pick, since the tab's and the view's rules differ
    // on an empty code. An empty refusal means that the pick is allowed.
    void picks_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("tabRefusal");
        QTest::addColumn<QString>("viewRefusal");
        const QString taken = "Already Assigned the ID in Assistant 1";
        QTest::newRow("a free code") << First << "E05" << QStringList{"E01", "E02", "E03"} << "" << "";
        QTest::newRow("operator: assistant 1 holds it") << First << "E02" << QStringList{"", "E02", ""} << taken
                                                        << taken;
        QTest::newRow("operator: assistant 2 holds it")
            << First << "E03" << QStringList{"", "E02", "E03"} << "Already Assigned the ID in Assistant 2"
            << "Already Assigned the ID in Assistant 2";
        QTest::newRow("assistant 1: the operator holds it")
            << Second << "E01" << QStringList{"E01", "", ""} << "Already Assigned the ID in Operator 1"
            << "Already Assigned the ID in Operator 1";
        // A role's own place is left out of the comparison, so picking the same person again isn't
        // refused. E02 is already at place 1, which is assistant 1's own.
        QTest::newRow("assistant 1: its own code again is no double") << Second << "E02" << QStringList{"E01", "E02", "E03"}
                                                                      << "" << "";
        QTest::newRow("assistant 2: the operator or assistant 1 holds it")
            << Third << "E02" << QStringList{"E01", "E02", ""} << "Already Assigned the ID in Operator or Assistant"
            << "Already Assigned the ID in Operator or Assistant";
        // The tab compares plainly, so an empty code equals the operator's empty place and the
        // refusal names Operator 1. The view turns an empty code down before comparing, which is
        // why its message names Operator 2.
        QTest::newRow("an empty code matches an empty one in a tab; a view refuses it first")
            << Second << "" << QStringList{"", "", "E03"} << "Already Assigned the ID in Operator 1"
            << "Already Assigned the ID in Operator 2";
        // The operator's place is empty too, but it is the role's own and isn't compared, so the
        // tab lets the pick through. The view's refusal doesn't depend on what the others hold.
        QTest::newRow("an empty code while every other holds one") << First << "" << QStringList{"", "E02", "E03"} << ""
                                                                   << "Already Assigned the ID in Operator 2";
        QTest::newRow("two persons: person 1 against person 2") << First << "E02" << QStringList{"", "E02"} << taken
                                                               << taken;
        // With two codes there is no place 2. Assistant 1's role is compared with place 0 alone,
        // and the rule must not reach past the end of the list.
        QTest::newRow("two persons: no third to compare") << Second << "E03" << QStringList{"E01", ""} << "" << "";
    }
    void picks()
    {
        QFETCH(Role, role);
        QFETCH(QString, code);
        QFETCH(QStringList, codes);
        QFETCH(QString, tabRefusal);
        QFETCH(QString, viewRefusal);
        // The texts are left empty but equal in number to the codes, so the outcome rests on the
        // codes, and the lists stay parallel for two persons as well as for three.
        const Persons current = persons(QStringList(codes.size(), QString()), codes);
        // The wording for a clash between the first role and place 1 is handed in by the caller;
        // the other refusals in the table come from the rules themselves. It has to equal the text
        // of the same name in picks_data().
        const QString taken = "Already Assigned the ID in Assistant 1";
        QCOMPARE(pickRefusal(role, code, current, taken), tabRefusal);
        QCOMPARE(viewPickRefusal(role, code, current, taken), viewRefusal);
    }

    // The rules report the first failure only, so every row fills in just enough to reach the
    // check it is about. The order seen here is shift, machine, then the persons. Messages are
    // compared exactly, including the space that ends some of them.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("department");
        QTest::addColumn<Work>("work");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("workers");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("refusal");
        const Work without = Work::WithoutPrinting;
        const Work with = Work::WithPrinting;
        const QStringList no3{"", "", ""};
        const QStringList op{"Arun (E01)", "", ""};
        const QStringList opCode{"E01", "", ""};
        // Machine and operator are missing as well, yet only the shift is named, which fixes it as
        // the first check.
        QTest::newRow("winding: nothing filled") << "winding" << without << noShift << "" << "Workers" << no3 << no3
                                                 << "* Select a shift";
        QTest::newRow("winding: no machine") << "winding" << without << "Morning" << "" << "Workers" << no3 << no3
                                             << "* Enter a machine name";
        QTest::newRow("winding: no operator") << "winding" << without << "Morning" << "W-1" << "1" << no3 << no3
                                              << "* Enter a Operator";
        // The workers text "Workers", not a number, is treated as one worker: the empty assistants
        // don't matter.
        QTest::newRow("winding: one worker needs only the operator")
            << "winding" << without << "Morning" << "W-1" << "Workers" << op << opCode << "";
        // The field has a text but no code beside it, so the name was typed and not picked. This
        // gets its own message, different from the one for an empty field.
        QTest::newRow("winding: an operator typed, not picked")
            << "winding" << without << "Morning" << "W-1" << "1" << op << no3 << "* Enter a correct Operator ";
        QTest::newRow("winding: two workers, no assistant 1")
            << "winding" << without << "Morning" << "W-1" << "2" << op << opCode << "* Enter a Assistant 1";
        QTest::newRow("winding: two workers do not look at assistant 2")
            << "winding" << without << "Night" << "W-1" << "2" << QStringList{"Arun (E01)", "Bala (E02)", ""}
            << QStringList{"E01", "E02", ""} << "";
        // Assistant 2 lacks both text and code, and the message is the one for a missing text. An
        // empty field is thus reported as empty before its code is looked at.
        QTest::newRow("winding: three workers, no assistant 2")
            << "winding" << without << "Morning" << "W-1" << "3" << QStringList{"Arun (E01)", "Bala (E02)", ""}
            << QStringList{"E01", "E02", ""} << "* Enter a Assistant 2";
        QTest::newRow("winding: assistant 1 typed, not picked")
            << "winding" << without << "Morning" << "W-1" << "3" << QStringList{"Arun (E01)", "Bala", "Chitra (E03)"}
            << QStringList{"E01", "", "E03"} << "* Enter a correct Assistant 1";
        QTest::newRow("winding: assistant 2 typed, not picked")
            << "winding" << without << "Morning" << "W-1" << "3" << QStringList{"Arun (E01)", "Bala (E02)", "Chitra"}
            << QStringList{"E01", "E02", ""} << "* Enter a correct Assistant 2";
        // With printing, winding doesn't check persons at all: three workers are asked for, every
        // field is empty, and the save still passes.
        QTest::newRow("winding with printing: shift and machine only")
            << "winding" << with << "Morning" << "W-1" << "3" << no3 << no3 << "";
        QTest::newRow("winding with printing: no machine") << "winding" << with << "Night" << "" << "3" << no3 << no3
                                                           << "* Enter a machine name";
        // Printing and finishing have two persons, so their lists have two places, and the workers
        // column is left empty.
        const QStringList no2{"", ""};
        QTest::newRow("printing: no person 1") << "printing" << without << "General" << "P-1" << "" << no2 << no2
                                               << "* Enter a Person 1";
        QTest::newRow("printing: no person 2") << "printing" << without << "General" << "P-1" << ""
                                               << QStringList{"Arun (E01)", ""} << QStringList{"E01", ""}
                                               << "* Enter a Person 2";
        QTest::newRow("printing: person 1 typed") << "printing" << without << "General" << "P-1" << ""
                                                  << QStringList{"Arun", "Bala (E02)"} << QStringList{"", "E02"}
                                                  << "* Enter a correct employee name 1";
        QTest::newRow("printing: person 2 typed") << "printing" << without << "General" << "P-1" << ""
                                                  << QStringList{"Arun (E01)", "Bala"} << QStringList{"E01", ""}
                                                  << "* Enter a correct employee name 2";
        QTest::newRow("finishing: the shift left at Shift Type") << "finishing" << without << noShift << "F-1" << ""
                                                                 << no2 << no2 << "* Select a shift";
        // Finishing words its refusal by the kind of work: "correct Person 1" with printing, but
        // "correct employee name" without it, as printing does. The rows keep these wordings
        // apart.
        QTest::newRow("finishing with printing: person 1 typed")
            << "finishing" << with << "General" << "F-1" << "" << QStringList{"Arun", "Bala (E02)"}
            << QStringList{"", "E02"} << "* Enter a correct Person 1 ";
        QTest::newRow("finishing with printing: person 2 typed")
            << "finishing" << with << "General" << "F-1" << "" << QStringList{"Arun (E01)", "Bala"}
            << QStringList{"E01", ""} << "* Enter a correct Person 2";
        QTest::newRow("finishing without printing: person 2 typed")
            << "finishing" << without << "General" << "F-1" << "" << QStringList{"Arun (E01)", "Bala"}
            << QStringList{"E01", ""} << "* Enter a correct employee name 2";
        QTest::newRow("finishing: both picked") << "finishing" << with << "General" << "F-1" << ""
                                                << QStringList{"Arun (E01)", "Bala (E02)"} << QStringList{"E01", "E02"}
                                                << "";
    }
    void saveChecks()
    {
        QFETCH(QString, department);
        QFETCH(Work, work);
        QFETCH(QString, shift);
        QFETCH(QString, machine);
        QFETCH(QString, workers);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, codes);
        QFETCH(QString, refusal);
        const TabValues values{shift, machine, workers, persons(texts, codes)};
        // The department text selects the rule, and any text other than the first two goes to
        // finishing. The printing rule takes no Work, so that column has no effect on its rows.
        if (department == "winding")
            QCOMPARE(windingSaveRefusal(work, values), refusal);
        else if (department == "printing")
            QCOMPARE(printingSaveRefusal(values), refusal);
        else
            QCOMPARE(finishingSaveRefusal(work, values), refusal);
    }

    // The From Date isn't a column: updateChecks() sets it to midnight on 18 December for every
    // row, and the To Dates here are chosen around that moment.
    void updateChecks_data()
    {
        QTest::addColumn<bool>("winding");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QString>("refusal");
        const QDateTime ok = at("2026-12-20T00:00:00");
        const QStringList three{"Arun (E01)", "Bala (E02)", "Chitra (E03)"};
        const QStringList codes3{"E01", "E02", "E03"};
        QTest::newRow("winding: all there") << true << "Morning" << three << codes3 << ok << "";
        QTest::newRow("winding: an entry of no shift") << true << noShift << three << codes3 << ok << "* Select a shift";
        // The code E01 is present, yet the empty text alone is enough for a refusal, so texts are
        // checked apart from codes.
        QTest::newRow("winding: no operator") << true << "Morning" << QStringList{"", "B", "C"} << codes3 << ok
                                              << "* Enter a Operator";
        // The text is tested for being empty without trimming, so a single blank counts as filled
        // in.
        QTest::newRow("winding: a blank is a text") << true << "Morning" << QStringList{" ", "B", "C"} << codes3 << ok
                                                    << "";
        QTest::newRow("winding: no assistant 2") << true << "Morning" << QStringList{"A", "B", ""} << codes3 << ok
                                                 << "* Enter a Assistant 2";
        // For winding the codes are checked from the last to the first. Codes 1 and 3 are both
        // missing here and 3 is named; in the next row 1 and 2 are missing and 2 is named.
        QTest::newRow("winding: the third code first") << true << "Morning" << three << QStringList{"", "E02", ""}
                                                       << ok << "* Enter a correct employee name 3";
        QTest::newRow("winding: then the second") << true << "Morning" << three << QStringList{"", "", "E03"} << ok
                                                  << "* Enter a correct employee name 2";
        QTest::newRow("winding: then the first") << true << "Morning" << three << QStringList{"", "E02", "E03"} << ok
                                                 << "* Enter a correct employee name 1";
        // One second before the From Date is already too early. All texts and codes are filled in,
        // so the date check is the only one that can refuse.
        QTest::newRow("winding: a To Date before the From Date")
            << true << "Morning" << three << codes3 << at("2026-12-17T23:59:59") << toBeforeFromMessage;
        QTest::newRow("two persons: no person 2") << false << "General" << QStringList{"Arun (E01)", ""}
                                                  << QStringList{"E01", "E02"} << ok << "* Enter a Person 2";
        // The two-person rule goes the opposite way from winding: with both codes missing, number
        // 1 is named.
        QTest::newRow("two persons: code 1 first") << false << "General" << QStringList{"A", "B"} << QStringList{"", ""}
                                                   << ok << "* Enter a correct employee name 1";
        QTest::newRow("two persons: a To Date before the From Date")
            << false << "General" << QStringList{"A", "B"} << QStringList{"E01", "E02"} << at("2026-12-17T00:00:00")
            << toBeforeFromMessage;
        // From and To are the same moment here, and that passes; a To Date is refused only when it
        // lies before the From Date.
        QTest::newRow("two persons: one day is a range") << false << "General" << QStringList{"A", "B"}
                                                         << QStringList{"E01", "E02"} << at("2026-12-18T00:00:00")
                                                         << "";
    }
    void updateChecks()
    {
        QFETCH(bool, winding);
        QFETCH(QString, shift);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, codes);
        QFETCH(QDateTime, to);
        QFETCH(QString, refusal);
        const ViewValues values{shift, persons(texts, codes), at("2026-12-18T00:00:00"), to};
        QCOMPARE(winding ? windingUpdateRefusal(values) : twoPersonUpdateRefusal(values), refusal);
    }

    // A duplicate needs the shift date, the machine and the shift to agree in one stored row. The
    // last three rows of the table each change one of them.
    void firstDuplicateTest_data()
    {
        QTest::addColumn<QDateTime>("shiftDate");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<bool>("duplicate");
        const QDateTime day = at("2026-12-16T00:00:00");
        QTest::newRow("same day, machine and shift") << day << "W-1" << "Morning" << true;
        QTest::newRow("another shift date") << day.addDays(1) << "W-1" << "Morning" << false;
        QTest::newRow("another machine") << day << "W-2" << "Morning" << false;
        QTest::newRow("another shift") << day << "W-1" << "Night" << false;
    }
    void firstDuplicateTest()
    {
        QFETCH(QDateTime, shiftDate);
        QFETCH(QString, machine);
        QFETCH(QString, shift);
        QFETCH(bool, duplicate);
        // Two of the stored rows have no usable date on purpose. The W-2 case agrees with the
        // second row in machine and shift, and the Night case with the third, so both prove that a
        // missing or unreadable date never makes a duplicate.
        const QList<Row> stored{
            Row{{"shiftdate", "2026-12-16 00:00:00.000"}, {"machName", "W-1"}, {"shiftType", "Morning"}},
            Row{{"machName", "W-2"}, {"shiftType", "Morning"}},
            Row{{"shiftdate", "not a date"}, {"machName", "W-1"}, {"shiftType", "Night"}}};
        QCOMPARE(isDuplicateEntry(stored, shiftDate, machine, shift), duplicate);
    }

    // This test compares whole records over a list of keys that depends on the department. Each
    // variant below changes one field of a matching record, which must be enough to end the match.
    void secondDuplicateTest()
    {
        const QJsonObject record{{"machName", "W-1"}, {"shiftType", "Morning"}, {"opOneName", "Arun (007)"},
                                 {"fromDate", "2026-12-16 10:00:00.000"}, {"toDate", "2026-12-21 10:00:00.000"},
                                 {"assOne", ""}, {"asstwo", ""}, {"shiftdate", "2026-12-16 00:00:00.000"},
                                 {"status", "Without Printing"}};
        // The record above has exactly the nine fields that winding compares, so a key added to
        // the rule needs a field here and a new count.
        const QStringList keys = repeatedKeys(ProductionDepartment::Winding);
        QCOMPARE(keys.size(), 9);
        QVERIFY(repeatsStored({record}, record, keys));
        QJsonObject otherStatus = record;
        otherStatus.insert("status", "With Printing");
        QVERIFY(!repeatsStored({otherStatus}, record, keys));
        // An absent field isn't the same as an empty one: the record holds an empty text for
        // asstwo, and the stored row without that key doesn't match.
        QJsonObject lacking = record;
        lacking.remove("asstwo");
        QVERIFY(!repeatsStored({lacking}, record, keys));
        // Labels are compared as text, so 007 and 7 differ even though they are equal as numbers.
        QJsonObject codeAsNumber = record;
        codeAsNumber.insert("opOneName", "Arun (7)");
        QVERIFY(!repeatsStored({codeAsNumber}, record, keys));
        // The lists differ by department: printing compares seven keys, and finishing leaves out
        // the status, so there a different status alone doesn't prevent a match.
        QCOMPARE(repeatedKeys(ProductionDepartment::Printing).size(), 7);
        QVERIFY(!repeatedKeys(ProductionDepartment::Finishing).contains("status"));
    }

    // The stored ranges are set around the one that overlap() asks about, from 16 December 10:00
    // to 22 December 10:00. The first stored code always matches, so the second code decides the
    // cases about codes.
    void overlap_data()
    {
        QTest::addColumn<QString>("storedFrom");
        QTest::addColumn<QString>("storedTo");
        QTest::addColumn<QJsonValue>("storedCode2");
        QTest::addColumn<bool>("overlaps");
        QTest::newRow("inside the range") << "2026-12-17 00:00:00.000" << "2026-12-18 00:00:00.000"
                                          << QJsonValue("E02") << true;
        // Both ends belong to the range: sharing the single moment of 10:00 on the 16th is an
        // overlap. One millisecond less, in the next row, and it is gone.
        QTest::newRow("ends at the very moment the range begins")
            << "2026-12-10 00:00:00.000" << "2026-12-16 10:00:00.000" << QJsonValue("E02") << true;
        QTest::newRow("ends a moment earlier") << "2026-12-10 00:00:00.000" << "2026-12-16 09:59:59.999"
                                               << QJsonValue("E02") << false;
        QTest::newRow("begins at the range's last moment")
            << "2026-12-22 10:00:00.000" << "2026-12-28 00:00:00.000" << QJsonValue("E02") << true;
        // The first code agrees and the dates overlap, but one differing code is enough for no
        // overlap.
        QTest::newRow("another code") << "2026-12-17 00:00:00.000" << "2026-12-18 00:00:00.000"
                                      << QJsonValue("E09") << false;
        // The stored code comes as a JSON value, and a number there doesn't match the text E02.
        QTest::newRow("the code as a number") << "2026-12-17 00:00:00.000" << "2026-12-18 00:00:00.000"
                                              << QJsonValue(2) << false;
        // The day-first form isn't accepted as a stored date. Such a row can't overlap, and
        // overlap() also checks that it is reported.
        QTest::newRow("a range that cannot be read") << "17-12-2026" << "2026-12-18 00:00:00.000"
                                                     << QJsonValue("E02") << false;
    }
    void overlap()
    {
        QFETCH(QString, storedFrom);
        QFETCH(QString, storedTo);
        QFETCH(QJsonValue, storedCode2);
        QFETCH(bool, overlaps);
        const QList<Row> stored{Row{{"id", 4}, {"fromDate", storedFrom}, {"toDate", storedTo}, {"emp_code1", "E01"},
                                    {"emp_code2", storedCode2}}};
        // The list is filled through the pointer, which is an optional argument: the next test
        // leaves it out.
        QStringList unreadable;
        QCOMPARE(overlapsStored(stored, at("2026-12-16T10:00:00"), at("2026-12-22T10:00:00"), {"E01", "E02"},
                                {"emp_code1", "emp_code2"}, &unreadable),
                 overlaps);
        // Exactly the row with the unreadable date must leave something in the list; the readable
        // ones have to leave it empty, whether they overlap or not.
        QCOMPARE(unreadable.isEmpty(), storedFrom != "17-12-2026");
    }

    // Codes are compared place by place, not as a set. The stored row has E02 and E01 in the first
    // two places, so asking for E01, E02, E03 finds nothing, while E02, E01, E03 does.
    void overlapComparesEveryCodeInItsPlace()
    {
        const QList<Row> stored{Row{{"fromDate", "2026-12-17 00:00:00.000"}, {"toDate", "2026-12-18 00:00:00.000"},
                                    {"emp_code1", "E02"}, {"emp_code2", "E01"}, {"emp_code3", "E03"}}};
        const QStringList keys{"emp_code1", "emp_code2", "emp_code3"};
        QVERIFY(!overlapsStored(stored, at("2026-12-16T00:00:00"), at("2026-12-20T00:00:00"), {"E01", "E02", "E03"},
                                keys));
        QVERIFY(overlapsStored(stored, at("2026-12-16T00:00:00"), at("2026-12-20T00:00:00"), {"E02", "E01", "E03"},
                               keys));
    }

    // The two kinds of cell treat a missing key differently: a date cell stays empty, while a text
    // cell shows the word null.
    void cells()
    {
        QCOMPARE(dayCell(Row{{"fromDate", "2026-12-19 00:00:00.000"}}, "fromDate"), QStringLiteral("19-12-2026"));
        QCOMPARE(dayCell(Row{}, "fromDate"), QString());
        // A stored time in UTC is shown as the local day. At 23:30 UTC on the 19th it is already
        // the 20th an hour further east, so the expected text is computed with toLocalTime() and
        // the test holds in any time zone.
        const QDateTime utc(QDate(2026, 12, 19), QTime(23, 30), Qt::UTC);
        QCOMPARE(dayCell(Row{{"fromDate", "2026-12-19T23:30:00Z"}}, "fromDate"),
                 utc.toLocalTime().toString("dd-MM-yyyy"));
        QCOMPARE(textCell(Row{}, "machName"), QStringLiteral("null"));
        QCOMPARE(textCell(Row{{"machName", "W-1"}}, "machName"), QStringLiteral("W-1"));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it, as the last line does. QTest finds the slots through that meta-object, and the program
// wouldn't link without it.
CONEDESK_TEST_GUILESS_MAIN(TestProductionRules)
#include "test_production_rules.moc"
