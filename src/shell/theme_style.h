#pragma once

#include "platform/font_bound_cache.h"
#include "shell/theme_look.h"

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
