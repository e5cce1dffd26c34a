#include "support/route_fixture.h"
#include "support/test_main.h"

#include <QtTest>

// The production entries and corrections of the three departments, answer for answer: the status and bytes answered
// and the rows the department's table holds afterwards, on a fresh database where each table holds an entry and a
// correction (stored with an ID no correction is sent with, which no entry's ID check may find).
class TestProductionWrites : public QObject, RouteFixture
{
    Q_OBJECT

    // Every row of `table` after the two seeded, in the order stored.
    QByteArray newRowsOf(const QString &table) const
    {
        QByteArray rows;
        const QJsonArray all = server->rows(table);
        for (qsizetype i = 2; i < all.size(); ++i)
            rows += QJsonDocument(all.at(i).toObject()).toJson(QJsonDocument::Compact) + ' ';
        return rows.trimmed();
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY2(startServer(), qPrintable(server->errorString()));
        for (const char *department : {"winding", "printing", "finishing"}) {
            const QString table = QString::fromLatin1(department) + QStringLiteral("_entry");
            const QString idKey = QString::fromLatin1(department) + QStringLiteral("_ID");
            server->seed(table, QJsonArray{QJsonObject{{idKey, "E001"}, {"machName", "M1"}},
                                           QJsonObject{{idKey, "E009"}, {"machName", "M1"}, {"AltEmp", "Yes"}}});
        }
    }
    void cleanup() { stopServer(); }

    void writesAnswerAsBefore_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QByteArray>("rowsAfter");

        const auto error = [](const char *text) {
            return QJsonDocument(QJsonObject{{"error", text}}).toJson(QJsonDocument::Compact);
        };
        const QString windingTable = "winding_entry";
        const QByteArray entry = "/winding_entry/";
        const QByteArray correction = "/winding_update";
        const QByteArray stored =
            R"({"AltEmp":null,"assOne":null,"asstwo":null,"createdate":"2024-05-01 08:00:00.000","emp_code1":null,"emp_code2":null,"emp_code3":null,"fromDate":"2024-05-01 06:00:00.000","id":3,"machName":"W1","opOneName":"Ravi","shiftType":"Day","shiftdate":"2024-05-01","status":"With Printing","toDate":"2024-05-07T18:00:00.000","winding_ID":"E002"})";
        const QByteArray corrected =
            R"({"AltEmp":"Yes","assOne":"Mala","asstwo":null,"createdate":null,"emp_code1":null,"emp_code2":null,"emp_code3":null,"fromDate":"2024-05-02","id":3,"machName":"W1","opOneName":null,"shiftType":"Day","shiftdate":null,"status":null,"toDate":"2024-05-02 18:00","winding_ID":null})";

