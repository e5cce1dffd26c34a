#include "platform/data_server.h"
#include "platform/system_settings.h"
#include "shell/app_services.h"
#include "shell/client_library.h"
#include "shell/route_table.h"

// The client library tells the window how it reaches the screens as it loads (shell/client_library.h).
namespace {
void startClientLibrary()
{
    DataServer::shared().setBaseUrl(systemSettings().baseUrl());
}

[[maybe_unused]] const bool clientLibraryInstalled =
    (installClientLibrary({&getPageWidget, &startClientLibrary}), true);
} // namespace
