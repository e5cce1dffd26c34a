#pragma once

#include "sales_invoicing/nonorder_sale_rules.h"
#include "shell/screen_task.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// A cash sale without a sales order: the customer typed in by hand, free product lines with a quantity and a
// rate, and on SAVE one stored row per line under the next bill number, then the printed bill.
class NonrderSaleEntry : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto route = "non_order_entry_sales";
    static inline const QString title = QStringLiteral("Non Order Sales Entry");
    static inline const QString nameLabel = QStringLiteral("Customer Name");
    static inline const QString mobileLabel = QStringLiteral("Customer Mobile");
    static inline const QString locationLabel = QStringLiteral("Location");
    static inline const QString grandTotalLabel = QStringLiteral("Grand Total");
    static inline const QString saveFailedMessage = QStringLiteral("Failed to save data. Please try again.");
    // The product table's editable cells, in their column order after S.No.
    enum Cell { ProductName = 1, Quantity = 2, Rate = 3, Total = 4 };
    static inline const QStringList headings{QStringLiteral("S.No"),  QStringLiteral("Product Name"),
                                             QStringLiteral("Quantity"), QStringLiteral(" Rate"),
                                             QStringLiteral("Total"), QStringLiteral("Action")};

    explicit NonrderSaleEntry(QWidget *parent = nullptr);

    // What the header shows: the bill number read from the data server, or this month's first number.
    QString shownInvoiceNumber() const;
    QString invoiceNumber() const { return m_invoiceNo; }
    int savedSaleCounter() const { return m_counter; }
    QString errorText() const;
    QString grandTotalText() const;
    bool hasFetchedNumber() const { return m_numberFetched; }
    bool isSaving() const { return m_saving.running(); }

    int rowCount() const { return int(m_rows.size()); }
    QString serialText(int row) const;
    QLineEdit *cell(int row, Cell cell) const;
    QList<NonOrderProductRow> productRows() const;
    QPushButton *saveButton() const { return m_save; }

    void addRow();
    // Asks before a line goes; a single line stays.
    QCoro::Task<> askRemoveRow(int row);
    void removeRow(int row);

    QCoro::Task<> reNoFetch();
    QCoro::Task<> saveNonOrderSale();

Q_SIGNALS:
    void numberFetched();
    void saveFinished(bool stored);

private:
    struct ProductLine
    {
        int serial = 0;
        QLabel *serialLabel = nullptr;
        QList<QLineEdit *> cells; // product name, quantity, rate, total
        QToolButton *remove = nullptr;
        QToolButton *add = nullptr;
        QWidget *actions = nullptr; // holds the two buttons in the Action column
    };
    void createLayout();
    void connectHandlers();
    void loadInvoiceNumber();
    void saveInvoiceNumber();
    void updateRowCell(QLineEdit *edited, int cell);
    void showGrandTotal();
    void relayRows();
    void showInvoiceNumber();
    NonOrderBill bill() const;
    QCoro::Task<> confirmReset();

    QDateTime m_date = QDateTime::currentDateTime();
    QString m_invoiceNo;
    int m_counter = 1;       // the saved-sale counter, kept under "currentInvoiceNumber"
    int m_serialCounter = 1; // the S.No of the next position the table grows by
    bool m_numberFetched = false;
    bool m_stored = false;   // the bill is stored: a second SAVE would store it again

    QList<ProductLine> m_rows;
    QGridLayout *m_grid = nullptr;
    QLabel *m_error = nullptr;
    QLabel *m_dateLabel = nullptr;
    QLabel *m_number = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_mobile = nullptr;
    QLineEdit *m_location = nullptr;
    QLineEdit *m_grandTotal = nullptr;
    QToolButton *m_refresh = nullptr;
    QToolButton *m_back = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_reset = nullptr;
    QPushButton *m_cancel = nullptr;
    TaskSlot m_saving{this};
};
