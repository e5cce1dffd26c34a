#include "platform/filled_grid_view.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

FilledGridView::FilledGridView(QWidget *parent)
    : QTableView(parent)
{
    // QTableView still leaves the grid's pixel between its cells; it strokes no line with no pen.
    setGridStyle(Qt::NoPen);
}

void FilledGridView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (showGrid() && gridStyle() == Qt::NoPen)
        fillGrid(event->region());
}

void FilledGridView::fillGrid(const QRegion &region)
{
    // Where QTableView's own paint draws the grid, the lines for each part of the region drawn anew.
    const QHeaderView *vertical = verticalHeader();
    const QHeaderView *horizontal = horizontalHeader();
    if (horizontal->count() == 0 || vertical->count() == 0 || !itemDelegate())
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor colour
        = QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const bool drawWhenHidden = style()->styleHint(QStyle::SH_Table_AlwaysDrawLeftTopGridLines, &option, this);
    const bool rightToLeft = isRightToLeft();
    const int lastX = horizontal->length() - horizontal->offset() - (rightToLeft ? 0 : 1);
    const int lastY = vertical->length() - vertical->offset() - 1;
    QPainter painter(viewport());
    for (QRect dirty : region) {
        dirty.setBottom(std::min(dirty.bottom(), lastY));
        if (rightToLeft)
            dirty.setLeft(std::max(dirty.left(), viewport()->width() - lastX));
        else
            dirty.setRight(std::min(dirty.right(), lastX));
        if (!dirty.isValid())
            continue;
        int left = horizontal->visualIndexAt(dirty.left());
        int right = horizontal->visualIndexAt(dirty.right());
        if (rightToLeft)
            std::swap(left, right);
        if (left == -1)
            left = 0;
        if (right == -1)
            right = horizontal->count() - 1;
        int bottom = vertical->visualIndexAt(dirty.bottom());
        if (bottom == -1)
            bottom = vertical->count() - 1;
        const int top = vertical->visualIndexAt(dirty.top());
        if (top == -1 || top > bottom)
            continue;
        while (bottom > 0 && vertical->isSectionHidden(vertical->logicalIndex(bottom)))
            --bottom;
        // A row's line is its last pixel row, across what is drawn; a column's its last pixel column (its first,
        // right to left), down what is drawn.
        for (int visual = top; visual <= bottom; ++visual) {
            const int row = vertical->logicalIndex(visual);
            if (vertical->isSectionHidden(row))
                continue;
            const int y = rowViewportPosition(row) + rowHeight(row) - 1;
            painter.fillRect(QRect(dirty.left(), y, dirty.width(), 1), colour);
        }
        for (int visual = left; visual <= right; ++visual) {
            const int column = horizontal->logicalIndex(visual);
            if (horizontal->isSectionHidden(column))
                continue;
            const int x = columnViewportPosition(column) + (rightToLeft ? 0 : columnWidth(column) - 1);
            painter.fillRect(QRect(x, dirty.top(), 1, dirty.height()), colour);
        }
        if (drawWhenHidden && horizontal->isHidden()) {
            const int row = vertical->logicalIndex(top);
            const int y = rowViewportPosition(row);
            if (!vertical->isSectionHidden(row) && y == dirty.top())
                painter.fillRect(QRect(dirty.left(), y, dirty.width(), 1), colour);
        }
        if (drawWhenHidden && vertical->isHidden()) {
            const int column = horizontal->logicalIndex(left);
            if (!horizontal->isSectionHidden(column)) {
                const int x = columnViewportPosition(column) + (rightToLeft ? columnWidth(left) - 1 : 0);
                if (x == (rightToLeft ? dirty.right() : dirty.left()))
                    painter.fillRect(QRect(x, dirty.top(), 1, dirty.height()), colour);
            }
        }
    }
}
