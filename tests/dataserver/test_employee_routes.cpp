#include "dataserver/json_subset.h"
#include "support/route_fixture.h"
#include "support/test_main.h"

#include <QRegularExpression>
#include <QtTest>

// The employee paths through the real HTTP front, each case on a fresh database holding one device employee, one
// stored profile and one employee ID.
class TestEmployeeRoutes : public QObject, RouteFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY2(startServer(), qPrintable(server->errorString()));
        server->seed(QStringLiteral("device_employee"),
                     QJsonArray{QJsonObject{{"emp_code", "101"}, {"first_name", "Mani raj"},
                                            {"photo", "photos/101.jpg"}},
                                QJsonObject{{"emp_code", "102"}, {"first_name", "Kavin"}}});
        server->seed(QStringLiteral("employee_profile"),
                     QJsonArray{QJsonObject{{"date", "2025-01-05 09:00:00.000"}, {"emp_code", "101"},
                                            {"first_name", "Mani raj"}, {"empMobile", "9876543210"},
                                            {"fatherMobile", "9000000001"}, {"age", "30"}, {"aadhar", "123412341234"},
                                            {"salaryType", "Daily"}, {"salary", "450"}, {"deptName", "Winding"},
                                            {"bloodgroup", "O+"}, {"doj", "2024-06-01"}}});
        server->seed(QStringLiteral("employee"),
                     QJsonArray{QJsonObject{{"empID", "E001"}, {"empName", "Selvi"}, {"empMobile", "9123456789"},
                                            {"empPosition", "Operator"}, {"deptName", "Packing"},
                                            {"salary", "Weekly"}, {"date", "2025-01-06 10:00:00.000"}}});
    }
    void cleanup() { stopServer(); }

    void write_data()
    {
        addWriteColumns();

        const QByteArray profileUnchanged =
            R"([{"id":1,"emp_code":"101","empMobile":9876543210,"fatherMobile":9000000001,"age":30,"salary":450}])";
        const QByteArray idUnchanged = R"([{"id":1,"empID":"E001","empMobile":9123456789,"salary":"Weekly"}])";
        const QByteArray insertedProfile =
            R"({"dataToInsertcustomer":{"date":"2025-02-01 08:00:00.000","emp_code":"102","first_name":"Kavin",)"
            R"("fatherName":"Raman","fatherMobile":null,"empAddress":"Salem","pincode":"636001",)"
            R"("empMobile":"9000000002","gender":"Male","dob":"1995-04-12","age":29,"bloodgroup":"Blood Group",)"
            R"("maritalStatus":"Unmarried","spouseName":"","spouseMobile":"","empPhoto":"photos/102.jpg",)"
            R"("education":"Bsc","aadhar":"111122223333","doj":"2025-01-20","empPosition":"Operator",)"
            R"("deptName":"Winding","shift":"Shift Type","salaryType":"Daily","salary":"500","acNumber":"",)"
            R"("acHoldername":"","branch":"","ifsc":"","pan":"","bank":""}})";

        QTest::newRow("profile insert: numbers stored as numbers, no father's mobile")
            << QByteArray("POST") << QByteArray("/employee_entry") << insertedProfile << 200 << "employee_profile"
            << QByteArray(R"([{"id":1},{"id":2,"emp_code":"102","fatherMobile":null,"empMobile":9000000002,)"
                          R"("age":29,"aadhar":111122223333,"salary":500,"dob":"1995-04-12","doj":"2025-01-20",)"
                          R"("endingDate":null,"Status":null}])");
        QTest::newRow("a second profile of one code is refused")
            << QByteArray("POST") << QByteArray("/employee_entry")
            << QByteArray(R"({"dataToInsertcustomer":{"emp_code":"101","first_name":"Mani raj"}})") << 409
            << "employee_profile" << profileUnchanged;
        QTest::newRow("a code in another letter case is another employee")
            << QByteArray("POST") << QByteArray("/employee_entry")
            << QByteArray(R"({"dataToInsertcustomer":{"emp_code":"e101","first_name":"Mani raj"}})") << 200
            << "employee_profile" << QByteArray(R"([{"id":1,"emp_code":"101"},{"id":2,"emp_code":"e101"}])");
        QTest::newRow("profile insert without its wrapper")
            << QByteArray("POST") << QByteArray("/employee_entry") << QByteArray(R"({"emp_code":"102"})") << 400
            << "employee_profile" << profileUnchanged;
        QTest::newRow("profile insert with a mobile that is no number")
            << QByteArray("POST") << QByteArray("/employee_entry")
            << QByteArray(R"({"dataToInsertcustomer":{"emp_code":"102","empMobile":"98765abcde"}})") << 400
            << "employee_profile" << profileUnchanged;
        QTest::newRow("profile insert with an unknown key")
            << QByteArray("POST") << QByteArray("/employee_entry")
            << QByteArray(R"({"dataToInsertcustomer":{"emp_code":"102","nickname":"K"}})") << 400
            << "employee_profile" << profileUnchanged;
        QTest::newRow("profile update keeps what it does not send; empty numbers are none")
            << QByteArray("PUT") << QByteArray("/employee/update/101")
            << QByteArray(R"({"first_name":"Mani raj","empMobile":"9876500000","fatherMobile":"","Status":"Available",)"
                          R"("dob":"1994-03-02","age":"31","endingDate":"","bloodgroup":"","salary":"475",)"
                          R"("modifyDate":"2025-03-01 12:00:00.000"})")
            << 200 << "employee_profile"
            << QByteArray(R"([{"id":1,"emp_code":"101","date":"2025-01-05 09:00:00.000","empMobile":9876500000,)"
                          R"("fatherMobile":null,"age":31,"salary":475,"Status":"Available","endingDate":null,)"
                          R"("bloodgroup":"","aadhar":123412341234,"deptName":"Winding","salaryType":"Daily",)"
                          R"("doj":"2024-06-01","modifyDate":"2025-03-01 12:00:00.000"}])");
        QTest::newRow("profile update of a code without a profile")
            << QByteArray("PUT") << QByteArray("/employee/update/999") << QByteArray(R"({"first_name":"Nobody"})")
            << 404 << "employee_profile" << profileUnchanged;
        QTest::newRow("profile update with an ending date that is no date")
            << QByteArray("PUT") << QByteArray("/employee/update/101") << QByteArray(R"({"endingDate":"null"})")
            << 400 << "employee_profile" << profileUnchanged;

        QTest::newRow("ID insert")
            << QByteArray("POST") << QByteArray("/employee")
            << QByteArray(R"({"dataToInsert":{"empName":"Mani raj","empID":"E002","fatherName":"","fatherMobile":"",)"
                          R"("Status":"","empAddress":"","empMobile":"9000000009","gender":"","dob":"","age":"",)"
                          R"("bloodgroup":"","maritalStatus":"","spouseName":"","spouseMobile":"","empPhoto":"",)"
                          R"("education":"","aadhar":"","doj":"","endingDate":"","empPosition":"Assistant",)"
                          R"("deptName":"Packing","shift":"","salary":"Monthly","acNumber":"","acHoldername":"",)"
                          R"("branch":"","ifsc":"","pan":"","bank":""}})")
            << 200 << "employee"
            << QByteArray(R"([{"id":1},{"id":2,"empID":"E002","empMobile":9000000009,"salary":"Monthly",)"
                          R"("empPosition":"Assistant","doj":""}])");
        QTest::newRow("an ID already stored is refused")
            << QByteArray("POST") << QByteArray("/employee")
            << QByteArray(R"({"dataToInsert":{"empName":"Other","empID":"E001","empMobile":"9000000009"}})") << 409
            << "employee" << idUnchanged;
        QTest::newRow("ID insert under the profile's wrapper")
            << QByteArray("POST") << QByteArray("/employee")
            << QByteArray(R"({"dataToInsertcustomer":{"empID":"E002"}})") << 400 << "employee" << idUnchanged;
        QTest::newRow("identity update keeps what it does not send")
            << QByteArray("PUT") << QByteArray("/employeeview_update/1")
            << QByteArray(R"({"id":"1","empID":"E001","empName":"Selvi","empMobile":"9123400000","deptName":"Packing",)"
                          R"("salary":"Monthly","empPosition":"Assistant","modifyDate":"2025-03-02 10:11:12"})")
            << 200 << "employee"
            << QByteArray(R"([{"id":1,"empID":"E001","empMobile":9123400000,"salary":"Monthly",)"
                          R"("empPosition":"Assistant","date":"2025-01-06 10:00:00.000",)"
                          R"("modifyDate":"2025-03-02 10:11:12"}])");
        QTest::newRow("identity update of an id that is not there")
            << QByteArray("PUT") << QByteArray("/employeeview_update/7") << QByteArray(R"({"id":"7","empName":"X"})")
            << 404 << "employee" << idUnchanged;
    }
    void write() { sentWriteLeavesRows("application/json; charset=UTF-8"); }

    void idInsertStampsTheDate()
    {
        const RawReply reply = post("/employee", QStringLiteral("dataToInsert"),
                                    QJsonObject{{"empID", "E002"}, {"empName", "Kavin"}});
        QCOMPARE(reply.status, 200);
        const QString date = server->rows(QStringLiteral("employee")).last()[QStringLiteral("date")].toString();
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}$"))
                     .match(date)
                     .hasMatch(),
                 qPrintable(date));
    }

    void reads_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer"); // the answer must contain this

        QTest::newRow("device employee list") << QByteArray("/getemployee") << 200
                                              << QByteArray(R"([{"emp_code":"101","first_name":"Mani raj",)"
                                                            R"("photo":"photos/101.jpg"},{"emp_code":"102"}])");
        QTest::newRow("profiles with the device's photo")
            << QByteArray("/getemployeid") << 200
            << QByteArray(R"([{"emp_code":"101","photo":"photos/101.jpg","salary":450,"salaryType":"Daily"}])");
        QTest::newRow("look-up by code answers the salary type as its salary")
            << QByteArray("/employeebyname/101") << 200
            << QByteArray(R"({"emp_code":"101","salary":"Daily","empMobile":9876543210,"bloodgroup":"O+"})");
        QTest::newRow("look-up of a code without a profile") << QByteArray("/employeebyname/102") << 404 << QByteArray();
        QTest::newRow("look-up counts the letter case") << QByteArray("/employeebyname/E101") << 404 << QByteArray();
        QTest::newRow("known codes") << QByteArray("/checking_empid") << 200 << QByteArray(R"([{"emp_code":"101"}])");
        QTest::newRow("one employee ID") << QByteArray("/employee/E001") << 200
                                         << QByteArray(R"({"empID":"E001","empPosition":"Operator","salary":"Weekly"})");
        QTest::newRow("an employee ID that is not there") << QByteArray("/employee/E404") << 404 << QByteArray();
        QTest::newRow("both registers, each row with its date")
            << QByteArray("/employee_get_report/") << 200
            << QByteArray(R"([{"emp_code":"101","date":"2025-01-05 09:00:00.000","salary":450},)"
                          R"({"empID":"E001","date":"2025-01-06 10:00:00.000","salary":"Weekly"}])");
    }
    void reads()
    {
        QFETCH(QByteArray, target);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        const RawReply reply = send("GET", target);
        QCOMPARE(reply.status, status);
        if (status != 200) {
            QVERIFY2(reply.json().object().contains(QStringLiteral("error")), reply.body.constData());
            return;
        }
        QVERIFY2(jsonContains(parseJson(reply.body), parseJson(answer)), reply.body.constData());
    }

    // The profiles' very bytes, each with the photo of the first device row of its code: a later row of the code,
    // a row without a photo and a code the device does not hold.
    void profilesCarryTheFirstDevicePhotoOfTheirCode()
    {
        server->seed(QStringLiteral("device_employee"),
                     QJsonArray{QJsonObject{{"emp_code", "103"}, {"photo", "photos/103.jpg"}},
                                QJsonObject{{"emp_code", "103"}, {"photo", "photos/103-later.jpg"}},
                                QJsonObject{{"emp_code", "101"}, {"photo", "photos/101-later.jpg"}},
                                QJsonObject{{"emp_code", "104"}}});
        server->seed(QStringLiteral("employee_profile"),
                     QJsonArray{QJsonObject{{"emp_code", "103"}, {"first_name", "Selvi"}},
                                QJsonObject{{"emp_code", "104"}, {"first_name", "Arun"}},
                                QJsonObject{{"emp_code", "105"}, {"salary", "500"}}});
        const RawReply reply = send("GET", "/getemployeid");
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.body,
                 QByteArray(
                 R"([{"Status":null,"aadhar":123412341234,"acHoldername":null,"acNumber":null,"age":30,"bank":null,"bloodgroup":"O+","branch":null,"date":"2025-01-05 09:00:00.000","deptName":"Winding","dob":null,"doj":"2024-06-01","education":null,"empAddress":null,"empMobile":9876543210,"empPhoto":null,"empPosition":null,"emp_code":"101","endingDate":null,"fatherMobile":9000000001,"fatherName":null,"first_name":"Mani raj","gender":null,"id":1,"ifsc":null,"maritalStatus":null,"modifyDate":null,"pan":null,"photo":"photos/101.jpg","pincode":null,"salary":450,"salaryType":"Daily","shift":null,"spouseMobile":null,"spouseName":null})"
                 R"(,{"Status":null,"aadhar":null,"acHoldername":null,"acNumber":null,"age":null,"bank":null,"bloodgroup":null,"branch":null,"date":null,"deptName":null,"dob":null,"doj":null,"education":null,"empAddress":null,"empMobile":null,"empPhoto":null,"empPosition":null,"emp_code":"103","endingDate":null,"fatherMobile":null,"fatherName":null,"first_name":"Selvi","gender":null,"id":2,"ifsc":null,"maritalStatus":null,"modifyDate":null,"pan":null,"photo":"photos/103.jpg","pincode":null,"salary":null,"salaryType":null,"shift":null,"spouseMobile":null,"spouseName":null})"
                 R"(,{"Status":null,"aadhar":null,"acHoldername":null,"acNumber":null,"age":null,"bank":null,"bloodgroup":null,"branch":null,"date":null,"deptName":null,"dob":null,"doj":null,"education":null,"empAddress":null,"empMobile":null,"empPhoto":null,"empPosition":null,"emp_code":"104","endingDate":null,"fatherMobile":null,"fatherName":null,"first_name":"Arun","gender":null,"id":3,"ifsc":null,"maritalStatus":null,"modifyDate":null,"pan":null,"photo":"","pincode":null,"salary":null,"salaryType":null,"shift":null,"spouseMobile":null,"spouseName":null})"
                 R"(,{"Status":null,"aadhar":null,"acHoldername":null,"acNumber":null,"age":null,"bank":null,"bloodgroup":null,"branch":null,"date":null,"deptName":null,"dob":null,"doj":null,"education":null,"empAddress":null,"empMobile":null,"empPhoto":null,"empPosition":null,"emp_code":"105","endingDate":null,"fatherMobile":null,"fatherName":null,"first_name":null,"gender":null,"id":4,"ifsc":null,"maritalStatus":null,"modifyDate":null,"pan":null,"photo":"","pincode":null,"salary":500,"salaryType":null,"shift":null,"spouseMobile":null,"spouseName":null}])"));
    }

    void knownCodesCarryNothingElse()
    {
        const QJsonArray known = send("GET", "/checking_empid").json().array();
        QCOMPARE(known.size(), 1);
        QCOMPARE(known.first().toObject().keys(), (QStringList{"emp_code"}));
    }

    // The screen numbers on from the last ID: empty and null IDs are left out and the rest come by their counter,
    // whatever order they were stored in.
    void lastIdIsTheHighest()
    {
        server->seed(QStringLiteral("employee"),
                     QJsonArray{QJsonObject{{"empID", "E1000"}}, QJsonObject{{"empID", ""}},
                                QJsonObject{{"empName", "no ID"}}, QJsonObject{{"empID", "E099"}},
                                QJsonObject{{"empID", "E100"}}});
        const RawReply reply = send("GET", "/empID");
        QCOMPARE(reply.status, 200);
        const QJsonArray ids = reply.json().array();
        QCOMPARE(values(ids, QStringLiteral("empID")), (QStringList{"E001", "E099", "E100", "E1000"}));
        for (const QJsonValue &id : ids)
            QCOMPARE(id.toObject().keys(), (QStringList{"empID"}));
    }

    void codeWithABlankInItsPath()
    {
        server->seed(QStringLiteral("employee_profile"),
                     QJsonArray{QJsonObject{{"emp_code", "A 7"}, {"salaryType", "Monthly"}}});
        const RawReply reply = send("GET", "/employeebyname/A%207");
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.json().object().value(QStringLiteral("salary")).toString(), QStringLiteral("Monthly"));
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestEmployeeRoutes)
#include "test_employee_routes.moc"
