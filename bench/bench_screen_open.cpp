// A click on a side menu entry until the new page's first frame, first and second opening of each screen, in a
// window whose start is done (the theme applied and the remaining faces added, as the client does after its first
// frame). The goal is the first frame within 50 ms of the click; the longest turn of the event loop until then is
// printed beside it, and the longest turn from that frame until the page has faded in (the goal for both: none over
// a frame, 16 ms).
// The window thread's CPU from the click to the first frame, and in the click's own turn, is printed too: on a shared
// machine the wall times move with the other processes' load, the CPU far less.
// The data server runs on a thread of its own with an empty database.
// `bench_screen_open --repeat N route...` opens each route given N times instead and prints the medians, for taking
// one screen apart (under perf, say).
#include "bench_median.h"
#include "platform/console.h"
#include "platform/navigator.h"
#include "platform/preferences.h"
#include "platform/system_settings.h"
#include "shell/app_services.h"
#include "shell/my_app.h"
#include "shell/route_table.h"
#include "shell/theme.h"
#include "support/test_data_server.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

constexpr double frameGoalMs = 50.0;
constexpr double stallGoalMs = 16.0;

struct Opening
{
    double firstFrameMs = -1; // -1: no page came up
    double longestTurnMs = 0;
    double longestFadeTurnMs = 0; // from the first frame until the page is drawn without its fade
    double clickCpuMs = 0;        // the window thread's CPU in the click's turn (the screen's constructor)
    double firstFrameCpuMs = 0;   // the window thread's CPU from the click to the first frame
};

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Sees the first paint of the page on top once it is no longer the page that was there: the frame is on the
// screen on the turn after it. It watches the whole application, as the page may be pushed and painted within one
// call of the event loop.
class FirstPaint : public QObject
{
public:
    FirstPaint(Navigator &navigator, QWidget *before)
        : navigator_(navigator)
        , before_(before)
    {
        qApp->installEventFilter(this);
    }
    ~FirstPaint() override { qApp->removeEventFilter(this); }

    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted && watched->isWidgetType()) {
            QWidget *top = navigator_.top();
            painted = top && top != before_ && (watched == top || top->isAncestorOf(static_cast<QWidget *>(watched)));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Navigator &navigator_;
    QWidget *before_;
};

// Asks for the route as the side menu's click does (the screen is built in the click's turn and pushed on the
// next), then turns the event loop until the page on top has painted.
Opening open(Navigator &navigator, const QString &route)
{
    Opening result;
    FirstPaint paint(navigator, navigator.top());
    QElapsedTimer clock;
    const double cpuAtClick = threadCpuMs();
    clock.start();
    if (!navigator.pushNamedNextTurn(route))
        return result;
    qint64 last = clock.nsecsElapsed();
    result.clickCpuMs = threadCpuMs() - cpuAtClick;
    result.longestTurnMs = double(last) / 1e6; // the click's own turn: the constructor runs in it
    while (!paint.painted && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const qint64 now = clock.nsecsElapsed();
        result.longestTurnMs = std::max(result.longestTurnMs, double(now - last) / 1e6);
        last = now;
    }
    if (!paint.painted)
        return result;
    QCoreApplication::processEvents(); // the flush that puts the painted frame on the screen
    result.firstFrameMs = double(clock.nsecsElapsed()) / 1e6;
    result.firstFrameCpuMs = threadCpuMs() - cpuAtClick;
    last = clock.nsecsElapsed();
    while (navigator.top()->graphicsEffect() && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const qint64 now = clock.nsecsElapsed();
        result.longestFadeTurnMs = std::max(result.longestFadeTurnMs, double(now - last) / 1e6);
        last = now;
    }
    return result;
}

// Opens each route `times` times, closing it between, and prints the medians.
void openRepeatedly(Navigator &navigator, const QStringList &routes, int times)
{
    std::printf("Medians of %d openings: click -> first frame, longest turn, fade's longest turn, CPU to the first "
                "frame / in the click's turn (ms)\n",
                times);
    for (const QString &route : routes) {
        QList<double> frame, turn, fade, frameCpu, clickCpu;
        for (int i = 0; i < times; ++i) {
            const Opening opening = open(navigator, route);
            if (navigator.depth() > 1)
                navigator.closeTop();
            QCoreApplication::processEvents();
            frame << opening.firstFrameMs;
            turn << opening.longestTurnMs;
            fade << opening.longestFadeTurnMs;
            frameCpu << opening.firstFrameCpuMs;
            clickCpu << opening.clickCpuMs;
        }
        std::printf("  %-24s %8.1f %8.1f %8.1f %8.1f / %-8.1f\n", qPrintable(route), median(frame), median(turn),
                    median(fade), median(frameCpu), median(clickCpu));
    }
}

