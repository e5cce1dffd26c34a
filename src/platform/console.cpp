#include "platform/console.h"

#include <cstdio>

namespace {
ConsoleSink &sink()
{
    static ConsoleSink current;
    return current;
}
} // namespace

void console(const QString &line)
{
    if (sink()) {
        sink()(line);
        return;
    }
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void setConsoleSink(ConsoleSink newSink)
{
    sink() = std::move(newSink);
}
