#pragma once

#include <QString>
#include <functional>

// The console of the client: every diagnostic line the screens write goes through here (stdout, flushed at once).
// A test can install a sink to capture the lines; the sink replaces stdout until it is removed.
void console(const QString &line);

using ConsoleSink = std::function<void(const QString &)>;
void setConsoleSink(ConsoleSink sink);
