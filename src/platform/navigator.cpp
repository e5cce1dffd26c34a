#include "platform/navigator.h"

#include "platform/console.h"
#include "platform/dialogs.h"

#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QStackedLayout>
#include <QTimer>

namespace {

// The opacity of a page fading in, drawn from one picture of the page taken when the fade first draws: a frame of
// the fade blends that picture over what lies beneath, so the page's widgets are not drawn again for every frame.
// Qt keeps the picture it takes in its pixmap cache and drops it there as soon as any part of the page asks to be
// redrawn (a list that arrives mid-fade, a blinking cursor); ours is then its only holder, and the next frame takes
// the page as it now stands. The blend itself is a plain copy with opacity from one pixel-aligned picture, which
// the raster engine does on this thread, not in spans spread over its thread pool.
class PageFade : public QGraphicsOpacityEffect
{
public:
    explicit PageFade(QWidget *page)
        : QGraphicsOpacityEffect(page)
    {
    }

protected:
    void draw(QPainter *painter) override
    {
        const qreal level = opacity();
        if (level <= 0.0)
            return;
        if (level >= 1.0) {
            drawSource(painter);
            return;
        }
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        if (picture_.isNull() || picture_.isDetached() || picture_.devicePixelRatio() != ratio)
            picture_ = sourcePixmap(Qt::LogicalCoordinates, &offset_, QGraphicsEffect::NoPad);
        if (picture_.isNull())
            return;
        painter->save();
        painter->setOpacity(painter->opacity() * level);
        painter->drawPixmap(offset_, picture_);
        painter->restore();
    }

    void sourceChanged(ChangeFlags flags) override
    {
        if (flags & (SourceDetached | SourceBoundingRectChanged))
            picture_ = QPixmap();
        QGraphicsOpacityEffect::sourceChanged(flags);
    }

private:
    QPixmap picture_;
    QPoint offset_;
};

} // namespace

Navigator::Navigator(QWidget *parent)
    : QWidget(parent)
    , stack_(new QStackedLayout(this))
{
    stack_->setContentsMargins(0, 0, 0, 0);
}

Navigator::~Navigator()
{
    // The pages are children and go with us; their destroyed() must not reach a half-destroyed navigator.
    for (QWidget *page : std::as_const(pages_))
        disconnect(page, nullptr, this, nullptr);
}

void Navigator::prepareFade()
{
    // A fade draws from one picture of its page, as large as the window. A picture's pixels are plain heap memory:
    // the first block of that size freed makes the allocator keep such blocks in its heap from then on instead of
    // handing them back to the system, and the second, made there and written through, stays at hand. The first
    // page opened then takes its picture from memory the process already holds, not from the system page by page.
    const QSize pixels = (QSizeF(size()) * devicePixelRatioF()).toSize();
    for (int round = 0; round < 2 && !pixels.isEmpty(); ++round) {
        QPixmap picture(pixels);
        picture.fill(Qt::transparent);
    }
}

void Navigator::setRouteTable(RouteTable table)
{
    routeTable_ = std::move(table);
}

void Navigator::push(QWidget *screen)
{
    if (!screen)
        return;
    const bool first = pages_.isEmpty();
    pages_.append(screen);
    connect(screen, &QObject::destroyed, this, &Navigator::forgetPage);
    stack_->addWidget(screen);
    if (!first)
        fadeIn(screen);
    showTop();
}

QWidget *Navigator::build(const QString &routeName) const
{
    QWidget *screen = routeTable_ ? routeTable_(routeName) : nullptr;
    if (!screen)
        console(QStringLiteral("Navigator: no screen for the route \"%1\"").arg(routeName));
    return screen;
}

bool Navigator::pushNamed(const QString &routeName)
{
    QWidget *screen = build(routeName);
    if (screen)
        push(screen);
    return screen != nullptr;
}

bool Navigator::pushNamedNextTurn(const QString &routeName)
{
    QWidget *screen = build(routeName);
    if (!screen)
        return false;
    screen->setParent(this);
    screen->hide();
    QTimer::singleShot(0, this, [this, built = QPointer<QWidget>(screen)] {
        if (built)
            push(built);
    });
    return true;
}

void Navigator::closeTop()
{
    if (pages_.size() <= 1) {
        console(QStringLiteral("Navigator: the last page stays open"));
        return;
    }
    QWidget *page = pages_.takeLast();
    disconnect(page, &QObject::destroyed, this, &Navigator::forgetPage);
    stack_->removeWidget(page);
    page->hide();
    page->deleteLater();
    showTop();
}

QWidget *Navigator::top() const
{
    return pages_.isEmpty() ? nullptr : pages_.last();
}

int Navigator::depth() const
{
    return int(pages_.size());
}

QWidget *Navigator::pageAt(int index) const
{
    return index >= 0 && index < pages_.size() ? pages_.at(index) : nullptr;
}

void Navigator::trackDialog(QDialog *dialog)
{
    if (!dialog)
        return;
    dialogs_.removeAll(nullptr);
    if (!dialogs_.contains(dialog))
        dialogs_.append(dialog);
}

QList<QDialog *> Navigator::openDialogs() const
{
    QList<QDialog *> open;
    for (const QPointer<QDialog> &dialog : dialogs_) {
        if (dialog && dialog->isVisible())
            open.append(dialog);
    }
    return open;
}

Navigator *Navigator::of(const QWidget *widget)
{
    for (const QObject *o = widget; o; o = o->parent()) {
        if (auto *navigator = qobject_cast<Navigator *>(const_cast<QObject *>(o)))
            return navigator;
    }
    return nullptr;
}

void Navigator::closeRoute(QWidget *context)
{
    for (QObject *o = context; o; o = o->parent()) {
        if (auto *dialog = qobject_cast<QDialog *>(o)) {
            if (dialog->isVisible()) {
                closeDialog(dialog);
                return;
            }
        }
    }
    Navigator *navigator = of(context);
    if (!navigator) {
        console(QStringLiteral("Navigator: nothing to close from this widget"));
        return;
    }
    const QList<QDialog *> open = navigator->openDialogs();
    if (!open.isEmpty()) {
        closeDialog(open.last());
        return;
    }
    navigator->closeTop();
}

void Navigator::closeDialog(QDialog *dialog)
{
    // Going back closes even an alert that a click outside may not close.
    if (auto *alert = qobject_cast<Alert *>(dialog))
        alert->finish(Alert::Dismissed);
    else
        dialog->done(QDialog::Rejected);
}

void Navigator::fadeIn(QWidget *page)
{
    auto *effect = new PageFade(page);
    effect->setOpacity(0.0);
    page->setGraphicsEffect(effect);
    auto *animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setDuration(FadeMilliseconds);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    // The effect draws the whole page off-screen on every paint: drop it once the page is fully shown.
    connect(animation, &QPropertyAnimation::finished, page, [page, effect] {
        if (page->graphicsEffect() == effect)
            page->setGraphicsEffect(nullptr);
    });
    animation->start();
}

void Navigator::forgetPage(QObject *page)
{
    const bool wasTop = !pages_.isEmpty() && pages_.last() == page;
    pages_.removeIf([page](const QWidget *p) { return static_cast<const QObject *>(p) == page; });
    if (wasTop)
        showTop();
}

void Navigator::showTop()
{
    QWidget *page = top();
    if (page) {
        stack_->setCurrentWidget(page);
        page->show();
    }
    Q_EMIT topChanged(page);
}
