#pragma once

#include "masters/machine_records.h"
#include "platform/table_source.h"

#include <functional>

// The machine tables of the entry screen and the report: the serial column counts the whole list from 1, date
// columns show "dd-MM-yyyy" (empty without a readable date), a missing value is an empty cell.
class MachineTableSource : public TableSource
{
    Q_OBJECT
public:
    enum class Kind { Serial, Date, Text, Action };
    struct Column
    {
        QString heading;
        Kind kind = Kind::Text;
        QString key;
    };
    using ActionCell = std::function<QList<CellAction>(const MachineRow &row)>;

    explicit MachineTableSource(QList<Column> columns, QObject *parent = nullptr);

    void setRows(QList<MachineRow> rows);
    const QList<MachineRow> &rows() const { return m_rows; }
    void setActionCell(ActionCell actionCell) { m_actionCell = std::move(actionCell); }

    int rowCount() const override { return int(m_rows.size()); }
    QStringList headings() const override;
    TableCell cell(int row, int column) const override;

private:
    QList<Column> m_columns;
    QList<MachineRow> m_rows;
    ActionCell m_actionCell;
};

class QLayout;

// The header row of the machine screens: the title at the left, then the given tools, today's date at the right.
QLayout *machineScreenHeader(const QString &title, const QList<QWidget *> &tools);
