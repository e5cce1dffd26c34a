#pragma once

#include "platform/preferences.h"
#include "platform/system_settings.h"
#include "shell/app_services.h"
#include "support/screen_fixture.h"

#include <QTemporaryDir>

#include <memory>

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

// A screen test whose screen keeps settings or preferences: the screen fixture and fresh files for each test. Start
// it in init(), stop it in cleanup().
struct ScreenWithFilesFixture : ScreenFixture
{
    std::unique_ptr<TestAppFiles> files;

    // False when the files or the data server could not be made; `startFailure()` says which.
    bool startScreensWithFiles(QSize windowSize)
    {
        files = std::make_unique<TestAppFiles>();
        return files->isValid() && startScreens(windowSize);
    }
    QString startFailure() const
    {
        return server ? server->errorString() : QStringLiteral("the test's settings and preferences could not be made");
    }
    void stopScreensWithFiles()
    {
        stopScreens();
        files.reset();
    }
};
