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

QWidget *clientScreenFor(const QString &routeName, QWidget *parent)
{
    return installedLibrary.screenFor ? installedLibrary.screenFor(routeName, parent) : nullptr;
}
