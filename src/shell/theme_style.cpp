/*
 * Draws fields, raised buttons, icon buttons and plain item view cells in the theme's own look,
 * and passes what it does not handle to the base style. For a widget, the overrides get its kind
 * from `kindOf` and its box from the option's state; drawing, sizes and rectangles have to use the
 * same box, since a size is the contents plus the frame and a contents rectangle is the widget
 * less the frame. Cells take another path: `drawControl` tries `drawPlainItem`, which gets its
 * room from `subElementRect` and its text layout from `itemText`. Both keep their results in
 * caches (`m_itemRects`, `m_itemTexts`) that these const methods fill, so a key must hold
 * everything its result depends on. `BoxPanel` is a separate widget that paints one such box.
 */
#include "shell/theme_style.h"

#include "shell/theme.h"

#include "platform/laid_out_text.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextLayout>
#include <QPushButton>
#include <QStyleOption>
#include <QToolButton>
#include <qdrawutil.h>

using namespace ThemeLook;

namespace {

// A null option counts as unfocused, so `fieldBoxOf` can be called without one, as `pixelMetric`
// may do. The two helpers for buttons read the option directly and need a real one.
bool focused(const QStyleOption *option) { return option && (option->state & QStyle::State_HasFocus); }

Box fieldBoxOf(const QStyleOption *option) { return fieldBox(focused(option)); }

// The fill is the palette's Button colour for the option's current colour group, so a button's
// colour is changed through its palette.
Box raisedBoxOf(const QStyleOption *option)
{
    return raisedBox(focused(option), option->palette.color(QPalette::Button));
}

Box toolBoxOf(const QStyleOption *option, const QWidget *widget)
{
    // A disabled button does not shade, even with the mouse over it.
    const bool hovered = (option->state & QStyle::State_Enabled) && (option->state & QStyle::State_MouseOver);
    const bool onBar = widget && widget->property(onBarProperty).toBool();
    return toolBox(focused(option), hovered, onBar);
}

QRect inside(const QRect &rect, const QMargins &margins) { return rect.marginsRemoved(margins); }

// The drop-down's arrow button: as wide as `dropDownWidth`, as high as the field inside its border, at the right.
QRect dropDownRect(const QStyleOption *option)
{
    // The button is placed inside the border but over the padding. A field 108 wide with a border
    // of 1 leaves 106 from x = 1, so the 16 pixel button starts at 1 + 106 - 16 = 91. In a
    // right-to-left layout `alignedRect` puts it at the left instead.
    const Box box = fieldBoxOf(option);
    const QRect inBorder = inside(option->rect, QMargins(box.border, box.border, box.border, box.border));
    const QRect aligned = QStyle::alignedRect(option->direction, Qt::AlignRight | Qt::AlignTop,
                                              QSize(dropDownWidth, inBorder.height()), inBorder);
    return aligned;
}

} // namespace

// The base style's name is compared once, here, so the flag holds for the style's lifetime. It
// turns on the two shortcuts that copy Fusion's behaviour: the text drawing in `drawItemText` and
// the whole-cell rectangle in `subElementRect`.
ThemeStyle::ThemeStyle(QStyle *base)
    : QProxyStyle(base)
    , m_fusionText(baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0)
{
}

// Equal keys must hash alike, so a field may be mixed in here only if the key's comparison looks
// at it too.
size_t qHash(const ThemeStyle::ItemTextKey &key, size_t seed)
{
    return qHashMulti(seed, key.text, qHash(key.font), key.width, key.alignment, key.direction, key.wraps,
                      key.elideMode);
}

namespace {

// A line of `text` laid out as Qt lays out a cell's text: broken at words when the cell wraps, the cell's alignment
// and direction, each line as wide as the room and set below the one before.
std::shared_ptr<QTextLayout> itemTextLayout(const QString &text, const ThemeStyle::ItemTextKey &key, qreal *height,
                                            qreal *widest)
{
    auto layout = std::make_shared<QTextLayout>(text, key.font);
    QTextOption option;
    // Without wrapping, a line is not broken to fit the width: a text too long for the room stays
    // one line, and `widest` then shows by how much it overruns.
    option.setWrapMode(key.wraps ? QTextOption::WordWrap : QTextOption::ManualWrap);
    option.setTextDirection(Qt::LayoutDirection(key.direction));
    option.setAlignment(Qt::Alignment(key.alignment));
    layout->setTextOption(option);
    layout->beginLayout();
    *height = 0;
    *widest = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        // The width has to be set before the height is read, since it decides which text the line
        // takes. Two lines of 15 pixels are set at 0 and 15 and leave `*height` at 30.
        line.setLineWidth(key.width);
        line.setPosition(QPointF(0, *height));
        *height += line.height();
        *widest = std::max(*widest, line.naturalTextWidth());
    }
    layout->endLayout();
    return layout;
}

} // namespace

