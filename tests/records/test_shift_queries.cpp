/*
 * Runs the shift query against a local test server and checks three things: the persons it
 * returns, the console lines it prints and the request it sends. Each test starts with a new
 * server holding the same two seeded rows, while a console sink gathers the printed lines into a
 * list the tests compare. One test takes the seeded answer; the other, run once per data row,
 * overrides the route's answer and expects no persons.
 */
#include "records/shift_queries.h"

#include "platform/console.h"
#include "support/test_data_server.h"
#include "support/test_main.h"

#include <QCoroTask>
#include <QtTest>

// The persons-of-a-shift query as production entry and the other-worker entry ask it, against the real data
// server, and what a caller keeps of its answers.
class TestShiftQueries : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestDataServer> server;
    QStringList lines;

private Q_SLOTS:
    void init()
    {
        lines.clear();
        // The sink captures this test object, so cleanup has to replace it.
        setConsoleSink([this](const QString &line) { lines << line; });
        server = std::make_unique<TestDataServer>();
        QVERIFY2(server->isRunning(), qPrintable(server->errorString()));
        // Arun has the whole week of 6 to 12 May; the second row names Bala as his alternate for 7
        // May alone.
        server->seed("shift_data",
                     QJsonArray{QJsonObject{{"first_name", "Arun"}, {"emp_code", "E01"}, {"shiftType", "Night"},
                                            {"fromDate", "2024-05-06"}, {"toDate", "2024-05-12"}},
                                QJsonObject{{"first_name", "Arun"}, {"emp_code", "E01"}, {"alterEmp", "Bala"},
                                            {"alterEmpID", "E02"}, {"shiftType", "Night"},
                                            {"fromDate", "2024-05-07"}, {"toDate", "2024-05-07"}}});
    }
    void cleanup()
    {
        server.reset();
        setConsoleSink({});
    }

    void thePersonsOfAShift()
    {
        const QDateTime from(QDate(2024, 5, 6), QTime(0, 0));
        const ShiftQueries::Persons answer =
            QCoro::waitFor(ShiftQueries::personsOfShift(from, from.addDays(1), QStringLiteral("Night")));
        QVERIFY(answer.replaced);
        QCOMPARE(answer.persons.size(), 2);
        // The row with alterEmp yields Bala and E02 instead of a second Arun, so two rows give two
        // different names.
        QCOMPARE(lines, (QStringList{"Person Data:", "Name: Arun, Emp code : E01", "Name: Bala, Emp code : E02"}));
        const QList<TestDataServer::LoggedRequest> sent = server->requests("GET", "get_fromtodate2");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().target, QStringLiteral("/get_fromtodate2?fromDate=2024-05-06%2000%3A00%3A00.000"
                                                     "&toDate=2024-05-07%2000%3A00%3A00.000&shiftType=Night"));
    }

    void answersThatLeaveThePersons_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("console");
        QTest::newRow("not a list") << 200 << QByteArray(R"({"first_name":"Arun"})")
                                    << QStringList{"Error: Response data is not a List",
                                                   R"(Response Body: {"first_name":"Arun"})"};
        QTest::newRow("another status") << 500 << QByteArray(R"({"error":"x"})") << QStringList{"Error: 500"};
        // An empty console list means the exact wording is left open: one line starting with
        // "Error: " is enough.
        QTest::newRow("no JSON") << 200 << QByteArray("<html>") << QStringList{};
    }
    void answersThatLeaveThePersons()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, console);
        server->failPath("GET", "get_fromtodate2", status, body);
        const QDateTime from(QDate(2024, 5, 6), QTime(0, 0));
        const ShiftQueries::Persons answer =
            QCoro::waitFor(ShiftQueries::personsOfShift(from, from.addDays(1), QStringLiteral("Night")));
        // With replaced false, a caller can tell a failed answer from a list that is merely empty.
        QVERIFY(!answer.replaced);
        QVERIFY(answer.persons.isEmpty());
        if (console.isEmpty())
            QVERIFY(lines.size() == 1 && lines.first().startsWith("Error: "));
        else
            QCOMPARE(lines, console);
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestShiftQueries)
#include "test_shift_queries.moc"
