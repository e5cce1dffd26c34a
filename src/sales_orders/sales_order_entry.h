#pragma once

#include "shell/entry_page.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class DatePickerField;
class EntryForm;
class QComboBox;
class QGridLayout;
class QLabel;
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

    int lineCount() const { return int(m_lines.size()); }
    QLineEdit *lineField(int line, int column) const { return m_lines.at(line).at(column); }
    std::optional<QString> paymentType() const { return m_paymentType; }
    QLineEdit *field(const QString &label) const;
    QString message(const QString &label) const;

    void addRow();
    void removeRow(int index);
    // Runs every field check and shows the messages; true when all pass.
    bool validate();
    void _resetForm();

protected:
    QWidget *freshEntry() const override { return new SalesOrderEntry; }

private:
    void rebuildLines();
    QCoro::Task<> askRemove(QPointer<QLineEdit> firstCell);

    QList<QList<QLineEdit *>> m_lines;
    QList<EntryForm *> m_forms; // the invoice number and date, the customer, the totals
    QDate m_date = QDate::currentDate();
    std::optional<QString> m_paymentType;
    QGridLayout *m_grid = nullptr;
    DatePickerField *m_dateField = nullptr;
};
