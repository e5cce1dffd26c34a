#pragma once

#include "sales_orders/quotation_rules.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QGridLayout;
class QPushButton;

// The product table of the quotation entry: "Item Group", "Item Name", "Rate" and "Action" (a remove icon on every
// line, an add icon on a complete last line). The cells are named with their line number ("Item Group 1",
// "Rate 1"), the icons "Remove row 1" and "Add row". Deleting the only line leaves the headings alone.
class QuotationItemTable : public QWidget
{
    Q_OBJECT
public:
    explicit QuotationItemTable(QWidget *parent = nullptr);

    const QList<QuotationRow> &rows() const { return m_rows; }
    void addRow();
    void deleteRow(int index);

    void setItemGroups(QStringList groups) { m_groups = std::move(groups); }
    void setItemNames(QStringList names) { m_names = std::move(names); }
    // The groups, and the names of every group, that contain the typed text, ignoring case, in list order.
    QStringList itemGroupSuggestions(const QString &typed) const;
    QStringList itemNameSuggestions(const QString &typed) const;

Q_SIGNALS:
    void rowsChanged();

private:
    void rebuild();
    void updateAddIcon();
    void pressAdd();
    void removeAt(int index);

    QList<QuotationRow> m_rows;
    QStringList m_groups;
    QStringList m_names;
    QGridLayout *m_grid = nullptr;
    QPushButton *m_addButton = nullptr;
};
