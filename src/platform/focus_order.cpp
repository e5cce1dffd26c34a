#include "platform/focus_order.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace FocusOrder {

QList<int> readingOrder(const QList<QRect> &rects)
{
    QList<int> byTop;
    for (int i = 0; i < int(rects.size()); ++i)
        byTop << i;
    std::stable_sort(byTop.begin(), byTop.end(), [&](int a, int b) {
        return rects.at(a).top() != rects.at(b).top() ? rects.at(a).top() < rects.at(b).top()
                                                      : rects.at(a).left() < rects.at(b).left();
    });
    QList<int> order;
    QList<int> line;
    QRect lineBand;
    auto closeLine = [&]() {
        std::stable_sort(line.begin(), line.end(), [&](int a, int b) { return rects.at(a).left() < rects.at(b).left(); });
        order << line;
        line.clear();
    };
    for (int i : byTop) {
        // One line: the part's middle within the line's first part, or that part's middle within this one (a
        // field without a caption stands higher in its row than the captioned fields beside it).
        const QRect &part = rects.at(i);
        const int middle = part.center().y();
        const int bandMiddle = lineBand.center().y();
        const bool sameLine = (middle >= lineBand.top() && middle <= lineBand.bottom())
            || (bandMiddle >= part.top() && bandMiddle <= part.bottom());
        if (!line.isEmpty() && !sameLine)
            closeLine();
        if (line.isEmpty())
            lineBand = rects.at(i);
        line << i;
    }
    if (!line.isEmpty())
        closeLine();
    return order;
}

namespace {

bool insideItemView(const QWidget *w, const QWidget *root)
{
    for (const QWidget *up = w->parentWidget(); up && up != root; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(up))
            return true;
    }
    return false;
}

bool stopsTab(const QWidget *w, const QWidget *root)
{
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy()
        && !qobject_cast<const QScrollBar *>(w) && !insideItemView(w, root);
}

} // namespace

QList<QWidget *> chainOf(const QWidget *root)
{
    QList<QWidget *> parts;
    QList<QRect> rects;
    if (!root || !root->isVisible())
        return parts;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!stopsTab(w, root))
            continue;
        parts << w;
        rects << QRect(w->mapTo(root, QPoint(0, 0)), w->size());
    }
    QList<QWidget *> chain;
    for (int i : readingOrder(rects))
        chain << parts.at(i);
    return chain;
}

QWidget *memberFor(const QList<QWidget *> &chain, QWidget *focused)
{
    for (QWidget *w = focused; w; w = w->parentWidget()) {
        if (chain.contains(w))
            return w;
    }
    return nullptr;
}

bool takesTyping(const QWidget *part)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(part))
        return !line->isReadOnly();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(part))
        return !text->isReadOnly();
    return qobject_cast<const QComboBox *>(part) || qobject_cast<const QAbstractSpinBox *>(part);
}

} // namespace FocusOrder
