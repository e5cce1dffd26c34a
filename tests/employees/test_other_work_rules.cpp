#include "employees/next_identifier.h"
#include "employees/other_work_rules.h"

#include "support/test_main.h"

#include <QtTest>

namespace OW = OtherWorkRules;

namespace {

QDateTime momentAt(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

Row storedPeriod(const QString &code, const QString &from, const QString &to)
{
    return Row{{"emp_code1", code}, {"fromDate", from}, {"toDate", to}};
}

OW::EntryChecks passingEntry()
{
    return {.shiftType = "Morning", .person = "Mani (101)", .code = "101", .workingType = "Loading",
            .from = momentAt("2025-03-03 00:00:00.000"), .to = momentAt("2025-03-05 00:00:00.000")};
}

OW::ViewChecks passingView()
{
    return {.shiftType = "Morning", .person = "Mani (101)", .rowPerson = "Mani (101)", .chosenText = "",
            .workingType = "Loading", .from = momentAt("2025-03-03 10:00:00.000"), .to = momentAt("2025-03-09 10:00:00.000")};
}

} // namespace

Q_DECLARE_METATYPE(OtherWorkRules::EntryChecks)
Q_DECLARE_METATYPE(OtherWorkRules::ViewChecks)

class TestOtherWorkRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The one counter rule of the employee IDs and the other-work identifiers.
    void countedIds_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("last"); // "-" for none
        QTest::addColumn<QString>("next"); // "-" for none
        QTest::newRow("OW041") << "OW" << "OW041" << "OW042";
        QTest::newRow("OW009") << "OW" << "OW009" << "OW010";
        QTest::newRow("OW999") << "OW" << "OW999" << "OW1000";
        QTest::newRow("its first two characters do not matter") << "OW" << "XY7" << "OW008";
        QTest::newRow("no last identifier") << "OW" << "-" << "OW001";
        QTest::newRow("nothing after the prefix") << "OW" << "OW" << "-";
        QTest::newRow("no number after the prefix") << "OW" << "OW4a" << "-";
        QTest::newRow("an employee ID") << "E" << "E041" << "E042";
    }
    void countedIds()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, last);
        const std::optional<QString> next =
            nextCountedId(prefix, last == QLatin1String("-") ? std::nullopt : std::optional<QString>(last));
        QTEST(next.value_or(QStringLiteral("-")), "next");
    }

    // What the entry shows and saves from the identifier list the data server answers.
    void shownIds_data()
    {
        QTest::addColumn<QList<Row>>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << QList<Row>{} << "OW001";
        QTest::newRow("a last record without one")
            << QList<Row>{Row{{"others_working_ID", "OW007"}}, Row{{"others_working_ID", QJsonValue()}}} << "OW001";
        QTest::newRow("OW041") << QList<Row>{Row{{"others_working_ID", "OW050"}}, Row{{"others_working_ID", "OW041"}}}
                               << "OW042";
        QTest::newRow("OW999") << QList<Row>{Row{{"others_working_ID", "OW999"}}} << "OW1000";
    }
    void shownIds()
    {
        QFETCH(QList<Row>, answer);
        QTEST(OW::shownId(OW::nextId(OW::lastIdOf(answer))), "shown");
    }

    void periodQuery()
    {
        const RequestQuery query =
            OW::periodQuery(momentAt("2025-03-03 09:05:01.250"), momentAt("2025-03-04 00:00:00.000"), "Shift Type");
        QCOMPARE(query.items(), (QList<RequestQuery::Item>{{"fromDate", "2025-03-03 09:05:01.250"},
                                                           {"toDate", "2025-03-04 00:00:00.000"},
                                                           {"shiftType", "Shift Type"}}));
    }

    // One entry per shift date and shift type, whoever the person and whatever the period.
    void duplicateEntries_data()
    {
        QTest::addColumn<QString>("shiftDate");
        QTest::addColumn<QString>("shiftType");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("same day and shift") << "2025-03-01 00:00:00.000" << "Morning" << true;
        QTest::newRow("same day, another shift") << "2025-03-01 00:00:00.000" << "Night" << false;
        QTest::newRow("another day") << "2025-03-02 00:00:00.000" << "Morning" << false;
    }
    void duplicateEntries()
    {
        QFETCH(QString, shiftDate);
        QFETCH(QString, shiftType);
        const QList<Row> list{Row{{"shiftdate", "2025-03-01 00:00:00.000"}, {"shiftType", "Morning"},
                                  {"opOneName", "Kavin (102)"}, {"fromDate", "2025-04-01 00:00:00.000"}},
                              Row{{"shiftdate", "not a date"}, {"shiftType", "Morning"}}};
        QTEST(OW::isDuplicateEntry(list, momentAt(shiftDate), shiftType), "duplicate");
    }

    void repeatedTexts()
    {
        const OtherWorkEntry record{.shiftdate = "2025-03-01 00:00:00.000", .opOneName = "Mani (101)",
                                    .shiftType = "Morning", .fromDate = "2025-03-01 09:00:00.000",
                                    .toDate = "2025-03-02 09:00:00.000"};
        const Row same{{"shiftdate", record.shiftdate}, {"opOneName", record.opOneName}, {"shiftType", "Morning"},
                       {"fromDate", record.fromDate}, {"toDate", record.toDate}};
        QVERIFY(OW::repeatsStored({same}, record));
        Row otherText = same;
        otherText.insert("fromDate", "2025-03-01 09:00:00.000000"); // the same moment, another text
        QVERIFY(!OW::repeatsStored({otherText}, record));
    }

    // The overlap rule: both ends count, time of day included; another code never blocks.
    void overlaps_data()
    {
        QTest::addColumn<Row>("row");
        QTest::addColumn<bool>("overlaps");
        QTest::newRow("ends at the moment the stored period begins")
            << storedPeriod("101", "2025-03-09 10:00:00.000", "2025-03-12 00:00:00.000") << true;
        QTest::newRow("begins at the moment the stored period ends")
            << storedPeriod("101", "2025-03-01 00:00:00.000", "2025-03-03 10:00:00.000") << true;
        QTest::newRow("ends a millisecond before")
            << storedPeriod("101", "2025-03-09 10:00:00.001", "2025-03-12 00:00:00.000") << false;
        QTest::newRow("after the new period")
            << storedPeriod("101", "2025-03-10 00:00:00.000", "2025-03-12 00:00:00.000") << false;
        QTest::newRow("inside the new period")
            << storedPeriod("101", "2025-03-04 00:00:00.000", "2025-03-05 00:00:00.000") << true;
        QTest::newRow("another emp_code1 over the same days")
            << storedPeriod("102", "2025-03-01 00:00:00.000", "2025-03-31 00:00:00.000") << false;
        QTest::newRow("unreadable dates") << storedPeriod("101", "", "x") << false;
    }
    void overlaps()
    {
        QFETCH(Row, row);
        const OtherWorkEntry record{.emp_code1 = "101", .fromDate = "2025-03-03 10:00:00.000",
                                    .toDate = "2025-03-09 10:00:00.000"};
        QTEST(OW::overlapsStored({row}, record), "overlaps");
    }

    void suggestions_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("by the start of the name, case ignored")
            << "ma" << QStringList{} << QStringList{"Mani (101)", "mahesh (104)"};
        QTest::newRow("nothing typed") << "" << QStringList{} << QStringList{"Mani (101)", "Kavin (102)", "mahesh (104)"};
        QTest::newRow("no match") << "z" << QStringList{} << QStringList{};
        QTest::newRow("after a choice the text typed is not used")
            << "ma" << QStringList{"Mani (101)"} << QStringList{"Kavin (102)", "mahesh (104)"};
    }
    void suggestions()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, chosen);
        const QList<Row> persons{Row{{"first_name", "Mani"}, {"emp_code", "101"}},
                                 Row{{"first_name", "Kavin"}, {"emp_code", "102"}},
                                 Row{{"first_name", "Mani"}, {"emp_code", "101"}},
                                 Row{{"first_name", "Manoj"}, {"emp_code", ""}},
                                 Row{{"first_name", "mahesh"}, {"emp_code", "104"}}};
        QTEST(OW::suggestions(persons, "first_name", "emp_code", typed, chosen), "shown");
    }

    void suggestionParts_data()
    {
        QTest::addColumn<QString>("suggestion");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("name and code") << "Mani raj (101)" << "101" << "Mani";
        QTest::newRow("empty parentheses") << "Mani ()" << "" << "Mani";
        QTest::newRow("no parentheses") << "Mani" << "" << "Mani";
        QTest::newRow("first pair") << "A (1) (2)" << "1" << "A";
    }
    void suggestionParts()
    {
        QFETCH(QString, suggestion);
        QTEST(OW::codeOfSuggestion(suggestion), "code");
        QTEST(OW::nameOfSuggestion(suggestion), "name");
    }

    void entryChecks_data()
    {
        QTest::addColumn<OW::EntryChecks>("checks");
        QTest::addColumn<QString>("message");
        OW::EntryChecks c = passingEntry();
        QTest::newRow("all pass") << c << "";
        c = passingEntry();
        c.shiftType = "Shift Type";
        c.person.clear();
        QTest::newRow("the shift first, whatever else") << c << "* Select a shift";
        c = passingEntry();
        c.person.clear();
        c.code.clear();
        QTest::newRow("no person") << c << "* Enter a Person 1";
        c = passingEntry();
        c.code.clear();
        QTest::newRow("typed without choosing") << c << "* Enter a correct Person 1";
        c = passingEntry();
        c.workingType.clear();
        QTest::newRow("no work") << c << "* Enter a Working Type ";
        c = passingEntry();
        c.to = momentAt("2025-03-02 23:59:59.999");
        QTest::newRow("To before From") << c << "* To Date must not be before From Date";
        c = passingEntry();
        c.to = momentAt("2025-03-03 00:00:00.000");
        QTest::newRow("one day") << c << "";
    }
    void entryChecks()
    {
        QFETCH(OW::EntryChecks, checks);
        QTEST(OW::entryRefusal(checks), "message");
    }

    void viewChecks_data()
    {
        QTest::addColumn<OW::ViewChecks>("checks");
        QTest::addColumn<QString>("message");
        OW::ViewChecks c = passingView();
        QTest::newRow("the row's own person") << c << "";
        c.person = "Kavin (102)";
        c.chosenText = "Kavin (102)";
        QTest::newRow("a chosen candidate") << c << "";
        c.person = "Kavin";
        QTest::newRow("a chosen candidate typed over") << c << "* Enter a correct Person 1";
        c = passingView();
        c.person = "Selvi";
        QTest::newRow("a name never chosen") << c << "* Enter a correct Person 1";
        c = passingView();
        c.shiftType = "Shift Type";
        QTest::newRow("no shift") << c << "* Select a shift";
        c = passingView();
        c.person.clear();
        QTest::newRow("no person") << c << "* Enter a Person 1";
        c = passingView();
        c.workingType.clear();
        QTest::newRow("no work") << c << "* Enter a Working Type ";
        c = passingView();
        c.from = momentAt("2025-03-10 00:00:00.000");
        QTest::newRow("From moved past To") << c << "* To Date must not be before From Date";
    }
    void viewChecks()
    {
        QFETCH(OW::ViewChecks, checks);
        QTEST(OW::viewRefusal(checks), "message");
    }

    void viewCodes()
    {
        QCOMPARE(OW::viewCode("Kavin (102)", "Kavin (102)", "102", "101"), QStringLiteral("102"));
        // Back to the row's person after choosing another: the row's code, never the other's.
        QCOMPARE(OW::viewCode("Mani (101)", "Kavin (102)", "102", "101"), QStringLiteral("101"));
    }

    void tableOrderKeepsUnreadableInPlace()
    {
        const QList<Row> rows{Row{{"n", 1}, {"shiftdate", "2025-03-01 00:00:00.000"}}, Row{{"n", 2}},
                              Row{{"n", 3}, {"shiftdate", "2025-03-05 00:00:00.000"}},
                              Row{{"n", 4}, {"shiftdate", "bad"}},
                              Row{{"n", 5}, {"shiftdate", "2025-03-03 00:00:00.000"}}};
        QStringList order;
        for (const Row &row : OW::tableOrder(rows))
            order << rowText(row, "n");
        QCOMPARE(order, (QStringList{"3", "2", "5", "4", "1"}));
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestOtherWorkRules)
#include "test_other_work_rules.moc"
