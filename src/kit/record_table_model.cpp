#include "kit/record_table_model.h"

#include <utility>

namespace {
// The records a model that reads them as shown keeps: a few pages of the longest.
constexpr qsizetype keptRecords = 256;
} // namespace

RecordColumn RecordColumn::serial(const QString &heading)
{
    RecordColumn column;
    column.heading = heading;
    column.text = [](const Row &, int line) { return QString::number(line + 1); };
    return column;
}

RecordColumn RecordColumn::key(const QString &heading, const QString &key)
{
    RecordColumn column;
    column.heading = heading;
    column.text = [key](const Row &record, int) { return rowText(record, key); };
    return column;
}

RecordColumn RecordColumn::computed(const QString &heading, std::function<QString(const Row &)> text)
{
    RecordColumn column;
    column.heading = heading;
    column.text = [text = std::move(text)](const Row &record, int) { return text(record); };
    return column;
}

RecordColumn RecordColumn::actionColumn(const QString &heading, const QString &glyph, const QString &action,
                                        QColor colour)
{
    RecordColumn column;
    column.heading = heading;
    column.text = [glyph](const Row &, int) { return glyph; };
    column.action = action;
    column.colour = colour;
    return column;
}

RecordColumn RecordColumn::actionsColumn(const QString &heading, QList<CellAction> actions)
{
    RecordColumn column;
    column.heading = heading;
    column.actions = std::move(actions);
    return column;
}

RecordTableModel::RecordTableModel(QList<RecordColumn> columns, QObject *parent)
    : TableSource(parent)
    , m_columns(std::move(columns))
{
    for (const RecordColumn &column : std::as_const(m_columns))
        m_headings << column.heading;
}

void RecordTableModel::setRecords(QList<Row> records)
{
    beginResetModel();
    m_records = std::move(records);
    m_rowAt = {};
    m_count = 0;
    m_read.clear();
    m_cells.clear();
    endResetModel();
    Q_EMIT changed();
}

void RecordTableModel::setRecords(int count, std::function<Row(int line)> rowAt)
{
    beginResetModel();
    m_records.clear();
    m_rowAt = std::move(rowAt);
    m_count = m_rowAt ? count : 0;
    m_read.clear();
    m_cells.clear();
    endResetModel();
    Q_EMIT changed();
}

Row RecordTableModel::recordAt(int row) const
{
    if (!m_rowAt)
        return m_records.at(row);
    const auto kept = m_read.constFind(row);
    if (kept != m_read.constEnd())
        return *kept;
    if (m_read.size() >= keptRecords)
        m_read.clear();
    return *m_read.insert(row, m_rowAt(row));
}

QStringList RecordTableModel::headings() const
{
    return m_headings;
}

TableCell RecordTableModel::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns.size())
        return {};
    const qint64 place = qint64(row) * m_columns.size() + column;
    const auto kept = m_cells.constFind(place);
    if (kept != m_cells.constEnd())
        return *kept;
    if (m_cells.size() >= keptRecords * m_columns.size())
        m_cells.clear();
    return *m_cells.insert(place, cellOf(row, column));
}

TableCell RecordTableModel::cellOf(int row, int column) const
{
    const RecordColumn &declared = m_columns.at(column);
    const Row record = recordAt(row);
    if (!declared.actions.isEmpty())
        return TableCell::ofActions(declared.actions);
    const QString text = declared.text ? declared.text(record, row) : QString();
    if (declared.action.isEmpty()) {
        TableCell cell = TableCell::ofText(text, declared.alignment);
        cell.colour = declared.colourOf ? declared.colourOf(record) : declared.colour;
        cell.pointSize = declared.pointSize;
        cell.bold = declared.bold;
        return cell;
    }
    const bool allowed = !declared.actionAllowed || declared.actionAllowed(record);
    return TableCell::ofAction({text, declared.action, declared.colour, allowed, allowed ? QString() : declared.refusedTip});
}
