#pragma once

#include <QWidget>
#include <QCoroTask>

class Navigator;

// The one application window: the page stack on the login screen, with the route table behind push-by-name.
class MyApp : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto startScript = "./start_server.sh";

    explicit MyApp(QWidget *parent = nullptr);

    Navigator *navigator() const { return m_navigator; }

private:
    Navigator *m_navigator;
};

// Runs the data server's start script from the working directory and reports on the console when it has exited;
// the exit code is not examined, and the server itself is never watched.
QCoro::Task<> startNodeServer(QString script = QString::fromLatin1(MyApp::startScript));
