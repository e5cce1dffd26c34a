#include "sales_invoicing/sales_entry_row_table.h"

#include "platform/icons.h"
#include "platform/row_action_delegate.h"
#include "shell/entry_form.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QLineEdit>
#include <QPersistentModelIndex>

namespace {
const QColor greyed(0x75, 0x75, 0x75);

// What an edited cell takes: five characters, the quantity digits only.
Formatters editFormatters(SalesCell cell)
{
    constexpr int maxLength = 5;
    if (cell == SalesCell::Qty)
        return formatters(NumericTextFormatter(), LengthLimitingTextFormatter(maxLength));
    return formatters(LeadingDecimalFormatter(), LengthLimitingTextFormatter(maxLength));
}
} // namespace

const QList<int> &SalesEntryRowTable::columnWidths()
{
    static const QList<int> widths{140, 140, 80, 0, 80, 80, 140, 140, 140, 120, 0, 0, 0, 0, 140};
    return widths;
}

SalesEntryRowTable::SalesEntryRowTable(Kind kind, QObject *parent)
    : TableSource(parent)
    , m_kind(kind)
{
}

void SalesEntryRowTable::setRows(QList<InvoiceRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    Q_EMIT changed();
}

void SalesEntryRowTable::setRow(int index, const InvoiceRow &row)
{
    if (index < 0 || index >= m_rows.size())
        return;
    m_rows[index] = row;
    // An open editor stays open: only the row's cells are redrawn.
    Q_EMIT dataChanged(this->index(index, 0), this->index(index, actionColumn - 1));
    Q_EMIT changed();
}

void SalesEntryRowTable::removeRowAt(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    beginRemoveRows({}, index, index);
    m_rows.removeAt(index);
    endRemoveRows();
    Q_EMIT changed();
}

bool SalesEntryRowTable::isEditableCell(SalesCell cell)
{
    return cell == SalesCell::Qty || cell == SalesCell::Rate || cell == SalesCell::Gst;
}

QStringList SalesEntryRowTable::headings() const
{
    return {QStringLiteral("Item Group"), QStringLiteral("Item Name"), QStringLiteral("No.of\npack"), QString(),
            QStringLiteral("Total Cone"), QStringLiteral("Rate/cone"),  QStringLiteral("GST(%)"),       QStringLiteral("Amount"),
            QStringLiteral("GST Amount"), QStringLiteral("Total"),      QString(), QString(), QString(), QString(),
            QStringLiteral("Action")};
}

TableCell SalesEntryRowTable::cell(int row, int column) const
{
    if (column == actionColumn) {
        if (m_kind == Kind::OutOfStock)
            return TableCell::ofText(QString());
        return TableCell::ofAction(CellAction{Icons::remove, removeAction, Qt::red, true, QString()});
    }
    const auto cell = SalesCell(column);
    const Qt::Alignment alignment =
        column <= int(SalesCell::Gst) ? Qt::AlignCenter : Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter);
    TableCell shown = TableCell::ofText(m_rows.at(row)[cell], alignment);
    if (m_kind == Kind::OutOfStock && column <= int(SalesCell::Total))
        shown.colour = greyed;
    return shown;
}

QVariant SalesEntryRowTable::data(const QModelIndex &index, int role) const
{
    if (role == Qt::EditRole && index.isValid() && index.column() < actionColumn)
        return m_rows.at(index.row())[SalesCell(index.column())];
    return TableSource::data(index, role);
}

Qt::ItemFlags SalesEntryRowTable::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = TableSource::flags(index);
    if (m_kind == Kind::Invoice && index.isValid() && index.column() < actionColumn &&
        isEditableCell(SalesCell(index.column())))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool SalesEntryRowTable::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString text = value.toString();
    if (text == m_rows.at(index.row())[SalesCell(index.column())])
        return true;
    Q_EMIT cellEdited(index.row(), SalesCell(index.column()), text);
    return true;
}

TextEditValue LeadingDecimalFormatter::formatEditUpdate(const TextEditValue &, const TextEditValue &newValue) const
{
    int kept = 0;
    while (kept < newValue.text.size() && (newValue.text.at(kept).isDigit() || newValue.text.at(kept) == QLatin1Char('.')))
        ++kept;
    if (kept == newValue.text.size())
        return newValue;
    return TextEditValue::caretAtEnd(newValue.text.left(kept));
}

TextEditValue LettersAndDigitsFormatter::formatEditUpdate(const TextEditValue &, const TextEditValue &newValue) const
{
    QString kept;
    for (const QChar c : newValue.text) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            kept += c;
    }
    if (kept == newValue.text)
        return newValue;
    return TextEditValue::caretAtEnd(kept);
}

QWidget *SalesEntryCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setAlignment(Qt::AlignCenter);
    const auto cell = SalesCell(index.column());
    if (cell == SalesCell::Qty)
        editor->setInputMethodHints(Qt::ImhDigitsOnly);
    attachFormatters(editor, editFormatters(cell));
    const QPersistentModelIndex edited(index);
    auto *self = const_cast<SalesEntryCellDelegate *>(this);
    connect(editor, &QLineEdit::textEdited, self, [self, editor, edited]() {
        Q_EMIT self->commitData(editor);
        // The rules may have refused the text (a quantity above the ordered one): show what the cell holds.
        if (edited.isValid()) {
            const QString held = edited.data(Qt::EditRole).toString();
            if (held != editor->text())
                editor->setText(held);
        }
    });
    return editor;
}

void SalesEntryCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    const QString held = index.data(Qt::EditRole).toString();
    if (line && line->text() != held)
        line->setText(held);
}

void SalesEntryCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        model->setData(index, line->text(), Qt::EditRole);
}

SalesEntryTableView::SalesEntryTableView(SalesEntryRowTable *rows, QWidget *parent)
    : QTableView(parent)
    , m_rows(rows)
{
    setModel(rows);
    auto *actions = new RowActionDelegate(this);
    setItemDelegateForColumn(SalesEntryRowTable::actionColumn, actions);
    auto *edits = new SalesEntryCellDelegate(this);
    for (SalesCell cell : {SalesCell::Qty, SalesCell::Rate, SalesCell::Gst})
        setItemDelegateForColumn(int(cell), edits);
    connect(actions, &RowActionDelegate::actionTriggered, this, [this](const QModelIndex &index, const QString &action) {
        if (action == SalesEntryRowTable::removeAction)
            Q_EMIT removePressed(index.row());
    });
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setFixedHeight(44);
    const QList<int> &widths = SalesEntryRowTable::columnWidths();
    int total = 0;
    for (int column = 0; column < widths.size(); ++column) {
        setColumnWidth(column, widths.at(column));
        setColumnHidden(column, widths.at(column) == 0);
        total += widths.at(column);
    }
    // A narrow window scrolls the columns inside the table rather than pushing it past the page's side.
    setMaximumWidth(total + 2 * frameWidth());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(rows, &TableSource::changed, this, &SalesEntryTableView::fitHeight);
    connect(rows, &QAbstractItemModel::modelReset, this, &SalesEntryTableView::fitHeight);
    fitHeight();
}

void SalesEntryTableView::fitHeight()
{
    int height = horizontalHeader()->height() + 2 * frameWidth() + horizontalScrollBar()->sizeHint().height();
    for (int row = 0; row < m_rows->rowCount(); ++row)
        height += rowHeight(row) > 0 ? rowHeight(row) : verticalHeader()->defaultSectionSize();
    setFixedHeight(std::max(height, horizontalHeader()->height() + 2 * frameWidth() + 4));
}
