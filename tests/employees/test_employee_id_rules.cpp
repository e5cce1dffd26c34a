/*
 * Pins the rules for employee IDs: how the next one follows from the last, how a typed name is
 * cleaned, when a new ID or an identity edit is refused, what the record carries and how the
 * register is searched. The tests work on plain values, with idRegister() as the stored rows and
 * passing() as a form the save check accepts against them. A refusal case copies an accepted form
 * and spoils it, because the checks answer with a single message, the first that applies.
 */
#include "employees/employee_id_rules.h"

#include "support/test_main.h"

#include <QtTest>

namespace IR = EmployeeIdRules;

namespace {

// Rows run from oldest to newest, and two names begin with "Mani" so that the order of a search
// result shows. Mobiles are numbers here but text in the form, so a comparison has to bring both
// to one form.
QList<Row> idRegister()
{
    return {Row{{"id", 1}, {"empID", "E001"}, {"empName", "Mani raj"}, {"empMobile", 9876543210.},
                {"date", "2025-01-05 09:00:00.000"}},
            Row{{"id", 2}, {"empID", "E002"}, {"empName", "Selvi"}, {"empMobile", 9123456789.},
                {"date", "2025-02-05 09:00:00.000"}},
            Row{{"id", 3}, {"empID", "E003"}, {"empName", "Mani kandan"}, {"empMobile", 9000000003.},
                {"date", "2025-03-05 09:00:00.000"}}};
}

// Name and mobile must stay out of idRegister(), or the "all filled" case would be refused as a
// duplicate.
IR::IdForm passing()
{
    return {.empID = "E004", .name = "Kavin", .mobile = "9000000004", .position = "Operator",
            .designation = "Packing", .salaryType = "Weekly"};
}

} // namespace

// Qt Test keeps table columns as QVariant values, so the two form types are declared as metatypes;
// the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(EmployeeIdRules::IdForm)
Q_DECLARE_METATYPE(EmployeeIdRules::IdentityEdit)

class TestEmployeeIdRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nextIds_data()
    {
        QTest::addColumn<QString>("last"); // "-" for none
        QTest::addColumn<QString>("next"); // "-" for none
        QTest::newRow("E041") << "E041" << "E042";
        QTest::newRow("E099") << "E099" << "E100";
        // Three digits are a minimum, not a limit: 999 + 1 grows to four, while E5 is read as 5
        // and comes back as E006.
        QTest::newRow("E999") << "E999" << "E1000";
        QTest::newRow("E5") << "E5" << "E006";
        QTest::newRow("a counter of 0") << "E000" << "E001";
        // With no last ID the count starts at E001, but a last ID whose counter can't be read
        // gives no next ID at all.
        QTest::newRow("no last ID") << "-" << "E001";
        QTest::newRow("its first character does not matter") << "X012" << "E013";
        QTest::newRow("no counter") << "E" << "-";
        QTest::newRow("not a number") << "E12a" << "-";
    }
    void nextIds()
    {
        QFETCH(QString, last);
        const std::optional<QString> next =
            IR::nextId(last == QLatin1String("-") ? std::nullopt : std::optional<QString>(last));
        QTEST(next.value_or(QStringLiteral("-")), "next");
    }

    void lastIdOfTheAnswer()
    {
        QVERIFY(!IR::lastIdOf({}));
        // The last row decides: its null ID gives no answer, although the row before it holds
        // E001.
        QVERIFY(!IR::lastIdOf({Row{{"empID", "E001"}}, Row{{"empID", QJsonValue()}}}));
        QCOMPARE(IR::lastIdOf({Row{{"empID", "E001"}}, Row{{"empID", "E041"}}}), std::optional<QString>("E041"));
    }

    void cleanedNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("blanks at the ends and inside") << "  mani   raj " << "Mani raj";
        QTest::newRow("a trailing blank goes") << "Mani " << "Mani";
        QTest::newRow("a tab between words") << "mani\traj" << "Mani raj";
        QTest::newRow("empty") << "   " << "";
    }
    void cleanedNames()
    {
        QFETCH(QString, typed);
        QTEST(IR::cleanedName(typed), "kept");
    }

    void onlyIdRowsAreTheRegister()
    {
        const QList<Row> employees{Row{{"emp_code", "101"}, {"empID", QJsonValue()}}, Row{{"emp_code", "102"}},
                                   Row{{"empID", "E001"}}, Row{{"empID", ""}}};
        // The 2 fits E001 and the row with the empty text: a null or absent empID keeps a row out
        // of the register, an empty one doesn't.
        QCOMPARE(IR::idRows(employees).size(), 2);
    }

    void saveChecks_data()
    {
        QTest::addColumn<IR::IdForm>("form");
        QTest::addColumn<QString>("message");
        const IR::IdForm ok = passing();
        QTest::newRow("all filled") << ok << "";
        IR::IdForm f = ok;
        f.name = "MANI RAJ";
        QTest::newRow("a stored name in another case") << f << "* Employee Name already Storded";
        // Starting from ok again undoes the previous change. Without it the name set above would
        // still be a duplicate here.
        f = ok, f.mobile = "9123456789";
        QTest::newRow("a stored mobile") << f << "* Employee Mobile already Storded";
        f = ok, f.name.clear();
        QTest::newRow("no name") << f << "* Enter a Employee Name";
        f = ok, f.mobile.clear();
        QTest::newRow("no mobile") << f << "* Enter a Mobile Number";
        f = ok, f.mobile = "900000000";
        QTest::newRow("nine digits") << f << "* Mobile number should be 10 digits";
        f = ok, f.mobile = "90000000001";
        QTest::newRow("eleven digits") << f << "* Mobile number should be 10 digits";
        f = ok, f.position.clear();
        QTest::newRow("no position") << f << "* Select a Employee Position";
        f = ok, f.designation.clear();
        QTest::newRow("no designation") << f << "* Enter a Designation";
        f = ok, f.salaryType.clear();
        QTest::newRow("no salary type") << f << "* Select a Salary Type";
        f = ok, f.empID.clear();
        QTest::newRow("no ID is never sent") << f << "* No Employee ID yet: refresh the screen";
        f = IR::IdForm{};
        // The ID is empty here too, yet the name is asked for, so the name check comes before the
        // ID check.
        QTest::newRow("every field empty") << f << "* Enter a Employee Name";
    }
    void saveChecks()
    {
        QFETCH(IR::IdForm, form);
        QTEST(IR::saveRefusal(form, idRegister()), "message");
    }

    void duplicatesWhileTyping()
    {
        QVERIFY(IR::nameExists(idRegister(), "selvi"));
        // The whole value has to match, so a name or number that is only partly typed isn't
        // reported as a duplicate.
        QVERIFY(!IR::nameExists(idRegister(), "Selv"));
        QVERIFY(IR::mobileExists(idRegister(), "9876543210"));
        QVERIFY(!IR::mobileExists(idRegister(), "987654321"));
    }

    void theRecordCarriesAllKeys()
    {
        const JsonBody body = IR::record(passing()).insertBody();
        QCOMPARE(body.keys().size(), 29);
        QCOMPARE(body.value("empID").toString(), QStringLiteral("E004"));
        // The salary type travels under "salary" and the designation under "deptName", so these
        // keys don't follow the names of the form's fields.
        QCOMPARE(body.value("salary").toString(), QStringLiteral("Weekly"));
        QCOMPARE(body.value("deptName").toString(), QStringLiteral("Packing"));
        QCOMPARE(body.value("aadhar").toString(), QString());
    }

    void searchAndSuggestions()
    {
        QStringList names;
        for (const Row &row : IR::searched(idRegister(), "mani"))
            names << row.value("empName").toString();
        QCOMPARE(names, (QStringList{"Mani kandan", "Mani raj"})); // newest first
        // Empty text returns all rows in a search but nothing as a suggestion. Suggestions also
        // match the ID, as "e00" shows, and keep the register's order instead of putting the
        // newest first.
        QCOMPARE(IR::searched(idRegister(), "").size(), 3);
        QCOMPARE(IR::searched(idRegister(), "E001").size(), 0); // names only
        QCOMPARE(IR::suggestions(idRegister(), "e00"), (QStringList{"Mani raj (E001)", "Selvi (E002)", "Mani kandan (E003)"}));
        QCOMPARE(IR::suggestions(idRegister(), "SEL"), QStringList{"Selvi (E002)"});
        QCOMPARE(IR::suggestions(idRegister(), ""), QStringList{});
        // Only the first word is carried on, so this choice searches for "Mani", which finds Mani
        // kandan as well.
        QCOMPARE(IR::searchOfSuggestion("Mani raj (E001)"), QStringLiteral("Mani"));
    }

    void identityChecks_data()
    {
        QTest::addColumn<IR::IdentityEdit>("edit");
        QTest::addColumn<QString>("message");
        // These are the stored name and mobile of E001 itself. identityRefusal() is given no
        // register, so an employee who keeps them isn't refused as a duplicate.
        const IR::IdentityEdit ok{.empID = "E001", .name = "Mani raj", .mobile = "9876543210",
                                  .department = "Packing", .position = "Operator", .salaryType = "Monthly"};
        QTest::newRow("all filled") << ok << "";
        IR::IdentityEdit e = ok;
        e.name.clear();
        QTest::newRow("no name") << e << "* Enter a Employee Name";
        e = ok, e.mobile.clear(), e.position.clear(), e.department.clear(), e.salaryType.clear();
        QTest::newRow("name only: the mobile first") << e << "* Enter a Employee Mobile";
        e = ok, e.mobile = "987654321";
        QTest::newRow("nine digits") << e << "* Mobile number should be 10 digits";
        e = ok, e.mobile = "98765432101";
        QTest::newRow("eleven digits") << e << "* Mobile number should be 10 digits";
        e = ok, e.position.clear();
        QTest::newRow("no position") << e << "* Select a Employee Position";
        e = ok, e.department.clear();
        QTest::newRow("no department") << e << "* Enter a Employee Department";
        e = ok, e.salaryType.clear();
        QTest::newRow("no salary type") << e << "* Select a Employee salary Type";
        e = ok, e.position = "Supervisor";
        QTest::newRow("a stored position of another kind is kept") << e << "";
    }
    void identityChecks()
    {
        QFETCH(IR::IdentityEdit, edit);
        QTEST(IR::identityRefusal(edit), "message");
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestEmployeeIdRules)
#include "test_employee_id_rules.moc"
