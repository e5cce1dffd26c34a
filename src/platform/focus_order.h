#pragma once

#include <QList>
#include <QRect>

class QWidget;

// The order in which Tab goes through a page: the order its parts are read in, top to bottom and left to right
// within a line, whatever order they were made in.
namespace FocusOrder {

// The positions of `rects` in reading order. Parts whose middles lie within the height of the line's first (topmost)
// part share its line and are read left to right; then the next line.
QList<int> readingOrder(const QList<QRect> &rects);

// The parts under `root` that Tab stops at (shown, enabled, taking the focus by Tab; a table once, not the
// editors in its cells), in reading order.
QList<QWidget *> chainOf(const QWidget *root);
// Whether a person types into the part or chooses in it: a line or text field that is not read-only, a drop-down
// or a spin box.
bool takesTyping(const QWidget *part);

// The part of `chain` that stands for `focused`: itself, or the table whose cell editor it is. nullptr when none.
QWidget *memberFor(const QList<QWidget *> &chain, QWidget *focused);

} // namespace FocusOrder
