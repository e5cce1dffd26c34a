#pragma once

#include "platform/preferences.h"
#include "platform/system_settings.h"
#include "shell/app_services.h"

#include <QTemporaryDir>

// A test's own system settings and preferences: fresh files in a folder of their own, installed as the client's for
// as long as the object lives. A test starts from the defaults (the firms' particulars, no saved counter) and never
// reads or writes the files of the user who runs it.
class TestAppFiles
{
public:
    TestAppFiles()
        : m_settings(m_dir.filePath(QStringLiteral("settings.ini"))),
          m_preferences(m_dir.filePath(QStringLiteral("preferences.ini")))
    {
        setSystemSettings(&m_settings);
        setPreferences(&m_preferences);
    }
    ~TestAppFiles()
    {
        setPreferences(nullptr);
        setSystemSettings(nullptr);
    }
    TestAppFiles(const TestAppFiles &) = delete;
    TestAppFiles &operator=(const TestAppFiles &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    SystemSettings &settings() { return m_settings; }
    Preferences &preferences() { return m_preferences; }

private:
    QTemporaryDir m_dir; // first: the files below live in it
    SystemSettings m_settings;
    Preferences m_preferences;
};
