#include "shell/my_app.h"

#include "platform/console.h"
#include "platform/navigator.h"
#include "platform/process_launcher.h"
#include "platform/system_settings.h"
#include "shell/app_services.h"
#include "shell/login_page.h"
#include "shell/route_table.h"

#include <QVBoxLayout>

MyApp::MyApp(QWidget *parent)
    : QWidget(parent)
    , m_navigator(new Navigator)
{
    setWindowTitle(systemSettings().displayName());
    resize(1280, 800);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigator);
    m_navigator->setRouteTable([](const QString &routeName) { return getPageWidget(routeName); });
    m_navigator->push(new LoginPAge);
}

QCoro::Task<> startNodeServer(QString script)
{
    const ProcessResult result = co_await ProcessLauncher::run(script);
    if (result.finished)
        console(QStringLiteral("Data server started successfully"));
    else
        console(QStringLiteral("Failed to start the data server: ") + result.error);
}