// Looks the key up and lays the text out only on a miss. Texts that turn out not to be plain are
// stored as well, so the next paint of such a cell learns at once that Qt has to draw it. The
// result is a reference, not a copy.
const ThemeStyle::ItemText &ThemeStyle::itemText(const ItemTextKey &key) const
{
    if (const ItemText *found = m_itemTexts.find(key))
        return *found;
    ItemText made;
    qreal widest = 0;
    made.layout = itemTextLayout(key.text, key, &made.height, &widest);
    // Bounds and height are those of the whole text and stay so if the layout is replaced by an
    // elided one below; `drawPlainItem` places the line by them.
    made.bounds = made.layout->boundingRect().size().toSize();
    const bool oneLine = made.layout->lineCount() == 1;
    made.plain = oneLine && widest <= key.width;
    // One line wider than the room: Qt draws it elided as the font's metrics elide it (a text of several lengths,
    // split by U+009C, is left to Qt), set where the whole text would stand.
    if (oneLine && !made.plain && !key.wraps && !key.text.contains(QChar(0x9c))) {
        const QString elided = QFontMetrics(key.font).elidedText(key.text, Qt::TextElideMode(key.elideMode), key.width);
        qreal elidedHeight = 0;
        qreal elidedWidest = 0;
        // The new measures go into throwaway variables on purpose: writing them to `made.height`
        // would replace the height of the whole text.
        made.layout = itemTextLayout(elided, key, &elidedHeight, &elidedWidest);
        made.plain = made.layout->lineCount() == 1;
    }
    return m_itemTexts.insert(key, std::move(made));
}

// Draws a cell that is nothing but one line of text over its background. False means that nothing
// was drawn: all the checks come before the painter is touched, so the caller can still hand the
// cell to the base style.
bool ThemeStyle::drawPlainItem(const QStyleOptionViewItem &cell, QPainter *painter, const QWidget *widget) const
{
    constexpr auto drawnByQt = State_Selected | State_HasFocus | State_Editing;
    if (cell.text.isEmpty() || (cell.state & drawnByQt) || !cell.icon.isNull()
        || (cell.features & QStyleOptionViewItem::HasCheckIndicator))
        return false;
    // The room Qt draws the text in, less its margins.
    const int margin = proxy()->pixelMetric(PM_FocusFrameHMargin, nullptr, widget) + 1;
    // With a focus margin of 2, `margin` is 3, and a text rectangle at x = 10, 100 wide, becomes a
    // room at x = 13, 94 wide. The call goes through `proxy()`, so it reaches the cached
    // rectangles of `subElementRect`.
    const QRect room
        = proxy()->subElementRect(SE_ItemViewItemText, &cell, widget).adjusted(margin, 0, -margin, 0);
    // The values are matched to the key's members by position, so their order must follow the
    // declaration. `visualAlignment` resolves the direction first: a left-aligned cell in a
    // right-to-left view is laid out at the right.
    const ItemText &text = itemText({cell.text, cell.font, room.width(),
                                     int(QStyle::visualAlignment(cell.direction, cell.displayAlignment)),
                                     int(cell.direction), bool(cell.features & QStyleOptionViewItem::WrapText),
                                     int(cell.textElideMode)});
    if (!text.plain)
        return false;
    // Qt sets the text's bounds in the room by the cell's alignment and draws the line from there, unless the
    // line lies wholly above the room.
    const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, cell.displayAlignment, text.bounds, room);
    // With the room's top at 40, a text placed at 20 and 18 high ends at 38, above the room, and
    // is left to Qt.
    if (text.height + placed.top() <= room.top())
        return false;

    // An enabled cell in a window that is not active takes the Inactive colours; a disabled one
    // takes the Disabled colours whether the window is active or not.
    QPalette::ColorGroup group = (cell.state & State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(cell.state & State_Active))
        group = QPalette::Inactive;
    painter->save();
    // An existing clip is narrowed, not replaced, so that drawing stays within the area the view
    // is repainting. With no clip set there is nothing to intersect with.
    painter->setClipRect(cell.rect, painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    // The cell's background, within the cell, as Qt draws it under the text: nothing else of a plain cell is
    // drawn (no tick box, picture or focus), so its parts' rectangles are not asked for.
    proxy()->drawPrimitive(PE_PanelItemViewItem, &cell, painter, widget);
    painter->setPen(cell.palette.color(group, QPalette::Text));
    // The x is the room's, not that of `placed`: the layout is as wide as the room and already
    // holds the horizontal alignment. A right-aligned text 50 wide in a room 94 wide starts 44
    // pixels in by itself, and adding the offset of `placed` would shift it twice.
    text.layout->draw(painter, QPointF(room.x(), placed.top()));
    painter->restore();
    return true;
}

