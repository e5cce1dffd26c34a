/*
 * Drives data servers held in the test process through plain sockets, so a case can stop in the
 * middle of a request, drip bytes or resend a request exactly. The connection cases shape an
 * HttpLimits before the server is built, hold RawConnections open and read live or busy counts
 * from the server's front. The key cases send a write, change the database in between where that
 * matters, send again under the same key, then compare answers and count rows. Servers, files and
 * connections are local to one test function run, so row counts and ids start afresh.
 */
#include "core_test_routes.h"
#include "support/test_main.h"

#include "support/server_http_client.h"
#include "support/test_data_server.h"

#include "core/guarded_tcp_server.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Nothing makes custCode unique: posting this twice without a key stores two rows. That is what
// lets the cases count rows to tell how often a write really ran.
const QByteArray insertC002 = R"({"dataToInsert":{"custCode":"C002"}})";

QList<QPair<QByteArray, QByteArray>> withKey(const QByteArray &key)
{
    return {{"Idempotency-Key", key}};
}

} // namespace

// The protections of the HTTP front against slow and stuck clients, and the replay of repeated writes.
class TestGuards : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A request cut off after 20 bytes keeps one connection waiting while another client is
    // served. The same connection then finishes, which shows that the server set it aside rather
    // than dropping it.
    void slowClientDoesNotHoldUpOthers()
    {
        TestDataServer server(declareCoreTestRoutes);
        const QByteArray whole = RawHttp::request("POST", "/Customer", insertC002);
        RawConnection slow(server.port());
        slow.send(whole.first(20));
        // The count proves that the server has accepted the slow connection. Without this wait the
        // ordinary request could be served before the slow one exists, and the case would prove
        // nothing.
        QTRY_COMPARE(server.service().front().liveConnections(), 1);

        const RawReply normal = RawHttp::send(server.port(), "GET", "/getCustomer");
        QCOMPARE(normal.status, 200);

        // The slow one is still served once it has sent everything, in pieces.
        for (qsizetype at = 20; at < whole.size(); at += 7) {
            // mid() returns what is left when fewer than 7 bytes remain, so the last piece may be
            // shorter. The event loop gets a turn after each piece, so they can arrive apart.
            slow.send(whole.mid(at, 7));
            QCoreApplication::processEvents();
        }
        QCOMPARE(slow.readReply().status, 200);
        QCOMPARE(server.rows(QStringLiteral("customer")).size(), 1);
    }

    void keptAliveConnectionServesRequestsInTurn()
    {
        TestDataServer server(declareCoreTestRoutes);
        RawConnection connection(server.port());
        for (int i = 0; i < 3; ++i) {
            connection.send(RawHttp::request("POST", "/Stock", R"({"data":{"itemName":"A"}})"));
            const RawReply reply = connection.readReply();
            QCOMPARE(reply.status, 200);
            QCOMPARE(reply.json().object().value("id").toInteger(), i + 1);
        }
        QCOMPARE(server.service().front().liveConnections(), 1);
    }

    // The rows stop at different stages: 30 bytes of a request, everything but the last 4 bytes
    // (32 of the 36 body bytes arrive), and a connection that never sends a byte.
    void stalledOrIdleConnectionIsCutOff_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("half a request") << RawHttp::request("POST", "/Customer", insertC002).first(30);
        QTest::newRow("head sent, body missing") << RawHttp::request("POST", "/Customer", insertC002).chopped(4);
        QTest::newRow("nothing sent") << QByteArray();
    }

    void stalledOrIdleConnectionIsCutOff()
    {
        QFETCH(QByteArray, sent);
        // All four deadlines are short, so whichever one governs the stage a row stops at ends it
        // long before the 10 s wait runs out.
        HttpLimits limits;
        limits.firstByteTimeoutMs = 150;
        limits.headTimeoutMs = 150;
        limits.bodyTimeoutMs = 150;
        limits.idleTimeoutMs = 150;
        TestDataServer server(declareCoreTestRoutes, limits);
        RawConnection stalled(server.port());
        stalled.send(sent);
        QVERIFY(stalled.waitForClose(10000));
        QTRY_COMPARE(server.service().front().liveConnections(), 0);
        QVERIFY(server.rows(QStringLiteral("customer")).isEmpty());
    }

    void headDeadlineIsNotExtendedByArrivals()
    {
        // A byte now and then used to restart the stall timer, so such a client kept its slot for ever.
        HttpLimits limits;
        // Only the head deadline is shortened. A byte every 20 ms means about 15 arrivals within
        // 300 ms, so a deadline restarted by each arrival would never run out and the wait below
        // would fail.
        limits.headTimeoutMs = 300;
        TestDataServer server(declareCoreTestRoutes, limits);
        RawConnection trickling(server.port());
        trickling.send("GET /getCustomer HTTP/1.1\r\nX-Filler: ");
        // Declared after the connection its handler captures by reference, so the timer is
        // destroyed first and cannot fire on a connection that is gone.
        QTimer drip;
        QObject::connect(&drip, &QTimer::timeout, [&] {
            if (trickling.isConnected())
                trickling.send("b");
        });
        drip.start(20);
        QVERIFY(trickling.waitForClose(10000));
        QTRY_COMPARE(server.service().front().liveConnections(), 0);
    }

    // With every slot taken by an unfinished head, a newcomer is let in at the cost of the
    // connection that has waited longest, not of a later one or of the newcomer.
    void atTheCapTheLongestWaitingHeadMakesRoom()
    {
        HttpLimits limits;
        limits.maxConnections = 3;
        TestDataServer server(declareCoreTestRoutes, limits);
        std::vector<std::unique_ptr<RawConnection>> held;
        for (int i = 0; i < 3; ++i) {
            held.push_back(std::make_unique<RawConnection>(server.port()));
            held.back()->send("GET /getCust");
            // Waiting for the count after each connection fixes the order in which the server saw
            // them, so held.front() is surely the longest waiting.
            QTRY_COMPARE(server.service().front().liveConnections(), i + 1);
        }

        const RawReply newcomer = RawHttp::send(server.port(), "GET", "/getCustomer");
        QCOMPARE(newcomer.status, 200);
        QVERIFY(held.front()->waitForClose());
        QVERIFY(server.service().front().liveConnections() <= 3);
        // The later ones are still alive and can finish.
        for (std::size_t i = 1; i < held.size(); ++i) {
            QVERIFY(held[i]->isConnected());
            held[i]->send("omer HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
            QCOMPARE(held[i]->readReply().status, 200);
        }
    }

    // Counterpart to the case above: once a body is arriving the connection counts as busy and
    // keeps its slot, so it is the newcomer that is turned away with 503.
    void atTheCapBodiesOnTheirWayAreNotCut()
    {
        HttpLimits limits;
        limits.maxConnections = 3;
        TestDataServer server(declareCoreTestRoutes, limits);
        const QByteArray whole = RawHttp::request("POST", "/Customer", insertC002);
        std::vector<std::unique_ptr<RawConnection>> held;
        for (int i = 0; i < 3; ++i) {
            held.push_back(std::make_unique<RawConnection>(server.port()));
            held.back()->send(whole.chopped(5));
        }
        // Busy, not just live: the newcomer must arrive after all three heads have been taken in,
        // otherwise one of them could still give way as a waiting head.
        QTRY_COMPARE(server.service().front().busyConnections(), 3);

        const RawReply refused = RawHttp::send(server.port(), "GET", "/getCustomer");
        QCOMPARE(refused.status, 503);
        QCOMPARE(server.service().front().liveConnections(), 3);

        held.front()->send(whole.last(5));
        QCOMPARE(held.front()->readReply().status, 200);
        // Between requests the first connection may now make room.
        QCOMPARE(RawHttp::send(server.port(), "GET", "/getCustomer").status, 200);
        for (std::size_t i = 1; i < held.size(); ++i) {
            held[i]->send(whole.last(5));
            QCOMPARE(held[i]->readReply().status, 200);
        }
        QCOMPARE(server.rows(QStringLiteral("customer")).size(), 3);
    }

    void requestsAreServedWhileSlowSocketsRun()
    {
        // Many more slow senders than slots, each dripping a byte of its head now and then, and more arriving all
        // the time: every ordinary request between them is still served.
        HttpLimits limits;
        // The 40 rounds of 5 open 200 slow connections for 16 slots. The fourth round brings their
        // number to 20, so from then on some of them have to give way.
        limits.maxConnections = 16;
        TestDataServer server(declareCoreTestRoutes, limits);
        std::vector<std::unique_ptr<RawConnection>> slow;
        QTimer drip;
        QObject::connect(&drip, &QTimer::timeout, [&] {
            for (auto &connection : slow) {
                if (connection->isConnected())
                    connection->send("b");
            }
        });
        drip.start(50);

        constexpr int rounds = 40;
        int served = 0;
        int mostLive = 0;
        for (int round = 0; round < rounds; ++round) {
            for (int i = 0; i < 5; ++i) {
                slow.push_back(std::make_unique<RawConnection>(server.port()));
                slow.back()->send("GET /getCustomer HTTP/1.1\r\nX-Slow: ");
            }
            if (RawHttp::send(server.port(), "GET", "/getCustomer").status == 200)
                ++served;
            mostLive = qMax(mostLive, server.service().front().liveConnections());
        }
        QCOMPARE(served, rounds);
        QVERIFY2(mostLive <= limits.maxConnections, qPrintable(QString::number(mostLive)));
    }

    // A key seen before returns the stored answer without running the write. The row counts trace
    // it: k-1 twice gives 1, k-2 makes 2, and two posts without a key make 4.
    void repeatedIdempotencyKeyReplaysTheAnswer()
    {
        TestDataServer server(declareCoreTestRoutes);
        const RawReply first = RawHttp::send(server.port(), "POST", "/Customer", insertC002, withKey("k-1"));
        QCOMPARE(first.status, 200);
        const RawReply again = RawHttp::send(server.port(), "POST", "/Customer", insertC002, withKey("k-1"));
        QCOMPARE(again.status, 200);
        QCOMPARE(again.body, first.body);
        QCOMPARE(server.rows(QStringLiteral("customer")).size(), 1);

        const RawReply other = RawHttp::send(server.port(), "POST", "/Customer", insertC002, withKey("k-2"));
        QCOMPARE(other.status, 200);
        QVERIFY(other.body != first.body);
        QCOMPARE(server.rows(QStringLiteral("customer")).size(), 2);

        // Without a key every request writes.
        QCOMPARE(RawHttp::send(server.port(), "POST", "/Customer", insertC002).status, 200);
        QCOMPARE(RawHttp::send(server.port(), "POST", "/Customer", insertC002).status, 200);
        QCOMPARE(server.rows(QStringLiteral("customer")).size(), 4);
    }

    // qtyAfter is the stock of A after both sends, starting from 10: adding 5 once gives 15, and a
    // second run would give 20. The delete leaves stock alone, so 10 stays.
    void repeatedKeyReplaysUpdatesAndQuantities_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("qtyAfter");
        QTest::newRow("add to a quantity") << QByteArray("PUT") << QByteArray("/addStock/A") << QByteArray(R"({"qty":5})")
                                           << 15;
        QTest::newRow("delete") << QByteArray("DELETE") << QByteArray("/deleteCustomerByCode/C001") << QByteArray()
                                << 10;
    }

    void repeatedKeyReplaysUpdatesAndQuantities()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        QFETCH(int, qtyAfter);
        TestDataServer server(declareCoreTestRoutes);
        server.seed(QStringLiteral("stock"), QJsonArray{QJsonObject{{"itemName", "A"}, {"qty", 10}}});
        server.seed(QStringLiteral("customer"), QJsonArray{QJsonObject{{"custCode", "C001"}}});
        const RawReply first = RawHttp::send(server.port(), verb, target, body, withKey("same"));
        QCOMPARE(first.status, 200);
        // Someone else adds the customer again in between: the replay must not delete it.
        server.seed(QStringLiteral("customer"), QJsonArray{QJsonObject{{"custCode", "C001"}}});
        const RawReply again = RawHttp::send(server.port(), verb, target, body, withKey("same"));
        QCOMPARE(again.status, first.status);
        QCOMPARE(again.body, first.body);
        QCOMPARE(server.rows(QStringLiteral("stock")).first().toObject().value("qty").toInt(), qtyAfter);
        // For the delete this is the proof: the first send removed C001, it was added again, and a
        // delete run twice would leave the table empty.
        QVERIFY(!server.rows(QStringLiteral("customer")).isEmpty());
    }

    // firstBody and secondBody go out under one key to the same target. An equal body brings the
    // first answer back, whatever its status; a different one gets 422. customersAfter lists the
    // codes expected once both are done, in stored order.
    void keyIsBoundToItsRequest_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("firstBody");
        QTest::addColumn<QByteArray>("secondBody");
        QTest::addColumn<int>("firstStatus");
        QTest::addColumn<int>("secondStatus");
        QTest::addColumn<QStringList>("customersAfter");
        const QByteArray insertC003 = R"({"dataToInsert":{"custCode":"C003"}})";
        const QByteArray badMobile = R"({"dataToInsert":{"custCode":"C004","custMobile":"x"}})";
        const QByteArray post = "POST";

        QTest::newRow("same body again: replayed") << post << QByteArray("/Customer") << insertC002 << insertC002
                                                   << 200 << 200 << QStringList{"C001", "C002"};
        QTest::newRow("another body: refused, not dropped silently")
            << post << QByteArray("/Customer") << insertC002 << insertC003 << 200 << 422
            << QStringList{"C001", "C002"};
        QTest::newRow("a refused body again: the same refusal")
            << post << QByteArray("/Customer") << badMobile << badMobile << 400 << 400 << QStringList{"C001"};
        // A refusal binds the key too: C003 would be a valid insert, but the key already belongs
        // to the refused body.
        QTest::newRow("a refused body's key with another body")
            << post << QByteArray("/Customer") << badMobile << insertC003 << 400 << 422 << QStringList{"C001"};
        QTest::newRow("a conflict again: the same conflict, nothing written")
            << post << QByteArray("/halfWrite") << QByteArray("{}") << QByteArray("{}") << 409 << 409
            << QStringList{"C001"};
        // The seeded C001 has id 1, so id 2 is missing at first and the update gets 404. C002 then
        // takes id 2; an update run again would succeed and set its name, while a replay repeats
        // the 404.
        QTest::newRow("an update of a missing record, replayed after it appeared")
            << QByteArray("PUT") << QByteArray("/updateCustomer/2") << QByteArray(R"({"custName":"Late"})")
            << QByteArray(R"({"custName":"Late"})") << 404 << 404 << QStringList{"C001", "C002"};
    }

    void keyIsBoundToItsRequest()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, firstBody);
        QFETCH(QByteArray, secondBody);
        QFETCH(int, firstStatus);
        QFETCH(int, secondStatus);
        QFETCH(QStringList, customersAfter);
        TestDataServer server(declareCoreTestRoutes);
        server.seed(QStringLiteral("customer"), QJsonArray{QJsonObject{{"custCode", "C001"}}});

        const RawReply first = RawHttp::send(server.port(), verb, target, firstBody, withKey("one-key"));
        QCOMPARE(first.status, firstStatus);
        if (verb == "PUT") // the record the update missed appears before the resend
            server.seed(QStringLiteral("customer"), QJsonArray{QJsonObject{{"custCode", "C002"}}});
        const RawReply second = RawHttp::send(server.port(), verb, target, secondBody, withKey("one-key"));
        QCOMPARE(second.status, secondStatus);
        if (secondStatus == firstStatus)
            QCOMPARE(second.body, first.body);
        QStringList codes;
        for (const QJsonValue &row : server.rows(QStringLiteral("customer"))) {
            codes << row.toObject().value("custCode").toString();
            // None of the inserts sends a name, so a name here could only come from the update
            // having run on the resend.
            QCOMPARE(row.toObject().value("custName").toString(), QString());
        }
        QCOMPARE(codes, customersAfter);
        QVERIFY(server.rows(QStringLiteral("stock")).isEmpty());
    }

    void busyDatabaseAsksToTryAgain()
    {
        TestDataServer server(declareCoreTestRoutes);
        const QString holderName = QStringLiteral("other-writer");
        {
            // The inner scope ends the query and the handle before removeDatabase() runs; Qt warns
            // and leaves queries invalid when a connection is removed while still in use.
            QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holderName);
            holder.setDatabaseName(server.databaseFile());
            QVERIFY(holder.open());
            QSqlQuery lock(holder);
            // BEGIN IMMEDIATE takes SQLite's write lock at once, without any write having to
            // follow. A plain BEGIN would take no lock yet, and the post below would succeed.
            QVERIFY(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));

            const RawReply busy = RawHttp::send(server.port(), "POST", "/Customer", insertC002, withKey("b"));
            QCOMPARE(busy.status, 503);
            QCOMPARE(busy.header("Retry-After"), QByteArray("1"));
            QVERIFY(!busy.json().object().value("error").toString().isEmpty());
            // Reads do not wait for the writer.
            QCOMPARE(RawHttp::send(server.port(), "GET", "/getCustomer").body, QByteArray("[]"));
            QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
        }
        QSqlDatabase::removeDatabase(holderName);

        // The busy answer did not use up the key: the retry writes once.
        QCOMPARE(RawHttp::send(server.port(), "POST", "/Customer", insertC002, withKey("b")).status, 200);
        QCOMPARE(RawHttp::send(server.port(), "POST", "/Customer", insertC002, withKey("b")).status, 200);
        QCOMPARE(server.rows(QStringLiteral("customer")).size(), 1);
    }

    void keyReusedForAnotherRequestIsRefused()
    {
        TestDataServer server(declareCoreTestRoutes);
        QCOMPARE(RawHttp::send(server.port(), "POST", "/Customer", insertC002, withKey("k")).status, 200);
        const RawReply reused = RawHttp::send(server.port(), "POST", "/Stock", R"({"data":{"itemName":"A"}})",
                                              withKey("k"));
        QCOMPARE(reused.status, 422);
        QVERIFY(server.rows(QStringLiteral("stock")).isEmpty());
    }

    // A replayed read would give the empty list again. The second GET under the same key must
    // instead show the row inserted in between.
    void readsIgnoreTheKey()
    {
        TestDataServer server(declareCoreTestRoutes);
        QCOMPARE(RawHttp::send(server.port(), "GET", "/getCustomer", {}, withKey("r")).body, QByteArray("[]"));
        QCOMPARE(RawHttp::send(server.port(), "POST", "/Customer", insertC002).status, 200);
        QCOMPARE(RawHttp::send(server.port(), "GET", "/getCustomer", {}, withKey("r")).json().array().size(), 1);
    }

    // No server is started, the rows only feed addresses to the check. The whole 127 block is
    // loopback, not just its first address; the two all-zero addresses mean every interface and so
    // must warn.
    void listeningBeyondLoopbackWarns_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("warns");
        QTest::newRow("loopback") << QStringLiteral("127.0.0.1") << false;
        QTest::newRow("other loopback address") << QStringLiteral("127.0.0.2") << false;
        QTest::newRow("IPv6 loopback") << QStringLiteral("::1") << false;
        QTest::newRow("every address") << QStringLiteral("0.0.0.0") << true;
        QTest::newRow("every IPv6 address") << QStringLiteral("::") << true;
        QTest::newRow("local network") << QStringLiteral("192.168.1.20") << true;
    }

    void listeningBeyondLoopbackWarns()
    {
        QFETCH(QString, host);
        QFETCH(bool, warns);
        const QString warning = DataService::listeningWarning(QHostAddress(host));
        QCOMPARE(!warning.isEmpty(), warns);
        if (warns) {
            QVERIFY(warning.contains(host));
            QVERIFY(warning.contains(QLatin1String("no authentication")));
        }
    }

    void everyConnectionSendsAtOnce()
    {
        // A head and a body written apart: the body must not wait for the client to acknowledge the head.
        QObject httpServer;
        GuardedTcpServer listening(HttpLimits{}, &httpServer);
        QVERIFY(listening.listen(QHostAddress::LocalHost, 0));
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, listening.serverPort());
        QVERIFY(client.waitForConnected(5000));
        QVERIFY(listening.waitForNewConnection(5000));
        QTcpSocket *accepted = listening.nextPendingConnection();
        QVERIFY(accepted);
        // LowDelayOption is Qt's name for TCP_NODELAY. The socket must already have it when it is
        // handed out, since nothing in this case sets it.
        QCOMPARE(accepted->socketOption(QAbstractSocket::LowDelayOption).toInt(), 1);
    }

    void keysStoredBeforeTheDigestStillReplay()
    {
        // A database from before keys carried a digest of their request.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("old.sqlite"));
        {
            QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
            old.setDatabaseName(file);
            QVERIFY(old.open());
            QSqlQuery q(old);
            // The old layout has no column for a digest, so a stored row can only be matched by
            // key, verb and target.
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE _idempotency (key TEXT PRIMARY KEY, verb TEXT NOT NULL, "
                                          "target TEXT NOT NULL, status INTEGER NOT NULL, body BLOB NOT NULL, "
                                          "stored TEXT NOT NULL)")));
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = 1")));
            // Stored yesterday: older keys are forgotten at start.
            q.prepare(QStringLiteral("INSERT INTO _idempotency VALUES ('old', 'POST', '/Customer', 200, "
                                     "'{\"id\":7}', ?)"));
            q.addBindValue(QDateTime::currentDateTime().addDays(-1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
            QVERIFY(q.exec());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("old"));

        DataService service;
        QString error;
        QVERIFY2(service.open(file, declareCoreTestRoutes, &error), qPrintable(error));
        QVERIFY(service.listen(QHostAddress::LocalHost, 0, &error));
        const RawReply replay = RawHttp::send(service.port(), "POST", "/Customer", insertC002, withKey("old"));
        QCOMPARE(replay.status, 200);
        QCOMPARE(replay.body, QByteArray("{\"id\":7}"));
        // The stored row names /Customer, so the same key on /Stock is refused even though it has
        // no digest to compare.
        QCOMPARE(RawHttp::send(service.port(), "POST", "/Stock", "{\"data\":{}}", withKey("old")).status, 422);
        QCOMPARE(RawHttp::send(service.port(), "POST", "/Customer", insertC002, withKey("new")).status, 200);
        QCOMPARE(RawHttp::send(service.port(), "POST", "/Customer", insertC002, withKey("new")).status, 200);
        // Three posts went to /Customer and one row exists: the old key's post was answered from
        // the store, the new key wrote once and was replayed once.
        QCOMPARE(service.storage().select(*service.registry().findTable(u"customer")).size(), 1);
    }

    void keysSurviveARestart()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("data.sqlite"));
        QByteArray firstBody;
        for (int run = 0; run < 2; ++run) {
            // The service is destroyed at the end of each pass, so the second pass can know the
            // key only from the file.
            DataService service;
            QString error;
            QVERIFY2(service.open(file, declareCoreTestRoutes, &error), qPrintable(error));
            QVERIFY(service.listen(QHostAddress::LocalHost, 0, &error));
            const RawReply reply = RawHttp::send(service.port(), "POST", "/Customer", insertC002, withKey("boot"));
            QCOMPARE(reply.status, 200);
            // The first pass supplies the expected body and then compares it with itself; the
            // comparison counts in the second pass, where the answer must be a replay.
            if (run == 0)
                firstBody = reply.body;
            QCOMPARE(reply.body, firstBody);
            QCOMPARE(service.storage().select(*service.registry().findTable(u"customer")).size(), 1);
        }
    }
};

// The class with Q_OBJECT is defined in a source file, so moc's output has to be included after
// it; without that the link would fail.
CONEDESK_TEST_GUILESS_MAIN(TestGuards)
#include "test_guards.moc"
