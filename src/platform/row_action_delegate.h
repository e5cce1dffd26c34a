#pragma once

#include "platform/measured_text_delegate.h"
#include "platform/table_source.h"

// Draws the action cells of a table (TableRoles::Actions) as icons side by side, each in an equal share of the
// cell, greyed when the action cannot run, and reports a click on an enabled one. Plain cells are drawn as Qt
// draws them.
class RowActionDelegate : public MeasuredTextDelegate
{
    Q_OBJECT
public:
    using MeasuredTextDelegate::MeasuredTextDelegate;

    static QList<CellAction> actionsOf(const QModelIndex &index);
    // The part of the cell's rectangle the action at `position` takes.
    static QRect actionRect(const QRect &cell, int position, int count);
    // The face the action glyphs are drawn in: the icon face.
    static QFont actionFont(const QStyleOptionViewItem &option);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

Q_SIGNALS:
    void actionTriggered(const QModelIndex &index, const QString &action);
};