// The cell's position is part of the key, so the same cell scrolled to another place is measured
// and stored again.
size_t qHash(const ThemeStyle::ItemRectKey &key, size_t seed)
{
    return qHashMulti(seed, key.element, key.rect.x(), key.rect.y(), key.rect.width(), key.rect.height(), key.text,
                      qHash(key.font), key.features, key.displayAlignment, key.decorationAlignment, key.decorationPosition,
                      key.decorationSize.width(), key.decorationSize.height(), key.direction, key.icon,
                      key.checkState, key.state, key.elideMode, key.widget);
}

void ThemeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                               const QWidget *widget) const
{
    if (element == PE_Widget && widget) {
        // A widget without the property gives an invalid variant and falls through to the base
        // style.
        const QVariant fill = widget->property(fillProperty);
        if (fill.isValid()) {
            painter->fillRect(option->rect, fill.value<QColor>());
            return;
        }
    }
    // The line edit inside a spin box or a drop-down is not a field, so it gets no second border
    // within its owner's.
    if (element == PE_PanelLineEdit && kindOf(widget) == Kind::Field) {
        paintBox(painter, option->rect, fieldBoxOf(option));
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ThemeStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    if (element == CE_ItemViewItem) {
        // A cell that `drawPlainItem` refuses matches none of the branches below and ends at the
        // base style's drawing.
        if (const auto *cell = qstyleoption_cast<const QStyleOptionViewItem *>(option);
            cell && drawPlainItem(*cell, painter, widget))
            return;
    }
    const Kind kind = kindOf(widget);
    if (element == CE_PushButton && kind == Kind::Raised) {
        if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
            const Box box = raisedBoxOf(option);
            paintBox(painter, option->rect, box);
            // The option is const, so the label works on a copy whose rectangle is cut down to the
            // box's inside, mirrored in a right-to-left layout. `subElementRect` gives the same
            // rectangle for the button's contents; change the two together.
            QStyleOptionButton label(*button);
            label.rect = QStyle::visualRect(option->direction, option->rect, inside(option->rect, box.frame()));
            baseStyle()->drawControl(CE_PushButtonLabel, &label, painter, widget);
            if (option->state & State_HasFocus) {
                QStyleOptionFocusRect ring;
                // Copies only the part common to all options, such as state and palette. The
                // rectangle copied with it is the whole button's and is replaced by the label's on
                // the next line.
                ring.QStyleOption::operator=(*button);
                ring.rect = label.rect;
                proxy()->drawPrimitive(PE_FrameFocusRect, &ring, painter, widget);
            }
            return;
        }
    }
    if (element == CE_ComboBoxLabel && kind == Kind::Field) {
        if (const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option)) {
            QRect edit = subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, widget);
            painter->save();
            // The clip is set before `edit` is moved past an icon. The move keeps the width, so
            // the text's rectangle then reaches beyond the field, and this clip cuts it at the
            // original edge.
            painter->setClipRect(edit);
            if (!combo->currentIcon.isNull()) {
                const int spacing = 6;
                const QIcon::Mode mode = combo->state & State_Enabled ? QIcon::Normal : QIcon::Disabled;
                const QPixmap pixmap = combo->currentIcon.pixmap(combo->iconSize, mode);
                const QRect iconRect = alignedRect(combo->direction, Qt::AlignLeft | Qt::AlignVCenter,
                                                   QSize(combo->iconSize.width(), edit.height()), edit);
                drawItemPixmap(painter, iconRect, Qt::AlignCenter, pixmap);
                // A 16 pixel icon moves the text by 16 + 6 = 22 pixels, to the right or, in a
                // right-to-left layout, to the left.
                edit.translate(combo->direction == Qt::RightToLeft ? -spacing - combo->iconSize.width()
                                                                   : combo->iconSize.width() + spacing,
                               0);
            }
            // The text (or the placeholder) in the field's text colour.
            if (!combo->currentText.isEmpty() && !combo->editable)
                drawItemText(painter, edit, Qt::AlignLeft | Qt::AlignVCenter, combo->palette,
                             combo->state & State_Enabled, combo->currentText, QPalette::Text);
            painter->restore();
            return;
        }
    }
    if (element == CE_ShapedFrame && kind == Kind::Field) {
        paintBox(painter, option->rect, fieldBoxOf(option));
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void ThemeStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                    const QWidget *widget) const
{
    const Kind kind = kindOf(widget);
    if (control == CC_ComboBox && kind == Kind::Field) {
        if (const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option)) {
            paintBox(painter, option->rect, fieldBoxOf(option));
            if (!(combo->subControls & SC_ComboBoxArrow))
                return;
            // The arrow's button, raised in the field's white with the shades of that white, the arrow on it.
            QPalette palette = combo->palette;
            // `setColor` without a group sets the colour in every group, so the button stays white
            // when the field is disabled.
            const QColor white(Qt::white);
            for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button, QPalette::Window})
                palette.setColor(role, white);
            // White cannot get lighter, so Light and Midlight stay white, while Dark becomes 255 /
            // 1.5 = 170 and Shadow 255 / 3 = 85. The visible edges of the raised button come from
            // these two.
            palette.setColor(QPalette::Light, white.lighter(115));
            palette.setColor(QPalette::Midlight, white.lighter(107));
            palette.setColor(QPalette::Dark, white.darker(150));
            palette.setColor(QPalette::Shadow, white.darker(300));
            QRect arrow = subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, widget);
            // Pressing elsewhere on the field does not sink the button: the arrow must be the only
            // active part.
            const bool sunken = combo->activeSubControls == SC_ComboBoxArrow && (combo->state & State_Sunken);
            if (sunken) {
                painter->save();
                painter->setPen(palette.dark().color());
                painter->setBrush(palette.brush(QPalette::Button));
                // A one pixel outline covers one pixel more than its rectangle each way, so a 16
                // by 22 button is drawn as 15 by 21 to fill it exactly.
                painter->drawRect(arrow.adjusted(0, 0, -1, -1));
                painter->restore();
            } else {
                QPalette shades(palette);
                shades.setColor(QPalette::Button, palette.light().color());
                shades.setColor(QPalette::Light, palette.button().color());
                qDrawWinButton(painter, arrow, shades, false, &palette.brush(QPalette::Button));
            }
            // Together with the inset below, a button of 16 by 22 leaves 12 by 18 and then 10 by
            // 16 for the arrow.
            arrow.adjust(2, 2, -2, -2);
            QStyleOption arrowOption = *combo;
            arrowOption.palette = palette;
            arrowOption.rect = arrow.adjusted(1, 1, -1, -1);
            // Only these states are passed on, so a field under the mouse does not change the
            // arrow; Sunken is added back just for a press on the arrow itself.
            arrowOption.state = combo->state & (State_Enabled | State_HasFocus);
            if (sunken)
                arrowOption.state |= State_Sunken;
            proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrowOption, painter, widget);
            return;
        }
    }
    if (control == CC_ToolButton && kind == Kind::Tool) {
        if (const auto *tool = qstyleoption_cast<const QStyleOptionToolButton *>(option)) {
            const Box box = toolBoxOf(option, widget);
            // The box goes first because its fill would cover the label. Returning afterwards
            // leaves out the base style's own button panel.
            paintBox(painter, option->rect, box);
            QStyleOptionToolButton label(*tool);
            label.rect = inside(option->rect, box.frame());
            baseStyle()->drawControl(CE_ToolButtonLabel, &label, painter, widget);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// The reverse of the contents rectangles in `subElementRect` and `subControlRect`: contents plus
// frame. The frame is taken for the option's state, so a box whose frame differed with the focus
// would make the size differ too.
QSize ThemeStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                                   const QWidget *widget) const
{
    const Kind kind = kindOf(widget);
    auto grown = [](QSize size, const QMargins &frame) {
        return size.grownBy(frame);
    };
    if (type == CT_LineEdit && kind == Kind::Field)
        return grown(contents, fieldBoxOf(option).frame());
    if (type == CT_ComboBox && kind == Kind::Field) {
        // Room for the arrow's button and the two pixels the label keeps from it.
        return grown(contents + QSize(dropDownWidth + 2, 0), fieldBoxOf(option).frame());
    }
    if (type == CT_PushButton && kind == Kind::Raised)
        return grown(contents, raisedBoxOf(option).frame());
    if (type == CT_ToolButton && kind == Kind::Tool)
        return grown(contents + QSize(3, 3), toolBoxOf(option, widget).frame());
    return QProxyStyle::sizeFromContents(type, option, contents, widget);
}

void ThemeStyle::drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                              const QString &text, QPalette::ColorRole textRole) const
{
    if (!m_fusionText) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        return;
    }
    if (text.isEmpty())
        return;
    // As Fusion draws it: in the role's colour when one is given, the same whether enabled or not (the palette
    // given is the widget's state's).
    const QPen saved = painter->pen();
    // With `NoRole` the painter's current pen is used as it stands. Otherwise only the brush
    // changes and the pen's width is kept.
    if (textRole != QPalette::NoRole)
        painter->setPen(QPen(palette.brush(textRole), saved.widthF()));
    LaidOutText::draw(painter, rect, flags, text);
    // The pen is put back by hand, which spares a full save and restore of the painter for each
    // text.
    painter->setPen(saved);
}

