/*
 * Drives the shift, employee and punch routes over HTTP and compares the answers with rows whose
 * days sit on the edges of the periods asked for. Qt Test runs init() and cleanup() around each
 * test function and around each row of a _data() table, so a case may insert or delete without
 * disturbing the next. Requests go through the route fixture, which owns the running server; some
 * checks read a table straight from that server instead. Ids follow the order of seeding, and
 * several expectations rest on it.
 */
#include "dataserver/json_subset.h"
#include "support/route_fixture.h"
#include "support/test_main.h"

#include <QtTest>

// The shift and punch paths through the real HTTP front, each case on a fresh database holding three device
// employees, a Morning week of E01 with a substitute for its Monday to Wednesday, and a General week of E02.
class TestShiftRoutes : public QObject, RouteFixture
{
    Q_OBJECT
private Q_SLOTS:
    // A failed start returns from here through QVERIFY2, and Qt Test then skips the test function
    // instead of running it without a server. The seeded rows get the ids 1 to 3 of their table in
    // the order written.
    void init()
    {
        QVERIFY2(startServer(), qPrintable(server->errorString()));
        // E01 and E03 share a first name, so an answer that told people apart by name would merge
        // them. The cases therefore compare codes.
        server->seed(QStringLiteral("device_employee"),
                     QJsonArray{QJsonObject{{"emp_code", "E01"}, {"first_name", "Arun"}},
                                QJsonObject{{"emp_code", "E02"}, {"first_name", "Bala"}},
                                QJsonObject{{"emp_code", "E03"}, {"first_name", "Arun"}}});
        // Morning runs from the 3rd to the 9th for E01 and to the 5th for E03, General from the
        // 8th to the 14th for E02. The 8th and 9th lie in both weeks, which lets a case tell a
        // filter on the type from one on the days. Moving any of these days changes the lists
        // expected below.
        server->seed(QStringLiteral("shift_data"),
                     QJsonArray{QJsonObject{{"date", "2025-03-01T10:00:00.000"}, {"first_name", "Arun"},
                                            {"emp_code", "E01"}, {"shiftType", "Morning"},
                                            {"shiftTime", "8:00AM - 8:00PM"}, {"fromDate", "2025-03-03"},
                                            {"toDate", "2025-03-09"}},
                                QJsonObject{{"date", "2025-03-02"}, {"first_name", "Arun"}, {"emp_code", "E01"},
                                            {"alterEmp", "Arun"}, {"alterEmpID", "E03"}, {"shiftType", "Morning"},
                                            {"shiftTime", "8:00AM - 8:00PM"}, {"fromDate", "2025-03-03"},
                                            {"toDate", "2025-03-05"}},
                                QJsonObject{{"date", "2025-03-01T11:00:00.000"}, {"first_name", "Bala"},
                                            {"emp_code", "E02"}, {"shiftType", "General"},
                                            {"shiftTime", "9:00AM - 6:00PM"}, {"fromDate", "2025-03-08"},
                                            {"toDate", "2025-03-14"}}});
    }
    void cleanup() { stopServer(); }

    // A refused body leaves both day columns empty, as insert() returns before it compares them.
    void insert_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("fromDate"); // of the stored fourth row; none when refused
        QTest::addColumn<QString>("toDate");

