#include "platform/data_server.h"
#include "support/test_main.h"

#include <QLabel>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

// Holds every request until the test lets it go, so a page can be closed while its request is in flight.
class HoldingServer
{
public:
    HoldingServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    QByteArray &buffer = m_buffers[socket];
                    buffer += socket->readAll();
                    // Requests here are GETs: a request is complete at the blank line.
                    qsizetype end;
                    while ((end = buffer.indexOf("\r\n\r\n")) >= 0) {
                        targets << buffer.left(buffer.indexOf("\r\n")).split(' ').value(1);
                        buffer.remove(0, end + 4);
                        m_held << socket;
                    }
                    if (m_dropping)
                        dropAll();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    QUrl baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort())); }
    int held() const { return int(m_held.size()); }

    void answerAll(const QByteArray &body)
    {
        for (const QPointer<QTcpSocket> &socket : std::exchange(m_held, {}))
            if (socket)
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                              + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    }

    // From now on every request is dropped, also the copies Qt sends again by itself.
    void dropAll()
    {
        m_dropping = true;
        for (const QPointer<QTcpSocket> &socket : std::exchange(m_held, {}))
            if (socket)
                socket->abort();
    }

    QList<QByteArray> targets;

private:
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<QPointer<QTcpSocket>> m_held;
    bool m_dropping = false;
    QTcpServer m_server;
};

// What the page's handler saw when it resumed; owned by the test, so it outlives the page.
struct Probe
{
    int resumed = 0;
    int resumedWithPage = 0;
    int lastStatus = -1;
    bool finished = false;
};

// A screen as the screens are written: the handler awaits its calls one after another and touches its members
// only behind the guard.
class OrderListPage : public QWidget
{
public:
    OrderListPage(DataServer &server, Probe &probe, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_server(server)
        , m_probe(&probe)
        , m_status(new QLabel(this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(m_status);
    }

    // Kept by the page, as a screen that wants to know whether a load is still running would.
    void startKeepingTheTask() { m_loading = fetchData(); }

    QCoro::Task<> fetchData()
    {
        QPointer<OrderListPage> self = this;
        Probe *probe = m_probe;
        DataServer &server = m_server;

        const HttpReply orders = co_await server.get(QStringLiteral("getOrders"));
        ++probe->resumed;
        probe->lastStatus = orders.status;
        if (!self) {
            probe->finished = true;
            co_return;
        }
        ++probe->resumedWithPage;
        m_orders = orders.array();
        m_status->setText(QStringLiteral("%1 orders").arg(m_orders.size()));
        if (m_orders.isEmpty()) {
            probe->finished = true;
            co_return;
        }

        const QString first = m_orders.first().toObject().value(QStringLiteral("orderNo")).toString();
        const HttpReply detail = co_await server.get(QStringLiteral("getOrder/") + DataServer::segment(first));
        ++probe->resumed;
        probe->lastStatus = detail.status;
        if (!self) {
            probe->finished = true;
            co_return;
        }
        ++probe->resumedWithPage;
        m_detail = detail.object();
        m_status->setText(m_status->text() + QStringLiteral(", first: ") + first);
        probe->finished = true;
    }

    QString statusText() const { return m_status->text(); }
    QJsonObject detail() const { return m_detail; }

private:
    DataServer &m_server;
    Probe *m_probe;
    QLabel *m_status;
    QJsonArray m_orders;
    QJsonObject m_detail;
    QCoro::Task<> m_loading;
};

enum class Ending { Answer, Drop, Timeout };
enum class Closing { Delete, DeleteLater, WithParent };

} // namespace

Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(Closing)

class TestRequestLifetime : public QObject
{
    Q_OBJECT

