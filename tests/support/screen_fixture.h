#pragma once

#include "platform/console.h"
#include "platform/navigator.h"
#include "shell/route_table.h"
#include "support/test_data_server.h"

#include <QSize>
#include <QStringList>

#include <memory>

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
    void stopScreens()
    {
        navigator.reset();
        server.reset();
        setConsoleSink({});
    }
};
