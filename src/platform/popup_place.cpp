#include "platform/popup_place.h"

#include <algorithm>

namespace PopupPlace {

QPoint byField(const QRect &field, const QSize &popup, const QRect &room)
{
    int x = field.left();
    x = std::min(x, room.right() + 1 - popup.width());
    x = std::max(x, room.left());
    const int below = field.bottom() + 1 + gap;
    const int above = field.top() - gap - popup.height();
    int y = below;
    if (below + popup.height() > room.bottom() + 1)
        y = above >= room.top() ? above : std::max(room.top(), room.bottom() + 1 - popup.height());
    return {x, y};
}

} // namespace PopupPlace