    static constexpr int waitMs = 10000;
    static constexpr auto ordersBody = R"([{"orderNo":"WO/2412/001"},{"orderNo":"WO/2412/002"}])";

private Q_SLOTS:
    void pageThatStaysShowsBothAnswers()
    {
        HoldingServer server;
        DataServer client(server.baseUrl());
        Probe probe;
        OrderListPage page(client, probe);
        page.fetchData();

        QTRY_COMPARE_WITH_TIMEOUT(server.held(), 1, waitMs);
        server.answerAll(ordersBody);
        QTRY_COMPARE_WITH_TIMEOUT(server.held(), 1, waitMs);
        QCOMPARE(server.targets.value(1), QByteArray("/getOrder/WO%2F2412%2F001"));
        server.answerAll(R"({"orderNo":"WO/2412/001","qty":5})");

        QTRY_VERIFY_WITH_TIMEOUT(probe.finished, waitMs);
        QCOMPARE(probe.resumedWithPage, 2);
        QCOMPARE(page.statusText(), QStringLiteral("2 orders, first: WO/2412/001"));
        QCOMPARE(page.detail().value(QStringLiteral("qty")).toInt(), 5);
    }

    void pageClosedWhileRequestInFlight_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<Closing>("closing");
        QTest::addColumn<bool>("keepTask");
        QTest::newRow("deleted, then answered") << Ending::Answer << Closing::Delete << false;
        QTest::newRow("deleted, then dropped") << Ending::Drop << Closing::Delete << false;
        QTest::newRow("deleted, then timed out") << Ending::Timeout << Closing::Delete << false;
        QTest::newRow("deleted later, then answered") << Ending::Answer << Closing::DeleteLater << false;
        QTest::newRow("window closed, then answered") << Ending::Answer << Closing::WithParent << false;
        QTest::newRow("page kept its task, answered") << Ending::Answer << Closing::Delete << true;
        QTest::newRow("page kept its task, dropped") << Ending::Drop << Closing::Delete << true;
    }
    void pageClosedWhileRequestInFlight()
    {
        QFETCH(Ending, ending);
        QFETCH(Closing, closing);
        QFETCH(bool, keepTask);

        HoldingServer server;
        DataServer client(server.baseUrl());
        client.setTransferTimeoutMs(ending == Ending::Timeout ? 300 : waitMs);
        Probe probe;
        auto window = std::make_unique<QWidget>();
        QPointer<OrderListPage> page = new OrderListPage(client, probe, window.get());
        if (keepTask)
            page->startKeepingTheTask();
        else
            page->fetchData();
        QTRY_COMPARE_WITH_TIMEOUT(server.held(), 1, waitMs);

        switch (closing) {
        case Closing::Delete:
            delete page.data();
            break;
        case Closing::DeleteLater:
            page->deleteLater();
            QTRY_VERIFY_WITH_TIMEOUT(!page, waitMs);
            break;
        case Closing::WithParent:
            window.reset();
            break;
        }
        QVERIFY(!page);

        if (ending == Ending::Answer)
            server.answerAll(ordersBody);
        else if (ending == Ending::Drop)
            server.dropAll();

        QTRY_VERIFY_WITH_TIMEOUT(probe.finished, waitMs);
        QCOMPARE(probe.resumed, 1);
        QCOMPARE(probe.resumedWithPage, 0);
        QCOMPARE(probe.lastStatus, ending == Ending::Answer ? 200 : 0);
        // Without the page there is no second request.
        QCOMPARE(server.targets.count(QByteArray("/getOrders")), server.targets.size());
    }

    void pageClosedBetweenTwoRequests()
    {
        HoldingServer server;
        DataServer client(server.baseUrl());
        Probe probe;
        QPointer<OrderListPage> page = new OrderListPage(client, probe);
        page->fetchData();

        QTRY_COMPARE_WITH_TIMEOUT(server.held(), 1, waitMs);
        server.answerAll(ordersBody);
        QTRY_COMPARE_WITH_TIMEOUT(server.held(), 1, waitMs);
        QCOMPARE(probe.resumedWithPage, 1);

        delete page.data();
        server.answerAll(R"({"orderNo":"WO/2412/001"})");
        QTRY_VERIFY_WITH_TIMEOUT(probe.finished, waitMs);
        QCOMPARE(probe.resumed, 2);
        QCOMPARE(probe.resumedWithPage, 1);
        QCOMPARE(probe.lastStatus, 200);
    }
};

CONEDESK_TEST_MAIN(TestRequestLifetime)
#include "test_request_lifetime.moc"
