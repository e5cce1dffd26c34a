#pragma once

#include <QColor>
#include <QMargins>
#include <QPainterPath>

class QPainter;
class QWidget;

// The look of the fields, the raised buttons and the icon buttons, drawn by a style over the platform's own: a
// field (a line edit, a drop-down or a text box) is white with a rounded black border, blue and wider with the
// focus; a raised button (`Theme::styleRaised`) is its colour with white text and an amber ring with the focus; an
// icon button is flat, shaded under the mouse and ringed with the focus (white on a bar, `Theme::styleOnBar`). No
// style sheet is involved, so putting a widget under another parent restyles nothing.
namespace ThemeLook {

// A rounded box: its border's width, colour and radius, what lies between the border and the contents, and its fill.
struct Box
{
    int border = 0;
    int radius = 0;
    QMargins padding;
    QColor borderColour = Qt::transparent;
    QColor fill = Qt::transparent;

    // What the border and padding take from each side.
    QMargins frame() const { return QMargins(border, border, border, border) + padding; }
};

enum class Kind { None, Field, Raised, Tool };

// What a widget is drawn as: fields are line edits (but the ones inside a spin box or a drop-down), drop-downs and
// text boxes; raised buttons carry the property `raisedProperty`; every tool button is an icon button.
Kind kindOf(const QWidget *widget);

// The boxes by state: with the focus or not, under the mouse or not (only icon buttons shade).
Box fieldBox(bool focused);
Box raisedBox(bool focused, const QColor &fill);
Box toolBox(bool focused, bool hovered, bool onBar);

// Draws the box into `rect`: the fill inside the middle of the border, then the border, both antialiased.
void paintBox(QPainter *painter, const QRect &rect, const Box &box);
// The outline the fill of a box with that border and radius is drawn to, in `rect`: a rounded rectangle through the
// middle of the border.
QPainterPath fillOutline(const QRectF &rect, qreal border, qreal radius);

// The opaque colour `top` shows as when it is drawn over the opaque `under`, to the pixel as the raster engine
// blends it. `top` itself when it is opaque, or when `under` is not.
QColor shownOver(const QColor &top, const QColor &under);

inline constexpr const char *raisedProperty = "raised";
inline constexpr const char *onBarProperty = "onBar";
// The colour a widget with a styled background is filled with (`Theme::fillBackground`).
inline constexpr const char *fillProperty = "themeFill";
// The drop-down's arrow button at the right of its field.
inline constexpr int dropDownWidth = 16;

} // namespace ThemeLook
