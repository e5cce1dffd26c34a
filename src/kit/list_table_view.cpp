#include "kit/list_table_view.h"

#include "platform/row_action_delegate.h"
#include "platform/table_source.h"

#include <QHeaderView>

ListTableView::ListTableView(TableSource *source, const QList<int> &columnWidths, QWidget *parent)
    : FilledGridView(parent)
    , m_source(source)
{
    setModel(source);
    auto *actions = new RowActionDelegate(this);
    setItemDelegate(actions);
    connect(actions, &RowActionDelegate::actionTriggered, this,
            [this](const QModelIndex &index, const QString &action) { Q_EMIT rowAction(index.row(), action); });
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    // Tab passes the table in one step (the arrows move within it), as it passes a field.
    setTabKeyNavigation(false);
    setMouseTracking(true);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    int width = 2 * frameWidth();
    for (int column = 0; column < columnWidths.size(); ++column) {
        setColumnWidth(column, columnWidths.at(column));
        width += columnWidths.at(column);
    }
    setFixedWidth(width);
    connect(source, &QAbstractItemModel::modelReset, this, &ListTableView::fitHeight);
    connect(source, &QAbstractItemModel::layoutChanged, this, &ListTableView::fitHeight);
    fitHeight();
}

QString ListTableView::cellText(int row, int column) const
{
    return m_source->index(row, column).data().toString();
}

QRect ListTableView::actionRect(int row, int column, const QString &action) const
{
    const QModelIndex index = m_source->index(row, column);
    const QList<CellAction> actions = RowActionDelegate::actionsOf(index);
    for (int i = 0; i < actions.size(); ++i) {
        if (actions.at(i).name == action)
            return RowActionDelegate::actionRect(visualRect(index), i, int(actions.size()));
    }
    return {};
}

void ListTableView::fitHeight()
{
    int height = horizontalHeader()->sizeHint().height() + 2 * frameWidth();
    for (int row = 0; row < m_source->rowCount(); ++row)
        height += rowHeight(row) > 0 ? rowHeight(row) : verticalHeader()->defaultSectionSize();
    setFixedHeight(height);
}
