#include "platform/page_proxy_model.h"

PageProxyModel::PageProxyModel(QObject *parent)
    : QAbstractProxyModel(parent)
{
}

void PageProxyModel::setSourceModel(QAbstractItemModel *source)
{
    beginResetModel();
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    QAbstractProxyModel::setSourceModel(source);
    if (source) {
        const auto changed = [this]() { sourceChanged(); };
        m_connections << connect(source, &QAbstractItemModel::modelReset, this, changed)
                      << connect(source, &QAbstractItemModel::rowsInserted, this, changed)
                      << connect(source, &QAbstractItemModel::rowsRemoved, this, changed)
                      << connect(source, &QAbstractItemModel::rowsMoved, this, changed)
                      << connect(source, &QAbstractItemModel::columnsInserted, this, changed)
                      << connect(source, &QAbstractItemModel::columnsRemoved, this, changed)
                      << connect(source, &QAbstractItemModel::layoutChanged, this, changed)
                      << connect(source, &QAbstractItemModel::dataChanged, this, changed)
                      << connect(source, &QAbstractItemModel::headerDataChanged, this, changed);
    }
    endResetModel();
}

void PageProxyModel::sourceChanged()
{
    beginResetModel();
    endResetModel();
    Q_EMIT sourceRowsChanged();
}

void PageProxyModel::setPage(int firstRow, int rowCount)
{
    if (firstRow == m_first && rowCount == m_count)
        return;
    beginResetModel();
    m_first = qMax(0, firstRow);
    m_count = qMax(0, rowCount);
    endResetModel();
}

void PageProxyModel::setRowNumberHeading(const QString &heading)
{
    beginResetModel();
    m_rowNumberHeading = heading;
    endResetModel();
}

int PageProxyModel::sourceRows() const
{
    return sourceModel() ? sourceModel()->rowCount() : 0;
}

QModelIndex PageProxyModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex PageProxyModel::parent(const QModelIndex &) const
{
    return {};
}

int PageProxyModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return qBound(0, sourceRows() - m_first, m_count);
}

int PageProxyModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !sourceModel())
        return 0;
    return sourceModel()->columnCount() + columnOffset();
}

QVariant PageProxyModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this)
        return {};
    if (columnOffset() && index.column() == 0) {
        if (role == Qt::DisplayRole)
            return QString::number(m_first + index.row() + 1);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    return sourceModel()->data(mapToSource(index), role);
}

void PageProxyModel::multiData(const QModelIndex &index, QModelRoleDataSpan roleDataSpan) const
{
    // The source answers all the roles of its cell at once; the numbering column is ours.
    if (!index.isValid() || index.model() != this || !sourceModel() || (columnOffset() && index.column() == 0)) {
        for (QModelRoleData &roleData : roleDataSpan)
            roleData.setData(data(index, roleData.role()));
        return;
    }
    sourceModel()->multiData(mapToSource(index), roleDataSpan);
}

QVariant PageProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && columnOffset()) {
        if (section == 0)
            return role == Qt::DisplayRole ? QVariant(m_rowNumberHeading) : QVariant();
        --section;
    }
    if (!sourceModel())
        return {};
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(m_first + section + 1) : QVariant();
    return sourceModel()->headerData(section, orientation, role);
}

QModelIndex PageProxyModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel() || proxyIndex.column() < columnOffset())
        return {};
    return sourceModel()->index(m_first + proxyIndex.row(), proxyIndex.column() - columnOffset());
}

QModelIndex PageProxyModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.model() != sourceModel())
        return {};
    const int row = sourceIndex.row() - m_first;
    if (row < 0 || row >= rowCount())
        return {};
    return index(row, sourceIndex.column() + columnOffset());
}

Qt::ItemFlags PageProxyModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled;
}
