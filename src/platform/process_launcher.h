#pragma once

#include <QString>
#include <QStringList>
#include <QCoroTask>

#include <chrono>

// How a launched program ended. `started` is false when it could not be run at all (missing, not executable),
// and `error` then says why. A program that ran and exited with any code, even after a crash, is `finished`.
struct ProcessResult
{
    bool started = false;
    bool finished = false;
    bool crashed = false;
    int exitCode = -1;
    QString error;

    bool ok() const { return finished && !crashed && exitCode == 0; }
};

// Runs a program or script as a non-interactive process: no input, its output and errors thrown away (so a
// chatty script can never block on a full pipe), awaited without blocking the event loop.
class ProcessLauncher
{
public:
    // No limit: wait until the program exits, however long it takes.
    static constexpr std::chrono::milliseconds noTimeout{-1};

    // A relative `program` such as "./start_server.sh" is found from `workingDirectory` (the process's own
    // working directory when empty). If `timeout` passes first, the program is killed and the result carries
    // the error; only callers that can afford a kill should pass one.
    static QCoro::Task<ProcessResult> run(QString program, QStringList arguments = {},
                                          QString workingDirectory = {},
                                          std::chrono::milliseconds timeout = noTimeout);
};
