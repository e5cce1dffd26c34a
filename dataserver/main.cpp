#include "core/data_service.h"
#include "core/process_memory.h"
#include "routes/all_routes.h"
#include "routes/core_selftest.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>

int main(int argc, char *argv[])
{
    ProcessMemory::keepFreedMemoryForLargeAnswers();
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("conedesk"));
    QCoreApplication::setApplicationName(QStringLiteral("conedesk-dataserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The local data server of the conedesk office client."));
    parser.addHelpOption();
    const QCommandLineOption hostOption(QStringLiteral("host"), QStringLiteral("Address to listen on."),
                                        QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on."),
                                        QStringLiteral("port"), QStringLiteral("3309"));
    const QCommandLineOption dbOption(QStringLiteral("db"), QStringLiteral("Database file."), QStringLiteral("file"));
    const QCommandLineOption selftestOption(QStringLiteral("selftest"),
                                            QStringLiteral("Also serve the paths the server's own tests use."));
    parser.addOptions({hostOption, portOption, dbOption, selftestOption});
    parser.process(app);

    QHostAddress address;
    if (!address.setAddress(parser.value(hostOption))) {
        std::fprintf(stderr, "conedesk-dataserver: not an address: %s\n", qPrintable(parser.value(hostOption)));
        return 2;
    }
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "conedesk-dataserver: not a port: %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }
    QString database = parser.value(dbOption);
    if (database.isEmpty()) {
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir().mkpath(dir);
        database = QDir(dir).filePath(QStringLiteral("conedesk.sqlite"));
    }

    DataService service;
    QString error;
    const bool selftest = parser.isSet(selftestOption);
    const RouteDeclarer declare = [selftest](RouteRegistry &registry) {
        declareAllRoutes(registry);
        if (selftest)
            declareCoreSelftestRoutes(registry);
    };
    if (!service.open(database, declare, &error)) {
        std::fprintf(stderr, "conedesk-dataserver: %s\n", qPrintable(error));
        return 1;
    }
    if (const QString warning = DataService::listeningWarning(address); !warning.isEmpty()) {
        std::fprintf(stderr, "conedesk-dataserver: %s\n", qPrintable(warning));
        std::fflush(stderr);
    }
    if (!service.listen(address, quint16(port), &error)) {
        std::fprintf(stderr, "conedesk-dataserver: cannot listen on %s:%u: %s\n", qPrintable(address.toString()),
                     port, qPrintable(error));
        return 1;
    }
    std::printf("conedesk-dataserver listening on http://%s:%u/ (database %s)\n", qPrintable(address.toString()),
                unsigned(service.port()), qPrintable(QDir::toNativeSeparators(database)));
    std::fflush(stdout);
    return app.exec();
}
