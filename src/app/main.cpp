#include "platform/data_server.h"
#include "platform/system_settings.h"
#include "shell/app_services.h"
#include "shell/my_app.h"
#include "shell/theme.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

#include <cstdio>

namespace {
// Sets the login value or the attendance edit password from standard input, so that the clear text never shows
// in a process list or a shell history.
int setSecret(SystemSettings &settings, bool login)
{
    QTextStream in(stdin);
    const QString value = in.readLine();
    if (value.isEmpty()) {
        std::fprintf(stderr, "No value given on standard input: nothing changed\n");
        return 1;
    }
    if (login)
        settings.setLoginValue(value);
    else
        settings.setAttendancePassword(value);
    std::fprintf(stdout, "Stored in %s\n", qPrintable(settings.filePath()));
    return 0;
}
} // namespace

namespace {
void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("conedesk"));
}

// The installer's commands need no display.
int runSettingsCommand(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    nameApplication();
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption setLogin(QStringLiteral("set-login-value"),
                                      QStringLiteral("Read a new login value from standard input and store it."));
    const QCommandLineOption setAttendance(
        QStringLiteral("set-attendance-password"),
        QStringLiteral("Read a new attendance edit password from standard input and store it."));
    parser.addOption(setLogin);
    parser.addOption(setAttendance);
    parser.process(app);
    SystemSettings settings;
    return setSecret(settings, parser.isSet(setLogin));
}
} // namespace

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--set-login-value" || arg == "--set-attendance-password")
            return runSettingsCommand(argc, argv);
    }

    QApplication app(argc, argv);
    nameApplication();

    SystemSettings settings;
    setSystemSettings(&settings);
    DataServer::shared().setBaseUrl(settings.baseUrl());
    Theme::apply(app);

    // bench/ times the start up to the first frame with this: the window opens, and the client quits once it is shown.
    const bool quitAtFirstFrame = app.arguments().contains(QStringLiteral("--quit-at-first-frame"));
    MyApp window;
    // The window opens first; the other faces and the data server's start script come once it is on the screen.
    QObject::connect(&window, &MyApp::firstFrameShown, &app, [quitAtFirstFrame, &window] {
        if (quitAtFirstFrame)
            QCoreApplication::quit();
        else
            afterFirstFrame(window);
    });
    window.showAsRemembered();
    return app.exec();
}