// Answers in two steps: the parts of an item view cell come from the shortcut or the cache, and
// the parts of themed widgets from their box. An option that is not a view item's skips the first
// step.
QRect ThemeStyle::subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const
{
    switch (element) {
    case SE_ItemViewItemCheckIndicator:
    case SE_ItemViewItemDecoration:
    case SE_ItemViewItemText:
    case SE_ItemViewItemFocusRect:
        if (const auto *cell = qstyleoption_cast<const QStyleOptionViewItem *>(option)) {
            // A cell of text alone whose text takes the whole cell (Fusion shows it as selected with its
            // decoration, and its decoration stands beside the text): Fusion gives it the cell's rectangle, after
            // measuring its text for a decoration that is not there.
            constexpr auto besideText = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration;
            const bool textAlone = !(cell->features & besideText) && cell->showDecorationSelected
                && (cell->decorationPosition == QStyleOptionViewItem::Left
                    || cell->decorationPosition == QStyleOptionViewItem::Right);
            if (m_fusionText && textAlone && (element == SE_ItemViewItemText || element == SE_ItemViewItemFocusRect))
                return cell->rect;
            // Whatever the base style reads to place these parts must be in the key, or a changed
            // cell would get an old rectangle back. The icon is represented by its cache key, with
            // 0 for no icon.
            const ItemRectKey key{int(element),
                                  cell->rect,
                                  cell->text,
                                  cell->font,
                                  int(cell->features),
                                  int(cell->displayAlignment),
                                  int(cell->decorationAlignment),
                                  int(cell->decorationPosition),
                                  cell->decorationSize,
                                  int(cell->direction),
                                  cell->icon.isNull() ? 0 : cell->icon.cacheKey(),
                                  int(cell->checkState),
                                  int(cell->state),
                                  int(cell->textElideMode),
                                  widget};
            if (const QRect *found = m_itemRects.find(key))
                return *found;
            return m_itemRects.insert(key, QProxyStyle::subElementRect(element, option, widget));
        }
        break;
    default:
        break;
    }
    const Kind kind = kindOf(widget);
    switch (element) {
    case SE_LineEditContents:
    case SE_FrameContents:
    case SE_ShapedFrameContents:
        // A field of 120 by 28 with a frame of 5 on each side gives its contents 110 by 18.
        if (kind == Kind::Field)
            return visualRect(option->direction, option->rect, inside(option->rect, fieldBoxOf(option).frame()));
        break;
    case SE_PushButtonContents:
    case SE_PushButtonFocusRect:
        if (kind == Kind::Raised)
            return visualRect(option->direction, option->rect, inside(option->rect, raisedBoxOf(option).frame()));
        break;
    case SE_PushButtonLayoutItem:
    case SE_ComboBoxLayoutItem:
    case SE_ToolButtonLayoutItem:
    case SE_FrameLayoutItem:
        // Layouts get the whole rectangle of a themed widget, so neighbours are lined up by the
        // edges of the painted boxes.
        if (kind != Kind::None)
            return option->rect;
        break;
    default:
        break;
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

QRect ThemeStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                                 const QWidget *widget) const
{
    const Kind kind = kindOf(widget);
    if (control == CC_ComboBox && kind == Kind::Field) {
        switch (subControl) {
        case SC_ComboBoxFrame:
            return option->rect;
        case SC_ComboBoxEditField: {
            // In a field 108 wide with a border of 1 and padding of 4, the contents are 98 wide
            // from x = 5 and the edit field 82, ending at 87. The arrow's button starts at 91, so
            // the right padding separates them.
            const QRect contents = inside(option->rect, fieldBoxOf(option).frame());
            return visualRect(option->direction, contents, contents.adjusted(0, 0, -dropDownWidth, 0));
        }
        case SC_ComboBoxArrow:
            return dropDownRect(option);
        default:
            break;
        }
    }
    if (control == CC_ToolButton && kind == Kind::Tool) {
        if (subControl == SC_ToolButton)
            return option->rect;
        if (subControl == SC_ToolButtonMenu) {
            // The base style is asked directly because this style's own `pixelMetric` answers 0
            // for an icon button, which would leave the menu part without width.
            const int width = baseStyle()->pixelMetric(PM_MenuButtonIndicator, option, widget);
            return alignedRect(option->direction, Qt::AlignRight | Qt::AlignTop, QSize(width, option->rect.height()),
                               option->rect);
        }
    }
    return QProxyStyle::subControlRect(control, option, subControl, widget);
}

// The option may be null here; only the field's width looks at it, through a helper that allows
// for that.
int ThemeStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    const Kind kind = kindOf(widget);
    switch (metric) {
    case PM_DefaultFrameWidth:
        if (kind == Kind::Field)
            return fieldBoxOf(option).border;
        if (kind == Kind::Raised || kind == Kind::Tool)
            return kind == Kind::Raised ? 3 : 2;
        break;
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
    case PM_ButtonMargin:
    case PM_ButtonDefaultIndicator:
        // No shift keeps the label in place while the button is pressed, and no margin leaves the
        // room around it to the box's frame alone.
        if (kind == Kind::Raised)
            return 0;
        break;
    case PM_MenuButtonIndicator:
        if (kind == Kind::Tool)
            return 0;
        break;
    case PM_ScrollView_ScrollBarSpacing:
        if (kind == Kind::Field)
            return 0;
        break;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int ThemeStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                          QStyleHintReturn *returnData) const
{
    // The hint is an int holding a packed colour with its alpha. As an example, black at alpha 51
    // over a white base shows as 204 grey: one fifth black, four fifths white. Without an option
    // there is no base colour to blend with, and the platform's value is returned unchanged.
    const int value = QProxyStyle::styleHint(hint, option, widget, returnData);
    // The platform style shades the grid from the window colour, which under the frame's translucent white is
    // translucent too. A table's grid is drawn over its opaque base, so it takes the colour it shows as there: the
    // raster engine fills an opaque line outright, where it blends a translucent one a row of pixels at a time,
    // a tall line split over the GUI's worker threads, some 5 ms of a report's page.
    if (hint == SH_Table_GridLineColor && option)
        return int(ThemeLook::shownOver(QColor::fromRgba(QRgb(value)), option->palette.color(QPalette::Base)).rgba());
    return value;
}

BoxPanel::BoxPanel(const ThemeLook::Box &box, QWidget *parent)
    : QWidget(parent)
    , m_box(box)
{
}

void BoxPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The box is drawn to the widget's full rectangle whatever part needs repainting, so its
    // border and corners keep their shape; Qt clips the drawing to the exposed region.
    paintBox(&painter, rect(), m_box);
}
