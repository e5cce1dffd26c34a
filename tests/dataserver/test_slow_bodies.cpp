#include "core_test_routes.h"
#include "support/test_main.h"

#include "support/server_http_client.h"
#include "support/test_data_server.h"

#include <QtTest>

#include <memory>
#include <vector>

namespace {

QByteArray postHead(qint64 length)
{
    return "POST /Customer HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: "
        + QByteArray::number(length) + "\r\n\r\n";
}

// A body of exactly `length` bytes the insert takes.
QByteArray bodyOf(qint64 length)
{
    QByteArray body = R"({"dataToInsert":{"custCode":"C002","custName":")";
    const QByteArray end = "\"}}";
    body += QByteArray(length - body.size() - end.size(), 'x') + end;
    return body;
}

} // namespace

// Bodies that arrive too slowly: each has one deadline from the end of its head, and at the connection cap the one
// furthest behind its pace gives its slot to a newcomer.
class TestSlowBodies : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void bodyDeadline_data()
    {
        QTest::addColumn<qint64>("declared");
        QTest::addColumn<int>("deadlineMs");
        QTest::newRow("no body") << qint64(0) << 10000;
        QTest::newRow("a small record") << qint64(300) << 10004;
        QTest::newRow("64 KiB") << qint64(64 * 1024) << 11000;
        QTest::newRow("the largest body") << qint64(1024 * 1024) << 26000;
        QTest::newRow("50 times 64 KiB") << qint64(50 * 64 * 1024) << 60000;
        QTest::newRow("beyond: capped") << qint64(200 * 64 * 1024) << 60000;
    }

    void bodyDeadline()
    {
        QFETCH(qint64, declared);
        QFETCH(int, deadlineMs);
        QCOMPARE(HttpLimits().bodyDeadlineMs(declared), deadlineMs);
    }

    void bodyDeadlineIsNotExtendedByArrivals()
    {
        // Each byte used to restart a stall timer, so a byte a second held a slot for as long as the body was.
        HttpLimits limits;
        limits.bodyTimeoutMs = 300;
        limits.bodyTimeoutPer64KiBMs = 0;
        limits.lingerMs = 100;
        TestDataServer server(declareCoreTestRoutes, limits);
        const QByteArray body = bodyOf(1000);
        RawConnection trickling(server.port());
        trickling.send(postHead(body.size()));
        qsizetype sent = 0;
        QTimer drip;
        QObject::connect(&drip, &QTimer::timeout, [&] {
            if (trickling.isConnected() && sent < body.size())
                trickling.send(body.mid(sent++, 1));
        });
        drip.start(20);
        const RawReply reply = trickling.readReply(10000);
        drip.stop();
        QCOMPARE(reply.status, 408);
        QVERIFY(!reply.json().object().value(QStringLiteral("error")).toString().isEmpty());
        QVERIFY(trickling.waitForClose(10000));
        QVERIFY(sent < body.size());
        QTRY_COMPARE(server.service().front().liveConnections(), 0);
        QVERIFY(server.rows(QStringLiteral("customer")).isEmpty());
    }

    void bodyWithinItsDeadlineIsServed()
    {
        HttpLimits limits;
        limits.bodyTimeoutMs = 5000;
        TestDataServer server(declareCoreTestRoutes, limits);
        const QByteArray body = bodyOf(200);
        RawConnection connection(server.port());
        connection.send(postHead(body.size()));
        for (qsizetype at = 0; at < body.size(); at += 40) {
            QTest::qWait(20);
            connection.send(body.mid(at, 40));
        }
        QCOMPARE(connection.readReply().status, 200);
        QCOMPARE(server.rows(QStringLiteral("customer")).size(), 1);
    }

    void atTheCapTheBodyFurthestBehindMakesRoom()
    {
        HttpLimits limits;
        limits.maxConnections = 3;
        limits.bodyTimeoutMs = 2000;
        limits.bodyTimeoutPer64KiBMs = 0;
        TestDataServer server(declareCoreTestRoutes, limits);
        const QByteArray body = bodyOf(1000);
        // One has sent a hundredth of its body, the others most of theirs.
        std::vector<std::unique_ptr<RawConnection>> held;
        for (int i = 0; i < 3; ++i) {
            held.push_back(std::make_unique<RawConnection>(server.port()));
            held.back()->send(postHead(body.size()) + body.first(i == 0 ? 10 : 900));
        }
        QTRY_COMPARE(server.service().front().busyConnections(), 3);
        QTest::qWait(200);

        const RawReply newcomer = RawHttp::send(server.port(), "GET", "/getCustomer");
        QCOMPARE(newcomer.status, 200);
        const RawReply cut = held.front()->readReply();
        QCOMPARE(cut.status, 408);
        QVERIFY(held.front()->waitForClose());
        for (std::size_t i = 1; i < held.size(); ++i) {
            QVERIFY(held[i]->isConnected());
            held[i]->send(body.sliced(900));
            QCOMPARE(held[i]->readReply().status, 200);
        }
        QCOMPARE(server.rows(QStringLiteral("customer")).size(), 2);
    }

    void requestsAreServedWhileSlowBodiesRun()
    {
        // Every slot held by a body dripping a byte now and then, and more such bodies arriving all the time: each
        // ordinary request between them is still answered, well within the time a clerk would wait.
        const HttpLimits limits;
        TestDataServer server(declareCoreTestRoutes, limits);
        const QByteArray body = bodyOf(200);
        std::vector<std::unique_ptr<RawConnection>> slow;
        const auto addSlow = [&] {
            slow.push_back(std::make_unique<RawConnection>(server.port()));
            slow.back()->send(postHead(body.size()) + body.first(1));
        };
        for (int i = 0; i < limits.maxConnections; ++i)
            addSlow();
        QTRY_COMPARE(server.service().front().liveConnections(), limits.maxConnections);
        QTimer drip;
        QObject::connect(&drip, &QTimer::timeout, [&] {
            for (auto &connection : slow) {
                if (connection->isConnected())
                    connection->send("x");
            }
        });
        drip.start(200);
        // A body on its pace is never cut for a newcomer: a fresh one is, for its first 50 ms (200 bytes in ten
        // seconds). Let the first ones fall behind, as a dripping body soon does, before the rounds begin.
        QTest::qWait(120);

        constexpr int rounds = 20;
        int served = 0;
        for (int round = 0; round < rounds; ++round) {
            for (int i = 0; i < 3; ++i)
                addSlow();
            QTest::qWait(20);
            if (RawHttp::exchange(server.port(), RawHttp::request("GET", "/getCustomer"), 2000).status == 200)
                ++served;
        }
        QCOMPARE(served, rounds);
        QVERIFY(server.service().front().liveConnections() <= limits.maxConnections);
        QVERIFY(server.rows(QStringLiteral("customer")).isEmpty());
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestSlowBodies)
#include "test_slow_bodies.moc"
