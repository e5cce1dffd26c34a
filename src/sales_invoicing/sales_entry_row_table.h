#pragma once

#include "sales_invoicing/sales_entry_rules.h"
#include "kit/line_table.h"

#include <QList>

// The rows of one of the sales entry's two tables, a line table of the fourteen cells and the Action column: the
// invoice lines (quantity, rate and GST edited in place, a remove icon per line) or the out-of-stock lines (all
// read-only, greyed, no action). The cells with no heading are kept at no width.
class SalesEntryRowTable : public LineTable
{
    Q_OBJECT
public:
    enum class Kind { Invoice, OutOfStock };
    static constexpr int actionColumn = salesCellCount;

    explicit SalesEntryRowTable(Kind kind, QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    QList<InvoiceRow> rows() const;
    void setRows(const QList<InvoiceRow> &rows);
    void setRow(int index, const InvoiceRow &row);
    void removeRowAt(int index) { removeLineAt(index); }
    QString text(int row, SalesCell cell) const { return LineTable::text(row, int(cell)); }

Q_SIGNALS:
    void salesCellEdited(int row, SalesCell cell, const QString &text);

private:
    Kind m_kind;
};
