// The data server over real HTTP on loopback, side by side with json-server 0.17.4 serving the same customers: the
// customer list ("getcustomers/" against "/customers") and the entry's insert (POST "Customer" against POST
// "/customers") at 1,000, 10,000 and 100,000 stored customers. The machine is shared and noisy, so every figure is
// the median of interleaved pairs (one request to each side, the side going first taking turns) and the ratio is the
// median of the pairs' ratios. The goals: lists and inserts at least 5 times faster than json-server at 10,000
// customers, lists growing no faster than the rows, inserts flat.
//
// json-server is looked for in $CONEDESK_PEERS (a folder holding node_modules/json-server, as the peers' install
// script leaves it; by default "conedesk-peers" in the temporary folder) and run with node. Without it the
// benchmark prints our figures alone.
#include "core/value_codec.h"
#include "routes/all_routes.h"
#include "support/server_http_client.h"
#include "support/test_data_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int listRowsGoal = 10000;
constexpr double speedGoal = 5.0;

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

QString peersFolder()
{
    const QString given = qEnvironmentVariable("CONEDESK_PEERS");
    return given.isEmpty() ? QDir::temp().filePath(QStringLiteral("conedesk-peers")) : given;
}

quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// A customer as the entry screen stores one.
QJsonObject customer(int i)
{
    return QJsonObject{{"custCode", QStringLiteral("C%1").arg(i + 1, 6, 10, QLatin1Char('0'))},
                       {"custName", QStringLiteral("Sri Murugan Cones %1").arg(i)},
                       {"custAddress", QStringLiteral("%1, Mill Road, Tiruppur").arg(i % 300 + 1)},
                       {"custMobile", 9876500000LL + i},
                       {"gstin", QStringLiteral("33ABCDE%1F1Z5").arg(i % 10000, 4, 10, QLatin1Char('0'))},
                       {"custPaytype", i % 3 ? "Credit" : "Cash"},
                       {"pincode", QStringLiteral("6416%1").arg(i % 100, 2, 10, QLatin1Char('0'))},
                       {"date", "2024-12-15 10:00:00.000"},
                       {"modifyDate", ""}};
}

// What the entry screen sends for a new customer.
QJsonObject newCustomer(int i)
{
    return QJsonObject{{"custCode", QStringLiteral("N%1").arg(i, 6, 10, QLatin1Char('0'))},
                       {"custName", QStringLiteral("New %1").arg(i)},
                       {"custAddress", "Road"},
                       {"custMobile", "9876543210"},
                       {"custGSTIN", "33ABCDE1234F1Z5"},
                       {"custPaytype", "Cash"}};
}

// The time a process has run on a CPU, all its threads, in ms (Linux): unlike the time an answer takes, it hardly
// moves when other work crowds the machine.
double cpuMs(qint64 pid)
{
    double ns = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (stat.open(QIODevice::ReadOnly))
            ns += stat.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
}

struct Timed
{
    RawReply reply;
    double ms = 0;
    double cpuMs = 0; // of the server answering
};

RawReply readReplyOf(RawConnection &connection) { return connection.readReply(600000); }
class PlainConnection;
RawReply readReplyOf(PlainConnection &connection);

