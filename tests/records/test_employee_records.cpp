/*
 * Checks the full employee profile and the shorter id record, both as request bodies and through
 * the data server. The body tests need no server; they fix the keys, the order and the JSON type
 * of what is sent, which differ between insert and update. The stored tests start a server of
 * their own, post an insert body and compare what the lists answer with the record sent. Both
 * kinds of record are read from the same report list, each with its own fromRow().
 */
#include "records/employee_id_record.h"
#include "records/employee_profile.h"

#include "support/declared_columns.h"
#include "support/server_http_client.h"
#include "support/test_data_server.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// The profile shared by the body and round-trip tests. The father's mobile is left empty so that
// its null form is covered, and the spouse, Status, endingDate and modifyDate are not set at all.
EmployeeProfile storedProfile()
{
    return EmployeeProfile{.date = "2025-02-01 08:00:00.000",
                           .emp_code = "102",
                           .first_name = "Kavin",
                           .fatherName = "Raman",
                           .fatherMobile = "",
                           .empAddress = "4 Mill Street",
                           .pincode = "636001",
                           .empMobile = "9000000002",
                           .gender = "Male",
                           .dob = "1995-04-12",
                           .age = "29",
                           .bloodgroup = "B+",
                           .maritalStatus = "Unmarried",
                           .empPhoto = "photos/102.jpg",
                           .education = "Bsc",
                           .aadhar = "111122223333",
                           .doj = "2025-01-20",
                           .empPosition = "Operator",
                           .deptName = "Winding",
                           .shift = "Morning",
                           .salaryType = "Daily",
                           .salary = "500",
                           .acNumber = "123456789012",
                           .acHoldername = "Kavin",
                           .branch = "Salem",
                           .ifsc = "SBIN0000123",
                           .pan = "ABCDE1234F",
                           .bank = "State Bank"};
}

// Serialises the body and parses it again, so that types are checked as they travel. The key order
// is lost on the way, which is why order is compared on the JsonBody itself.
QJsonObject parsed(const JsonBody &body)
{
    return QJsonDocument::fromJson(body.toJson()).object();
}

} // namespace

