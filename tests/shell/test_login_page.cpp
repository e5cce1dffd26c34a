#include "platform/navigator.h"
#include "support/test_main.h"
#include "platform/system_settings.h"
#include "shell/app_services.h"
#include "shell/home.h"
#include "shell/login_page.h"
#include "shell/route_table.h"
#include "support/ui_helpers.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

class TestLoginPage : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<SystemSettings> m_settings;
    std::unique_ptr<Navigator> m_navigator;
    LoginPAge *m_login = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        m_settings = std::make_unique<SystemSettings>(m_dir.filePath(QStringLiteral("conedesk.ini")));
        m_settings->setLoginValue(QStringLiteral("Cone Office"));
        setSystemSettings(m_settings.get());
    }
    void cleanupTestCase() { setSystemSettings(nullptr); }

    void init()
    {
        m_navigator = std::make_unique<Navigator>();
        m_navigator->setRouteTable(getPageWidget);
        m_login = new LoginPAge;
        m_navigator->push(m_login);
        m_navigator->resize(1200, 800);
        m_navigator->show();
    }
    void cleanup() { m_navigator.reset(); }

    void login_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("error");
        QTest::newRow("both empty: the user name first") << "" << "" << "Enter a username";
        QTest::newRow("password empty") << "Cone Office" << "" << "Enter a password";
        QTest::newRow("user name empty, password filled") << "" << "Cone Office" << "Enter a username";
        QTest::newRow("trailing blank") << "Cone Office" << "Cone Office " << "Incorrect username or password";
        QTest::newRow("case matters") << "cone office" << "Cone Office" << "Incorrect username or password";
        QTest::newRow("value only in one field") << "someone" << "Cone Office" << "Incorrect username or password";
        QTest::newRow("the same wrong value in both") << "someone" << "someone" << "Incorrect username or password";
    }
    void login()
    {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QString, error);
        ui::fill(m_login, QStringLiteral("Username"), username);
        ui::fill(m_login, QStringLiteral("Password"), password);
        ui::clickButton(m_login, QStringLiteral("LOGIN"));
        QTRY_COMPARE(m_login->errorText(), error);
        QCOMPARE(m_navigator->depth(), 1);
    }

    // One press derives the key once, off the window's thread, with LOGIN disabled until the answer is in.
    void onePressDerivesOnceOffTheWindowsThread()
    {
        ui::fill(m_login, QStringLiteral("Username"), QStringLiteral("Cone Office"));
        ui::fill(m_login, QStringLiteral("Password"), QStringLiteral("Cone Office"));
        QAbstractButton *button = ui::button(m_login, QStringLiteral("LOGIN"));
        const int before = SystemSettings::keyDerivations();
        button->click();
        // The click returned before the derivation finished: the window's thread was not held.
        QVERIFY(!button->isEnabled());
        QCOMPARE(m_navigator->depth(), 1);
        button->click();
        ui::topPage<Home>(m_navigator.get());
        QCOMPARE(SystemSettings::keyDerivations() - before, 1);
        QVERIFY(button->isEnabled());
    }

    void rightValuesOpenHomeAboveAndKeepTheLastError()
    {
        ui::clickButton(m_login, QStringLiteral("LOGIN"));
        QCOMPARE(m_login->errorText(), QStringLiteral("Enter a username"));
        ui::fill(m_login, QStringLiteral("Username"), QStringLiteral("Cone Office"));
        ui::fill(m_login, QStringLiteral("Password"), QStringLiteral("Cone Office"));
        ui::clickButton(m_login, QStringLiteral("LOGIN"));
        ui::topPage<Home>(m_navigator.get());
        QCOMPARE(m_navigator->depth(), 2);
        QCOMPARE(m_navigator->pageAt(0), m_login);
        QCOMPARE(m_login->errorText(), QStringLiteral("Enter a username"));
        // The login page beneath still holds what was typed.
        const auto fields = m_login->findChildren<QLineEdit *>();
        const auto username = std::find_if(fields.begin(), fields.end(), [](QLineEdit *f) {
            return f->accessibleName() == QStringLiteral("Username");
        });
        QVERIFY(username != fields.end());
        QCOMPARE((*username)->text(), QStringLiteral("Cone Office"));
    }

    void enterNeverLogsIn()
    {
        ui::fill(m_login, QStringLiteral("Username"), QStringLiteral("Cone Office"));
        ui::keyClick(m_login, QStringLiteral("Username"), Qt::Key_Return);
        auto *password = ui::field<QLineEdit>(m_login, QStringLiteral("Password"));
        QTRY_VERIFY(password->hasFocus());
        ui::type(m_login, QStringLiteral("Password"), QStringLiteral("Cone Office"));
        ui::keyClick(m_login, QStringLiteral("Password"), Qt::Key_Return);
        QCOMPARE(m_navigator->depth(), 1);
        QVERIFY(!password->hasFocus());
    }

    // The eye is the build's picture of its glyph (so the first frame adds no icon face), and turns with the state.
    void eyeShowsAndHidesThePassword()
    {
        auto *password = ui::field<QLineEdit>(m_login, QStringLiteral("Password"));
        auto *eye = ui::field<QToolButton>(m_login, QStringLiteral("Show password"));
        const auto picture = [eye] { return eye->icon().pixmap(eye->iconSize()).toImage(); };
        QVERIFY(!eye->icon().isNull());
        const QImage showing = picture();
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        ui::clickButton(m_login, QStringLiteral("Show password"));
        QCOMPARE(password->echoMode(), QLineEdit::Normal);
        QVERIFY(!eye->icon().isNull());
        QVERIFY(picture() != showing);
        ui::clickButton(m_login, QStringLiteral("Hide password"));
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QCOMPARE(picture(), showing);
    }

    void defaultValueWorksWhenNothingWasSet()
    {
        QTemporaryDir dir;
        SystemSettings fresh(dir.filePath(QStringLiteral("fresh.ini")));
        setSystemSettings(&fresh);
        ui::fill(m_login, QStringLiteral("Username"), QStringLiteral("admin"));
        ui::fill(m_login, QStringLiteral("Password"), QStringLiteral("admin"));
        ui::clickButton(m_login, QStringLiteral("LOGIN"));
        ui::topPage<Home>(m_navigator.get());
        setSystemSettings(m_settings.get());
    }
};

CONEDESK_TEST_MAIN(TestLoginPage)
#include "test_login_page.moc"
