/*
 * Checks that an attendance row keeps its values on the way to the data server and back. The key
 * lists are first compared with the declared table, since the round trip depends on them. One row
 * is then inserted, read from one list, corrected by hand and read from a second list. The
 * correction sends fewer fields than the insert, so the last comparison also shows which values it
 * leaves alone.
 */
#include "records/attendance_row.h"

#include "support/declared_columns.h"
#include "support/server_http_client.h"
#include "support/test_data_server.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// The attendance row against the table the data server declares, and through its paths.
class TestAttendanceRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keysAreTheDeclaredColumnsInOrder()
    {
        // The table keeps, after the row's keys, when a row was corrected by hand.
        QCOMPARE(AttendanceRow::keys() + QStringList{"correctedAt"}, declaredColumns(QStringLiteral("attendance")));
        // The correction has its own key order, with inDate right after emp_code, and neither
        // salaryType nor salary is among its keys.
        QCOMPARE(RecordType::keys(AttendanceRow::correctionFields()),
                 (QStringList{"emp_code", "inDate", "first_name", "shiftType", "check_in", "lunch_out", "lunch_in",
                              "check_out", "late_lunch", "latecheck_in", "earlycheck_out", "req_time", "act_time",
                              "remark"}));
    }

    // A converted row and its correction read back from both lists as sent, the pay as converted.
    void storedRowReadsBackAsSent()
    {
        TestDataServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        // check_out and earlycheck_out are empty on purpose: a day without a check-out must come
        // back with empty texts.
        AttendanceRow row{.emp_code = "E01", .first_name = "Arun", .inDate = "2025-03-03", .shiftType = "Morning",
                          .check_in = "08:10:00", .lunch_out = "13:00:00", .lunch_in = "13:45:00", .check_out = "",
                          .latecheck_in = "10", .late_lunch = "15", .earlycheck_out = "", .req_time = "690",
                          .act_time = "0", .salaryType = "Daily", .salary = "500", .remark = "P"};
        const QList<QPair<QByteArray, QByteArray>> json{{"Content-Type", "application/json; charset=UTF-8"}};
        // The insert path takes the row wrapped under a key of its own, while the correction
        // further down is posted unwrapped.
        QCOMPARE(RawHttp::send(server.port(), "POST", "/attandance_entry",
                               row.conversionBody().wrappedIn("dataToInsertcustomer").toJson(), json)
                     .status,
                 200);
        QCOMPARE(AttendanceRow::fromRow(RawHttp::send(server.port(), "GET", "/get_attendance_alter/").json().array().first().toObject()),
                 row);

        AttendanceRow corrected = row;
        corrected.check_in = "08:00:00";
        corrected.latecheck_in = "0";
        corrected.salary = "900"; // not sent: the pay stays
        QCOMPARE(RawHttp::send(server.port(), "POST", "/updateAttendance", corrected.correctionBody().toJson(),
                               {{"Content-Type", "application/json"}})
                     .status,
                 200);
        // The expected row goes back to the stored pay: 900 was set on the record but not sent, so
        // 500 must come back, beside the new check_in and latecheck_in.
        corrected.salary = "500";
        const QJsonObject overall =
            RawHttp::send(server.port(), "GET", "/get_attendance_overall/").json().array().first().toObject();
        QCOMPARE(AttendanceRow::fromRow(overall), corrected);
        // toString() gives an empty text for a JSON number, so this also requires the list to
        // answer the figure as text.
        QCOMPARE(overall.value("calculated_extraproduction").toString(), QStringLiteral("0"));
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestAttendanceRecords)
#include "test_attendance_records.moc"