        QTest::newRow("an entry as sent")
            << entry
            << QByteArray(R"({"dataToInsert":{"createdate":"2024-05-01 08:00:00.000","winding_ID":"E002","shiftdate":"2024-05-01","machName":"W1","opOneName":"Ravi","shiftType":"Day","fromDate":"2024-05-01 06:00:00.000","toDate":"2024-05-07T18:00:00.000","status":"With Printing"}})")
            << 200 << stored << windingTable << stored;
        QTest::newRow("an entry under the ID of a correction")
            << entry << QByteArray(R"({"dataToInsert":{"winding_ID":"E009","fromDate":"2024-05-01"}})") << 200
            << QByteArray(R"({"AltEmp":null,"assOne":null,"asstwo":null,"createdate":null,"emp_code1":null,"emp_code2":null,"emp_code3":null,"fromDate":"2024-05-01","id":3,"machName":null,"opOneName":null,"shiftType":null,"shiftdate":null,"status":null,"toDate":null,"winding_ID":"E009"})")
            << windingTable
            << QByteArray(R"({"AltEmp":null,"assOne":null,"asstwo":null,"createdate":null,"emp_code1":null,"emp_code2":null,"emp_code3":null,"fromDate":"2024-05-01","id":3,"machName":null,"opOneName":null,"shiftType":null,"shiftdate":null,"status":null,"toDate":null,"winding_ID":"E009"})");
        QTest::newRow("an entry without an ID")
            << entry << QByteArray(R"({"dataToInsert":{"winding_ID":"","shiftdate":""}})") << 200
            << QByteArray(R"({"AltEmp":null,"assOne":null,"asstwo":null,"createdate":null,"emp_code1":null,"emp_code2":null,"emp_code3":null,"fromDate":null,"id":3,"machName":null,"opOneName":null,"shiftType":null,"shiftdate":"","status":null,"toDate":null,"winding_ID":""})")
            << windingTable
            << QByteArray(R"({"AltEmp":null,"assOne":null,"asstwo":null,"createdate":null,"emp_code1":null,"emp_code2":null,"emp_code3":null,"fromDate":null,"id":3,"machName":null,"opOneName":null,"shiftType":null,"shiftdate":"","status":null,"toDate":null,"winding_ID":""})");
        QTest::newRow("an entry under a stored ID")
            << entry << QByteArray(R"({"dataToInsert":{"winding_ID":"E001","machName":"W2"}})") << 409
            << error("winding_ID E001 is already stored") << windingTable << QByteArray();
        QTest::newRow("an entry marked as a correction")
            << entry << QByteArray(R"({"dataToInsert":{"winding_ID":"E002","AltEmp":"No","fromDate":"x"}})") << 400
            << error("an entry carries no AltEmp") << windingTable << QByteArray();
        QTest::newRow("an entry with a null mark")
            << entry << QByteArray(R"({"dataToInsert":{"winding_ID":"E002","AltEmp":null}})") << 400
            << error("an entry carries no AltEmp") << windingTable << QByteArray();
        QTest::newRow("an entry of a day that is no date")
            << entry << QByteArray(R"({"dataToInsert":{"winding_ID":"E001","shiftdate":"2024-13-01","colour":"red"}})")
            << 400 << error("shiftdate must be a date-time text") << windingTable << QByteArray();
        QTest::newRow("an entry of a week sent as a number")
            << entry << QByteArray(R"({"dataToInsert":{"winding_ID":"E002","fromDate":20240501}})") << 400
            << error("fromDate must be a date-time text") << windingTable << QByteArray();
        QTest::newRow("an entry of a week ending before it starts")
            << entry << QByteArray(R"({"dataToInsert":{"fromDate":"2024-05-07","toDate":"2024-05-01 23:00"}})") << 400
            << error("toDate lies before fromDate") << windingTable << QByteArray();
        QTest::newRow("an entry with a key the department lacks")
            << entry << QByteArray(R"({"dataToInsert":{"winding_ID":"E002","colour":"red"}})") << 400
            << error("Unknown key \"colour\"") << windingTable << QByteArray();
        QTest::newRow("an entry with an ID sent as a number")
            << entry << QByteArray(R"({"dataToInsert":{"winding_ID":2}})") << 400
            << error("winding_ID: expected a text, got the number 2") << windingTable << QByteArray();
        QTest::newRow("an entry without its wrapper")
            << entry << QByteArray(R"({"dataToInsertSup":{"winding_ID":"E002"}})") << 400
            << error("Missing \"dataToInsert\"") << windingTable << QByteArray();

        QTest::newRow("a correction as sent")
            << correction
            << QByteArray(R"({"dataToInsertSup":{"machName":"W1","assOne":"Mala","shiftType":"Day","fromDate":"2024-05-02","toDate":"2024-05-02 18:00"}})")
            << 200 << corrected << windingTable << corrected;
        QTest::newRow("a correction sending its mark")
            << correction
            << QByteArray(R"({"dataToInsertSup":{"machName":"W1","assOne":"Mala","shiftType":"Day","fromDate":"2024-05-02","toDate":"2024-05-02 18:00","AltEmp":"Yes"}})")
            << 200 << corrected << windingTable << corrected;
        QTest::newRow("a correction marked otherwise")
            << correction << QByteArray(R"({"dataToInsertSup":{"AltEmp":"No","fromDate":"x"}})") << 400
            << error("AltEmp of a correction is \"Yes\"") << windingTable << QByteArray();
        QTest::newRow("a correction with a null mark")
            << correction << QByteArray(R"({"dataToInsertSup":{"AltEmp":null,"fromDate":"2024-05-02","toDate":"2024-05-03"}})")
            << 400 << error("AltEmp of a correction is \"Yes\"") << windingTable << QByteArray();
        QTest::newRow("a correction with an ID")
            << correction << QByteArray(R"({"dataToInsertSup":{"winding_ID":"","AltEmp":"No"}})") << 400
            << error("a correction carries no winding_ID") << windingTable << QByteArray();
        QTest::newRow("a correction without its week's start")
            << correction << QByteArray(R"({"dataToInsertSup":{"toDate":"2024-05-03","shiftdate":"x"}})") << 400
            << error("shiftdate must be a date-time text") << windingTable << QByteArray();
        QTest::newRow("a correction with an empty start")
            << correction << QByteArray(R"({"dataToInsertSup":{"fromDate":"","toDate":"2024-05-03"}})") << 400
            << error("fromDate is required") << windingTable << QByteArray();
        QTest::newRow("a correction without its week's end")
            << correction << QByteArray(R"({"dataToInsertSup":{"fromDate":"2024-05-03","colour":"red"}})") << 400
            << error("toDate is required") << windingTable << QByteArray();
        QTest::newRow("a correction with a key the department lacks")
            << correction << QByteArray(R"({"dataToInsertSup":{"fromDate":"2024-05-03","toDate":"2024-05-03","colour":"red"}})")
            << 400 << error("Unknown key \"colour\"") << windingTable << QByteArray();
        QTest::newRow("a correction under the entry's wrapper")
            << correction << QByteArray(R"({"dataToInsert":{"fromDate":"2024-05-03","toDate":"2024-05-03"}})") << 400
            << error("Missing \"dataToInsertSup\"") << windingTable << QByteArray();

