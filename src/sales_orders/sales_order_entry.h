#pragma once

#include "kit/entry_page.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class DatePickerField;
class EntryForm;
class LineTable;
class LineTableView;
class QLineEdit;

// The sales order form with prices and taxes per line: it checks what is typed and stores nothing. Its Reset
// empties the form in place and its Cancel goes home: they are the totals form's own buttons, not the entry page's.
class SalesOrderEntry : public EntryPage
{
    Q_OBJECT
public:
    static constexpr auto route = "sales_order_entry";
    static inline const QStringList lineHeadings{
        QStringLiteral("Item Group"),      QStringLiteral("Item Name"),     QStringLiteral("Quantity"),
        QStringLiteral("Total Quantity"),  QStringLiteral("Rate per \n   Unit"), QStringLiteral("Amount"),
        QStringLiteral("GST \n (%)"),      QStringLiteral("Tax Amount \n     (GST)"), QStringLiteral("Total")};

    explicit SalesOrderEntry(QWidget *parent = nullptr);

    // The mobile number's message under its field, "" when it passes (the digits are held to 10 as typed).
    static QString mobileMessage(const QString &mobile);

    int lineCount() const;
    QString lineText(int line, int column) const;
    std::optional<QString> paymentType() const { return m_paymentType; }
    QLineEdit *field(const QString &label) const;
    QString message(const QString &label) const;

    // A line of nine empty cells; the focus goes to its first cell.
    void addRow();
    void removeRow(int index);
    // Runs every field check and shows the messages; true when all pass.
    bool validate();
    void _resetForm();

protected:
    QWidget *freshEntry() const override { return new SalesOrderEntry; }

private:
    QCoro::Task<> askRemove(int line);

    LineTable *m_lines = nullptr;
    LineTableView *m_linesView = nullptr;
    QList<EntryForm *> m_forms; // the invoice number and date, the customer, the totals
    QDate m_date = QDate::currentDate();
    std::optional<QString> m_paymentType;
    DatePickerField *m_dateField = nullptr;
};
