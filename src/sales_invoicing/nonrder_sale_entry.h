#pragma once

#include "sales_invoicing/invoice_entry_page.h"
#include "sales_invoicing/nonorder_sale_rules.h"
#include "kit/line_table.h"
#include "kit/multi_row_save.h"

#include <QCoroTask>
#include <QList>

// A cash sale without a sales order: the customer typed in by hand, free product lines with a quantity and a
// rate, and on SAVE one stored row per line under the next bill number, then the printed bill.
class NonrderSaleEntry : public InvoiceEntryPage
{
    Q_OBJECT
public:
    static constexpr auto route = "non_order_entry_sales";
    static inline const QString title = QStringLiteral("Non Order Sales Entry");
    static inline const QString nameLabel = QStringLiteral("Customer Name");
    static inline const QString mobileLabel = QStringLiteral("Customer Mobile");
    static inline const QString locationLabel = QStringLiteral("Location");
    // The product table's columns: the running serial, the four cells typed in (upper-cased) and the Action icons.
    enum Column { Serial = 0, ProductName = 1, Quantity = 2, Rate = 3, Total = 4, Action = 5 };
    static inline const QStringList headings{QStringLiteral("S.No"),  QStringLiteral("Product Name"),
                                             QStringLiteral("Quantity"), QStringLiteral(" Rate"),
                                             QStringLiteral("Total"), QStringLiteral("Action")};

    explicit NonrderSaleEntry(QWidget *parent = nullptr);

    int savedSaleCounter() const { return m_counter; }
    bool hasFetchedNumber() const { return m_numberFetched; }

    int rowCount() const;
    QString serialText(int row) const;
    QList<NonOrderProductRow> productRows() const;

    void addRow();
    // Asks before a line goes; a single line stays.
    QCoro::Task<> askRemoveRow(int row);
    void removeRow(int row);

    QCoro::Task<> reNoFetch();
    QCoro::Task<> saveNonOrderSale();

Q_SIGNALS:
    void numberFetched();

private:
    QWidget *freshEntry() const override;
    MultiRowSave heldSave() const override { return m_billSave; }
    void createLayout();
    void connectHandlers();
    void cellEdited(int row, int column, const QString &text);
    void showGrandTotal();
    NonOrderBill bill() const;

    int m_serialCounter = 1; // the S.No of the next position the table grows by
    bool m_numberFetched = false;
    // The bill being saved, kept while part of it is stored so that SAVE resumes it under its number, and the bill
    // as it was when it was checked.
    MultiRowSave m_billSave;
    NonOrderBill m_savingBill;

    LineTable *m_lines = nullptr;
    LineTableView *m_view = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_mobile = nullptr;
    QLineEdit *m_location = nullptr;
};
