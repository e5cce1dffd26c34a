#include "platform/row_action_delegate.h"

#include "platform/icons.h"
#include "platform/laid_out_text.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

QList<CellAction> RowActionDelegate::actionsOf(const QModelIndex &index)
{
    return index.data(TableRoles::Actions).value<QList<CellAction>>();
}

QFont RowActionDelegate::actionFont(const QStyleOptionViewItem &option)
{
    // Action glyphs are icons of the icon face, a little larger than the table's text.
    const qreal textSize = option.font.pointSizeF() > 0 ? option.font.pointSizeF() : 10;
    return Icons::font(textSize * 1.4);
}

QRect RowActionDelegate::actionRect(const QRect &cell, int position, int count)
{
    if (count <= 0)
        return {};
    const int width = cell.width() / count;
    return QRect(cell.left() + position * width, cell.top(), width, cell.height());
}

void RowActionDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QList<CellAction> actions = actionsOf(index);
    if (actions.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    painter->save();
    painter->setFont(actionFont(option));
    for (int i = 0; i < int(actions.size()); ++i) {
        const CellAction &action = actions.at(i);
        QColor colour = action.colour.isValid() ? action.colour : option.palette.color(QPalette::Text);
        if (!action.enabled)
            colour = option.palette.color(QPalette::Disabled, QPalette::Text);
        painter->setPen(colour);
        LaidOutText::draw(painter, actionRect(option.rect, i, int(actions.size())), Qt::AlignCenter, action.glyph);
    }
    painter->restore();
}

QSize RowActionDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QList<CellAction> actions = actionsOf(index);
    if (actions.isEmpty())
        return MeasuredTextDelegate::sizeHint(option, index);
    // Each icon with a little room around it, so that a row as tall as a line of text shows it whole.
    const QFontMetrics glyphs(actionFont(option));
    return QSize((glyphs.height() + 10) * int(actions.size()), glyphs.height() + 4);
}

bool RowActionDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const QList<CellAction> actions = actionsOf(index);
        const auto *mouse = static_cast<QMouseEvent *>(event);
        for (int i = 0; i < int(actions.size()); ++i) {
            const QRect area = actionRect(option.rect, i, int(actions.size()));
            if (mouse->button() == Qt::LeftButton && area.contains(mouse->position().toPoint())) {
                if (actions.at(i).enabled)
                    Q_EMIT actionTriggered(index, actions.at(i).name);
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
