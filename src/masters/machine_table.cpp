#include "masters/machine_table.h"

#include "platform/formatting.h"
#include "kit/list_helpers.h"
#include "kit/report_records.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QLabel>

MachineTableSource::MachineTableSource(QList<Column> columns, QObject *parent)
    : TableSource(parent)
    , m_columns(std::move(columns))
{
}

void MachineTableSource::setRows(QList<MachineRow> rows)
{
    m_rows = std::move(rows);
    notifyChanged();
}

QStringList MachineTableSource::headings() const
{
    QStringList headings;
    for (const Column &column : m_columns)
        headings << column.heading;
    return headings;
}

TableCell MachineTableSource::cell(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return {};
    const MachineRow &record = m_rows[row];
    const Column &shown = m_columns[column];
    switch (shown.kind) {
    case Kind::Serial:
        return TableCell::ofText(QString::number(row + 1));
    case Kind::Date:
        return TableCell::ofText(ReportRecords::writtenDayCell(record, shown.key));
    case Kind::Action:
        return m_actionCell ? TableCell::ofActions(m_actionCell(record)) : TableCell{};
    case Kind::Text:
        break;
    }
    return TableCell::ofText(rowText(record, shown.key));
}

QLayout *machineScreenHeader(const QString &title, const QList<QWidget *> &tools)
{
    auto *row = new QHBoxLayout;
    auto *caption = new QLabel(title);
    caption->setFont(Theme::displayLarge());
    row->addWidget(caption);
    for (QWidget *tool : tools)
        row->addWidget(tool);
    row->addStretch();
    row->addWidget(new QLabel(Formatting::displayDate(QDate::currentDate())));
    return row;
}
