#include "platform/table_source.h"

#include <QFont>

#include <algorithm>

int TableSource::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rowCount();
}

int TableSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount();
}

namespace {

// The roles a cell answers; every other role is empty without the cell being made.
bool answeredByCell(int role)
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::TextAlignmentRole:
    case Qt::ForegroundRole:
    case Qt::FontRole:
    case Qt::ToolTipRole:
    case TableRoles::Actions:
        return true;
    default:
        return false;
    }
}

QVariant cellRoleValue(const TableCell &cell, int role)
{
    switch (role) {
    case Qt::DisplayRole:
        return cell.text;
    case Qt::TextAlignmentRole:
        return int(cell.alignment);
    case Qt::ForegroundRole:
        return cell.colour.isValid() ? QVariant(cell.colour) : QVariant();
    case Qt::FontRole: {
        if (cell.pointSize <= 0 && !cell.bold)
            return {};
        QFont font;
        if (cell.pointSize > 0)
            font.setPointSize(cell.pointSize);
        font.setBold(cell.bold);
        return font;
    }
    case Qt::ToolTipRole: {
        QStringList tips;
        for (const CellAction &action : cell.actions)
            tips << (action.toolTip.isEmpty() ? action.name : action.toolTip);
        return tips.isEmpty() ? QVariant() : QVariant(tips.join(QStringLiteral(" · ")));
    }
    case TableRoles::Actions:
        return cell.actions.isEmpty() ? QVariant() : QVariant::fromValue(cell.actions);
    default:
        return {};
    }
}

} // namespace

QVariant TableSource::data(const QModelIndex &index, int role) const
{
    if (!answeredByCell(role)
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return cellRoleValue(cell(index.row(), index.column()), role);
}

void TableSource::multiData(const QModelIndex &index, QModelRoleDataSpan roleDataSpan) const
{
    const bool asksCell = std::any_of(roleDataSpan.begin(), roleDataSpan.end(),
                                      [](const QModelRoleData &roleData) { return answeredByCell(roleData.role()); });
    if (!asksCell || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        for (QModelRoleData &roleData : roleDataSpan)
            roleData.clearData();
        return;
    }
    const TableCell cell = this->cell(index.row(), index.column());
    for (QModelRoleData &roleData : roleDataSpan)
        roleData.setData(cellRoleValue(cell, roleData.role()));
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
