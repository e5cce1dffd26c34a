#pragma once

#include "platform/font_bound_cache.h"
#include "platform/table_source.h"

#include <QFont>
#include <QSize>
#include <QStyledItemDelegate>

// Draws the action cells of a table (TableRoles::Actions) as icons side by side, each in an equal share of the
// cell, greyed when the action cannot run, and reports a click on an enabled one. Plain cells are drawn as Qt
// draws them.
class RowActionDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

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

private:
    // What a plain cell's size is made of: the same text in the same face, room and style measures the same. A
    // page's rows are measured for their heights and its columns for their widths each time the table is laid
    // out, and shaping the same texts again is most of what that costs.
    struct TextMeasure
    {
        QString text;
        QFont font; // compared as fonts are (the same request), not by its text form, which is made anew each time
        int features = 0;
        int alignment = 0;
        int width = -1; // the room a wrapped text is broken in; -1 for a text on one line
        QSize decoration;
        const void *style = nullptr;
        const void *widget = nullptr;
        bool operator==(const TextMeasure &other) const = default;
    };
    friend size_t qHash(const TextMeasure &key, size_t seed);
    // A page or two of cells, and the widths a column has been tried at: the texts measured lately.
    mutable FontBoundCache<TextMeasure, QSize> m_measured{4096};
};
