#pragma once

#include <QAbstractProxyModel>
#include <QString>

// One page of a table model: the rows [first, first + count) of the source, and in front of them, when a
// heading is given, a column numbering the rows across the whole source (the second page of ten starts at 11).
// Any change of the source resets the page: a page is a few dozen rows, so that costs nothing, and no mapping of
// the source's other rows is ever built.
class PageProxyModel : public QAbstractProxyModel
{
    Q_OBJECT
public:
    explicit PageProxyModel(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *source) override;
    void setPage(int firstRow, int rowCount);
    void setRowNumberHeading(const QString &heading);
    int columnOffset() const { return m_rowNumberHeading.isEmpty() ? 0 : 1; }
    int firstRow() const { return m_first; }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    void multiData(const QModelIndex &index, QModelRoleDataSpan roleDataSpan) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    // The source changed: its row count may be another now.
    void sourceRowsChanged();

private:
    int sourceRows() const;
    void sourceChanged();

    int m_first = 0;
    int m_count = 0;
    QString m_rowNumberHeading;
    QList<QMetaObject::Connection> m_connections;
};
