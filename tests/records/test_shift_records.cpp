/*
 * Compares the key lists of the shift and punch records with the columns the data server declares,
 * then sends shift rows through a running server and expects equal records back. Keys are checked
 * in order, so a column added on one side has to be added at the same place on the other. The
 * remaining tests need no server: they turn a JSON row or a punch time into the text to be shown,
 * driven by data tables.
 */
#include "records/punch_record.h"
#include "records/shift_assignment.h"

#include "support/declared_columns.h"
#include "support/server_http_client.h"
#include "support/test_data_server.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// The shift row and the punch against the tables the data server declares, and through its paths.
class TestShiftRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The week's fields are a subset: alterEmp, alterEmpID and modifyDate are set for a substitute
    // and left out here, while the order stays that of the list given.
    void keysAreTheDeclaredColumnsInOrder()
    {
        QCOMPARE(ShiftAssignment::keys(), declaredColumns(QStringLiteral("shift_data")));
        QCOMPARE(PunchRecord::keys(), declaredColumns(QStringLiteral("punch")));
        QCOMPARE(RecordType::keys(ShiftAssignment::weekFields()),
                 (QStringList{"date", "first_name", "emp_code", "shiftType", "shiftTime", "fromDate", "toDate"}));
    }

    // A week and a substitute stored as the screens send them read back the same from both lists.
    void storedRowsReadBackAsSent()
    {
        TestDataServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        const ShiftAssignment week{.date = "2025-03-01T10:00:00.000", .first_name = "Arun", .emp_code = "E01",
                                   .shiftType = "Morning", .shiftTime = "8:00AM - 8:00PM",
                                   .fromDate = "2025-03-03", .toDate = "2025-03-09"};
        const ShiftAssignment standIn{.date = "2025-03-02", .first_name = "Arun", .emp_code = "E01",
                                      .alterEmp = "Bala", .alterEmpID = "E02", .shiftType = "Morning",
                                      .shiftTime = "8:00AM - 8:00PM", .modifyDate = "2025-03-02 11:00:00.000",
                                      .fromDate = "2025-03-04", .toDate = "2025-03-05"};
        // The week goes out with its own body and the substitute with the general one. Their order
        // matters, as the lists below are read by position: row 0 is the week, row 1 the
        // substitute.
        for (const JsonBody &body : {week.weekBody(), standIn.toBody()}) {
            const RawReply stored = RawHttp::send(server.port(), "POST", "/shift_data",
                                                  body.wrappedIn("dataToInsertSup").toJson(),
                                                  {{"Content-Type", "application/json; charset=UTF-8"}});
            QCOMPARE(stored.status, 200);
        }
        // The path answers alike with and without its closing slash.
        for (const char *path : {"/fetch_shift/", "/fetch_shift"}) {
            const QJsonArray rows = RawHttp::send(server.port(), "GET", path).json().array();
            QCOMPARE(rows.size(), 2);
            QCOMPARE(ShiftAssignment::fromRow(rows.at(0).toObject()), week);
            QCOMPARE(ShiftAssignment::fromRow(rows.at(1).toObject()), standIn);
            QVERIFY(!ShiftAssignment::fromRow(rows.at(0).toObject()).isSubstitute());
            QVERIFY(ShiftAssignment::fromRow(rows.at(1).toObject()).isSubstitute());
        }
    }

    void alterEmployeeCell_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QString>("cell");
        QTest::newRow("name and code") << QJsonObject{{"alterEmp", "Name"}, {"alterEmpID", "E05"}} << "Name - (E05)";
        QTest::newRow("an empty code") << QJsonObject{{"alterEmp", "Name"}, {"alterEmpID", ""}} << "Name - ()";
        // Missing keys and null values both give an empty cell, whereas an empty code next to a
        // name still prints its brackets.
        QTest::newRow("a week") << QJsonObject{} << "";
        QTest::newRow("a week as the server answers it")
            << QJsonObject{{"alterEmp", QJsonValue::Null}, {"alterEmpID", QJsonValue::Null}} << "";
        QTest::newRow("a code as a number") << QJsonObject{{"alterEmp", "Name"}, {"alterEmpID", 5}} << "Name - (5)";
    }
    void alterEmployeeCell()
    {
        QFETCH(QJsonObject, row);
        QTEST(ShiftAssignment::alterEmployeeCell(row), "cell");
    }

    void punchTimes_data()
    {
        QTest::addColumn<QString>("punchTime");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("time");
        QTest::newRow("local") << "2025-03-05T23:59:10" << "2025-03-05" << "23:59:10";
        QTest::newRow("with a blank and milliseconds") << "2025-03-05 07:08:09.123" << "2025-03-05" << "07:08:09";
        QTest::newRow("in UTC") << "2025-03-05T23:59:10Z" << "2025-03-05" << "23:59:10";
        // 01:00 at +05:30 is 19:30 UTC of the day before, so both the day and the time change.
        QTest::newRow("with an offset, shown in UTC") << "2025-03-06T01:00:00+05:30" << "2025-03-05" << "19:30:00";
        // Text that holds no date gives two empty strings rather than an error.
        QTest::newRow("no date") << "yesterday" << "" << "";
        QTest::newRow("missing") << "" << "" << "";
    }
    void punchTimes()
    {
        QFETCH(QString, punchTime);
        const PunchRecord punch{.emp_code = "E01", .punch_time = punchTime};
        QTEST(punch.punchDayText(), "day");
        QTEST(punch.punchTimeText(), "time");
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestShiftRecords)
#include "test_shift_records.moc"
