#pragma once

#include "platform/font_provider.h"
#include "platform/preferences.h"
#include "platform/system_settings.h"
#include "shell/app_services.h"
#include "support/screen_fixture.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A test's own system settings and preferences: fresh files in a folder of their own, installed as the client's for
// as long as the object lives. A test starts from the defaults (the firms' particulars, no saved counter) and never
// reads or writes the files of the user who runs it. The screens and documents it shows draw with the house's
// fonts: without them (a build that never ran scripts/install-fonts) their texts come out in stand-in faces, so the
// files count as not made and `failure()` says what to run.
class TestAppFiles
{
public:
    // The families whose own files are missing (each stands in for a Debian face or none), looked up once.
    static const QStringList &missingFonts()
    {
        static const QStringList missing = [] {
            QStringList families;
            const FontProvider provider;
            for (const QString &family : FontProvider::knownFamilies()) {
                const FontProvider::Resolved face = provider.regularFace(family);
                if (!face.loaded() || face.fallback)
                    families << family;
            }
            return families;
        }();
        return missing;
    }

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

    bool isValid() const { return failure().isEmpty(); }
    // Why the files are no test's to use, "" when they are.
    QString failure() const
    {
        if (!m_dir.isValid())
            return QStringLiteral("the test's settings and preferences could not be made");
        if (!missingFonts().isEmpty())
            return QStringLiteral("the fonts %1 are missing: run scripts/install-fonts")
                .arg(missingFonts().join(QStringLiteral(", ")));
        return {};
    }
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
        if (files && !files->isValid())
            return files->failure();
        return server ? server->errorString() : QString();
    }
    void stopScreensWithFiles()
    {
        stopScreens();
        files.reset();
    }
};
