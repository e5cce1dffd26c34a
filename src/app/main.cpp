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

    MyApp window;
    window.showAsRemembered();
    // The window opens first; the data server's start script runs beside it.
    startNodeServer();
    return app.exec();
}