// Opens each screen of the table twice (a first opening of the process and a second) and prints both with the
// slowest of all against the goals.
void openEachTwice(Navigator &navigator)
{
    const QStringList routes{QStringLiteral("/"), QStringLiteral("customer_entry"), QStringLiteral("customer_report"),
                             QStringLiteral("quotation_entry"), QStringLiteral("sales_order_entry"),
                             QStringLiteral("entry_sales"), QStringLiteral("sales_report"),
                             QStringLiteral("non_order_entry_sales")};
    std::printf("Click -> first frame of the new page (goal %.0f ms; longest turn until then and during the fade, goal "
                "%.0f ms)\n",
                frameGoalMs, stallGoalMs);
    std::printf("  %-24s %10s %10s %10s %10s %10s %10s %15s %15s\n", "route", "first ms", "turn ms", "fade ms",
                "second ms", "turn ms", "fade ms", "CPU 1st/click", "CPU 2nd/click");
    double worstFrame = 0;
    double worstTurn = 0;
    for (const QString &route : routes) {
        const Opening first = open(navigator, route);
        navigator.closeTop();
        QCoreApplication::processEvents();
        const Opening second = open(navigator, route);
        navigator.closeTop();
        QCoreApplication::processEvents();
        std::printf("  %-24s %10.1f %10.1f %10.1f %10.1f %10.1f %10.1f %7.1f/%-7.1f %7.1f/%-7.1f\n", qPrintable(route),
                    first.firstFrameMs, first.longestTurnMs, first.longestFadeTurnMs, second.firstFrameMs,
                    second.longestTurnMs, second.longestFadeTurnMs, first.firstFrameCpuMs, first.clickCpuMs,
                    second.firstFrameCpuMs, second.clickCpuMs);
        for (const Opening &opening : {first, second}) {
            worstFrame = std::max(worstFrame, opening.firstFrameMs < 0 ? 1e9 : opening.firstFrameMs);
            worstTurn = std::max({worstTurn, opening.longestTurnMs, opening.longestFadeTurnMs});
        }
    }
    std::printf("Slowest first frame %.1f ms: x%.2f of the goal; longest turn %.1f ms: x%.2f of the goal (1 or less "
                "meets it)\n",
                worstFrame, worstFrame / frameGoalMs, worstTurn, worstTurn / stallGoalMs);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    setConsoleSink([](const QString &) {});
    QTemporaryDir files;
    SystemSettings settings(files.filePath(QStringLiteral("conedesk.ini")));
    Preferences prefs(files.filePath(QStringLiteral("prefs.ini")));
    setSystemSettings(&settings);
    setPreferences(&prefs);

    QThread serverThread;
    serverThread.start();
    auto *serverSide = new QObject;
    serverSide->moveToThread(&serverThread);
    TestDataServer *server = nullptr;
    QMetaObject::invokeMethod(serverSide, [&server] { server = new TestDataServer; }, Qt::BlockingQueuedConnection);

    // The start as the client makes it: the application's theme (its palette, font and style sheet, under which
    // every widget is polished), the window up and drawn, then the faces the login page does not draw and the fade
    // buffer.
    Theme::apply(app);
    auto navigator = std::make_unique<Navigator>();
    navigator->setRouteTable(getPageWidget);
    navigator->resize(1280, 800);
    navigator->push(getPageWidget(QStringLiteral("/")));
    navigator->show();
    if (!QTest::qWaitForWindowExposed(navigator.get()))
        std::fprintf(stderr, "The window was not shown\n");
    QCoro::waitFor(addRemainingFaces());
    navigator->prepareFade();
    QCoreApplication::processEvents();

    const QStringList given = QCoreApplication::arguments().mid(1);
    if (given.size() >= 3 && given.first() == QLatin1String("--repeat"))
        openRepeatedly(*navigator, given.mid(2), std::max(1, given.at(1).toInt()));
    else
        openEachTwice(*navigator);

    navigator.reset();
    QMetaObject::invokeMethod(serverSide, [&server, serverSide] { delete server; delete serverSide; },
                              Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    setSystemSettings(nullptr);
    setPreferences(nullptr);
    setConsoleSink({});
    return 0;
}
