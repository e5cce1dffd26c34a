#pragma once

#include "platform/font_bound_cache.h"

#include <QFont>
#include <QSize>
#include <QStyledItemDelegate>

// A delegate that keeps the sizes it measured for plain texts: the same text in the same face, room and style
// measures the same. A table's page is measured for its heights and its columns for their widths each time it is
// laid out, and a suggestion list for its width at each key; shaping the same texts again is most of what that
// costs. A cell with a picture or a tick box, or a size of its own, is measured as Qt measures it, each time.
class MeasuredTextDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // What a plain cell's size is made of.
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

private:
    // A page or two of cells, and the widths a column has been tried at: the texts measured lately.
    mutable FontBoundCache<TextMeasure, QSize> m_measured{4096};
};

size_t qHash(const MeasuredTextDelegate::TextMeasure &key, size_t seed = 0);
