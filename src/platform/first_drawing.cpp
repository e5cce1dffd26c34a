#include "platform/first_drawing.h"

#include "platform/signal_or_gone.h"

#include <QCoroSignal>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {
constexpr auto firstDrawingName = "firstDrawing";
}

FirstDrawing::FirstDrawing(QWidget *widget)
    : QObject(widget)
{
    setObjectName(QString::fromLatin1(firstDrawingName));
    widget->installEventFilter(this);
}

FirstDrawing *FirstDrawing::watch(QWidget *widget)
{
    if (FirstDrawing *existing = of(widget))
        return existing;
    return new FirstDrawing(widget);
}

FirstDrawing *FirstDrawing::of(const QWidget *widget)
{
    return widget ? widget->findChild<FirstDrawing *>(QString::fromLatin1(firstDrawingName), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

bool FirstDrawing::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_drawn && watched == parent() && event->type() == QEvent::Paint) {
        m_drawn = true;
        Q_EMIT firstDrawn();
    }
    return QObject::eventFilter(watched, event);
}

QCoro::Task<> FirstDrawing::after(QWidget *widget, int patienceMs)
{
    FirstDrawing *watch = of(widget);
    if (!watch || watch->drawn() || !widget->isVisible())
        co_return;
    // The relay has no parent: it outlives the widget, and fires once, whichever comes first. The drawing is
    // answered on a later turn, never inside the paint.
    auto *relay = new SignalRelay;
    const auto later = [relay](bool gone) {
        QTimer::singleShot(0, relay, [relay, gone]() { relay->fire({}, gone); });
    };
    QObject::connect(watch, &FirstDrawing::firstDrawn, relay, [later]() { later(false); });
    QObject::connect(widget, &QObject::destroyed, relay, [later]() { later(true); });
    QTimer::singleShot(patienceMs, relay, [relay]() { relay->fire({}, false); });
    co_await qCoro(relay, &SignalRelay::fired);
    relay->deleteLater();
}
