/*
 * Posts to and reads from a server started afresh for each case, then compares the HTTP status,
 * the JSON answer and, for writes, the rows left in the table. Each function ending in _data lists
 * cases as named rows, and Qt Test runs the function of the same name once per row. Since init
 * seeds the tables before each run and cleanup stops the server after it, no case sees what
 * another wrote. The expected identifiers, counts and orders all rest on the rows seeded in init.
 */
#include "dataserver/json_subset.h"
#include "support/route_fixture.h"
#include "support/test_main.h"

#include <QtTest>

// The other-work and salary payment paths through the real HTTP front, each case on a fresh database holding three
// device employees, two other-work entries and one substitute record.
class TestOtherWorkRoutes : public QObject, RouteFixture
{
    Q_OBJECT

    static QJsonObject entry(const QString &id, const QString &code, const QString &name, const QString &from,
                             const QString &to)
    {
        // Every value is text, dates included. The name is passed with the code in brackets, as in
        // "Mani (101)", while the device employees hold the bare first name; later cases rely on
        // that difference.
        return QJsonObject{{"createdate", "2025-03-01 09:15:00.250"}, {"others_working_ID", id},
                           {"shiftdate", "2025-03-01 00:00:00.000"}, {"opOneName", name}, {"emp_code1", code},
                           {"shiftType", "Morning"}, {"fromDate", from}, {"toDate", to}, {"workingType", "Loading"}};
    }

private Q_SLOTS:
    // Qt Test calls this before every data row, not just once per function, so a row that inserts
    // still finds three records in other_working. If the server does not start, the check fails
    // here with its error text and the case itself is not run.
    void init()
    {
        QVERIFY2(startServer(), qPrintable(server->errorString()));
        server->seed(QStringLiteral("device_employee"),
                     QJsonArray{QJsonObject{{"emp_code", "101"}, {"first_name", "Mani"}},
                                QJsonObject{{"emp_code", "102"}, {"first_name", "Kavin"}},
                                QJsonObject{{"emp_code", "103"}, {"first_name", "Selvi"}}});
        // The order matters: these rows take ids 1, 2 and 3, and the expected lists follow it. The
        // middle record is built by hand because it has no others_working_ID, which is what makes
        // it a substitute. With it between two entries, a list of entries alone gives 101 and 103,
        // and a full list gives 101, 102 and 103.
        server->seed(QStringLiteral("other_working"),
                     QJsonArray{entry("OW041", "101", "Mani (101)", "2025-03-03 00:00:00.000",
                                      "2025-03-05 00:00:00.000"),
                                QJsonObject{{"createdate", "2025-03-02 10:00:00.000"},
                                            {"shiftdate", "2025-03-02 00:00:00.000"}, {"opOneName", "Kavin (102)"},
                                            {"emp_code1", "102"}, {"shiftType", "Morning"},
                                            {"fromDate", "2025-03-10 00:00:00.000"},
                                            {"toDate", "2025-03-12 00:00:00.000"}, {"workingType", "Loading"}},
                                entry("OW042", "103", "Selvi (103)", "2025-04-01 00:00:00.000",
                                      "2025-04-02 00:00:00.000")});
    }
    void cleanup() { stopServer(); }

    // The row count is the total after the request: 4 means the three seeded records plus a new
    // one, 3 means a refused request left nothing behind.
    void writes_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<QByteArray>("last"); // the table's last row must contain this

