#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window that belongs to a field opens (a date field's calendar): just under the field, its left edge at
// the field's, when it fits in the room below; else just over it; moved in from the room's sides, and kept inside
// the room at the top when it fits neither way. All in the same (global) coordinates.
namespace PopupPlace {

inline constexpr int gap = 2;

QPoint byField(const QRect &field, const QSize &popup, const QRect &room);

} // namespace PopupPlace
