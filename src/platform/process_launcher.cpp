#include "platform/process_launcher.h"

#include <QProcess>
#include <QCoroProcess>
#include <QCoroSignal>

#include <memory>

QCoro::Task<ProcessResult> ProcessLauncher::run(QString program, QStringList arguments, QString workingDirectory,
                                                std::chrono::milliseconds timeout)
{
    ProcessResult result;
    // Held by the coroutine frame, which lives until the program exits even when nobody awaits the result.
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    if (!workingDirectory.isEmpty())
        process->setWorkingDirectory(workingDirectory);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());

    process->start();
    // A program that cannot be run never emits started(): waiting for that signal alone would sit out the whole
    // start timeout. The state leaves Starting either way.
    while (process->state() == QProcess::Starting) {
        const auto changed = co_await qCoro(process.get(), &QProcess::stateChanged, std::chrono::seconds(30));
        if (!changed)
            break;
    }
    const bool started = process->state() != QProcess::Starting
        && (process->state() == QProcess::Running || process->error() != QProcess::FailedToStart);
    if (!started || process->error() == QProcess::FailedToStart) {
        result.error = process->errorString();
        co_return result;
    }
    result.started = true;

    if (process->state() != QProcess::NotRunning) {
        const auto exited = co_await qCoro(process.get(), &QProcess::finished, timeout);
        if (!exited) {
            result.error = QStringLiteral("%1 did not exit within %2 ms and was stopped")
                               .arg(program)
                               .arg(timeout.count());
            process->kill();
            co_await qCoro(process.get(), &QProcess::finished, std::chrono::seconds(5));
            co_return result;
        }
    }

    result.finished = true;
    result.crashed = process->exitStatus() == QProcess::CrashExit;
    result.exitCode = process->exitCode();
    if (result.crashed)
        result.error = process->errorString();
    co_return result;
}
