#pragma once

#include <QCoroSignal>
#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <QVariant>

#include <optional>

// Carries one firing of a watched signal, or the news that its sender is gone, to an awaiting coroutine. It has no
// parent, so it outlives the sender.
class SignalRelay : public QObject
{
    Q_OBJECT
public:
    void fire(const QVariant &value, bool gone)
    {
        if (m_fired)
            return;
        m_fired = true;
        Q_EMIT fired(value, gone);
    }

Q_SIGNALS:
    void fired(QVariant value, bool gone);

private:
    bool m_fired = false;
};

// Awaits the one-argument `signal` of `object`, or its destruction: nullopt then. An awaited dialog or alert that
// is deleted with its page (never answered) would otherwise keep its awaiting handler suspended for ever. After a
// destruction the handler resumes on a later turn of the event loop, when the page's destruction has finished, so
// its `QPointer` check sees the page gone.
template <typename T, typename Object, typename Signal>
QCoro::Task<std::optional<T>> signalOrGone(Object *object, Signal signal)
{
    auto *relay = new SignalRelay;
    QObject::connect(object, signal, relay, [relay](const T &value) { relay->fire(QVariant::fromValue(value), false); });
    QObject::connect(object, &QObject::destroyed, relay,
                     [relay]() { QTimer::singleShot(0, relay, [relay]() { relay->fire({}, true); }); });
    const auto [value, gone] = co_await qCoro(relay, &SignalRelay::fired);
    relay->deleteLater();
    if (gone)
        co_return std::nullopt;
    co_return value.template value<T>();
}
