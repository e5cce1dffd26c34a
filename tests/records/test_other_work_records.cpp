/*
 * Sends an other-work entry, a substitute and a salary payment to a running TestDataServer and
 * compares what comes back with the record that was sent. The path is the same for each: a record
 * makes its body, the body is wrapped under the name its path expects, postTo sends it, and
 * fromRow turns the stored row back into a record for QCOMPARE. The two storing tests each start a
 * server of their own, so their row counts don't depend on the order in which the tests run. The
 * key test starts no server and compares lists of names only.
 */
#include "records/other_work_entry.h"
#include "records/salary_payment.h"

#include "support/declared_columns.h"
#include "support/server_http_client.h"
#include "support/test_data_server.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// The other-work and salary payment records against the tables the data server declares, and through its paths.
class TestOtherWorkRecords : public QObject
{
    Q_OBJECT

    static RawReply postTo(const TestDataServer &server, const QByteArray &path, const JsonBody &body)
    {
        return RawHttp::send(server.port(), "POST", path, body.toJson(),
                             {{"Content-Type", "application/json; charset=UTF-8"}});
    }

private Q_SLOTS:
    void keysAreTheDeclaredColumnsInOrder()
    {
        QCOMPARE(OtherWorkEntry::keys(), declaredColumns(QStringLiteral("other_working")));
        QCOMPARE(SalaryPayment::keys(), declaredColumns(QStringLiteral("salary_payment")));
    }

    // An entry and a substitute read back as sent through every list that answers them; the substitute's body
    // never names an identifier.
    void storedOtherWorkReadsBackAsSent()
    {
        TestDataServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        const OtherWorkEntry entry{.createdate = "2025-03-01 09:15:00.250",
                                   .others_working_ID = "OW001",
                                   .shiftdate = "2025-03-01 00:00:00.000",
                                   .opOneName = "Mani (101)",
                                   .emp_code1 = "101",
                                   .shiftType = "Morning",
                                   .fromDate = "2025-03-01 09:15:00.250",
                                   .toDate = "2025-03-03 00:00:00.000",
                                   .workingType = "Loading"};
        // The copy differs from the entry only in its person and its empty identifier. Its body
        // then has 8 keys, the nine fields set above less others_working_ID, and the row read back
        // must give an empty identifier to equal it.
        OtherWorkEntry substitute = entry;
        substitute.others_working_ID.clear();
        substitute.opOneName = "Kavin (102)";
        substitute.emp_code1 = "102";
        QVERIFY(!substitute.substituteBody().contains(QStringLiteral("others_working_ID")));
        QCOMPARE(substitute.substituteBody().keys().size(), 8);

        QCOMPARE(postTo(server, "/other_working_entry/", entry.toBody().wrappedIn("dataToInsert")).status, 200);
        QCOMPARE(postTo(server, "/other_working_entry_update", substitute.substituteBody().wrappedIn("dataToInsertSup"))
                     .status,
                 200);
        // The list is compared by position, so the entry has to be posted before the substitute.
        const QJsonArray both = RawHttp::send(server.port(), "GET", "/fetch_other_working_entry").json().array();
        QCOMPARE(both.size(), 2);
        QCOMPARE(OtherWorkEntry::fromRow(both.at(0).toObject()), entry);
        QCOMPARE(OtherWorkEntry::fromRow(both.at(1).toObject()), substitute);
        const QJsonArray entries = RawHttp::send(server.port(), "GET", "/other_working_entry_report").json().array();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(OtherWorkEntry::fromRow(entries.first().toObject()), entry);
    }

    void storedPaymentKeepsItsTexts()
    {
        TestDataServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        const SalaryPayment payment{.entryDate = "2025-03-06 17:30:00.125",
                                    .empID = "E001",
                                    .empName = "Selvi",
                                    .position = "Operator",
                                    .fromDate = "2025-03-01",
                                    .toDate = "2025-03-06",
                                    .workHours = "48",
                                    .paidSalary = "3600.50"};
        QCOMPARE(postTo(server, "/Payment", payment.toBody().wrappedIn("dataToInsert")).status, 200);
        // Read straight from the server's table, not through a GET path.
        const QJsonArray stored = server.rows(QStringLiteral("salary_payment"));
        QCOMPARE(stored.size(), 1);
        // Looked at in the raw row, before fromRow makes a record of it: the hours must be stored
        // as the JSON text "48", not as the number 48.
        QVERIFY(stored.first().toObject().value(QStringLiteral("workHours")).isString());
        QCOMPARE(SalaryPayment::fromRow(stored.first().toObject()), payment);
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestOtherWorkRecords)
#include "test_other_work_records.moc"
