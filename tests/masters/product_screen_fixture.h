#pragma once

#include "platform/console.h"
#include "platform/navigator.h"
#include "support/test_data_server.h"
#include "support/ui_helpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

#include <memory>

// What the product screen tests share: a fresh real data server, the window's page stack and the console lines of
// one test, and the two product fields a user sets.
struct ProductScreenFixture
{
    std::unique_ptr<TestDataServer> server;
    std::unique_ptr<Navigator> navigator;
    QStringList consoleLines;

    // False when the data server did not start (its error is in server->errorString()).
    bool startScreens()
    {
        consoleLines.clear();
        setConsoleSink([this](const QString &line) { consoleLines << line; });
        server = std::make_unique<TestDataServer>();
        navigator = std::make_unique<Navigator>();
        navigator->setRouteTable([](const QString &) { return nullptr; });
        navigator->resize(1280, 900);
        navigator->show();
        return server->isRunning();
    }
    void stopScreens()
    {
        navigator.reset();
        server.reset();
        setConsoleSink({});
    }

    static void chooseUnit(QWidget *screen, const QString &unit)
    {
        auto *combo = ui::field<QComboBox>(screen, QStringLiteral("Product Unit"));
        const int index = combo->findText(unit);
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }
    static QString nameShown(QWidget *screen)
    {
        return ui::field<QLineEdit>(screen, QStringLiteral("Product Name"))->text();
    }
};
