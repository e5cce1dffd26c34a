/*
 * Runs the start script as a child process against a throwaway home directory and a free port,
 * then judges it by its exit code, the files it leaves and what answers on the port. init() must
 * come first, since home(), dataDir() and run() all use the directory and port it sets. cleanup()
 * ends a server that outlived the script, found through its pid file, before the directory goes.
 */
#include "free_port.h"
#include "support/test_main.h"

#include "support/server_http_client.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// start_server.sh as the client runs it: no arguments, from the repository root.
class TestStartScript : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        homeDir = std::make_unique<QTemporaryDir>();
        QVERIFY(home().isValid());
        port = freeLoopbackPort();
        QVERIFY(port != 0);
    }

    void cleanup()
    {
        QFile pidFile(dataDir() + QStringLiteral("/dataserver.pid"));
        if (pidFile.open(QIODevice::ReadOnly)) {
            // Text that is no number gives 0, and kill() with 0 would signal the whole process
            // group of the test, hence the check for a positive pid below.
            const qint64 pid = pidFile.readAll().trimmed().toLongLong();
            // Only the server this test started: a pid of an exited process may already be someone else's.
            QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
            if (pid > 0 && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("conedesk-dataserver"))
                ::kill(pid_t(pid), SIGTERM);
        }
        homeDir.reset();
    }

    void startsTheServerWhenNothingListens()
    {
        QProcess script;
        QCOMPARE(run(script, serverExecutable()), 0);
        // The script returns only once the server listens.
        const RawReply reply = RawHttp::send(port, "GET", "/noSuchPath");
        // An unknown path is enough to show that the server speaks HTTP, and it needs no data.
        QCOMPARE(reply.status, 404);
        QVERIFY(!reply.json().object().value(QStringLiteral("error")).toString().isEmpty());
        QCOMPARE(script.readAllStandardOutput(), QByteArray());

        QFile log(dataDir() + QStringLiteral("/dataserver.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray logged = log.readAll();
        QVERIFY2(logged.contains("listening on http://127.0.0.1:" + QByteArray::number(port)), logged.constData());
        // The database is in the user's data directory, not in the working directory.
        QVERIFY(QFile::exists(dataDir() + QStringLiteral("/conedesk.sqlite")));
    }

    void leavesARunningServerAlone()
    {
        QTcpServer listening;
        QVERIFY(listening.listen(QHostAddress::LocalHost, port));
        QTemporaryDir tools;
        const QString marker = tools.filePath(QStringLiteral("started"));
        const QString fake = tools.filePath(QStringLiteral("fake-server"));
        QFile fakeFile(fake);
        QVERIFY(fakeFile.open(QIODevice::WriteOnly));
        fakeFile.write("#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n");
        fakeFile.close();
        QVERIFY(fakeFile.setPermissions(fakeFile.permissions() | QFileDevice::ExeOwner));

        QProcess script;
        QCOMPARE(run(script, fake), 0);
        QVERIFY(!QFile::exists(marker));
        QVERIFY(!QFile::exists(dataDir() + QStringLiteral("/dataserver.pid")));
    }

    void failsWhenTheServerCannotStart()
    {
        QProcess script;
        // Exactly 1 is expected: run() gives -1 for a script that hung or crashed, so those cannot
        // pass as the script's own failure.
        QCOMPARE(run(script, home().filePath(QStringLiteral("missing-executable"))), 1);
        QCOMPARE(RawConnection(port).isConnected(), false);
    }

private:
    QString dataDir() const { return home().filePath(QStringLiteral("data/conedesk/conedesk-dataserver")); }

    int run(QProcess &script, const QString &executable)
    {
        // The system environment is kept because the script needs PATH for its tools; the
        // variables set here override the user's own directories.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home().path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home().filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("CONEDESK_PORT"), QString::number(port));
        env.insert(QStringLiteral("CONEDESK_DATASERVER"), executable);
        script.setProcessEnvironment(env);
        script.setWorkingDirectory(QStringLiteral(CONEDESK_SOURCE_DIR));
        // Created before the start, so the end of a quick script cannot be missed.
        QSignalSpy finished(&script, &QProcess::finished);
        script.start(QStringLiteral("./start_server.sh"), {});
        if (!finished.wait(30000))
            return -1;
        return script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1;
    }

    QTemporaryDir &home() const { return *homeDir; }

    // Held by pointer so that each case gets a new directory; resetting it deletes the old one
    // with its contents.
    std::unique_ptr<QTemporaryDir> homeDir;
    quint16 port = 0;
};

CONEDESK_TEST_GUILESS_MAIN(TestStartScript)
#include "test_start_script.moc"