// The two employee records against the registers the data server declares, and through its paths.
class TestEmployeeRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A key added to a record or to its register, and not to the other, fails here.
    void keysAreTheDeclaredColumnsInOrder()
    {
        QCOMPARE(EmployeeProfile::keys(), declaredColumns(QStringLiteral("employee_profile")));
        QCOMPARE(EmployeeIdRecord::keys(), declaredColumns(QStringLiteral("employee")));
    }

    // The insert's thirty keys carry the father's mobile and the age as numbers; the update's thirty-one are all
    // texts and never carry the code or the entry date.
    void profileBodies()
    {
        // Not const, because the father's mobile is filled in halfway to check the same key with
        // and without a value.
        EmployeeProfile profile = storedProfile();
        const JsonBody insert = profile.insertBody();
        QCOMPARE(insert.keys().size(), 30);
        QCOMPARE(insert.keys().first(), QStringLiteral("date"));
        QCOMPARE(insert.keys().last(), QStringLiteral("bank"));
        QVERIFY(!insert.contains(QStringLiteral("Status")));
        QVERIFY(!insert.contains(QStringLiteral("endingDate")));
        // An empty number has no digits to send, so it travels as null and not as 0 or an empty
        // text.
        QVERIFY(insert.value(QStringLiteral("fatherMobile")).isNull());
        QCOMPARE(insert.value(QStringLiteral("age")), QJsonValue(29));
        profile.fatherMobile = "9000000001";
        // 9000000001 is beyond the 32-bit limit of 2147483647, hence the qint64.
        QCOMPARE(profile.insertBody().value(QStringLiteral("fatherMobile")), QJsonValue(qint64(9000000001)));

        const JsonBody update = profile.updateBody();
        QCOMPARE(update.keys(),
                 (QStringList{"first_name", "empMobile", "empAddress", "pincode", "fatherName", "fatherMobile",
                              "Status", "dob", "age", "gender", "bloodgroup", "maritalStatus", "spouseName",
                              "spouseMobile", "empPhoto", "education", "aadhar", "doj", "endingDate", "empPosition",
                              "deptName", "shift", "salaryType", "acNumber", "acHoldername", "ifsc", "branch", "pan",
                              "bank", "salary", "modifyDate"}));
        // Fields never set on the profile, such as spouseMobile and endingDate, are covered too:
        // the update sends them as empty texts, where the insert sends null for an empty father's
        // mobile.
        const QJsonObject sent = parsed(update);
        for (auto it = sent.constBegin(); it != sent.constEnd(); ++it)
            QVERIFY2(it.value().isString(), qPrintable(it.key()));
    }

    void familyContact_data()
    {
        QTest::addColumn<QString>("fatherName");
        QTest::addColumn<QString>("fatherMobile");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mobile");
        QTest::newRow("father") << "Raman" << "9000000001" << "Raman" << "9000000001";
        QTest::newRow("no father: the spouse") << "" << "" << "Latha" << "9000000005";
        // Name and mobile fall back separately: with a father's name but no number, the contact is
        // Raman under the spouse's 9000000005.
        QTest::newRow("father without a mobile") << "Raman" << "" << "Raman" << "9000000005";
    }
    void familyContact()
    {
        QFETCH(QString, fatherName);
        QFETCH(QString, fatherMobile);
        const EmployeeProfile profile{.fatherName = fatherName,
                                      .fatherMobile = fatherMobile,
                                      .spouseName = "Latha",
                                      .spouseMobile = "9000000005"};
        // QTEST compares with the named data column directly, so the expected name and mobile need
        // no QFETCH.
        QTEST(profile.familyContactName(), "name");
        QTEST(profile.familyContactMobile(), "mobile");
    }

    // A profile inserted as the entry sends it reads back the same through every list that answers it.
    void aStoredProfileReadsBackAsSent()
    {
        TestDataServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        const EmployeeProfile sent = storedProfile();
        const RawReply stored = RawHttp::send(server.port(), "POST", "/employee_entry",
                                              sent.insertBody().wrappedIn("dataToInsertcustomer").toJson(),
                                              {{"Content-Type", "application/json; charset=UTF-8"}});
        QCOMPARE(stored.status, 200);
        // Both lists must answer the same single profile. The mobile arrives as a JSON number and
        // has to become the text "9000000002" again for the records to be equal.
        for (const char *path : {"/getemployeid", "/employee_get_report/"}) {
            const QJsonArray rows = RawHttp::send(server.port(), "GET", path).json().array();
            QCOMPARE(rows.size(), 1);
            QVERIFY(rows.first().toObject().value("empMobile").isDouble());
            QCOMPARE(EmployeeProfile::fromRow(rows.first().toObject()), sent);
        }
    }

    void idBodies()
    {
        // Only part of the record is set, date not among it, so the insert below shows what is
        // sent for the rest.
        const EmployeeIdRecord record{.empName = "Mani raj",
                                      .empID = "E042",
                                      .empMobile = "9123456789",
                                      .empPosition = "Operator",
                                      .deptName = "Packing",
                                      .salary = "Weekly",
                                      .modifyDate = "2025-03-02 10:11:12"};
        const JsonBody insert = record.insertBody();
        // The insert carries 29 keys although seven fields are set here; an unset one such as doj
        // goes as an empty text. The date is left out altogether, as the server sets it.
        QCOMPARE(insert.keys().size(), 29);
        QVERIFY(!insert.contains(QStringLiteral("date")));
        QVERIFY(!insert.contains(QStringLiteral("emp_code")));
        QCOMPARE(insert.value(QStringLiteral("doj")), QJsonValue(QString()));
        // The row id is passed as an integer but travels as the text "7", unlike the numeric id in
        // the reel weight update.
        const JsonBody identity = record.identityBody(7);
        QCOMPARE(identity.keys(), (QStringList{"id", "empID", "empName", "empMobile", "deptName", "salary",
                                               "empPosition", "modifyDate"}));
        QCOMPARE(identity.value(QStringLiteral("id")), QJsonValue(QStringLiteral("7")));
    }

    void aStoredIdReadsBackAsSent()
    {
        TestDataServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        // Not const: the date is unknown until the server has answered and is filled in
        // afterwards.
        EmployeeIdRecord sent{.empName = "Mani raj", .empID = "E042", .empMobile = "9123456789",
                              .empPosition = "Operator", .deptName = "Packing", .salary = "Weekly"};
        const RawReply stored = RawHttp::send(server.port(), "POST", "/employee",
                                              sent.insertBody().wrappedIn("dataToInsert").toJson(),
                                              {{"Content-Type", "application/json; charset=UTF-8"}});
        QCOMPARE(stored.status, 200);
        // The path with the empID answers a single object, where the report list answers an array.
        const QJsonObject one = RawHttp::send(server.port(), "GET", "/employee/E042").json().object();
        EmployeeIdRecord read = EmployeeIdRecord::fromRow(one);
        QVERIFY(!read.date.isEmpty()); // stamped by the server
        // Takes over the server's stamp, since the two records could not be equal without it;
        // every other field is still compared with what was sent.
        sent.date = read.date;
        QCOMPARE(read, sent);
        // The list must give the same stamped date as the single read, because sent now holds it.
        const QJsonArray listed = RawHttp::send(server.port(), "GET", "/employee_get_report/").json().array();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(EmployeeIdRecord::fromRow(listed.first().toObject()), sent);
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestEmployeeRecords)
#include "test_employee_records.moc"