        // The creation time has six fraction digits where the seeded ones have three, so a server
        // that parsed and reformatted it would not give back the same text.
        const QByteArray entryBody =
            R"j({"dataToInsert":{"createdate":"2025-03-04 08:00:00.123456","others_working_ID":"OW043",)j"
            R"j("shiftdate":"2025-03-04 00:00:00.000","opOneName":"Kavin (102)","emp_code1":"102",)j"
            R"j("shiftType":"Morning","fromDate":"2025-03-04 00:00:00.000","toDate":"2025-03-06 00:00:00.000",)j"
            R"j("workingType":"Cleaning"}})j";
        QTest::newRow("an entry, its dates kept as sent")
            << QByteArray("/other_working_entry/") << entryBody << 200 << "other_working" << 4
            << QByteArray(R"j({"id":4,"others_working_ID":"OW043","createdate":"2025-03-04 08:00:00.123456",)j"
                          R"j("workingType":"Cleaning"})j");
        // OW042 already belongs to the third seeded record. Besides the 409, the last row must
        // still be Selvi's, which shows that nothing was added.
        QTest::newRow("an identifier stored before is refused")
            << QByteArray("/other_working_entry/")
            << QByteArray(R"j({"dataToInsert":{"others_working_ID":"OW042","opOneName":"Kavin (102)"}})j") << 409
            << "other_working" << 3 << QByteArray(R"j({"id":3,"opOneName":"Selvi (103)"})j");
        // The wrapper key must match the route: dataToInsertSup is accepted by
        // /other_working_entry_update but answered with 400 here.
        QTest::newRow("an entry under the substitute's wrapper")
            << QByteArray("/other_working_entry/") << QByteArray(R"j({"dataToInsertSup":{"opOneName":"X"}})j") << 400
            << "other_working" << 3 << QByteArray(R"j({"id":3})j");
        // The body sends no others_working_ID, and the stored row is expected to show it as null.
        // That is what keeps it apart from an entry in the same table.
        QTest::newRow("a substitute, without identifier")
            << QByteArray("/other_working_entry_update")
            << QByteArray(R"j({"dataToInsertSup":{"createdate":"2025-03-05 11:00:00.000",)j"
                          R"j("shiftdate":"2025-03-05 00:00:00.000","opOneName":"Selvi (103)","emp_code1":"103",)j"
                          R"j("shiftType":"Morning","fromDate":"2025-03-05 11:00:00.000",)j"
                          R"j("toDate":"2025-03-11 11:00:00.000","workingType":"Loading"}})j")
            << 200 << "other_working" << 4
            << QByteArray(R"j({"id":4,"others_working_ID":null,"emp_code1":"103","toDate":"2025-03-11 11:00:00.000"})j");
        // One unknown key refuses the whole request; the known name next to it must not be stored
        // on its own.
        QTest::newRow("a substitute with a key no record has")
            << QByteArray("/other_working_entry_update")
            << QByteArray(R"j({"dataToInsertSup":{"opOneName":"Selvi (103)","machine":"M1"}})j") << 400
            << "other_working" << 3 << QByteArray(R"j({"id":3})j");
        // Hours and salary are sent in quotes and expected back as the texts "48" and "3600", not
        // as numbers. The table is not seeded, so the first payment gets id 1.
        QTest::newRow("a payment, all text")
            << QByteArray("/Payment")
            << QByteArray(R"j({"dataToInsert":{"entryDate":"2025-03-06 17:30:00.000","empID":"E001",)j"
                          R"j("empName":"Selvi","position":"Operator","fromDate":"2025-03-01","toDate":"2025-03-06",)j"
                          R"j("workHours":"48","paidSalary":"3600"}})j")
            << 200 << "salary_payment" << 1
            << QByteArray(R"j({"id":1,"empID":"E001","workHours":"48","paidSalary":"3600","toDate":"2025-03-06"})j");
        // The expected row can stay empty because writes() looks at the last row only when the
        // count is above zero.
        QTest::newRow("a payment without its wrapper")
            << QByteArray("/Payment") << QByteArray(R"j({"empID":"E001"})j") << 400 << "salary_payment" << 0
            << QByteArray();
    }
    void writes()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, table);
        QFETCH(int, rowCount);
        QFETCH(QByteArray, last);

        const RawReply reply = send("POST", target, body);
        QCOMPARE(reply.status, status);
        if (status != 200)
            QVERIFY2(reply.json().object().contains(QStringLiteral("error")), reply.body.constData());
        // The table is read from the server object rather than through a route, so the check does
        // not depend on the read routes. It runs for refused requests too, to show that they
        // stored nothing.
        const QJsonArray stored = server->rows(table);
        QCOMPARE(stored.size(), rowCount);
        // The guard keeps last() from being called on an empty array. The expected JSON names only
        // some of the columns, hence a containment check instead of equality.
        if (rowCount > 0)
            QVERIFY2(jsonContains(stored.last(), parseJson(last)), QJsonDocument(stored).toJson().constData());
    }

    void reads_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("values"); // `key` of every row answered, in order

        QTest::newRow("the identifier of the last entry alone")
            << QByteArray("/other_working_entry_code") << "others_working_ID" << QStringList{"OW042"};
        // Kavin is left out because his record is a substitute.
        QTest::newRow("duplicate check reads entries")
            << QByteArray("/other_entry_duplicatecheck") << "opOneName" << QStringList{"Mani (101)", "Selvi (103)"};
        // This path and the next differ only in the trailing slash, yet answer differently:
        // without it two entries, with it all three records. Normalising slashes in the routing
        // would break one of them.
        QTest::newRow("second rule's list: entries, texts as stored")
            << QByteArray("/other_working_entry_report") << "fromDate"
            << QStringList{"2025-03-03 00:00:00.000", "2025-04-01 00:00:00.000"};
        QTest::newRow("the table's list: entries and substitutes")
            << QByteArray("/other_working_entry_report/") << "emp_code1" << QStringList{"101", "102", "103"};
        // The answer carries the name under empName, though the table stores it as opOneName.
        QTest::newRow("the report searches the person's name")
            << QByteArray("/other_working_entry_report/") << "empName"
            << QStringList{"Mani (101)", "Kavin (102)", "Selvi (103)"};
        QTest::newRow("the overlap rule's list: entries and substitutes")
            << QByteArray("/fetch_other_working_entry") << "emp_code1" << QStringList{"101", "102", "103"};
    }
    void reads()
    {
        QFETCH(QByteArray, target);
        QFETCH(QString, key);
        QFETCH(QStringList, values);
        const RawReply reply = send("GET", target);
        QCOMPARE(reply.status, 200);
        // The leading :: is needed because the fetched local variable values hides the helper
        // function of that name.
        QCOMPARE(::values(reply.json().array(), key), values);
    }

    void idsOfTheIdentifierListAreAllItCarries()
    {
        for (const QJsonValue &row : send("GET", "/other_working_entry_code").json().array())
            QVERIFY(!row.toObject().contains(QStringLiteral("opOneName")));
    }

    // Who is free in a period: 101 works 3 to 5 March (an entry), 102 10 to 12 March (a substitute).
    void candidates_data()
    {
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("codes");

        QTest::newRow("a period before all other work")
            << QByteArray("fromDate=2025-03-01%2000:00:00.000&toDate=2025-03-02%2000:00:00.000&shiftType=Morning")
            << 200 << QStringList{"101", "102", "103"};
        // Both ends of a period count as occupied. The query ends at 3 March 00:00, exactly when
        // 101's entry starts, so 101 is not free.
        QTest::newRow("ends at the moment an entry begins")
            << QByteArray("fromDate=2025-03-01%2000:00:00.000&toDate=2025-03-03%2000:00:00.000&shiftType=Morning")
            << 200 << QStringList{"102", "103"};
        QTest::newRow("begins at the moment a substitute ends")
            << QByteArray("fromDate=2025-03-12%2000:00:00.000&toDate=2025-03-18%2000:00:00.000&shiftType=Morning")
            << 200 << QStringList{"101", "103"};
        // One millisecond past the end of 101's entry is enough to free 101, and the query ends on
        // 9 March, before 102 starts on the 10th.
        QTest::newRow("a moment after an entry ends")
            << QByteArray("fromDate=2025-03-05%2000:00:00.001&toDate=2025-03-09%2000:00:00.000&shiftType=Morning")
            << 200 << QStringList{"101", "102", "103"};
        // Neither end of the query lies inside a stored period here, so a check of the end points
        // alone would miss both. 103 stays free because that work starts on 1 April.
        QTest::newRow("around both")
            << QByteArray("fromDate=2025-03-01%2000:00:00.000&toDate=2025-03-31%2000:00:00.000&shiftType=Morning")
            << 200 << QStringList{"103"};
        QTest::newRow("no period") << QByteArray("shiftType=Morning") << 400 << QStringList();
    }
    void candidates()
    {
        QFETCH(QByteArray, query);
        QFETCH(int, status);
        QFETCH(QStringList, codes);
        const RawReply reply = send("GET", "/get_combined?" + query);
        QCOMPARE(reply.status, status);
        // A refusal answers with an object holding an error, not a list, so the list checks below
        // are skipped.
        if (status != 200) {
            QVERIFY(reply.json().object().contains(QStringLiteral("error")));
            return;
        }
        const QJsonArray answer = reply.json().array();
        QCOMPARE(values(answer, QStringLiteral("alterEmpID")), codes);
        // The seeded employees have no shift of their own; the expected one is that given in the
        // query.
        for (const QJsonValue &row : answer)
            QCOMPARE(row.toObject().value(QStringLiteral("shiftType")).toString(), QStringLiteral("Morning"));
    }

    // In May nobody has other work, so all three are listed. The names must be the bare first_name
    // values, not the "Mani (101)" form kept in other_working.
    void candidatesCarryTheDeviceName()
    {
        const QJsonArray answer =
            send("GET", "/get_combined?fromDate=2025-05-01%2000:00:00.000&toDate=2025-05-02%2000:00:00.000&shiftType=Morning")
                .json()
                .array();
        // The extra parentheses keep the macro from taking the commas inside the braces as
        // argument separators.
        QCOMPARE(values(answer, QStringLiteral("alterEmp")), (QStringList{"Mani", "Kavin", "Selvi"}));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the generated .moc file has to be included after
// the class definition.
CONEDESK_TEST_GUILESS_MAIN(TestOtherWorkRoutes)
#include "test_other_work_routes.moc"
