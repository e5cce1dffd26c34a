#include "shell/secret_entry.h"

#include "shell/app_services.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroSignal>
#include <QTimer>

#include <chrono>

SecretEntry::SecretEntry(QWidget *screen, SystemSettings::Secret secret, std::initializer_list<QWidget *> controls)
    : m_secret(secret)
    , m_slot(screen, controls)
{
}

QCoro::Task<SecretEntry::Outcome> SecretEntry::check(QString candidate, std::function<void()> onWrong)
{
    auto lease = m_slot.start();
    if (!lease)
        co_return Outcome::NotTaken;
    const SystemSettings::Secret secret = m_secret;
    // The file is read on the window's thread, the key derived on another.
    const QString stored = systemSettings().secretHash(secret);
    QFutureWatcher<SystemSettings::SecretCheck> watcher;
    watcher.setFuture(
        QtConcurrent::run([candidate, stored] { return SystemSettings::checkSecret(candidate, stored); }));
    co_await qCoro(&watcher, &QFutureWatcher<SystemSettings::SecretCheck>::finished);
    if (!lease.screenAlive())
        co_return Outcome::NotTaken;
    const SystemSettings::SecretCheck check = watcher.result();
    if (check.matches) {
        systemSettings().keepStrongerHash(secret, stored, check);
        co_return Outcome::Right;
    }
    if (onWrong)
        onWrong();
    // A timer's signal awaited, not QCoro's timer: the start library, mapped before the first frame, then needs
    // nothing of QCoro's own library.
    QTimer pause;
    pause.setSingleShot(true);
    pause.start(std::chrono::milliseconds(pauseAfterWrongMs));
    co_await qCoro(&pause, &QTimer::timeout);
    co_return lease.screenAlive() ? Outcome::Wrong : Outcome::NotTaken;
}
