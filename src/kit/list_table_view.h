#pragma once

#include "platform/filled_grid_view.h"

class TableSource;

// A short table shown whole, without pages (a register's few units, a placeholder list): a view over a table
// source whose action cells RowActionDelegate draws, as high as its rows, its columns as wide as given. A click on
// an action reports the row and the action's name; nothing in it is a widget, so a reload builds nothing.
class ListTableView : public FilledGridView
{
    Q_OBJECT
public:
    // The view does not own the source; give it a parent that outlives the view (the screen).
    explicit ListTableView(TableSource *source, const QList<int> &columnWidths, QWidget *parent = nullptr);

    TableSource *source() const { return m_source; }
    QString cellText(int row, int column) const;
    // The part of the cell the named action takes, in the viewport; empty when the cell has no such action.
    QRect actionRect(int row, int column, const QString &action) const;

Q_SIGNALS:
    void rowAction(int row, const QString &action);

private:
    void fitHeight();

    TableSource *m_source;
};
