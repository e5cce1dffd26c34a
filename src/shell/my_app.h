#pragma once

#include <QWidget>
#include <QCoroTask>

class Navigator;

// The one application window: the page stack on the login screen, with the route table behind push-by-name.
class MyApp : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto startScriptName = "start_server.sh";

    // Where the window's size and place are kept between runs (in the preferences file).
    static constexpr auto geometryKey = "windowGeometry";

    explicit MyApp(QWidget *parent = nullptr);

    Navigator *navigator() const { return m_navigator; }

    // Opens the window maximized on the first start, then at the size and place it had when last closed.
    void showAsRemembered();
    void rememberGeometry();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Navigator *m_navigator;
};

// Where the data server's start script is looked for: beside the client (its application directory), then, for a
// client run from its build tree, the repository root the tree was built from. Never the working folder: a file of
// that name in whatever folder the client was started from must not run. Empty when neither holds the script.
QString findStartScript(const QString &applicationDir, const QString &buildDir, const QString &sourceDir);
// findStartScript for this client: its own directory and the build tree it was built in.
QString startScriptPath();

// Runs the data server's start script (startScriptPath() when none is named) and reports on the console when it
// has exited; the exit code is not examined, and the server itself is never watched.
QCoro::Task<> startNodeServer(QString script = {});