        QTest::newRow("assignment") << QByteArray(R"({"dataToInsertSup":{"date":"2025-03-04T09:15:00.123",)"
                                                  R"("first_name":"Bala","emp_code":"E02","shiftType":"Night",)"
                                                  R"("shiftTime":"8:00PM - 8:00AM","fromDate":"2025-03-17",)"
                                                  R"("toDate":"2025-03-23"}})")
                                    << 200 << "2025-03-17" << "2025-03-23";
        // The time is cut off after either separator, the T or the blank: 2025-03-17T00:00:00.000
        // is stored as 2025-03-17. This body also sends no date of its own, which insert() expects
        // to find filled in.
        QTest::newRow("a day with a time is stored as the day")
            << QByteArray(R"({"dataToInsertSup":{"emp_code":"E02","shiftType":"Day","fromDate":"2025-03-17T00:00:00.000",)"
                          R"("toDate":"2025-03-23 00:00:00"}})")
            << 200 << "2025-03-17" << "2025-03-23";
        QTest::newRow("no to date") << QByteArray(R"({"dataToInsertSup":{"emp_code":"E02","fromDate":"2025-03-17"}})")
                                    << 400 << QString() << QString();
        // Day-first order is refused rather than turned round.
        QTest::newRow("a from date that is no date")
            << QByteArray(R"({"dataToInsertSup":{"emp_code":"E02","fromDate":"17-03-2025","toDate":"2025-03-23"}})")
            << 400 << QString() << QString();
        // The digits have the right form, but February 2025 ends on the 28th, so a check of the
        // pattern alone would let this through.
        QTest::newRow("an impossible day")
            << QByteArray(R"({"dataToInsertSup":{"emp_code":"E02","fromDate":"2025-02-30","toDate":"2025-03-23"}})")
            << 400 << QString() << QString();
        // The same fields would be accepted inside dataToInsertSup.
        QTest::newRow("without its wrapper") << QByteArray(R"({"emp_code":"E02","fromDate":"2025-03-17","toDate":"2025-03-23"})")
                                             << 400 << QString() << QString();
        // An unknown key refuses the whole body; it is not dropped while the rest is stored.
        QTest::newRow("an unknown key")
            << QByteArray(R"({"dataToInsertSup":{"emp_code":"E02","fromDate":"2025-03-17","toDate":"2025-03-23",)"
                          R"("nickname":"B"}})")
            << 400 << QString() << QString();
    }
    void insert()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, fromDate);
        QFETCH(QString, toDate);

        const RawReply reply = send("POST", "/shift_data", body);
        QCOMPARE(reply.status, status);
        // Fetched before the branch, since a refusal is judged by the list too: it must still hold
        // just the three seeded rows.
        const QJsonArray stored = send("GET", "/fetch_shift/").json().array();
        if (status != 200) {
            QVERIFY2(reply.json().object().contains(QStringLiteral("error")), reply.body.constData());
            QCOMPARE(stored.size(), 3);
            return;
        }
        QCOMPARE(stored.size(), 4);
        // The list is in insertion order, so the last row is the one just posted. Its id follows
        // the three seeded ones and is compared as a JSON number, not as text.
        const QJsonObject row = stored.last().toObject();
        QCOMPARE(row.value("id"), QJsonValue(4));
        QCOMPARE(row.value("fromDate").toString(), fromDate);
        QCOMPARE(row.value("toDate").toString(), toDate);
        // One accepted body carries no date, so for that row a value here can only come from the
        // server.
        QVERIFY(!row.value("date").toString().isEmpty());
    }

    // The path answers the same with and without its trailing slash. E01 comes twice because the
    // substitute's row is filed under the employee being replaced.
    void bothListsAnswerTheRowsInInsertionOrder()
    {
        const QJsonArray slashed = send("GET", "/fetch_shift/").json().array();
        QCOMPARE(send("GET", "/fetch_shift").json().array(), slashed);
        QCOMPARE(values(slashed, "emp_code"), (QStringList{"E01", "E01", "E02"}));
        QVERIFY(slashed.first().toObject().value("id").isDouble());
        // A shift without a substitute reads as an empty text here, so the list keeps one entry
        // per row and the positions still match.
        QCOMPARE(values(slashed, "alterEmpID"), (QStringList{"", "E03", ""}));
    }

    // Id 2 is the substitute's row. The two dates left are those of rows 1 and 3, which shows that
    // the id picked the row and not the employee code, as row 1 is of E01 too.
    void deleteById()
    {
        QCOMPARE(send("DELETE", "/shift_delete/2").status, 200);
        QCOMPARE(values(send("GET", "/fetch_shift/").json().array(), "date"),
                 (QStringList{"2025-03-01T10:00:00.000", "2025-03-01T11:00:00.000"}));
        const RawReply again = send("DELETE", "/shift_delete/2");
        QCOMPARE(again.status, 404);
        QVERIFY(again.json().object().contains(QStringLiteral("error")));
        // Dividing by 100 leaves the class of the status, so 400 and 404 both pass. The row count
        // below then shows that neither refused request removed anything.
        QCOMPARE(send("DELETE", "/shift_delete/abc").status / 100, 4);
        QCOMPARE(server->rows("shift_data").size(), 2);
    }

    // Both employees called Arun must be listed, each under their own code.
    void deviceEmployeeNames()
    {
        const QJsonArray names = send("GET", "/getemployeename").json().array();
        QCOMPARE(values(names, "emp_code"), (QStringList{"E01", "E02", "E03"}));
        QCOMPARE(values(names, "first_name"), (QStringList{"Arun", "Bala", "Arun"}));
    }

    // An employee is busy when a row of the same shift type, as assigned or as substitute, shares
    // at least one day with the period asked for. Both ends of both periods count.
    void employeesFreeForShift_data()
    {
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QStringList>("codes");
        // The period starts on the 5th, the last day of E03's substitution, so that single shared
        // day is enough to make E03 busy.
        QTest::newRow("the assigned and the substitute of the Morning week are busy")
            << QByteArray("fromDate=2025-03-05&toDate=2025-03-06&shiftType=Morning") << QStringList{"E02"};
        QTest::newRow("after the substitute's days only the assigned is busy")
            << QByteArray("fromDate=2025-03-06&toDate=2025-03-07&shiftType=Morning") << QStringList{"E02", "E03"};
        // The days are those of the first row, so the type alone frees E01 and E03.
        QTest::newRow("another shift") << QByteArray("fromDate=2025-03-05&toDate=2025-03-06&shiftType=Night")
                                       << QStringList{"E01", "E02", "E03"};
        // E01's Morning week covers the 8th as well, yet E01 stays free because the type differs.
        QTest::newRow("the General week from its first day")
            << QByteArray("fromDate=2025-03-08&toDate=2025-03-08&shiftType=General") << QStringList{"E01", "E03"};
        // The Morning week ends on the 9th, one day before this period. E02's General week does
        // reach into it, but is of another type.
        QTest::newRow("the week after") << QByteArray("fromDate=2025-03-10&toDate=2025-03-16&shiftType=Morning")
                                        << QStringList{"E01", "E02", "E03"};
    }
    void employeesFreeForShift()
    {
        QFETCH(QByteArray, query);
        QFETCH(QStringList, codes);
        const RawReply reply = send("GET", "/getemployeein_shiftdate?" + query);
        QCOMPARE(reply.status, 200);
        QCOMPARE(values(reply.json().array(), "emp_code"), codes);
    }

    // The reverse question of the free employees: who works the shift in the period. Here the days
    // arrive with a time, the blank written as %20.
    void personsOfShift_data()
    {
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("the week and its substitute")
            << QByteArray("fromDate=2025-03-03%2000:00:00.000&toDate=2025-03-04%2000:00:00.000&shiftType=Morning")
            << QStringList{"E01", "E03"};
        QTest::newRow("after the substitute's days")
            << QByteArray("fromDate=2025-03-06%2000:00:00.000&toDate=2025-03-09%2023:59:59.000&shiftType=Morning")
            << QStringList{"E01"};
        // The week's last day is stored without a time, and as plain text 2025-03-09 sorts before
        // 2025-03-09 08:30:00.000. Comparing the texts would miss E01, so the time must be dropped
        // first.
        QTest::newRow("a period touching the week's last day")
            << QByteArray("fromDate=2025-03-09%2008:30:00.000&toDate=2025-03-12%2000:00:00.000&shiftType=Morning")
            << QStringList{"E01"};
        QTest::newRow("another shift type")
            << QByteArray("fromDate=2025-03-03%2000:00:00.000&toDate=2025-03-09%2000:00:00.000&shiftType=General")
            << QStringList{"E02"};
        // The period ends on the 2nd, the day before the Morning week begins, so the answer is an
        // empty list with status 200 and not a refusal.
        QTest::newRow("before every week")
            << QByteArray("fromDate=2025-02-24%2000:00:00.000&toDate=2025-03-02%2000:00:00.000&shiftType=Morning")
            << QStringList{};
    }
    void personsOfShift()
    {
        QFETCH(QByteArray, query);
        QFETCH(QStringList, codes);
        const RawReply reply = send("GET", "/get_fromtodate2?" + query);
        QCOMPARE(reply.status, 200);
        const QJsonArray persons = reply.json().array();
        QCOMPARE(values(persons, "emp_code"), codes);
        // QJsonObject returns its keys sorted, so this compares the exact set of keys: a further
        // column in the answer would fail it.
        for (const QJsonValue &person : persons)
            QCOMPARE(person.toObject().keys(), (QStringList{"emp_code", "first_name"}));
    }

    // Each target lacks a readable day at one end at least. The answer must be a 400 with an error
    // text, not an empty list that would read as nobody found.
    void queriesWithoutReadableDaysAreRefused_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("substitutes without a to date") << QByteArray("/getemployeein_shiftdate?fromDate=2025-03-03&shiftType=Morning");
        QTest::newRow("substitutes with a text for a day")
            << QByteArray("/getemployeein_shiftdate?fromDate=today&toDate=2025-03-04&shiftType=Morning");
        QTest::newRow("persons without dates") << QByteArray("/get_fromtodate2?shiftType=Morning");
        // The text begins with a valid day, so reading just its first ten characters would accept
        // it. Anything after the day that is no time makes the value unreadable.
        QTest::newRow("persons with a pasted quote")
            << QByteArray("/get_fromtodate2?fromDate=2025-03-03'%20OR%20'1'='1&toDate=2025-03-04&shiftType=Morning");
    }
    void queriesWithoutReadableDaysAreRefused()
    {
        QFETCH(QByteArray, target);
        const RawReply reply = send("GET", target);
        QCOMPARE(reply.status, 400);
        QVERIFY(reply.json().object().contains(QStringLiteral("error")));
    }

    // The two punches lie a minute apart on either side of midnight, and both come back with their
    // times unchanged: the list is not cut to one day.
    void punchesAsSeeded()
    {
        server->seed(QStringLiteral("punch"),
                     QJsonArray{QJsonObject{{"emp_code", "E01"}, {"date", "2025-03-05T23:59:00"},
                                            {"punch_time", "2025-03-05T23:59:00"}},
                                QJsonObject{{"emp_code", "E02"}, {"date", "2025-03-06T00:00:00"},
                                            {"punch_time", "2025-03-06T00:00:00"}}});
        const QJsonArray punches = send("GET", "/get_punch/").json().array();
        QCOMPARE(values(punches, "emp_code"), (QStringList{"E01", "E02"}));
        QCOMPARE(values(punches, "punch_time"), (QStringList{"2025-03-05T23:59:00", "2025-03-06T00:00:00"}));
        QCOMPARE(punches.at(1).toObject().value("id"), QJsonValue(2));
        // The path is for reading, so a POST must get some 4xx status; which one is left open.
        QCOMPARE(send("POST", "/get_punch/", QByteArray("{}")).status / 100, 4);
    }
};

// The class has Q_OBJECT in a .cpp file, so the moc output has to be included after its
// definition.
CONEDESK_TEST_GUILESS_MAIN(TestShiftRoutes)
#include "test_shift_routes.moc"
