#include "platform/console.h"
#include "shell/my_app.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
void writeScript(const QString &path, const QByteArray &body)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/usr/bin/env bash\n" + body);
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}
} // namespace

// The client runs the start script from its working directory and only reports on the console.
class TestStartUp : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_oldDir;
    QStringList m_console;

private Q_SLOTS:
    void init()
    {
        m_console.clear();
        setConsoleSink([this](const QString &line) { m_console << line; });
        m_oldDir = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        QFile::remove(QStringLiteral("start_server.sh"));
        QFile::remove(QStringLiteral("go"));
    }
    void cleanup()
    {
        QDir::setCurrent(m_oldDir);
        setConsoleSink({});
    }

    void successLineOnlyAfterTheScriptExited()
    {
        writeScript(QStringLiteral("start_server.sh"), "while [ ! -f go ]; do sleep 0.02; done\n");
        auto task = startNodeServer();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        QVERIFY(m_console.isEmpty());
        QFile go(QStringLiteral("go"));
        QVERIFY(go.open(QIODevice::WriteOnly));
        go.close();
        QTRY_COMPARE(m_console, QStringList{QStringLiteral("Data server started successfully")});
    }

    void nonZeroExitStillReportsSuccess()
    {
        writeScript(QStringLiteral("start_server.sh"), "exit 3\n");
        QCoro::waitFor(startNodeServer());
        QCOMPARE(m_console, QStringList{QStringLiteral("Data server started successfully")});
    }

    void missingScriptReportsTheError()
    {
        QCoro::waitFor(startNodeServer());
        QCOMPARE(m_console.size(), 1);
        QVERIFY2(m_console.first().startsWith(QStringLiteral("Failed to start the data server: ")),
                 qPrintable(m_console.first()));
        QVERIFY(m_console.first().size() > QStringLiteral("Failed to start the data server: ").size());
    }
};

QTEST_MAIN(TestStartUp)
#include "test_start_up.moc"
