#include "platform/data_server.h"
#include "platform/preferences.h"
#include "platform/system_settings.h"
#include "shell/app_services.h"
#include "shell/client_library.h"
#include "kit/left_saves.h"
#include "kit/multi_row_save.h"
#include "shell/route_table.h"

// The client library tells the window how it reaches the screens as it loads (shell/client_library.h).
namespace {
void startClientLibrary()
{
    DataServer::shared().setBaseUrl(systemSettings().baseUrl());
    // A save of many rows is kept on disk while it holds part of its document, so a client that stops part way
    // takes it up at its next start.
    MultiRowSave::keepHeldSavesIn(LeftSaves::folderBeside(Preferences::defaultPath()));
}

void resumeLeftSaves(QWidget *window, std::function<void()> sent)
{
    LeftSaves::resumeAll(window, std::move(sent));
}

[[maybe_unused]] const bool clientLibraryInstalled =
    (installClientLibrary({&getPageWidget, &startClientLibrary, &resumeLeftSaves}), true);
} // namespace
