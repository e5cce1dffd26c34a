#include "platform/process_launcher.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

using PendingResult = std::shared_ptr<std::optional<ProcessResult>>;

QCoro::Task<> collectInto(QCoro::Task<ProcessResult> task, PendingResult into)
{
    *into = co_await task;
}

PendingResult start(QCoro::Task<ProcessResult> task)
{
    auto pending = std::make_shared<std::optional<ProcessResult>>();
    collectInto(std::move(task), pending);
    return pending;
}

} // namespace

class TestProcessLauncher : public QObject
{
    Q_OBJECT

    static constexpr int waitMs = 20000;
    std::unique_ptr<QTemporaryDir> m_dir;

    QString writeScript(const QString &name, const QByteArray &body, bool executable = true)
    {
        const QString path = m_dir->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write("#!/bin/sh\n" + body + '\n');
        file.close();
        QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (executable)
            permissions |= QFileDevice::ExeOwner;
        file.setPermissions(permissions);
        return path;
    }

    QString readFile(const QString &name) const
    {
        QFile file(m_dir->filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void exitCodes_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("exits 0") << QByteArray("exit 0") << 0;
        QTest::newRow("exits 3, still finished") << QByteArray("exit 3") << 3;
        QTest::newRow("last command fails") << QByteArray("false") << 1;
        QTest::newRow("floods its output") << QByteArray("yes 'a line of output' | head -c 4000000; "
                                                          "yes 'and errors' | head -c 4000000 >&2; exit 0")
                                           << 0;
        QTest::newRow("reads no input") << QByteArray("read line; exit 0") << 0;
    }
    void exitCodes()
    {
        QFETCH(QByteArray, script);
        QFETCH(int, exitCode);
        const QString path = writeScript(QStringLiteral("run.sh"), script);
        const PendingResult result = start(ProcessLauncher::run(path));
        QTRY_VERIFY_WITH_TIMEOUT(result->has_value(), waitMs);
        QVERIFY(result->value().started);
        QVERIFY(result->value().finished);
        QVERIFY(!result->value().crashed);
        QCOMPARE(result->value().exitCode, exitCode);
        QCOMPARE(result->value().ok(), exitCode == 0);
        QCOMPARE(result->value().error, QString());
    }

    void cannotStart_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("createNonExecutable");
        QTest::newRow("missing script") << "./start_server.sh" << false;
        QTest::newRow("not executable") << "./start_server.sh" << true;
        QTest::newRow("missing program on the path") << "no-such-program-here" << false;
    }
    void cannotStart()
    {
        QFETCH(QString, program);
        QFETCH(bool, createNonExecutable);
        if (createNonExecutable)
            writeScript(QStringLiteral("start_server.sh"), "exit 0", false);
        const PendingResult result = start(ProcessLauncher::run(program, {}, m_dir->path()));
        QTRY_VERIFY_WITH_TIMEOUT(result->has_value(), waitMs);
        QVERIFY(!result->value().started);
        QVERIFY(!result->value().finished);
        QVERIFY(!result->value().ok());
        QVERIFY(!result->value().error.isEmpty());
    }

    // The shell names its script relative to the directory it runs in, as "./start_server.sh".
    void runsFromTheWorkingDirectoryWithArguments()
    {
        writeScript(QStringLiteral("start_server.sh"), R"(pwd > where.txt; printf '%s|' "$@" > args.txt)");
        QStringList arguments{QStringLiteral("--port"), QStringLiteral("3309"), QStringLiteral("a b")};
        const PendingResult result =
            start(ProcessLauncher::run(QStringLiteral("./start_server.sh"), arguments, m_dir->path()));
        QTRY_VERIFY_WITH_TIMEOUT(result->has_value(), waitMs);
        QVERIFY(result->value().ok());
        QCOMPARE(QDir(readFile(QStringLiteral("where.txt")).trimmed()).canonicalPath(),
                 QDir(m_dir->path()).canonicalPath());
        QCOMPARE(readFile(QStringLiteral("args.txt")), QStringLiteral("--port|3309|a b|"));
    }

    // The script can only end once the event loop has run a timer while it was waiting.
    void awaitingKeepsTheEventLoopRunning()
    {
        writeScript(QStringLiteral("wait.sh"), "while [ ! -e go ]; do sleep 0.02; done; exit 0");
        const PendingResult result = start(ProcessLauncher::run(QStringLiteral("./wait.sh"), {}, m_dir->path()));
        QVERIFY(!result->has_value());

        bool fired = false;
        QTimer::singleShot(50, this, [&] {
            fired = true;
            QFile go(m_dir->filePath(QStringLiteral("go")));
            QVERIFY(go.open(QIODevice::WriteOnly));
        });
        QTRY_VERIFY_WITH_TIMEOUT(result->has_value(), waitMs);
        QVERIFY(fired);
        QVERIFY(result->value().ok());
    }

    void crashIsFinishedWithAnError()
    {
        const QString path = writeScript(QStringLiteral("crash.sh"), "kill -SEGV $$");
        const PendingResult result = start(ProcessLauncher::run(path));
        QTRY_VERIFY_WITH_TIMEOUT(result->has_value(), waitMs);
        QVERIFY(result->value().started);
        QVERIFY(result->value().finished);
        QVERIFY(result->value().crashed);
        QVERIFY(!result->value().ok());
        QVERIFY(!result->value().error.isEmpty());
    }

    void timeoutStopsTheProgram()
    {
        const QString path = writeScript(QStringLiteral("forever.sh"), "echo $$ > pid.txt; exec sleep 600");
        const PendingResult result =
            start(ProcessLauncher::run(path, {}, m_dir->path(), std::chrono::milliseconds(300)));
        QTRY_VERIFY_WITH_TIMEOUT(result->has_value(), waitMs);
        QVERIFY(result->value().started);
        QVERIFY(!result->value().finished);
        QVERIFY(result->value().error.contains(QLatin1String("300 ms")));

        const QString pid = readFile(QStringLiteral("pid.txt")).trimmed();
        QVERIFY(!pid.isEmpty());
        // Killed and reaped, not left running or as a zombie.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("/proc/") + pid), waitMs);
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestProcessLauncher)
#include "test_process_launcher.moc"
