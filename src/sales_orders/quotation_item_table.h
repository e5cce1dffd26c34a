#pragma once

#include "sales_orders/quotation_rules.h"
#include "kit/line_table.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QStringList>

class QWidget;

// The product lines of the quotation entry, whose value is their "Rate", on a line table that the screen shows.
// Deleting the only line leaves the headings alone.
class QuotationItemTable : public QObject
{
    Q_OBJECT
public:
    explicit QuotationItemTable(QWidget *screen);

    const QList<QuotationRow> &rows() const { return m_rows; }
    void addRow();

    void setItemGroups(QStringList groups) { m_groups = std::move(groups); }
    void setItemNames(QStringList names) { m_names = std::move(names); }
    // The groups, and the names of every group, that contain the typed text, ignoring case, in list order.
    QStringList itemGroupSuggestions(const QString &typed) const;
    QStringList itemNameSuggestions(const QString &typed) const;

    LineTable *lines() const { return m_lines; }

Q_SIGNALS:
    void rowsChanged();

private:
    void showRow(int index);
    void chosen(int index, int column, const QString &text);
    void edited(int index, const QString &text);
    void pressAdd();
    QCoro::Task<> askDelete(int index);

    QWidget *m_screen = nullptr;
    QList<QuotationRow> m_rows;
    QStringList m_groups;
    QStringList m_names;
    LineTable *m_lines = nullptr;
};
