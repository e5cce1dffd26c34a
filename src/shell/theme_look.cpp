#include "shell/theme_look.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace ThemeLook {

Kind kindOf(const QWidget *widget)
{
    if (!widget)
        return Kind::None;
    if (qobject_cast<const QToolButton *>(widget))
        return Kind::Tool;
    if (qobject_cast<const QPushButton *>(widget))
        return widget->property(raisedProperty).toBool() ? Kind::Raised : Kind::None;
    if (qobject_cast<const QLineEdit *>(widget)) {
        // The line edit inside a spin box or a drop-down is part of it, drawn by it.
        const QWidget *parent = widget->parentWidget();
        if (qobject_cast<const QAbstractSpinBox *>(parent) || qobject_cast<const QComboBox *>(parent))
            return Kind::None;
        return Kind::Field;
    }
    if (qobject_cast<const QComboBox *>(widget) || qobject_cast<const QPlainTextEdit *>(widget))
        return Kind::Field;
    return Kind::None;
}

Box fieldBox(bool focused)
{
    Box box;
    box.border = focused ? 2 : 1;
    box.radius = 4;
    box.padding = QMargins(4, 4, 4, 4);
    box.borderColour = focused ? Theme::focusedBorder : QColor(Qt::black);
    box.fill = Qt::white;
    return box;
}

Box raisedBox(bool focused, const QColor &fill)
{
    Box box;
    box.border = 3;
    box.radius = 4;
    box.padding = QMargins(13, 5, 13, 5);
    box.borderColour = focused ? Theme::focusRing : QColor(Qt::transparent);
    box.fill = fill;
    return box;
}

Box toolBox(bool focused, bool hovered, bool onBar)
{
    Box box;
    box.border = 2;
    box.radius = 4;
    box.borderColour = focused ? (onBar ? QColor(Qt::white) : Theme::focusedBorder) : QColor(Qt::transparent);
    // An icon button on a bar is not shaded under the mouse.
    box.fill = hovered && !onBar ? QColor(0, 0, 0, 20) : QColor(Qt::transparent);
    return box;
}

QPainterPath fillOutline(const QRectF &rect, qreal border, qreal radius)
{
    QPainterPath path;
    const qreal half = border / 2.0;
    const qreal arc = 2 * radius - border;
    qreal y = rect.top() + half;
    path.moveTo(rect.left() + radius, y);
    path.lineTo(rect.right() - radius, y);
    qreal x = rect.right() - half;
    path.arcTo(x - 2 * radius + border, y, arc, arc, 90, -90);
    path.lineTo(x, rect.bottom() - radius);
    y = rect.bottom() - half;
    path.arcTo(x - 2 * radius + border, y - 2 * radius + border, arc, arc, 0, -90);
    path.lineTo(rect.left() + radius, y);
    x = rect.left() + half;
    path.arcTo(x, rect.bottom() - 2 * radius + int(border) / 2, arc, arc, 270, -90);
    path.lineTo(x, rect.top() + radius);
    path.arcTo(x, rect.top() + int(border) / 2, arc, arc, 180, -90);
    path.closeSubpath();
    return path;
}

