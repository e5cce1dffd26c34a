#include "support/test_main.h"

#include "shell/secret_entry.h"
#include "support/test_app_files.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QtTest>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace {

// A check that runs on as the event loop turns: its outcome, once it has one.
struct RunningSecretCheck
{
    std::optional<SecretEntry::Outcome> outcome;
    bool done() const { return outcome.has_value(); }
};

QCoro::Task<> runSecretCheck(SecretEntry &entry, QString candidate, std::shared_ptr<RunningSecretCheck> into,
                  std::function<void()> onWrong = {})
{
    into->outcome = co_await entry.check(candidate, onWrong);
}

std::shared_ptr<RunningSecretCheck> startSecretCheck(SecretEntry &entry, const QString &candidate,
                                                     std::function<void()> onWrong = {})
{
    auto check = std::make_shared<RunningSecretCheck>();
    runSecretCheck(entry, candidate, check, std::move(onWrong));
    return check;
}

} // namespace

// The secrets typed into screens are checked off the window's thread, with the try's controls disabled, and a
// moment longer after a wrong one.
class TestSecretEntry : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestAppFiles> files;
    std::unique_ptr<QWidget> screen;
    QPushButton *submit = nullptr;

private Q_SLOTS:
    void init()
    {
        files = std::make_unique<TestAppFiles>();
        QVERIFY(files->isValid());
        screen = std::make_unique<QWidget>();
        submit = new QPushButton(QStringLiteral("Submit"), screen.get());
    }
    void cleanup()
    {
        screen.reset();
        files.reset();
    }

    // The window's event loop keeps turning while the key is derived, the control stays disabled until the
    // answer is in, and a second try meanwhile is not taken.
    void theWindowTurnsWhileTheKeyIsDerived()
    {
        SecretEntry entry(screen.get(), SystemSettings::Secret::AttendancePassword, {submit});
        int turns = 0;
        QTimer ticking;
        connect(&ticking, &QTimer::timeout, this, [&] { ++turns; });
        ticking.start(1);
        const int before = SystemSettings::keyDerivations();
        const auto check = startSecretCheck(entry, QStringLiteral("1234"));
        QVERIFY(!check->done());
        QVERIFY(!submit->isEnabled());
        const auto second = startSecretCheck(entry, QStringLiteral("1234"));
        QVERIFY(second->done());
        QCOMPARE(*second->outcome, SecretEntry::Outcome::NotTaken);
        QTRY_VERIFY(check->done());
        QCOMPARE(*check->outcome, SecretEntry::Outcome::Right);
        QVERIFY(turns > 1);
        QVERIFY(submit->isEnabled());
        QCOMPARE(SystemSettings::keyDerivations() - before, 1);
    }

    // A wrong one is said at once; the control comes back only after the pause, and a try during the pause is not
    // taken (nothing is derived for it).
    void aWrongOneHoldsTheNextTryBack()
    {
        SecretEntry entry(screen.get(), SystemSettings::Secret::AttendancePassword, {submit});
        QElapsedTimer clock;
        clock.start();
        qint64 saidAt = -1;
        const auto check = startSecretCheck(entry, QStringLiteral("4321"), [&] { saidAt = clock.elapsed(); });
        QTRY_VERIFY(saidAt >= 0);
        QVERIFY(!check->done());
        QVERIFY(!submit->isEnabled());
        const int before = SystemSettings::keyDerivations();
        const auto during = startSecretCheck(entry, QStringLiteral("1234"));
        QCOMPARE(*during->outcome, SecretEntry::Outcome::NotTaken);
        QTRY_VERIFY(check->done());
        QCOMPARE(*check->outcome, SecretEntry::Outcome::Wrong);
        QVERIFY(submit->isEnabled());
        // A coarse timer may end a little early.
        QVERIFY2(clock.elapsed() - saidAt >= SecretEntry::pauseAfterWrongMs * 9 / 10,
                 qPrintable(QString::number(clock.elapsed() - saidAt)));
        QCOMPARE(SystemSettings::keyDerivations(), before);
        const auto after = startSecretCheck(entry, QStringLiteral("1234"));
        QTRY_VERIFY(after->done());
        QCOMPARE(*after->outcome, SecretEntry::Outcome::Right);
    }

    // A right entry against an older install's hash stores one of today's count; the check ran off the window's
    // thread, the file is written on it.
    void aRightOneMakesAnOlderHashStronger()
    {
        const QString older = SystemSettings::hashSecret(QStringLiteral("Cone Office"), 100000);
        {
            QSettings raw(files->settings().filePath(), QSettings::IniFormat);
            raw.setValue(QStringLiteral("security/loginValueHash"), older);
        }
        SecretEntry entry(screen.get(), SystemSettings::Secret::LoginValue, {submit});
        const auto check = startSecretCheck(entry, QStringLiteral("Cone Office"));
        QTRY_VERIFY(check->done());
        QCOMPARE(*check->outcome, SecretEntry::Outcome::Right);
        const QString stored = files->settings().secretHash(SystemSettings::Secret::LoginValue);
        QCOMPARE(stored.section(u'$', 1, 1).toInt(), SystemSettings::hashIterations);
        QVERIFY(SystemSettings::verifySecret(QStringLiteral("Cone Office"), stored));
        QCOMPARE(QSettings(files->settings().filePath(), QSettings::IniFormat)
                     .value(QStringLiteral("security/loginValueHash"))
                     .toString(),
                 stored);
    }

    // The screen closed while its check ran: nothing is said, nothing stored, the entry itself may be gone.
    void aClosedScreenHearsNothing()
    {
        const QString older = SystemSettings::hashSecret(QStringLiteral("5678"), 100000);
        {
            QSettings raw(files->settings().filePath(), QSettings::IniFormat);
            raw.setValue(QStringLiteral("security/attendancePasswordHash"), older);
        }
        auto entry = std::make_unique<SecretEntry>(screen.get(), SystemSettings::Secret::AttendancePassword,
                                                   std::initializer_list<QWidget *>{submit});
        bool said = false;
        const auto wrong = startSecretCheck(*entry, QStringLiteral("0000"), [&] { said = true; });
        entry.reset();
        screen.reset();
        QTRY_VERIFY(wrong->done());
        QCOMPARE(*wrong->outcome, SecretEntry::Outcome::NotTaken);
        QVERIFY(!said);

        screen = std::make_unique<QWidget>();
        entry = std::make_unique<SecretEntry>(screen.get(), SystemSettings::Secret::AttendancePassword);
        const auto right = startSecretCheck(*entry, QStringLiteral("5678"));
        screen.reset();
        QTRY_VERIFY(right->done());
        QCOMPARE(*right->outcome, SecretEntry::Outcome::NotTaken);
        QCOMPARE(files->settings().secretHash(SystemSettings::Secret::AttendancePassword), older);
    }
};

CONEDESK_TEST_MAIN(TestSecretEntry)
#include "test_secret_entry.moc"
