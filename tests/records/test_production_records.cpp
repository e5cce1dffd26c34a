/*
 * Runs one round trip for each of the three production departments: an entry and a correction are
 * posted, then read back through two lists. The data function supplies the department together
 * with its table, its four paths and the keys its correction sends, so the test body holds no path
 * of its own. Key lists are compared first, before a server is started, and a mismatch there ends
 * that row's run. DepartmentEntry is one struct for the three departments, and the department
 * passed to its methods decides which of its fields travel.
 */
#include "records/department_entry.h"

#include "support/declared_columns.h"
#include "support/server_http_client.h"
#include "support/test_data_server.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// Lets the enum travel through a QTest data column and come back out of QFETCH. It stands at
// global scope, before the class that uses it, because the macro specialises a Qt template.
Q_DECLARE_METATYPE(ProductionDepartment)

// The production entries and corrections against the tables the data server declares, and through its paths.
class TestProductionRecords : public QObject
{
    Q_OBJECT

    static RawReply postTo(const TestDataServer &server, const QByteArray &path, const JsonBody &body)
    {
        return RawHttp::send(server.port(), "POST", path, body.toJson(),
                             {{"Content-Type", "application/json; charset=UTF-8"}});
    }

private Q_SLOTS:
    void departments_data()
    {
        QTest::addColumn<ProductionDepartment>("department");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QByteArray>("entryPath");
        QTest::addColumn<QByteArray>("correctionPath");
        QTest::addColumn<QByteArray>("reportPath");
        QTest::addColumn<QByteArray>("fetchPath");
        QTest::addColumn<QStringList>("correctionKeys");
        // Values must be streamed in the order of the addColumn calls and with their types. A
        // plain literal becomes a QString, which suits the table name; the paths need the explicit
        // QByteArray to match their columns.
        QTest::newRow("winding") << ProductionDepartment::Winding << "winding_entry" << QByteArray("/winding_entry/")
                                 << QByteArray("/winding_update") << QByteArray("/winding_entry_get_report/")
                                 << QByteArray("/fetch_winding")
                                 << QStringList{"createdate", "shiftdate", "machName", "opOneName", "assOne", "asstwo",
                                                "emp_code1", "emp_code2", "emp_code3", "shiftType", "fromDate",
                                                "toDate", "status", "AltEmp"};
        // Eleven keys against winding's fourteen: a second assistant, a third code and a status
        // are missing.
        const QStringList twoPersons{"createdate", "shiftdate", "machName", "opOneName", "assOne", "emp_code1",
                                     "emp_code2", "shiftType", "fromDate", "toDate", "AltEmp"};
        QTest::newRow("printing") << ProductionDepartment::Printing << "printing_entry"
                                  << QByteArray("/Printing_entry/") << QByteArray("/Printing_update")
                                  << QByteArray("/printing_entry_get_report/") << QByteArray("/fetch_printing")
                                  << twoPersons;
        QTest::newRow("finishing") << ProductionDepartment::Finishing << "finishing_entry"
                                   << QByteArray("/finishing_entry/") << QByteArray("/Finishing_update")
                                   << QByteArray("/finishing_entry_get_report/") << QByteArray("/fetch_finishing")
                                   << twoPersons;
    }
    // The keys are the declared columns in the entry's order; an entry and its correction read back as sent, the
    // report list answering the entry only.
    void departments()
    {
        QFETCH(ProductionDepartment, department);
        QFETCH(QString, table);
        QFETCH(QByteArray, entryPath);
        QFETCH(QByteArray, correctionPath);
        QFETCH(QByteArray, reportPath);
        QFETCH(QByteArray, fetchPath);
        QFETCH(QStringList, correctionKeys);
        QCOMPARE(DepartmentEntry::keys(department), declaredColumns(table));
        QCOMPARE(RecordType::keys(DepartmentEntry::correctionFields(department)), correctionKeys);
        // An entry's own body leaves out one of the declared columns; only the count is compared
        // here.
        QCOMPARE(DepartmentEntry::entryFields(department).size(), DepartmentEntry::keys(department).size() - 1);

        TestDataServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        // The identifier is built from the first two letters of the department's id key, in upper
        // case, followed by 001.
        DepartmentEntry entry{.createdate = "2026-12-16 09:15:00.250",
                              .entryId = DepartmentEntry::idKey(department).left(2).toUpper() + "001",
                              .shiftdate = "2026-12-16 00:00:00.000",
                              .machName = "M-1",
                              .opOneName = "Arun (007)",
                              .assOne = "Bala (E02)",
                              .emp_code1 = "007",
                              .emp_code2 = "E02",
                              .shiftType = "General",
                              .fromDate = "2026-12-19 00:00:00.000",
                              .toDate = "2026-12-25 00:00:00.000"};
        // Set for winding alone. The printing and finishing corrections have no keys for these
        // three fields, so values set there would not be sent, and the record read back would
        // differ from the one compared.
        if (department == ProductionDepartment::Winding) {
            entry.asstwo = "Chitra (E03)";
            entry.emp_code3 = "E03";
            entry.status = "With Printing";
        }
        // The identifier is cleared because no correction key list holds one; the row must read
        // back with it empty.
        DepartmentEntry correction = entry;
        correction.entryId.clear();
        correction.AltEmp = "Yes";
        correction.opOneName = "Devi (E04)";
        correction.emp_code1 = "E04";
        QCOMPARE(postTo(server, entryPath, entry.entryBody(department).wrappedIn("dataToInsert")).status, 200);
        QCOMPARE(postTo(server, correctionPath, correction.correctionBody(department).wrappedIn("dataToInsertSup")).status,
                 200);
        // Compared by position, so the entry must be posted before its correction.
        const QJsonArray both = RawHttp::send(server.port(), "GET", fetchPath).json().array();
        QCOMPARE(both.size(), 2);
        QCOMPARE(DepartmentEntry::fromRow(both.at(0).toObject(), department), entry);
        QCOMPARE(DepartmentEntry::fromRow(both.at(1).toObject(), department), correction);
        const QJsonArray entries = RawHttp::send(server.port(), "GET", reportPath).json().array();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(DepartmentEntry::fromRow(entries.first().toObject(), department), entry);
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestProductionRecords)
#include "test_production_records.moc"