// A plain blocking HTTP/1.1 client on one kept-alive connection, as a client in another process meets a server:
// it reads straight from the socket into one buffer (sized by Content-Length) and does nothing else meanwhile.
class PlainConnection
{
public:
    explicit PlainConnection(quint16 port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int one = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~PlainConnection()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isConnected() const { return m_fd >= 0 && !m_closed; }

    void send(const QByteArray &bytes)
    {
        qsizetype sent = 0;
        while (m_fd >= 0 && sent < bytes.size()) {
            const ssize_t n = ::send(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0) {
                m_closed = true;
                return;
            }
            sent += n;
        }
    }

    RawReply readReply()
    {
        RawReply reply;
        qsizetype headEnd = -1;
        qsizetype whole = -1;
        for (;;) {
            if (headEnd < 0 && (headEnd = m_received.indexOf("\r\n\r\n")) >= 0) {
                reply.head = m_received.first(headEnd);
                whole = headEnd + 4 + reply.header("Content-Length").toLongLong();
                m_received.reserve(whole);
            }
            if (whole >= 0 && m_received.size() >= whole) {
                reply.body = m_received.mid(headEnd + 4, whole - headEnd - 4);
                m_received.remove(0, whole);
                const QList<QByteArray> statusLine = reply.head.split('\r').first().split(' ');
                reply.status = statusLine.size() > 1 ? statusLine.at(1).toInt() : 0;
                return reply;
            }
            char chunk[1 << 16];
            const ssize_t n = m_fd >= 0 ? ::recv(m_fd, chunk, sizeof chunk, 0) : -1;
            if (n <= 0) {
                m_closed = true;
                reply.closedByServer = true;
                return reply;
            }
            m_received.append(chunk, n);
        }
    }

private:
    int m_fd = -1;
    bool m_closed = false;
    QByteArray m_received;
};

RawReply readReplyOf(PlainConnection &connection) { return connection.readReply(); }

template<typename Connection>
Timed call(Connection &connection, const QByteArray &request, qint64 serverPid = 0)
{
    const double cpuBefore = serverPid ? cpuMs(serverPid) : 0;
    QElapsedTimer timer;
    timer.start();
    connection.send(request);
    Timed timed{readReplyOf(connection), 0, 0};
    timed.ms = double(timer.nsecsElapsed()) / 1e6;
    if (serverPid)
        timed.cpuMs = cpuMs(serverPid) - cpuBefore;
    return timed;
}

// json-server serving a db.json, in its own node process.
class JsonServer
{
public:
    static bool available() { return !node().isEmpty() && QFile::exists(script()); }

    explicit JsonServer(const QByteArray &customers)
    {
        QFile db(m_dir.filePath(QStringLiteral("db.json")));
        if (!db.open(QIODevice::WriteOnly))
            return;
        db.write("{\"customers\": " + customers + "}\n");
        db.close();
        m_port = freePort();
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(node(), {script(), QStringLiteral("--quiet"), QStringLiteral("--host"),
                                 QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QString::number(m_port),
                                 db.fileName()});
        if (!m_process.waitForStarted(10000))
            return;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 120000 && m_process.state() == QProcess::Running) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, m_port);
            if (probe.waitForConnected(200)) {
                m_running = true;
                return;
            }
            QThread::msleep(100);
        }
    }
    ~JsonServer()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool isRunning() const { return m_running; }
    quint16 port() const { return m_port; }
    qint64 pid() const { return m_process.processId(); }

private:
    static QString node() { return QStandardPaths::findExecutable(QStringLiteral("node")); }
    static QString script() { return peersFolder() + QStringLiteral("/node_modules/json-server/lib/cli/bin.js"); }

    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    bool m_running = false;
};

// Our data server as the client meets it: the real executable in its own process (as json-server runs in its own),
// on a database holding `rows` customers.
class OurServer
{
public:
    explicit OurServer(int rows)
    {
        const QString file = m_dir.filePath(QStringLiteral("data.sqlite"));
        {
            DataService service;
            QString error;
            if (!service.open(file, declareAllRoutes, &error)) {
                std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(file), qPrintable(error));
                return;
            }
            const Table &table = *service.registry().findTable(u"customer");
            Transaction transaction(service.storage(), Transaction::Write);
            for (int i = 0; i < rows; ++i) {
                const QJsonObject record = customer(i);
                QVariantMap values;
                for (auto it = record.constBegin(); it != record.constEnd(); ++it)
                    values.insert(it.key(), ValueCodec::fromJson(*table.column(it.key()), it.value()));
                service.storage().insert(table, values);
            }
            transaction.commit();
        }
        m_port = freePort();
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(QStringLiteral(CONEDESK_BINARY_DIR "/dataserver/conedesk-dataserver"),
                        {QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                         QString::number(m_port), QStringLiteral("--db"), file});
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 30000 && m_process.waitForStarted(1000) && m_process.state() == QProcess::Running) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, m_port);
            if (probe.waitForConnected(200))
                return;
            QThread::msleep(50);
        }
        std::fprintf(stderr, "our data server did not start\n");
    }
    ~OurServer()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    quint16 port() const { return m_port; }
    qint64 pid() const { return m_process.processId(); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};

