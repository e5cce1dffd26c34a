#include "shell/client_library.h"

namespace {
ClientLibrary installedLibrary;
} // namespace

void installClientLibrary(const ClientLibrary &library)
{
    installedLibrary = library;
}

const ClientLibrary &clientLibrary()
{
    return installedLibrary;
}

QWidget *clientScreenFor(const QString &routeName)
{
    return installedLibrary.screenFor ? installedLibrary.screenFor(routeName) : nullptr;
}
