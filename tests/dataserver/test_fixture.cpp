/*
 * Checks the test server itself by driving it with the shared DataServer client. A TestDataServer
 * turns the client to its own address for as long as it lives, so a test creates one, makes calls
 * through await and then looks at the stored rows and the request log. seed and rows reach the
 * database without the client, while failPath and dropPath set rules that refuse or cut chosen
 * requests. Because the client is shared, the lifetimes of the servers decide where its calls go.
 */
#include "core_test_routes.h"
#include "support/test_main.h"

#include "platform/data_server.h"
#include "support/test_data_server.h"
#include "core/http_front.h"

#include <QCoroTask>
#include <QTimer>
#include <QtTest>

#include <optional>

namespace {

// Runs a client call to completion on the event loop (the client's own transfer timeout bounds the wait).
HttpReply await(QCoro::Task<HttpReply> task)
{
    // waitFor turns a local event loop until the task has ended, which lets the tests read as
    // plain steps. The task is moved because it cannot be copied.
    return QCoro::waitFor(std::move(task));
}

} // namespace

// TestDataServer as the other tests use it: through the application's own DataServer client.
class TestFixture : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pointsTheClientAtItselfAndBack()
    {
        const QUrl before = DataServer::shared().baseUrl();
        {
            // The inner block bounds the server's life: its destructor has to give the client its
            // former address back.
            TestDataServer server(declareCoreTestRoutes);
            QVERIFY(server.isRunning());
            QCOMPARE(DataServer::shared().baseUrl(), server.url());
            QCOMPARE(server.url().host(), QStringLiteral("127.0.0.1"));
            QVERIFY(server.port() != 0);
        }
        QCOMPARE(DataServer::shared().baseUrl(), before);
    }

    void twoServersHaveTheirOwnDatabases()
    {
        // Both servers live at once. The rows are stored and read through the server objects, so
        // it does not matter which one the client points at.
        TestDataServer first(declareCoreTestRoutes);
        TestDataServer second(declareCoreTestRoutes);
        first.seed(QStringLiteral("stock"), QJsonArray{QJsonObject{{"itemName", "A"}}});
        QCOMPARE(first.rows(QStringLiteral("stock")).size(), 1);
        QCOMPARE(second.rows(QStringLiteral("stock")).size(), 0);
        QVERIFY(first.databaseFile() != second.databaseFile());
    }

    void seedsAndReadsBackWithIds()
    {
        TestDataServer server(declareCoreTestRoutes);
        // The mobile number goes in as text and comes back as an integer. 9000000001 does not fit
        // in 32 bits, so the check below compares 64-bit values.
        server.seed(QStringLiteral("customer"),
                    QJsonArray{QJsonObject{{"id", 7}, {"custCode", "C007"}, {"custMobile", "9000000001"}}});
        const HttpReply reply = await(DataServer::shared().get(QStringLiteral("getCustomer")));
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.array().size(), 1);
        QCOMPARE(reply.array().first().toObject().value("id").toInteger(), 7);
        QCOMPARE(reply.array().first().toObject().value("custMobile").toInteger(), 9000000001LL);
        // rows must agree with what the route answers, so that a test may check stored data either
        // way.
        QCOMPARE(server.rows(QStringLiteral("customer")), reply.array());
    }

    void logsWhatItReceived()
    {
        TestDataServer server(declareCoreTestRoutes);
        const QJsonObject body{{"dataToInsert", QJsonObject{{"custCode", "C001"}}}};
        QCOMPARE(await(DataServer::shared().post(QStringLiteral("Customer"), body)).status, 200);
        // segment encodes the slashes, which keeps the order number a single part of the path; the
        // log below shows it as WO%2F2412%2F001.
        const QString order = DataServer::segment(QStringLiteral("WO/2412/001"));
        QCOMPARE(await(DataServer::shared().get(QStringLiteral("getOrder/") + order)).status, 200);
        RequestQuery query;
        query.add(QStringLiteral("name"), QStringLiteral("A B")).add(QStringLiteral("custMobile"), QStringLiteral("1"));
        QCOMPARE(await(DataServer::shared().get(QStringLiteral("customerBy"), query)).status, 200);

        // Each call was awaited before the next was sent, so the log holds them in calling order.
        QCOMPARE(server.requests().size(), 3);
        const TestDataServer::LoggedRequest &post = server.requests().at(0);
        QCOMPARE(post.verb, QByteArray("POST"));
        QCOMPARE(post.target, QStringLiteral("/Customer"));
        QCOMPARE(post.json().object(), body);
        QCOMPARE(post.header("content-type"), QByteArray("application/json; charset=UTF-8"));
        QVERIFY(!post.header("Idempotency-Key").isEmpty());
        QCOMPARE(server.requests().at(1).target, QStringLiteral("/getOrder/WO%2F2412%2F001"));
        // Unlike target, path leaves out the leading slash and the query, so it can be matched
        // against a route name.
        QCOMPARE(server.requests().at(2).path(), QStringLiteral("customerBy"));
        QCOMPARE(server.requests("GET", QStringLiteral("customerBy")).size(), 1);
        QCOMPARE(server.requests("POST", QStringLiteral("customerBy")).size(), 0);

        server.clearRequests();
        QVERIFY(server.requests().isEmpty());
    }

    void drainLetsStartedAndFollowingRequestsArrive()
    {
        TestDataServer server(declareCoreTestRoutes);
        DataServer &client = DataServer::shared();
        // A handler that reads and writes once the read has answered, and a call queued for the next turn.
        auto readThenWrite = [&client]() -> QCoro::Task<> {
            co_await client.get(QStringLiteral("getCustomer"));
            const QJsonObject body{{"dataToInsert", QJsonObject{{"custCode", "C001"}}}};
            co_await client.post(QStringLiteral("Customer"), body);
        };
        // The coroutine runs at once up to its first co_await, which starts the read. It uses the
        // capture held in readThenWrite, so that lambda must outlive it; handler is declared later
        // and is destroyed first.
        QCoro::Task<> handler = readThenWrite();
        // The call is made from the timer, so its task does not exist yet. The optional keeps it
        // alive after the timer's lambda has returned.
        std::optional<QCoro::Task<HttpReply>> queued;
        QTimer::singleShot(0, [&] { queued.emplace(client.get(QStringLiteral("customerBy"))); });
        // One and not three: the timer needs a turn of the event loop, and the write waits for the
        // answer to the read.
        QCOMPARE(client.pendingRequests(), 1);
        QVERIFY(server.requests().isEmpty()); // started, but nothing has reached the server yet

        // The write starts only after the read has answered, so the drain must also wait for
        // requests that follow from finished ones.
        QVERIFY(server.drainRequests());
        QCOMPARE(client.pendingRequests(), 0);
        QStringList arrived;
        for (const TestDataServer::LoggedRequest &r : server.requests())
            arrived << QString::fromLatin1(r.verb) + QLatin1Char(' ') + r.path();
        // The two reads overlap and their order of arrival is not fixed, so the list is sorted
        // before it is compared.
        arrived.sort();
        QCOMPARE(arrived, (QStringList{"GET customerBy", "GET getCustomer", "POST Customer"}));
        QCOMPARE(server.rows(QStringLiteral("customer")).size(), 1);

        // With nothing in flight it returns after a few idle turns.
        QVERIFY(server.drainRequests());
        QCOMPARE(server.requests().size(), 3);
    }

    void everyVerbOfTheClientPassesTheGuards()
    {
        // The guards refuse writes without a Content-Length: the client's own requests must never be among them.
        TestDataServer server(declareCoreTestRoutes);
        // The first row gets id 1, which the paths below name.
        server.seed(QStringLiteral("customer"), QJsonArray{QJsonObject{{"custCode", "C001"}}, QJsonObject{{"custCode", "C002"}}});
        QCOMPARE(await(DataServer::shared().put(QStringLiteral("updateCustomer/1"), QByteArray("{}"))).status, 200);
        QCOMPARE(await(DataServer::shared().put(QStringLiteral("updateCustomer/1"), QByteArray())).status, 400);
        QCOMPARE(await(DataServer::shared().del(QStringLiteral("deleteCustomer/1"))).status, 200);
        // One DELETE goes out without a body and one with a body, as both forms have to pass.
        QCOMPARE(await(DataServer::shared().del(QStringLiteral("deleteCustomerByCode/C002"), QByteArray("{}"))).status, 200);
        QVERIFY(server.rows(QStringLiteral("customer")).isEmpty());
        // The requests in this test are all writes, so each must carry a key; the verb is shown
        // for one that does not.
        for (const TestDataServer::LoggedRequest &r : server.requests())
            QVERIFY2(!r.header("Idempotency-Key").isEmpty(), r.verb.constData());
    }

    void failPathAnswersTheChosenStatusAndWritesNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("server error") << 500;
        QTest::newRow("not found") << 404;
        // A success status is handed out as chosen too and still stores nothing, so callers that
        // insist on exactly 200 can be tested.
        QTest::newRow("created is not 200") << 201;
    }

    void failPathAnswersTheChosenStatusAndWritesNothing()
    {
        QFETCH(int, status);
        TestDataServer server(declareCoreTestRoutes);
        server.failPath("POST", QStringLiteral("Customer"), status);
        const QJsonObject body{{"dataToInsert", QJsonObject{{"custCode", "C001"}}}};
        const HttpReply failed = await(DataServer::shared().post(QStringLiteral("Customer"), body));
        QCOMPARE(failed.status, status);
        QVERIFY(server.rows(QStringLiteral("customer")).isEmpty());
        QCOMPARE(server.requests().size(), 1); // a failed request is still logged
        // Other verbs and paths are untouched.
        QCOMPARE(await(DataServer::shared().get(QStringLiteral("getCustomer"))).status, 200);

        // With the rule gone the same body is accepted, and the single row shows that the refused
        // attempt left nothing behind.
        server.clearFailures();
        QCOMPARE(await(DataServer::shared().post(QStringLiteral("Customer"), body)).status, 200);
        QCOMPARE(server.rows(QStringLiteral("customer")).size(), 1);
    }

    // A client sends four records one after another; the rule takes some of them. A dropped connection is cut for
    // every request from the first it takes on: Qt sends a POST again by itself once when a kept-alive
    // connection closes, and that copy must be cut too for the client to see the drop.
    void rulesTakeTheChosenRequests_data()
    {
        QTest::addColumn<int>("kind"); // HttpFront::Intercept::Kind
        QTest::addColumn<int>("letThrough");
        QTest::addColumn<int>("times");
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<int>("stored");
        // One request is let through and one is taken: C0 is stored, C1 gets 500, C2 and C3 are
        // stored, three rows in all.
        QTest::newRow("the second refused once") << int(HttpFront::Intercept::Answer) << 1 << 1
                                                 << QList<int>{200, 500, 200, 200} << 3;
        // A count of -1 sets no end to the rule. C0 and C1 are stored; C2 and C3 are cut before
        // they are handled, and the client reports status 0.
        QTest::newRow("dropped from the third on, before handling")
            << int(HttpFront::Intercept::Drop) << 2 << -1 << QList<int>{200, 200, 0, 0} << 2;
        // Here all four records are stored although the client sees status 0 from the second on. A
        // copy that Qt sends again must not add a fifth row.
        QTest::newRow("dropped from the second on, after handling")
            << int(HttpFront::Intercept::DropAfterHandling) << 1 << -1 << QList<int>{200, 0, 0, 0} << 4;
    }
    void rulesTakeTheChosenRequests()
    {
        QFETCH(int, kind);
        QFETCH(int, letThrough);
        QFETCH(int, times);
        QFETCH(QList<int>, statuses);
        QFETCH(int, stored);
        TestDataServer server(declareCoreTestRoutes);
        const TestDataServer::Span span{letThrough, times};
        // A refusal goes through failPath and both kinds of drop through dropPath, with the same
        // span, so the counting is checked for each.
        if (kind == HttpFront::Intercept::Answer)
            server.failPath("POST", QStringLiteral("Customer"), 500, {}, span);
        else
            server.dropPath("POST", QStringLiteral("Customer"),
                            kind == HttpFront::Intercept::Drop ? TestDataServer::Cut::BeforeHandling
                                                               : TestDataServer::Cut::AfterHandling,
                            span);
        QList<int> answered;
        for (int i = 0; i < int(statuses.size()); ++i) {
            const QJsonObject body{{"dataToInsert", QJsonObject{{"custCode", QStringLiteral("C%1").arg(i)}}}};
            // Each call is awaited before the next one is sent, so the rule counts them in the
            // order of i.
            answered << await(DataServer::shared().post(QStringLiteral("Customer"), body)).status;
        }
        QCOMPARE(answered, statuses);
        // The statuses cannot tell whether a cut request was carried out; the number of stored
        // rows can.
        QCOMPARE(server.rows(QStringLiteral("customer")).size(), stored);
        // Other paths are untouched.
        QCOMPARE(await(DataServer::shared().get(QStringLiteral("getCustomer"))).status, 200);
    }

    void dropPathClosesWithoutAnswer()
    {
        TestDataServer server(declareCoreTestRoutes);
        server.dropPath("GET", QStringLiteral("getCustomer"));
        const HttpReply dropped = await(DataServer::shared().get(QStringLiteral("getCustomer")));
        // Status 0 stands for no HTTP answer at all, and the error text must then say something.
        QCOMPARE(dropped.status, 0);
        QVERIFY(!dropped.error.isEmpty());
        // The server keeps serving.
        QCOMPARE(await(DataServer::shared().get(QStringLiteral("getStock"))).status, 200);
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestFixture)
#include "test_fixture.moc"