// Both servers holding the same `rows` customers, with one kept-alive connection each.
struct Pair
{
    OurServer ours;
    std::unique_ptr<PlainConnection> toOurs;
    std::unique_ptr<JsonServer> peer;
    std::unique_ptr<PlainConnection> toPeer;
    int inserted = 0;

    explicit Pair(int rows)
        : ours(rows)
    {
        toOurs = std::make_unique<PlainConnection>(ours.port());
        if (!JsonServer::available())
            return;
        const RawReply list = call(*toOurs, RawHttp::request("GET", "/getcustomers/")).reply;
        peer = std::make_unique<JsonServer>(list.body);
        if (peer->isRunning())
            toPeer = std::make_unique<PlainConnection>(peer->port());
        else
            peer.reset();
    }
};

// Kept from a benchmark to the next (the list and the insert share them); gone before the application is.
std::map<int, std::unique_ptr<Pair>> pairs;

Pair &pairOf(int rows)
{
    auto &pair = pairs[rows];
    if (!pair)
        pair = std::make_unique<Pair>(rows);
    return *pair;
}

struct Figure
{
    double ours = 0;
    double peer = 0;  // 0: no peer
    double ratio = 0; // median of peer / ours over the pairs
    double oursCpu = 0;
    double peerCpu = 0;
    double cpuRatio = 0;
};
std::map<std::pair<QString, int>, Figure> figures;

// The kept-alive connection, opened again when the server has closed it (json-server closes one idle for 5 s,
// which a pair of long lists on a crowded machine can take).
PlainConnection &connected(std::unique_ptr<PlainConnection> &connection, quint16 port)
{
    QCoreApplication::processEvents();
    if (!connection || !connection->isConnected())
        connection = std::make_unique<PlainConnection>(port);
    return *connection;
}

// Runs `pairs` interleaved pairs of `oursRequest` and `peerRequest`; the benchmark's time is ours.
void measurePairs(benchmark::State &state, const QString &what, int rows,
                  const std::function<QByteArray(Pair &)> &oursRequest,
                  const std::function<QByteArray(Pair &)> &peerRequest)
{
    Pair &pair = pairOf(rows);
    // Fresh connections (json-server drops one idle for 5 s) and one untimed pair to warm both sides.
    pair.toOurs = std::make_unique<PlainConnection>(pair.ours.port());
    call(*pair.toOurs, oursRequest(pair));
    if (pair.peer) {
        pair.toPeer = std::make_unique<PlainConnection>(pair.peer->port());
        call(*pair.toPeer, peerRequest(pair));
    }
    std::vector<double> ours;
    std::vector<double> peer;
    std::vector<double> ratios;
    std::vector<double> oursCpu;
    std::vector<double> peerCpu;
    std::vector<double> cpuRatios;
    bool oursFirst = true;
    for (auto _ : state) {
        Timed mine;
        Timed theirs;
        const QByteArray mineRequest = oursRequest(pair);
        const QByteArray theirRequest = pair.peer ? peerRequest(pair) : QByteArray();
        if (oursFirst || !pair.peer) {
            mine = call(connected(pair.toOurs, pair.ours.port()), mineRequest, pair.ours.pid());
            if (pair.peer)
                theirs = call(connected(pair.toPeer, pair.peer->port()), theirRequest, pair.peer->pid());
        } else {
            theirs = call(connected(pair.toPeer, pair.peer->port()), theirRequest, pair.peer->pid());
            mine = call(connected(pair.toOurs, pair.ours.port()), mineRequest, pair.ours.pid());
        }
        oursFirst = !oursFirst;
        if (mine.reply.status != 200 || (pair.peer && theirs.reply.status / 100 != 2)) {
            state.SkipWithError(qPrintable(QStringLiteral("answers %1 and %2").arg(mine.reply.status).arg(theirs.reply.status)));
            break;
        }
        state.SetIterationTime(mine.ms / 1000);
        ours.push_back(mine.ms);
        oursCpu.push_back(mine.cpuMs);
        if (pair.peer) {
            peer.push_back(theirs.ms);
            ratios.push_back(theirs.ms / mine.ms);
            peerCpu.push_back(theirs.cpuMs);
            if (mine.cpuMs > 0)
                cpuRatios.push_back(theirs.cpuMs / mine.cpuMs);
        }
    }
    Figure &figure = figures[{what, rows}];
    figure = Figure{median(ours), median(peer), median(ratios), median(oursCpu), median(peerCpu), median(cpuRatios)};
    state.counters["ours_ms"] = figure.ours;
    state.counters["ours_cpu_ms"] = figure.oursCpu;
    if (pair.peer) {
        state.counters["json_server_ms"] = figure.peer;
        state.counters["ratio"] = figure.ratio;
        state.counters["cpu_ratio"] = figure.cpuRatio;
    }
}

