#pragma once

#include "platform/console.h"
#include "platform/navigator.h"
#include "shell/route_table.h"
#include "support/test_data_server.h"

#include <QSize>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>

// Whether a screen has done what it does on opening: a report's first fetch, an entry's start-up reads, a
// register's first load, whichever of them the screen tells.
template <typename Screen>
bool openingDone(const Screen *screen)
{
    if constexpr (requires { screen->hasFetched(); })
        return screen->hasFetched();
    else if constexpr (requires { screen->startUpFinished(); })
        return screen->startUpFinished();
    else if constexpr (requires { screen->loadFinished(); })
        return screen->loadFinished();
    else if constexpr (requires { screen->registerArrived(); })
        return screen->registerArrived();
    else
        static_assert(sizeof(Screen) == 0, "the screen tells no end of its opening: use openLoadedWhen");
}

// What a screen test needs around its screen: a fresh real data server, the window's page stack (opening screens
// by route name through the route table, as the window does) and the console lines of one test. Start it in init(), stop it in cleanup().
struct ScreenFixture
{
    std::unique_ptr<TestDataServer> server;
    std::unique_ptr<Navigator> navigator;
    QStringList consoleLines;

    // False when the data server did not start (its error is in server->errorString()).
    bool startScreens(QSize windowSize = QSize(1280, 900))
    {
        consoleLines.clear();
        setConsoleSink([this](const QString &line) { consoleLines << line; });
        server = std::make_unique<TestDataServer>();
        navigator = std::make_unique<Navigator>();
        navigator->setRouteTable(getPageWidget);
        navigator->resize(windowSize);
        navigator->show();
        return server->isRunning();
    }
    // A screen made of `args`, pushed as the window opens one, once its opening is done (openingDone). A wait that
    // runs out fails the test; the screen comes back all the same, for the checks that follow to tell more.
    template <typename Screen, typename... Args>
    Screen *openLoaded(Args &&...args)
    {
        return openLoadedWhen<Screen>([](const Screen *screen) { return openingDone(screen); },
                                      std::forward<Args>(args)...);
    }
    // The same, waiting for `loaded(screen)` instead.
    template <typename Screen, typename Loaded, typename... Args>
    Screen *openLoadedWhen(Loaded loaded, Args &&...args)
    {
        auto *screen = new Screen(std::forward<Args>(args)...);
        navigator->push(screen);
        [&] { QTRY_VERIFY(std::invoke(loaded, screen)); }();
        return screen;
    }

    // A second window on the same data server, as another desk of the office has it open: `Screen` pushed there
    // once its opening is done. Two desks saving at once are two screens of these windows.
    std::unique_ptr<Navigator> otherDesk;
    template <typename Screen, typename... Args>
    Screen *openAtOtherDesk(Args &&...args)
    {
        if (!otherDesk) {
            otherDesk = std::make_unique<Navigator>();
            otherDesk->setRouteTable(getPageWidget);
            otherDesk->resize(navigator->size());
            otherDesk->show();
        }
        auto *screen = new Screen(std::forward<Args>(args)...);
        otherDesk->push(screen);
        [&] { QTRY_VERIFY(openingDone(screen)); }();
        return screen;
    }

    void stopScreens()
    {
        otherDesk.reset();
        navigator.reset();
        server.reset();
        setConsoleSink({});
    }
};
