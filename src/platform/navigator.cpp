#include "platform/navigator.h"

#include "platform/console.h"
#include "platform/dialogs.h"

#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QStackedLayout>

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

void Navigator::setRouteTable(RouteTable table)
{
    routeTable_ = std::move(table);
}

void Navigator::push(QWidget *screen)
{
    if (!screen)
        return;
    pages_.append(screen);
    connect(screen, &QObject::destroyed, this, &Navigator::forgetPage);
    stack_->addWidget(screen);
    fadeIn(screen);
    showTop();
}

bool Navigator::pushNamed(const QString &routeName)
{
    QWidget *screen = routeTable_ ? routeTable_(routeName) : nullptr;
    if (!screen) {
        console(QStringLiteral("Navigator: no screen for the route \"%1\"").arg(routeName));
        return false;
    }
    push(screen);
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
    auto *effect = new QGraphicsOpacityEffect(page);
    effect->setOpacity(0.0);
    page->setGraphicsEffect(effect);
    auto *animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setDuration(FadeMilliseconds);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    // An opacity effect renders the whole page off-screen on every paint: drop it once the page is fully shown.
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
