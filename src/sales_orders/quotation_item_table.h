#pragma once

#include "sales_orders/item_line_table.h"
#include "sales_orders/quotation_rules.h"

#include <QList>

// The product table of the quotation entry, whose lines' value is their "Rate". Deleting the only line leaves the
// headings alone.
class QuotationItemTable : public ItemLineTable
{
    Q_OBJECT
public:
    explicit QuotationItemTable(QWidget *parent = nullptr);

    const QList<QuotationRow> &rows() const { return m_rows; }
    void addRow();

    void setItemGroups(QStringList groups) { m_groups = std::move(groups); }
    void setItemNames(QStringList names) { m_names = std::move(names); }
    // The groups, and the names of every group, that contain the typed text, ignoring case, in list order.
    QStringList itemGroupSuggestions(const QString &typed) const override;
    QStringList itemNameSuggestions(const QString &typed) const override;

protected:
    int lineCount() const override { return int(m_rows.size()); }
    Line lineAt(int index) const override;
    bool lastLineComplete() const override { return m_rows.constLast().isComplete(); }
    void prepareValueField(QLineEdit *field) const override;
    void groupChosen(int index, const QString &text) override;
    void nameChosen(int index, const QString &text) override;
    void valueEdited(int index, const QString &text) override;
    void removeAt(int index) override;
    void pressAdd() override;

private:
    QList<QuotationRow> m_rows;
    QStringList m_groups;
    QStringList m_names;
};
