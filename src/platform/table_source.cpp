#include "platform/table_source.h"

#include <QFont>

int TableSource::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rowCount();
}

int TableSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount();
}

QVariant TableSource::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cell(index.row(), index.column()).text;
    case Qt::TextAlignmentRole:
        return int(cell(index.row(), index.column()).alignment);
    case Qt::ForegroundRole: {
        const QColor colour = cell(index.row(), index.column()).colour;
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    case Qt::FontRole: {
        const TableCell cell = this->cell(index.row(), index.column());
        if (cell.pointSize <= 0 && !cell.bold)
            return {};
        QFont font;
        if (cell.pointSize > 0)
            font.setPointSize(cell.pointSize);
        font.setBold(cell.bold);
        return font;
    }
    case Qt::ToolTipRole: {
        const TableCell cell = this->cell(index.row(), index.column());
        QStringList tips;
        for (const CellAction &action : cell.actions)
            tips << (action.toolTip.isEmpty() ? action.name : action.toolTip);
        return tips.isEmpty() ? QVariant() : QVariant(tips.join(QStringLiteral(" · ")));
    }
    case TableRoles::Actions: {
        const TableCell cell = this->cell(index.row(), index.column());
        return cell.actions.isEmpty() ? QVariant() : QVariant::fromValue(cell.actions);
    }
    default:
        return {};
    }
}

QVariant TableSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return headings().value(section);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter | Qt::TextWordWrap); // a heading wider than its column wraps
    return {};
}

void TableSource::notifyChanged()
{
    beginResetModel();
    endResetModel();
    Q_EMIT changed();
}
