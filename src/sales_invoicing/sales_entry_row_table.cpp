/*
 * Carries invoice rows into the generic line table and back, and sets up its columns for the sales
 * entry. A row goes in through setRows or setRow as a plain list of texts and comes out of rows()
 * as an InvoiceRow again, so position alone ties a text to its cell. An edit leaves as
 * salesCellEdited, with the column turned into a SalesCell. No amount is worked out here: the
 * derived cells show what the last row put in held.
 */
#include "sales_invoicing/sales_entry_row_table.h"

#include "platform/icons.h"

namespace {
// What an edited cell takes: five characters, the quantity digits only.
constexpr int editLength = 5;

// The first fourteen columns must stand in the order of SalesCell, because lineOf, rows() and the
// edit signal all go by position. The Action column follows them at index 14, the value of
// actionColumn.
QList<LineColumn> salesColumns()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Formatters decimals = formatters(LeadingDecimalFormatter(), LengthLimitingTextFormatter(editLength));
    return {
        LineColumn::shown(QStringLiteral("Item Group"), QStringLiteral("itemGroup"), 140),
        LineColumn::shown(QStringLiteral("Item Name"), QStringLiteral("itemName"), 140),
        LineColumn::edited(QStringLiteral("No.of\npack"), QStringLiteral("qty"), 80,
                           formatters(NumericTextFormatter(), LengthLimitingTextFormatter(editLength)),
                           Qt::ImhDigitsOnly),
        LineColumn::shown(QString(), QStringLiteral("unit"), 0),
        LineColumn::computed(QStringLiteral("Total Cone"), QStringLiteral("totalCone"), 80, Qt::AlignCenter),
        LineColumn::edited(QStringLiteral("Rate/cone"), QStringLiteral("rate"), 80, decimals),
        LineColumn::edited(QStringLiteral("GST(%)"), QStringLiteral("gst"), 140, decimals),
        LineColumn::computed(QStringLiteral("Amount"), QStringLiteral("amount"), 140, right),
        LineColumn::computed(QStringLiteral("GST Amount"), QStringLiteral("gstAmount"), 140, right),
        LineColumn::computed(QStringLiteral("Total"), QStringLiteral("total"), 120, right),
        LineColumn::shown(QString(), QStringLiteral("orderedQty"), 0, right),
        LineColumn::computed(QString(), QStringLiteral("pendingQty"), 0, right),
        LineColumn::shown(QString(), QStringLiteral("orderNo"), 0, right),
        LineColumn::shown(QString(), QStringLiteral("orderDate"), 0, right),
        LineColumn::actionColumn(QStringLiteral("Action"),
                                 {CellAction{Icons::remove, LineTable::removeAction, Qt::red, true, QString()}}),
    };
}

LineTable::Line lineOf(const InvoiceRow &row)
{
    return LineTable::Line(row.cells.begin(), row.cells.end());
}
} // namespace

SalesEntryRowTable::SalesEntryRowTable(Kind kind, QObject *parent)
    : LineTable(salesColumns(), parent)
    , m_kind(kind)
{
    setReadOnly(kind == Kind::OutOfStock);
    setGreyed(kind == Kind::OutOfStock);
    // The cast holds because column numbers equal SalesCell values: column 2 arrives as Qty, 5 as
    // Rate and 6 as Gst.
    connect(this, &LineTable::cellEdited, this,
            [this](int row, int column, const QString &text) { Q_EMIT salesCellEdited(row, SalesCell(column), text); });
}

QList<InvoiceRow> SalesEntryRowTable::rows() const
{
    QList<InvoiceRow> rows;
    rows.reserve(lines().size());
    for (const Line &line : lines()) {
        InvoiceRow row;
        for (int cell = 0; cell < salesCellCount; ++cell)
            row.cells[size_t(cell)] = line.value(cell);
        rows << row;
    }
    return rows;
}

void SalesEntryRowTable::setRows(const QList<InvoiceRow> &rows)
{
    QList<Line> lines;
    lines.reserve(rows.size());
    for (const InvoiceRow &row : rows)
        lines << lineOf(row);
    setLines(std::move(lines));
}

// The row is written as given, so its derived cells must be computed beforehand, as they are in an
// EditOutcome.
void SalesEntryRowTable::setRow(int index, const InvoiceRow &row)
{
    setLine(index, lineOf(row));
}
