#include "core_test_routes.h"

#include "support/server_http_client.h"
#include "support/test_data_server.h"

#include <QtTest>

namespace {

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
    void slowClientDoesNotHoldUpOthers()
    {
        TestDataServer server(declareCoreTestRoutes);
        const QByteArray whole = RawHttp::request("POST", "/Customer", insertC002);
        RawConnection slow(server.port());
        slow.send(whole.first(20));
        QTRY_COMPARE(server.service().front().liveConnections(), 1);

        const RawReply normal = RawHttp::send(server.port(), "GET", "/getCustomer");
        QCOMPARE(normal.status, 200);

        // The slow one is still served once it has sent everything, in pieces.
        for (qsizetype at = 20; at < whole.size(); at += 7) {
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
        HttpLimits limits;
        limits.stallTimeoutMs = 150;
        limits.idleTimeoutMs = 150;
        TestDataServer server(declareCoreTestRoutes, limits);
        RawConnection stalled(server.port());
        stalled.send(sent);
        QVERIFY(stalled.waitForClose(10000));
        QTRY_COMPARE(server.service().front().liveConnections(), 0);
        QVERIFY(server.rows(QStringLiteral("customer")).isEmpty());
    }

    void connectionsBeyondTheCapAreRefused()
    {
        HttpLimits limits;
        limits.maxConnections = 3;
        TestDataServer server(declareCoreTestRoutes, limits);
        std::vector<std::unique_ptr<RawConnection>> held;
        for (int i = 0; i < 3; ++i) {
            held.push_back(std::make_unique<RawConnection>(server.port()));
            held.back()->send("GET /getCust");
        }
        QTRY_COMPARE(server.service().front().liveConnections(), 3);

        const RawReply refused = RawHttp::send(server.port(), "GET", "/getCustomer");
        QCOMPARE(refused.status, 503);
        QCOMPARE(server.service().front().liveConnections(), 3);

        held.pop_back();
        QTRY_COMPARE(server.service().front().liveConnections(), 2);
        QCOMPARE(RawHttp::send(server.port(), "GET", "/getCustomer").status, 200);
        // The held ones are still alive and can finish.
        held.front()->send("omer HTTP/1.1\r\nHost: x\r\n\r\n");
        QCOMPARE(held.front()->readReply().status, 200);
    }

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
        QVERIFY(!server.rows(QStringLiteral("customer")).isEmpty());
    }

    void refusedWriteDoesNotSpendItsKey()
    {
        TestDataServer server(declareCoreTestRoutes);
        const RawReply bad =
            RawHttp::send(server.port(), "POST", "/Customer", R"({"dataToInsert":{"custMobile":"x"}})", withKey("k"));
        QCOMPARE(bad.status, 400);
        const RawReply half = RawHttp::send(server.port(), "POST", "/halfWrite", "{}", withKey("h"));
        QCOMPARE(half.status, 409);
        QVERIFY(server.rows(QStringLiteral("stock")).isEmpty());

        const RawReply good = RawHttp::send(server.port(), "POST", "/Customer", insertC002, withKey("k"));
        QCOMPARE(good.status, 200);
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

    void readsIgnoreTheKey()
    {
        TestDataServer server(declareCoreTestRoutes);
        QCOMPARE(RawHttp::send(server.port(), "GET", "/getCustomer", {}, withKey("r")).body, QByteArray("[]"));
        QCOMPARE(RawHttp::send(server.port(), "POST", "/Customer", insertC002).status, 200);
        QCOMPARE(RawHttp::send(server.port(), "GET", "/getCustomer", {}, withKey("r")).json().array().size(), 1);
    }

    void keysSurviveARestart()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("data.sqlite"));
        QByteArray firstBody;
        for (int run = 0; run < 2; ++run) {
            DataService service;
            QString error;
            QVERIFY2(service.open(file, declareCoreTestRoutes, &error), qPrintable(error));
            QVERIFY(service.listen(QHostAddress::LocalHost, 0, &error));
            const RawReply reply = RawHttp::send(service.port(), "POST", "/Customer", insertC002, withKey("boot"));
            QCOMPARE(reply.status, 200);
            if (run == 0)
                firstBody = reply.body;
            QCOMPARE(reply.body, firstBody);
            QCOMPARE(service.storage().select(*service.registry().findTable(u"customer")).size(), 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestGuards)
#include "test_guards.moc"
