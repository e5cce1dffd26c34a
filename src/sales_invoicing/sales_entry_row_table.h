#pragma once

#include "platform/table_source.h"
#include "sales_invoicing/sales_entry_rules.h"
#include "shell/text_formatters.h"

#include <QList>
#include <QStyledItemDelegate>
#include <QTableView>

// The rows of one of the sales entry's two tables: the invoice lines (quantity, rate and GST editable, a remove
// icon per line) or the out-of-stock lines (all read-only, greyed, no action). The fourteen cells and the action
// column are the model's columns; the cells with no heading are kept at no width.
class SalesEntryRowTable : public TableSource
{
    Q_OBJECT
public:
    enum class Kind { Invoice, OutOfStock };
    static inline const QString removeAction = QStringLiteral("Remove");
    static constexpr int actionColumn = salesCellCount;
    static const QList<int> &columnWidths();

    explicit SalesEntryRowTable(Kind kind, QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    const QList<InvoiceRow> &rows() const { return m_rows; }
    void setRows(QList<InvoiceRow> rows);
    void setRow(int index, const InvoiceRow &row);
    void removeRowAt(int index);
    void clear() { setRows({}); }
    QString text(int row, SalesCell cell) const { return m_rows.at(row)[cell]; }

    static bool isEditableCell(SalesCell cell);

    int rowCount() const override { return int(m_rows.size()); }
    QStringList headings() const override;
    TableCell cell(int row, int column) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // An edit of the user: the cell's new text goes to the screen, which writes the row back through its rules.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

Q_SIGNALS:
    void cellEdited(int row, SalesCell cell, const QString &text);

private:
    Kind m_kind;
    QList<InvoiceRow> m_rows;
};

// Digits and points only, cut at the first other character (a rate "12.5x" keeps "12.5").
class LeadingDecimalFormatter : public TextInputFormatter
{
public:
    TextEditValue formatEditUpdate(const TextEditValue &oldValue, const TextEditValue &newValue) const override;
};

// Letters and digits only (a vehicle number); other characters are dropped.
class LettersAndDigitsFormatter : public TextInputFormatter
{
public:
    TextEditValue formatEditUpdate(const TextEditValue &oldValue, const TextEditValue &newValue) const override;
};

// The editor of the quantity, rate and GST cells: a line that takes only what its cell allows, five characters at
// most, and hands every change to the model at once (the row's figures follow each key).
class SalesEntryCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};

// A row table on screen: the headings, the widths of the sales entry and the delegates for edits and the remove
// icon. `rowAction` reports a press on a line's remove icon.
class SalesEntryTableView : public QTableView
{
    Q_OBJECT
public:
    explicit SalesEntryTableView(SalesEntryRowTable *rows, QWidget *parent = nullptr);
    SalesEntryRowTable *rows() const { return m_rows; }

Q_SIGNALS:
    void removePressed(int row);

private:
    void fitHeight();
    SalesEntryRowTable *m_rows;
};
