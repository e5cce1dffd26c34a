#include "platform/snack_bar.h"

#include <QEvent>

namespace {
constexpr int BarHeight = 48;
}

SnackBar::SnackBar(QWidget *window)
    : QLabel(window)
{
    setObjectName(QStringLiteral("snackBar"));
    setAccessibleName(QStringLiteral("Snack bar"));
    // Its own colours from its palette: a style sheet of its own would give it a style of its own.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);
    setContentsMargins(16, 0, 16, 0);
    setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    setWordWrap(true);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        hide();
        Q_EMIT expired();
        deleteLater();
    });
    window->installEventFilter(this);
}

SnackBar *SnackBar::showIn(QWidget *anyWidgetInWindow, const QString &text, int milliseconds)
{
    if (!anyWidgetInWindow)
        return nullptr;
    SnackBar *bar = current(anyWidgetInWindow);
    if (!bar)
        bar = new SnackBar(anyWidgetInWindow->window());
    bar->restart(text, milliseconds);
    return bar;
}

SnackBar *SnackBar::current(const QWidget *anyWidgetInWindow)
{
    if (!anyWidgetInWindow)
        return nullptr;
    const QList<SnackBar *> bars =
        anyWidgetInWindow->window()->findChildren<SnackBar *>(QString(), Qt::FindDirectChildrenOnly);
    for (SnackBar *bar : bars) {
        if (bar->timer_.isActive())
            return bar;
    }
    return nullptr;
}

int SnackBar::duration() const
{
    return timer_.interval();
}

bool SnackBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        place();
    return false;
}

void SnackBar::place()
{
    const QRect area = parentWidget()->rect();
    setGeometry(area.left(), area.bottom() + 1 - BarHeight, area.width(), BarHeight);
    raise();
}

void SnackBar::restart(const QString &text, int milliseconds)
{
    setText(text);
    place();
    QLabel::show();
    timer_.start(qMax(0, milliseconds));
}

SnackBar *showSnackBar(QWidget *anyWidgetInWindow, const QString &text, int milliseconds)
{
    return SnackBar::showIn(anyWidgetInWindow, text, milliseconds);
}

QString currentSnackBarText(const QWidget *anyWidgetInWindow)
{
    const SnackBar *bar = SnackBar::current(anyWidgetInWindow);
    return bar ? bar->text() : QString();
}
