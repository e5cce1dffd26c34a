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
    bool firstFrameDrawn() const { return m_firstFrameDrawn; }

    // Opens the window maximized on the first start, then at the size and place it had when last closed.
    void showAsRemembered();
    void rememberGeometry();

Q_SIGNALS:
    // Once, on the turn of the event loop after the window's first frame was painted and put on the screen: what
    // the start does besides opening the login page waits for it.
    void firstFrameShown();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Navigator *m_navigator;
    bool m_firstFrameDrawn = false;
};

// The start's work after the first frame: the faces the login page does not draw are decoded off the window's
// thread (then known to the font provider, so no screen's first opening decodes one), the window's fade buffer is
// made, and the data server's start script runs. The script waits for nothing of the faces.
void afterFirstFrame(MyApp &window);

// Adds every face of the known families to the font database on a worker, then resolves them on the window's
// thread (cheap by then: each file is added once).
QCoro::Task<> addRemainingFaces();

// Where the data server's start script is looked for: beside the client (its application directory), then, for a
// client run from its build tree, the repository root the tree was built from. Never the working folder: a file of
// that name in whatever folder the client was started from must not run. Empty when neither holds the script.
QString findStartScript(const QString &applicationDir, const QString &buildDir, const QString &sourceDir);
// findStartScript for this client: its own directory and the build tree it was built in.
QString startScriptPath();

// Runs the data server's start script (startScriptPath() when none is named) and reports on the console when it
// has exited; the exit code is not examined, and the server itself is never watched.
QCoro::Task<> startNodeServer(QString script = {});
