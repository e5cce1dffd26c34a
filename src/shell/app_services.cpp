#include "shell/app_services.h"

#include "platform/font_provider.h"
#include "platform/preferences.h"
#include "platform/system_settings.h"

#include <memory>

namespace {
SystemSettings *installedSettings = nullptr;
Preferences *installedPreferences = nullptr;
} // namespace

SystemSettings &systemSettings()
{
    if (installedSettings)
        return *installedSettings;
    static SystemSettings fallback;
    return fallback;
}

void setSystemSettings(SystemSettings *settings)
{
    installedSettings = settings;
}

Preferences &preferences()
{
    if (installedPreferences)
        return *installedPreferences;
    static Preferences fallback;
    return fallback;
}

void setPreferences(Preferences *preferences)
{
    installedPreferences = preferences;
}

FontProvider &fontProvider()
{
    static FontProvider provider;
    return provider;
}
