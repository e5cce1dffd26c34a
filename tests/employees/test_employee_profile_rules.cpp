/*
 * Pins the rules behind the employee profile form: finding the employee for a search text, filling
 * the form from a stored row, checking it before a save and building the insert or update record.
 * The tests take plain values, with passingForm() as a form the save check accepts and devices()
 * as the rows that searches and suggestions work on. An unset value, an empty text and a
 * placeholder are different states of a field, and several tests fix which of them a step yields.
 */
#include "employees/employee_profile_rules.h"

#include "support/test_main.h"

#include <QJsonDocument>
#include <QtTest>

namespace PR = EmployeeProfileRules;

Q_DECLARE_METATYPE(EmployeeProfileRules::ProfileForm)

namespace {

// A form that passes every SAVE check.
PR::ProfileForm passingForm()
{
    PR::ProfileForm form;
    form.search = "Mani raj";
    form.code = "101";
    form.name = "Mani raj";
    form.address = "4 Mill Street";
    form.pincode = "636001";
    form.mobile = "9876543210";
    form.gender = "Male";
    form.position = "Operator";
    form.salaryType = "Daily";
    // The time goes down to milliseconds because records() expects 2025-03-01 09:30:15.250 both as
    // the insert's date and as the update's modifyDate.
    form.opened = QDateTime(QDate(2025, 3, 1), QTime(9, 30, 15, 250));
    form.doj = QDate(2024, 6, 1);
    return form;
}

// The order matters, as the first of two namesakes wins: Ravi is both 102 and 103. The code R7
// begins with a letter, so typing "r" can match by code. "Mani" (104) is also the start of "Mani
// raj" (101), which tells whole-name matching from partial matching.
QList<Row> devices()
{
    return {Row{{"emp_code", "101"}, {"first_name", "Mani raj"}, {"photo", "photos/101.jpg"}},
            Row{{"emp_code", "102"}, {"first_name", "Ravi"}, {"photo", "photos/102.jpg"}},
            Row{{"emp_code", "R7"}, {"first_name", "Kavin"}},
            Row{{"emp_code", "103"}, {"first_name", "Ravi"}, {"photo", "photos/103.jpg"}},
            Row{{"emp_code", "104"}, {"first_name", "Mani"}}};
}

} // namespace

class TestEmployeeProfileRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void saveChecks_data()
    {
        QTest::addColumn<PR::ProfileForm>("form");
        QTest::addColumn<QString>("message");
        const PR::ProfileForm ok = passingForm();
        QTest::newRow("all filled") << ok << "";
        PR::ProfileForm f = ok;
        f = PR::ProfileForm();
        QTest::newRow("nothing at all: the search first") << f << "* Select a Employee ID/Name ";
        f = ok, f.search.clear(), f.pincode = "1";
        QTest::newRow("empty search before a bad pincode") << f << "* Select a Employee ID/Name ";
        // Each case starts from ok again. Without that, the search emptied in the case above would
        // answer for the later ones too, because it is checked first.
        f = ok, f.code.clear();
        QTest::newRow("no code") << f << "* Enter a Employee ID ";
        f = ok, f.name.clear();
        QTest::newRow("no name") << f << "* Enter a Employee Name ";
        f = ok, f.address.clear();
        QTest::newRow("no address") << f << "* Enter a Employee Address ";
        f = ok, f.pincode.clear();
        QTest::newRow("no pincode") << f << "* Enter a Pincode ";
        f = ok, f.pincode = "63600";
        QTest::newRow("five-digit pincode") << f << "* Enter a valid pincode";
        f = ok, f.pincode = "6360011";
        QTest::newRow("seven-digit pincode") << f << "* Enter a valid pincode";
        f = ok, f.mobile.clear();
        QTest::newRow("no mobile") << f << "* Enter a Employee Mobile ";
        f = ok, f.mobile = "987654321";
        QTest::newRow("nine-digit mobile") << f << "* Mobile number should be 10 digits";
        f = ok, f.mobile = "98765432101";
        QTest::newRow("eleven-digit mobile") << f << "* Mobile number should be 10 digits";
        // A choice nobody has made holds its placeholder text, which isn't empty, so the check has
        // to compare with the placeholder itself.
        f = ok, f.gender = PR::genderPlaceholder;
        QTest::newRow("gender at its placeholder") << f << "* Select a Gender ";
        f = ok, f.position = PR::positionPlaceholder;
        QTest::newRow("position at its placeholder") << f << "* Select a Employee Position";
        f = ok, f.salaryType = PR::salaryTypePlaceholder;
        QTest::newRow("salary type at its placeholder") << f << "* Select a Salary Type";
        f = ok, f.bloodgroup = PR::bloodGroupPlaceholder, f.maritalStatus = PR::maritalPlaceholder;
        QTest::newRow("blood group and marital status may stay at theirs") << f << "";
    }
    void saveChecks()
    {
        QFETCH(PR::ProfileForm, form);
        QTEST(PR::saveRefusal(form), "message");
    }

    void age_data()
    {
        QTest::addColumn<QDate>("dob");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("age");
        const QDate today(2025, 3, 15);
        QTest::newRow("no day of birth") << QDate() << today << 0;
        QTest::newRow("a year back, a day later in the month") << QDate(2024, 3, 16) << today << 0;
        QTest::newRow("a year back, the same day") << QDate(2024, 3, 15) << today << 1;
        QTest::newRow("a year back, a day earlier") << QDate(2024, 3, 14) << today << 1;
        // 2025 - 1990 is 35, less one because April 1st is still ahead on March 15th. February
        // 28th has passed, so the next row keeps the full 35.
        QTest::newRow("a later month") << QDate(1990, 4, 1) << today << 34;
        QTest::newRow("an earlier month") << QDate(1990, 2, 28) << today << 35;
    }
    void age()
    {
        QFETCH(QDate, dob);
        QFETCH(QDate, today);
        // An invalid QDate stands for a missing birthday in the table and becomes an empty
        // optional here. ageOn() answers 0 for it, the same as for somebody in the first year of
        // life.
        QTEST(PR::ageOn(dob.isValid() ? std::optional<QDate>(dob) : std::nullopt, today), "age");
    }

    void suggestionsByFirstCharacter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        // Kavin is offered for "r" only because of the code R7. The list keeps the order of
        // devices().
        const QStringList r{"Ravi (102)", "Kavin (R7)", "Ravi (103)"};
        QTest::newRow("r: first name or code begins with it") << "r" << r;
        QTest::newRow("ra: only the first character counts") << "ra" << r;
        QTest::newRow("capital R") << "R" << r;
        QTest::newRow("blanks left out") << "  m" << QStringList{"Mani raj (101)", "Mani (104)"};
        QTest::newRow("a digit: codes") << "1" << QStringList{"Mani raj (101)", "Ravi (102)", "Ravi (103)", "Mani (104)"};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("blanks only") << "   " << QStringList{};
        QTest::newRow("nobody") << "z" << QStringList{};
    }
    void suggestionsByFirstCharacter()
    {
        QFETCH(QString, typed);
        QTEST(PR::suggestions(devices(), typed), "offered");
    }

    void aRepeatedSuggestionIsOfferedOnce()
    {
        QList<Row> twice = devices();
        twice << Row{{"emp_code", "102"}, {"first_name", "Ravi"}};
        // The added row repeats both name and code, and the repeat is dropped while the first
        // keeps its place. The two Ravis both stay, since their codes make the offered texts
        // differ.
        QCOMPARE(PR::suggestions(twice, "r"), (QStringList{"Ravi (102)", "Kavin (R7)", "Ravi (103)"}));
    }

    void chosenSuggestion_data()
    {
        QTest::addColumn<QString>("suggestion");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::newRow("two-word name") << "Mani raj (101)" << "Mani raj" << "101";
        // The code sits in the last pair of parentheses; splitting at the first would cut the name
        // short and take "senior" into the code.
        QTest::newRow("a name with parentheses") << "Ravi (senior) (103)" << "Ravi (senior)" << "103";
    }
    void chosenSuggestion()
    {
        QFETCH(QString, suggestion);
        QTEST(PR::suggestedName(suggestion), "name");
        QTEST(PR::suggestedCode(suggestion), "code");
    }

    void match_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("chosenCode");
        QTest::addColumn<QString>("code"); // "" for no employee
        QTest::newRow("whole first name, any case") << "mANI RAJ" << "" << "101";
        QTest::newRow("part of a name") << "Man" << "" << "";
        QTest::newRow("namesakes: the first") << "Ravi" << "" << "102";
        QTest::newRow("namesakes: the chosen one") << "Ravi" << "103" << "103";
        // A chosen code counts only while its name still equals the search. 101 is Mani raj but
        // the text now says Mani, so the code is passed over and the name finds 104. Otherwise the
        // form would stay with the employee chosen before.
        QTest::newRow("a chosen code whose name was typed over") << "Mani" << "101" << "104";
        QTest::newRow("empty") << "" << "101" << "";
    }
    void match()
    {
        QFETCH(QString, search);
        QFETCH(QString, chosenCode);
        QFETCH(QString, code);
        const std::optional<Row> device = PR::matchDevice(devices(), search, chosenCode);
        QCOMPARE(device ? device->value("emp_code").toString() : QString(), code);
    }

    void profileOfACodeIgnoresCase()
    {
        const QList<Row> profiles{Row{{"emp_code", "E12"}, {"empAddress", "Salem"}}};
        QVERIFY(PR::matchProfile(profiles, "e12"));
        QVERIFY(!PR::matchProfile(profiles, "E1"));
        QVERIFY(!PR::matchProfile(profiles, ""));
    }

    void knownCodesCountTheLetterCase()
    {
        const QList<Row> known{Row{{"emp_code", "E101"}}, Row{{"emp_code", "102"}}};
        QVERIFY(PR::isKnownCode(known, "E101"));
        QVERIFY(PR::isKnownCode(known, "102"));
        // Stricter than matchProfile(), which ignores case: "e101" would find a profile stored as
        // E101, yet it doesn't count as a known code.
        QVERIFY(!PR::isKnownCode(known, "e101"));
        QVERIFY(!PR::isKnownCode(known, "10"));
    }

    // An older update stored an unset blood group as "null": it fills as none, and goes back as "".
    void aStoredNullBloodGroupIsNone()
    {
        const Row stored{{"emp_code", "101"}, {"bloodgroup", "null"}};
        // The text "null" gives an unset blood group from either source, whereas a JSON null is
        // taken differently by the two, as fills() shows. updateRecord() turns unset into empty
        // text, so the word isn't written back.
        for (PR::FillSource source : {PR::FillSource::ProfileList, PR::FillSource::LookUp}) {
            const PR::ProfileForm form = PR::filled(passingForm(), stored, source);
            QVERIFY(!form.bloodgroup);
            QCOMPARE(PR::updateRecord(form, QDate(2025, 3, 15)).bloodgroup, QString());
        }
    }

    void storedDates_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDate>("day"); // invalid for none
        QTest::newRow("a day") << "2024-06-01" << QDate(2024, 6, 1);
        QTest::newRow("a date-time") << "2024-06-01 08:30:00.000" << QDate(2024, 6, 1);
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("the text null") << "null" << QDate();
        // The year-first form is what gets read; a day written with slashes gives none, with no
        // attempt to tell day from month.
        QTest::newRow("unreadable") << "01/06/2024" << QDate();
    }
    void storedDates()
    {
        QFETCH(QString, stored);
        QFETCH(QDate, day);
        QCOMPARE(PR::storedDate(stored).value_or(QDate()), day);
    }

    // The two fills read different keys: the list fills the pay per day and the photo, the look-up the name, the
    // salary type from "salary", the stored photo text and a shift it knows.
    void fills()
    {
        // One row serves both fills, so the keys they read differently hold different values:
        // photo against empPhoto, salaryType against salary. The name differs from the form's in
        // one capital, "Raj" for "raj", which shows whether a fill overwrote it.
        const Row stored{{"emp_code", "101"},     {"first_name", "Mani Raj"}, {"empAddress", "Salem"},
                         {"pincode", "636001"},   {"empMobile", 9876543210.}, {"gender", "Male"},
                         {"bloodgroup", QJsonValue()}, {"maritalStatus", "Married"}, {"spouseName", "Latha"},
                         {"shift", "Evening"},    {"salaryType", "Monthly"},   {"salary", 450},
                         {"doj", "null"},         {"dob", "1990-04-12"},       {"endingDate", "null"},
                         {"aadhar", 123412341234.}, {"photo", "photos/101.jpg"}, {"empPhoto", "stored/101.jpg"}};
        PR::ProfileForm before = passingForm();
        before.name = "Mani raj";
        before.salary = "300";

        const PR::ProfileForm fromList = PR::filled(before, stored, PR::FillSource::ProfileList);
        QCOMPARE(fromList.name, QStringLiteral("Mani raj"));
        QCOMPARE(fromList.mobile, QStringLiteral("9876543210"));
        QCOMPARE(fromList.aadhar, QStringLiteral("123412341234"));
        QCOMPARE(fromList.salaryType, QStringLiteral("Monthly"));
        QCOMPARE(fromList.salary, QStringLiteral("450"));
        QCOMPARE(fromList.shift, QStringLiteral("Evening"));
        // A JSON null fills as empty text here, set rather than absent; the look-up further down
        // leaves the same field unset.
        QCOMPARE(fromList.bloodgroup, std::optional<QString>(QString()));
        QCOMPARE(fromList.photoAddress, QStringLiteral("photos/101.jpg"));
        QCOMPARE(fromList.storedPhoto, QString());
        QCOMPARE(fromList.doj, before.doj); // "null" does not read: the day of joining stays
        QCOMPARE(fromList.dob, std::optional<QDate>(QDate(1990, 4, 12)));
        QVERIFY(!fromList.endingDate);

        Row answered = stored;
        answered.insert("salary", "Daily"); // the look-up answers the salary type here
        const PR::ProfileForm fromLookUp = PR::filled(before, answered, PR::FillSource::LookUp);
        QCOMPARE(fromLookUp.name, QStringLiteral("Mani Raj"));
        QCOMPARE(fromLookUp.salaryType, QStringLiteral("Daily"));
        // The 300 from before the fill is still there: in a look-up "salary" holds the salary
        // type, so it must not be taken as an amount.
        QCOMPARE(fromLookUp.salary, QStringLiteral("300"));
        // "Evening" isn't a shift the look-up knows, so the placeholder is filled in; the list
        // took the same text as it stood.
        QCOMPARE(fromLookUp.shift, PR::shiftPlaceholder);
        QVERIFY(!fromLookUp.bloodgroup);
        QCOMPARE(fromLookUp.storedPhoto, QStringLiteral("stored/101.jpg"));
        QCOMPARE(fromLookUp.photoAddress, before.photoAddress);
    }

    void clearingKeepsCodeDatesAndPhoto()
    {
        PR::ProfileForm form = passingForm();
        form.dob = QDate(1990, 4, 12);
        form.storedPhoto = "stored/101.jpg";
        form.photoAddress = "photos/101.jpg";
        // Clearing turns this unset value into the placeholder, as if the choice had never been
        // made, rather than leaving it unset.
        form.bloodgroup = std::nullopt;
        const PR::ProfileForm empty = PR::cleared(form);
        QCOMPARE(empty.code, form.code);
        QCOMPARE(empty.search, form.search);
        QCOMPARE(empty.dob, form.dob);
        QCOMPARE(empty.doj, form.doj);
        QCOMPARE(empty.photoAddress, form.photoAddress);
        QCOMPARE(empty.name, QString());
        QCOMPARE(empty.address, QString());
        // The two photo fields part here: photoAddress is kept, storedPhoto is emptied. As
        // records() shows, an update takes its empPhoto from storedPhoto, so one built from a
        // cleared form has no photo text to send.
        QCOMPARE(empty.storedPhoto, QString());
        QCOMPARE(empty.gender, PR::genderPlaceholder);
        QCOMPARE(empty.bloodgroup, std::optional<QString>(PR::bloodGroupPlaceholder));
    }

    void records()
    {
        PR::ProfileForm form = passingForm();
        form.dob = QDate(1995, 4, 12);
        // The two photo texts differ to show which goes where: under the same key, empPhoto, an
        // insert sends photoAddress and an update sends storedPhoto.
        form.photoAddress = "photos/101.jpg";
        form.storedPhoto = "stored/101.jpg";
        form.bloodgroup = std::nullopt;
        const QDate today(2025, 3, 15);

        // The body goes to JSON text and back, so the checks see the value types as written: the
        // age is a number in an insert but text in an update.
        const QJsonObject inserted = QJsonDocument::fromJson(PR::insertRecord(form, today).insertBody().toJson()).object();
        QCOMPARE(inserted.size(), 30);
        QCOMPARE(inserted.value("date").toString(), QStringLiteral("2025-03-01 09:30:15.250"));
        QCOMPARE(inserted.value("dob").toString(), QStringLiteral("1995-04-12"));
        QCOMPARE(inserted.value("doj").toString(), QStringLiteral("2024-06-01"));
        // 2025 - 1995 is 30, less one because April 12th comes after March 15th.
        QCOMPARE(inserted.value("age"), QJsonValue(29));
        // The unset fatherMobile is null in an insert, but empty text in the update below.
        QVERIFY(inserted.value("fatherMobile").isNull());
        QCOMPARE(inserted.value("empPhoto").toString(), QStringLiteral("photos/101.jpg"));
        QCOMPARE(inserted.value("shift").toString(), PR::shiftPlaceholder);
        QCOMPARE(inserted.value("bloodgroup").toString(), QString());

        const JsonBody update = PR::updateRecord(form, today).updateBody();
        const QJsonObject updated = QJsonDocument::fromJson(update.toJson()).object();
        QCOMPARE(updated.size(), 31);
        // An update must not carry the code or the date; the opening time that the insert writes
        // as date goes under modifyDate instead.
        QVERIFY(!updated.contains("emp_code"));
        QVERIFY(!updated.contains("date"));
        QCOMPARE(updated.value("Status").toString(), QStringLiteral("Available"));
        QCOMPARE(updated.value("dob").toString(), QStringLiteral("1995-04-12"));
        QCOMPARE(updated.value("age").toString(), QStringLiteral("29"));
        QCOMPARE(updated.value("fatherMobile").toString(), QString());
        QCOMPARE(updated.value("endingDate").toString(), QString());
        QCOMPARE(updated.value("bloodgroup").toString(), QString());
        // The same day has two forms: an insert sends it as a plain day, an update adds midnight.
        // The ending date takes the update's form once it is set, and is empty text before that.
        QCOMPARE(updated.value("doj").toString(), QStringLiteral("2024-06-01 00:00:00.000"));
        QCOMPARE(updated.value("empPhoto").toString(), QStringLiteral("stored/101.jpg"));
        QCOMPARE(updated.value("modifyDate").toString(), QStringLiteral("2025-03-01 09:30:15.250"));
        form.endingDate = QDate(2026, 1, 31);
        QCOMPARE(PR::updateRecord(form, today).endingDate, QStringLiteral("2026-01-31 00:00:00.000"));
    }
};

// Nothing here creates a widget, so the run needs no GUI application.
CONEDESK_TEST_GUILESS_MAIN(TestEmployeeProfileRules)
#include "test_employee_profile_rules.moc"