void customerList(benchmark::State &state)
{
    measurePairs(
        state, QStringLiteral("list"), int(state.range(0)),
        [](Pair &) { return RawHttp::request("GET", "/getcustomers/"); },
        [](Pair &) { return RawHttp::request("GET", "/customers"); });
}
BENCHMARK(customerList)->Arg(1000)->Iterations(31)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(customerList)->Arg(10000)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(customerList)->Arg(100000)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

void customerInsert(benchmark::State &state)
{
    measurePairs(
        state, QStringLiteral("insert"), int(state.range(0)),
        [](Pair &p) {
            const QByteArray body = QJsonDocument(QJsonObject{{"dataToInsert", newCustomer(p.inserted++)}})
                                        .toJson(QJsonDocument::Compact);
            return RawHttp::request("POST", "/Customer", body,
                                    {{"Idempotency-Key", QUuid::createUuid().toByteArray(QUuid::WithoutBraces)}});
        },
        [](Pair &p) {
            return RawHttp::request("POST", "/customers",
                                    QJsonDocument(newCustomer(p.inserted - 1)).toJson(QJsonDocument::Compact));
        });
}
BENCHMARK(customerInsert)->Arg(1000)->Iterations(41)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(customerInsert)->Arg(10000)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(customerInsert)->Arg(100000)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

// The 10,000-customer list in a server process that took them one POST at a time, as a server meets the day's
// writes: its figures must match the freshly started server's ("list" at 10,000), not grow with the writes taken.
void customerListAfterWrites(benchmark::State &state)
{
    const int rows = int(state.range(0));
    static std::unique_ptr<OurServer> server;
    static std::unique_ptr<PlainConnection> connection;
    if (!server) {
        server = std::make_unique<OurServer>(0);
        connection = std::make_unique<PlainConnection>(server->port());
        for (int i = 0; i < rows; ++i) {
            const QByteArray body = QJsonDocument(QJsonObject{{"dataToInsert", customer(i)}}).toJson(QJsonDocument::Compact);
            const RawReply reply = call(connected(connection, server->port()),
                                        RawHttp::request("POST", "/Customer", body,
                                                         {{"Idempotency-Key",
                                                           QUuid::createUuid().toByteArray(QUuid::WithoutBraces)}}))
                                       .reply;
            if (reply.status != 200) {
                state.SkipWithError("an insert failed");
                return;
            }
        }
    }
    std::vector<double> ms;
    std::vector<double> cpu;
    for (auto _ : state) {
        const Timed timed = call(connected(connection, server->port()), RawHttp::request("GET", "/getcustomers/"),
                                 server->pid());
        if (timed.reply.status != 200) {
            state.SkipWithError("the list failed");
            break;
        }
        state.SetIterationTime(timed.ms / 1000);
        ms.push_back(timed.ms);
        cpu.push_back(timed.cpuMs);
    }
    Figure &figure = figures[{QStringLiteral("written"), rows}];
    figure.ours = median(ms);
    figure.oursCpu = median(cpu);
    state.counters["ours_ms"] = figure.ours;
    state.counters["ours_cpu_ms"] = figure.oursCpu;
    connection.reset();
    server.reset();
}
BENCHMARK(customerListAfterWrites)->Arg(10000)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

// A filtered list on an indexed key: 20 orders of one number out of 10,000 rows.
void declareBenchRoutes(RouteRegistry &r)
{
    r.table(QStringLiteral("bench_order"),
            {text(QStringLiteral("orderNo")), text(QStringLiteral("custName")), text(QStringLiteral("itemName")),
             integer(QStringLiteral("qty")), real(QStringLiteral("rate")), dateTime(QStringLiteral("date"))});
    r.path("GET", QStringLiteral("benchOrder/{orderNo}"),
           Operation::listBy(QStringLiteral("bench_order"), {QStringLiteral("orderNo")}));
}

