// Figures of the data server over real HTTP on loopback: listing 10,000 records, 1,000 inserts one after the
// other, and a filtered list. It only prints them.
#include "support/server_http_client.h"
#include "support/test_data_server.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

void declareBenchRoutes(RouteRegistry &r)
{
    r.table(QStringLiteral("bench_order"),
            {text(QStringLiteral("orderNo")), text(QStringLiteral("custName")), text(QStringLiteral("itemName")),
             integer(QStringLiteral("qty")), real(QStringLiteral("rate")), dateTime(QStringLiteral("date"))});
    r.path("POST", QStringLiteral("benchOrder"), Operation::insert(QStringLiteral("bench_order"), QStringLiteral("dataToInsert")));
    r.path("GET", QStringLiteral("benchOrder"), Operation::list(QStringLiteral("bench_order")));
    r.path("GET", QStringLiteral("benchOrder/{orderNo}"),
           Operation::listBy(QStringLiteral("bench_order"), {QStringLiteral("orderNo")}));
}

QJsonObject order(int i)
{
    return QJsonObject{{"orderNo", QStringLiteral("SO/%1").arg(i % 500, 3, 10, QLatin1Char('0'))},
                       {"custName", QStringLiteral("Customer %1").arg(i % 97)},
                       {"itemName", QStringLiteral("Cone %1").arg(i % 13)},
                       {"qty", i % 40 + 1},
                       {"rate", 12.5 + i % 7},
                       {"date", "2024-12-15 10:00:00.000"}};
}

void seedOrders(TestDataServer &server, int count)
{
    QJsonArray rows;
    for (int i = 0; i < count; ++i)
        rows.append(order(i));
    server.seed(QStringLiteral("bench_order"), rows);
}

RawReply call(RawConnection &connection, const QByteArray &verb, const QByteArray &target, const QByteArray &body = {})
{
    connection.send(RawHttp::request(verb, target, body));
    return connection.readReply(60000);
}

void listTenThousand(benchmark::State &state)
{
    TestDataServer server(declareBenchRoutes);
    seedOrders(server, 10000);
    RawConnection connection(server.port());
    for (auto _ : state) {
        const RawReply reply = call(connection, "GET", "/benchOrder");
        if (reply.status != 200)
            state.SkipWithError("list failed");
        benchmark::DoNotOptimize(reply.body.size());
        state.SetBytesProcessed(state.bytes_processed() + reply.body.size());
    }
}
BENCHMARK(listTenThousand)->Unit(benchmark::kMillisecond);

void thousandSequentialInserts(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto server = std::make_unique<TestDataServer>(declareBenchRoutes);
        RawConnection connection(server->port());
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i) {
            const QByteArray body =
                QJsonDocument(QJsonObject{{"dataToInsert", order(i)}}).toJson(QJsonDocument::Compact);
            if (call(connection, "POST", "/benchOrder", body).status != 200) {
                state.SkipWithError("insert failed");
                break;
            }
        }
        state.PauseTiming();
        server.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(thousandSequentialInserts)->Unit(benchmark::kMillisecond)->Iterations(3);

void filteredList(benchmark::State &state)
{
    TestDataServer server(declareBenchRoutes);
    seedOrders(server, 10000);
    RawConnection connection(server.port());
    int i = 0;
    for (auto _ : state) {
        const QByteArray target = "/benchOrder/" + QUrl::toPercentEncoding(order(i++).value("orderNo").toString());
        const RawReply reply = call(connection, "GET", target);
        if (reply.status != 200 || reply.json().array().size() != 20)
            state.SkipWithError("filtered list failed");
    }
}
BENCHMARK(filteredList)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