namespace {

// Whether what is drawn lands on whole device pixels (shifted by whole pixels, nothing scaled) and is set over what
// is under it as it is drawn (no opacity, no other composition).
bool onWholePixels(const QPainter *painter)
{
    if (painter->opacity() != 1.0 || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QTransform device = painter->deviceTransform();
    return device.type() <= QTransform::TxTranslate && device.dx() == qRound(device.dx())
           && device.dy() == qRound(device.dy());
}

// Whether the fill of `box` can be drawn by `fillUnderBorder`: the border and the fill opaque, the border no wider
// than the corners' radius, the box taller than its two corners (so that the left and right borders are there to
// cover what the corners' arcs leave beside them), on whole pixels.
bool fillIsCoveredBeyondCorners(const QPainter *painter, const QRect &rect, const Box &box, int radius)
{
    return radius > 0 && box.border > 0 && box.border <= radius && rect.height() > 2 * radius
           && box.fill.alpha() == 255 && box.borderColour.alpha() == 255 && onWholePixels(painter);
}

// The fill of `fillOutline`, drawn as its pixels come out. Beyond the four corner squares (radius by radius) every
// pixel of the outline is either wholly inside it, set as it is, or under the opaque border drawn after it; in each
// corner square the outline's own arc is filled, closed along the square's inner edges (whole pixels, so what lies
// on them adds nothing to the square's pixels). So the antialiased fill runs over four small corners, not every row
// of the box.
void fillUnderBorder(QPainter *painter, const QRect &rect, int border, int radius, const QColor &fill)
{
    const int r = radius, b = border;
    const qreal half = b / 2.0, arc = 2 * r - b;
    const qreal left = rect.x(), top = rect.y(), right = rect.x() + rect.width(), bottom = rect.y() + rect.height();
    const int w = rect.width(), h = rect.height();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(QRect(rect.x() + r, rect.y() + b, w - 2 * r, h - 2 * b), fill);
    painter->fillRect(QRect(rect.x() + b, rect.y() + r, r - b, h - 2 * r), fill);
    painter->fillRect(QRect(rect.x() + w - r, rect.y() + r, r - b, h - 2 * r), fill);
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Each corner's arc as `fillOutline` makes it (the same rectangle and angles, so the same curve), a path of its
    // own: the rasterizer then runs over the corner's rows alone.
    QPainterPath topLeft;
    topLeft.moveTo(left + r, top + r);
    topLeft.lineTo(left + half, top + r);
    topLeft.arcTo(left + half, top + int(border) / 2, arc, arc, 180, -90);
    topLeft.lineTo(left + r, top + r);
    painter->fillPath(topLeft, fill);
    QPainterPath topRight;
    topRight.moveTo(right - r, top + r);
    topRight.lineTo(right - r, top + half);
    topRight.arcTo(right - 2 * r + half, top + half, arc, arc, 90, -90);
    topRight.lineTo(right - r, top + r);
    painter->fillPath(topRight, fill);
    QPainterPath bottomRight;
    bottomRight.moveTo(right - r, bottom - r);
    bottomRight.lineTo(right - half, bottom - r);
    bottomRight.arcTo(right - 2 * r + half, bottom - 2 * r + half, arc, arc, 0, -90);
    bottomRight.lineTo(right - r, bottom - r);
    painter->fillPath(bottomRight, fill);
    // (The outline's arc here may end half a pixel above the square, over the left border and the fill set above.)
    QPainterPath bottomLeft;
    bottomLeft.moveTo(left + r, bottom - r);
    bottomLeft.lineTo(left + r, bottom - b + int(border) / 2);
    bottomLeft.arcTo(left + half, bottom - 2 * r + int(border) / 2, arc, arc, 270, -90);
    bottomLeft.lineTo(left + half, bottom - r);
    bottomLeft.lineTo(left + r, bottom - r);
    painter->fillPath(bottomLeft, fill);
}

// One quarter of a rounded corner, stroked along the middle of the border.
void cornerArc(QPainter *painter, qreal x, qreal y, qreal size, int start, int span)
{
    painter->drawArc(QRectF(x, y, size, size), start * 16, span * 16);
}

} // namespace

void paintBox(QPainter *painter, const QRect &rect, const Box &box)
{
    int radius = box.radius;
    if (2 * radius > rect.width() || 2 * radius > rect.height())
        radius = 0;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (box.fill.alpha() > 0) {
        if (fillIsCoveredBeyondCorners(painter, rect, box, radius))
            fillUnderBorder(painter, rect, box.border, radius, box.fill);
        else if (radius > 0)
            painter->fillPath(fillOutline(QRectF(rect), box.border, radius), box.fill);
        else
            painter->fillRect(rect, box.fill);
    }
    if (box.border > 0 && box.borderColour.alpha() > 0) {
        const qreal b = box.border, r = radius, half = b / 2.0, arc = 2 * r - b;
        const qreal left = rect.x(), top = rect.y(), right = rect.x() + rect.width(), bottom = rect.y() + rect.height();
        painter->setPen(Qt::NoPen);
        painter->setBrush(box.borderColour);
        // The edges between the corners, then the corners over them: bottom, right, left and top, as a box of four
        // equal edges is drawn. Over whole device pixels each edge covers its pixels wholly, so it is set as a plain
        // rectangle of them.
        const QRectF edges[] = {QRectF(left + r, bottom - b, right - left - 2 * r, b),
                                QRectF(right - b, top + r, b, bottom - top - 2 * r),
                                QRectF(left, top + r, b, bottom - top - 2 * r),
                                QRectF(left + r, top, right - left - 2 * r, b)};
        const bool whole = onWholePixels(painter) && box.borderColour.alpha() == 255;
        for (const QRectF &edge : edges) {
            if (whole) {
                painter->setRenderHint(QPainter::Antialiasing, false);
                painter->fillRect(edge.toRect(), box.borderColour);
                painter->setRenderHint(QPainter::Antialiasing);
            } else {
                painter->drawRect(edge);
            }
        }
        if (radius > 0) {
            QPen pen(box.borderColour, b, Qt::SolidLine, Qt::SquareCap);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            // bottom edge's corners
            cornerArc(painter, left + r - r + half, bottom - 2 * r + half, arc, -90, -45);
            cornerArc(painter, right - r - r + half, bottom - 2 * r + half, arc, -90, 45);
            // right edge's
            cornerArc(painter, right - 2 * r + half, top + r - r + half, arc, 45, -45);
            cornerArc(painter, right - 2 * r + half, bottom - r - r + half, arc, 315, 45);
            // left edge's
            cornerArc(painter, left + half, top + r - r + half, arc, 135, 45);
            cornerArc(painter, left + half, bottom - r - r + half, arc, 180, 45);
            // top edge's
            cornerArc(painter, left + r - r + half, top + half, arc, 135, -45);
            cornerArc(painter, right - r - r + half, top + half, arc, 45, 45);
        }
    }
    painter->restore();
}

QColor shownOver(const QColor &top, const QColor &under)
{
    if (top.alpha() == 255 || under.alpha() != 255)
        return top;
    // Source over, as the raster engine does it on premultiplied pixels: the premultiplied source, plus the
    // destination scaled by what the source leaves of it, each product rounded as a byte.
    const QRgb source = qPremultiply(top.rgba());
    const int left = 255 - qAlpha(source);
    const auto scaled = [left](int channel) {
        const int product = channel * left + 0x80;
        return (product + (product >> 8)) >> 8;
    };
    const QRgb dest = under.rgba();
    return QColor(qRed(source) + scaled(qRed(dest)), qGreen(source) + scaled(qGreen(dest)),
                  qBlue(source) + scaled(qBlue(dest)));
}

} // namespace ThemeLook