QJsonObject order(int i)
{
    return QJsonObject{{"orderNo", QStringLiteral("SO/%1").arg(i % 500, 3, 10, QLatin1Char('0'))},
                       {"custName", QStringLiteral("Customer %1").arg(i % 97)},
                       {"itemName", QStringLiteral("Cone %1").arg(i % 13)},
                       {"qty", i % 40 + 1},
                       {"rate", 12.0 + i % 7},
                       {"date", "2024-12-15 10:00:00.000"}};
}

void filteredList(benchmark::State &state)
{
    TestDataServer server(declareBenchRoutes);
    QJsonArray rows;
    for (int i = 0; i < 10000; ++i)
        rows.append(order(i));
    server.seed(QStringLiteral("bench_order"), rows);
    RawConnection connection(server.port());
    int i = 0;
    for (auto _ : state) {
        const QByteArray target = "/benchOrder/" + QUrl::toPercentEncoding(order(i++).value("orderNo").toString());
        const RawReply reply = call(connection, RawHttp::request("GET", target)).reply;
        if (reply.status != 200 || reply.json().array().size() != 20)
            state.SkipWithError("filtered list failed");
    }
}
BENCHMARK(filteredList)->Unit(benchmark::kMicrosecond);

void printSummary()
{
    std::printf("\nSide by side (medians of interleaved pairs; ratio = json-server / ours; time is the answer's\n"
                "time at the client, cpu the answering server's CPU time):\n");
    std::printf("  %-7s %7s %10s %10s %8s %10s %10s %8s\n", "path", "rows", "ours ms", "peer ms", "ratio",
                "ours cpu", "peer cpu", "ratio");
    for (const auto &[key, figure] : figures) {
        const char *goal = "";
        if (figure.peer > 0 && key.second == listRowsGoal)
            goal = figure.ratio >= speedGoal ? "  goal x5 met" : "  goal x5 NOT met";
        if (figure.peer > 0)
            std::printf("  %-7s %7d %10.3f %10.3f %7.2fx %10.3f %10.3f %7.2fx%s\n", qPrintable(key.first), key.second,
                        figure.ours, figure.peer, figure.ratio, figure.oursCpu, figure.peerCpu, figure.cpuRatio, goal);
        else
            std::printf("  %-7s %7d %10.3f %10s %8s %10.3f\n", qPrintable(key.first), key.second, figure.ours, "-", "-",
                        figure.oursCpu);
    }
    const auto growth = [](const QString &what, int from, int to, bool cpu) {
        const auto a = figures.find({what, from});
        const auto b = figures.find({what, to});
        if (a == figures.end() || b == figures.end())
            return 0.0;
        const double first = cpu ? a->second.oursCpu : a->second.ours;
        return first > 0 ? (cpu ? b->second.oursCpu : b->second.ours) / first : 0.0;
    };
    std::printf("  our list from 10,000 to 100,000 rows: x%.2f the time, x%.2f the cpu (linear: x10)\n",
                growth(QStringLiteral("list"), 10000, 100000, false), growth(QStringLiteral("list"), 10000, 100000, true));
    const auto fresh = figures.find({QStringLiteral("list"), listRowsGoal});
    const auto written = figures.find({QStringLiteral("written"), listRowsGoal});
    if (fresh != figures.end() && written != figures.end() && fresh->second.oursCpu > 0)
        std::printf("  our 10,000-row list in the process that took them as 10,000 inserts: x%.2f the cpu of a "
                    "freshly started one (flat: x1)\n",
                    written->second.oursCpu / fresh->second.oursCpu);
    std::printf("  our insert from 1,000 to 100,000 rows: x%.2f the time, x%.2f the cpu (flat: x1)\n",
                growth(QStringLiteral("insert"), 1000, 100000, false), growth(QStringLiteral("insert"), 1000, 100000, true));
    if (!JsonServer::available())
        std::printf("  json-server was not found under %s: our figures only\n", qPrintable(peersFolder()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    pairs.clear();
    printSummary();
    return 0;
}