        const QByteArray printed =
            R"({"AltEmp":null,"assOne":null,"createdate":null,"emp_code1":"E7","emp_code2":null,"fromDate":null,"id":3,"machName":"P1","opOneName":null,"printing_ID":"E002","shiftType":null,"shiftdate":null,"toDate":null})";
        QTest::newRow("a printing entry")
            << QByteArray("/Printing_entry/") << QByteArray(R"({"dataToInsert":{"printing_ID":"E002","machName":"P1","emp_code1":"E7"}})")
            << 200 << printed << QString("printing_entry") << printed;
        QTest::newRow("a printing entry under a stored ID")
            << QByteArray("/Printing_entry/") << QByteArray(R"({"dataToInsert":{"printing_ID":"E001"}})") << 409
            << error("printing_ID E001 is already stored") << QString("printing_entry") << QByteArray();
        QTest::newRow("a printing entry with a winding key")
            << QByteArray("/Printing_entry/") << QByteArray(R"({"dataToInsert":{"printing_ID":"E002","asstwo":"x"}})")
            << 400 << error("Unknown key \"asstwo\"") << QString("printing_entry") << QByteArray();
        const QByteArray printCorrected =
            R"({"AltEmp":"Yes","assOne":"Mala","createdate":null,"emp_code1":null,"emp_code2":null,"fromDate":"2024-05-02","id":3,"machName":"P1","opOneName":null,"printing_ID":null,"shiftType":null,"shiftdate":null,"toDate":"2024-05-04"})";
        QTest::newRow("a printing correction")
            << QByteArray("/Printing_update") << QByteArray(R"({"dataToInsertSup":{"machName":"P1","assOne":"Mala","fromDate":"2024-05-02","toDate":"2024-05-04"}})")
            << 200 << printCorrected << QString("printing_entry") << printCorrected;
        QTest::newRow("a printing correction with an ID")
            << QByteArray("/Printing_update") << QByteArray(R"({"dataToInsertSup":{"printing_ID":"E3"}})") << 400
            << error("a correction carries no printing_ID") << QString("printing_entry") << QByteArray();

        const QByteArray finished =
            R"({"AltEmp":null,"assOne":null,"createdate":null,"emp_code1":null,"emp_code2":"E8","finishing_ID":"E001 ","fromDate":null,"id":3,"machName":"F1","opOneName":null,"shiftType":null,"shiftdate":null,"toDate":null})";
        QTest::newRow("a finishing entry under an ID differing by a blank")
            << QByteArray("/finishing_entry/") << QByteArray(R"({"dataToInsert":{"finishing_ID":"E001 ","machName":"F1","emp_code2":"E8"}})")
            << 200 << finished << QString("finishing_entry") << finished;
        QTest::newRow("a finishing entry under a stored ID")
            << QByteArray("/finishing_entry/") << QByteArray(R"({"dataToInsert":{"finishing_ID":"E001"}})") << 409
            << error("finishing_ID E001 is already stored") << QString("finishing_entry") << QByteArray();
        const QByteArray finishCorrected =
            R"({"AltEmp":"Yes","assOne":null,"createdate":null,"emp_code1":null,"emp_code2":null,"finishing_ID":null,"fromDate":"2024-05-02","id":3,"machName":"F1","opOneName":null,"shiftType":null,"shiftdate":null,"toDate":"2024-05-02"})";
        QTest::newRow("a finishing correction of one day")
            << QByteArray("/Finishing_update") << QByteArray(R"({"dataToInsertSup":{"machName":"F1","fromDate":"2024-05-02","toDate":"2024-05-02"}})")
            << 200 << finishCorrected << QString("finishing_entry") << finishCorrected;
        QTest::newRow("a finishing correction with an ID")
            << QByteArray("/Finishing_update") << QByteArray(R"({"dataToInsertSup":{"finishing_ID":"E3"}})") << 400
            << error("a correction carries no finishing_ID") << QString("finishing_entry") << QByteArray();
    }
    void writesAnswerAsBefore()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, table);
        QFETCH(QByteArray, rowsAfter);
        const RawReply reply = send("POST", target, body);
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.body, answer);
        QCOMPARE(newRowsOf(table), rowsAfter);
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestProductionWrites)
#include "test_production_writes.moc"
