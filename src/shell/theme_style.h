#pragma once

#include "platform/font_bound_cache.h"

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPainterPath>
#include <QProxyStyle>
#include <QWidget>

#include <memory>

class QPainter;
class QTextLayout;
class QStyleOptionViewItem;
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

class ThemeStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Takes `base` over (the application's style until then).
    explicit ThemeStyle(QStyle *base);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                           const QWidget *widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                         const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    // Labels' and buttons' texts as the platform's style draws them, from their laid-out copies (LaidOutText).
    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole textRole = QPalette::NoRole) const override;

    // What an item view's cell is laid out from: the same cell lays out the same. Qt lays out a cell's text again
    // for each of its parts (its tick box, its picture, its text and its focus ring) every time the cell is drawn,
    // and those layouts are a fifth of what drawing a table costs.
    struct ItemRectKey
    {
        int element = 0;
        QRect rect;
        QString text;
        QFont font;
        int features = 0;
        int displayAlignment = 0;
        int decorationAlignment = 0;
        int decorationPosition = 0;
        QSize decorationSize;
        int direction = 0;
        qint64 icon = 0;
        int checkState = 0;
        int state = 0;
        int elideMode = 0;
        const void *widget = nullptr;
        bool operator==(const ItemRectKey &other) const = default;
    };

    // A cell's text laid out in the room it is drawn in.
    struct ItemTextKey
    {
        QString text;
        QFont font;
        int width = 0;
        int alignment = 0;
        int direction = 0;
        bool wraps = false;
        int elideMode = 0;
        bool operator==(const ItemTextKey &other) const = default;
    };
    struct ItemText
    {
        std::shared_ptr<QTextLayout> layout; // what is drawn: the text, or the text elided to the room
        QSize bounds;     // the whole text's bounding size, as Qt aligns it
        qreal height = 0; // its one line's height
        // One line: drawn as laid out, the whole text when it fits the room, else elided to it as Qt elides it.
        bool plain = false;
    };

private:
    // Draws a plain cell (one line of text, unbroken, whole or elided, no tick box, picture, selection, focus or
    // editing) from its text laid out once, the very pixels Qt draws for it; false for any other cell, which Qt draws.
    bool drawPlainItem(const QStyleOptionViewItem &cell, QPainter *painter, const QWidget *widget) const;
    const ItemText &itemText(const ItemTextKey &key) const;

    // Whether the platform's style is Fusion, whose item texts are drawText's in the role's colour.
    bool m_fusionText = false;
    // The laid-out parts and texts of cells drawn lately, a few pages of them (a face added after the first frame
    // measures differently from the one that stood in for it: FontBoundCache empties them then).
    mutable FontBoundCache<ItemRectKey, QRect> m_itemRects{8192};
    mutable FontBoundCache<ItemTextKey, ItemText> m_itemTexts{2048};
};

size_t qHash(const ThemeStyle::ItemRectKey &key, size_t seed = 0);
size_t qHash(const ThemeStyle::ItemTextKey &key, size_t seed = 0);

// A panel that draws a box behind what it holds (the login page's card): the look a style sheet's background, border
// and radius gave, without a style of its own for it and its children.
class BoxPanel : public QWidget
{
public:
    explicit BoxPanel(const ThemeLook::Box &box, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ThemeLook::Box m_box;
};
