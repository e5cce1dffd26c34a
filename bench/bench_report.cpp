// The customer report at 1k, 10k and 100k records: how long a keystroke in its search takes to update the table
// and the suggestions, and the longest stall of the window while the list loads. The budget of both is one frame
// (16 ms); the counters give the measured time and its ratio to the budget (below 1 is within it).
#include "masters/customer_report.h"
#include "platform/console.h"
#include "platform/navigator.h"
#include "platform/type_ahead_field.h"
#include "support/test_data_server.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr double frameBudgetMs = 16.0;

QJsonArray customers(int count)
{
    QJsonArray rows;
    const QDateTime first(QDate(2020, 1, 1), QTime(9, 0));
    for (int i = 0; i < count; ++i) {
        rows.append(QJsonObject{{"custCode", QStringLiteral("C%1").arg(i + 1, 3, 10, QLatin1Char('0'))},
                                {"custName", QStringLiteral("Customer %1 Traders").arg(i % 997)},
                                {"custAddress", QStringLiteral("%1 Mill Road, Erode").arg(i % 300)},
                                {"custMobile", 9000000000.0 + i},
                                {"date", first.addSecs(i * 60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))}});
    }
    return rows;
}

// The longest gap between two turns of the event loop while `done` is false.
double longestStallMs(const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 worst = 0;
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, now - last);
        last = now;
    }
    return double(worst) / 1e6;
}

// The data server runs on a thread of its own, as it runs in a process of its own for the office: the stalls
// measured are the window's, not the time the server takes to answer.
struct ReportFixture
{
    QThread serverThread;
    QObject *serverSide = nullptr;
    TestDataServer *server = nullptr;
    std::unique_ptr<Navigator> navigator;

    explicit ReportFixture(int records)
    {
        setConsoleSink([](const QString &) {});
        serverThread.start();
        serverSide = new QObject;
        serverSide->moveToThread(&serverThread);
        const QJsonArray rows = customers(records);
        QMetaObject::invokeMethod(
            serverSide,
            [this, rows]() {
                server = new TestDataServer;
                server->seed(QStringLiteral("customer"), rows);
            },
            Qt::BlockingQueuedConnection);
        navigator = std::make_unique<Navigator>();
        navigator->setRouteTable([](const QString &) { return nullptr; });
        navigator->resize(1280, 800);
        navigator->show();
        // The window is up and drawn before any report opens: its first drawing is not a report's load.
        if (!QTest::qWaitForWindowExposed(navigator.get()))
            qWarning("The window was not shown");
        QCoreApplication::processEvents();
    }
    ~ReportFixture()
    {
        navigator.reset();
        QMetaObject::invokeMethod(serverSide, [this]() { delete server; delete serverSide; },
                                  Qt::BlockingQueuedConnection);
        serverThread.quit();
        serverThread.wait();
        setConsoleSink({});
    }
};

void BM_CustomerReportLoadStall(benchmark::State &state)
{
    ReportFixture fixture(int(state.range(0)));
    double worst = 0;
    for (auto _ : state) {
        auto *report = new CustomerReport;
        fixture.navigator->push(report);
        const double stall = longestStallMs([report] { return report->hasFetched() && report->shownRecords().size() > 0; });
        worst = std::max(worst, stall);
        fixture.navigator->closeTop();
        QCoreApplication::processEvents();
    }
    state.counters["stall_ms"] = worst;
    state.counters["stall_per_frame"] = worst / frameBudgetMs;
}

void BM_CustomerReportKeystroke(benchmark::State &state)
{
    ReportFixture fixture(int(state.range(0)));
    auto *report = new CustomerReport;
    fixture.navigator->push(report);
    while (!report->hasFetched())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    auto *search = report->searchField();
    search->setFocus();
    report->generate(); // from here every change of the text filters the table
    QElapsedTimer clock;
    double total = 0;
    int strokes = 0;
    for (auto _ : state) {
        search->clear();
        QCoreApplication::processEvents();
        clock.start();
        QTest::keyClick(search, Qt::Key_C);
        QTest::keyClick(search, Qt::Key_U);
        QCoreApplication::processEvents();
        total += double(clock.nsecsElapsed()) / 1e6 / 2;
        strokes += 2;
        benchmark::DoNotOptimize(search->shownTexts().size());
    }
    const double perStroke = strokes ? total * 2 / strokes : 0;
    state.counters["keystroke_ms"] = perStroke;
    state.counters["keystroke_per_frame"] = perStroke / frameBudgetMs;
}

BENCHMARK(BM_CustomerReportKeystroke)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CustomerReportLoadStall)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
