#pragma once

#include "sales_returns/sales_return_rules.h"
#include "kit/entry_page.h"
#include "kit/multi_row_save.h"
#include "platform/screen_task.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonArray>
#include <QString>
#include <QStringList>

class LineTable;
class LineTableView;
class QLabel;
class QLineEdit;
class QPushButton;
class TypeAheadField;

// Goods a customer sends back against one sales invoice. The invoice chosen fills in its customer and its item
// lines; the user lowers quantities, corrects a GST rate or removes lines; SAVE stores one return row per line under
// a new return number, books each line's packs onto the item's damaged stock and marks the invoice as returned
// against. The save confirms only once every write is stored; one stopped part way resumes with what it lacks.
class SalesReturn : public EntryPage
{
    Q_OBJECT
public:
    static constexpr auto route = "sales_return";
    static inline const QString title = QStringLiteral("Sales Return Entry");
    static inline const QString invoiceLabel = QStringLiteral("Invoice Number");
    static inline const QString returnNumberCaption = QStringLiteral("Return Number");
    static inline const QString custCodeLabel = QStringLiteral("Customer Code");
    static inline const QString custNameLabel = QStringLiteral("Customer Name");
    static inline const QString custMobileLabel = QStringLiteral("Customer Mobile");
    static inline const QString custAddressLabel = QStringLiteral("Customer Address");
    static inline const QString pincodeLabel = QStringLiteral("Pincode");
    static inline const QString grandTotalLabel = QStringLiteral("Grand Total");
    static inline const QString linesHeading = QStringLiteral("Product Details");
    static inline const QString saveFailedMessage = QStringLiteral("Failed to save data. Please try again.");

    explicit SalesReturn(QWidget *parent = nullptr);

    QString shownReturnNumber() const;
    QString grandTotalText() const;
    LineTable *lines() const { return m_lines; }
    TypeAheadField *invoiceField() const { return m_invoice; }
    QPushButton *saveButton() const { return m_save; }
    bool isSaving() const { return m_saving.running(); }
    // The item load of the text the field holds has been answered.
    bool itemsLoaded() const { return m_loadedFor == m_invoiceText && m_loadsRunning == 0; }

Q_SIGNALS:
    void saveFinished(bool stored);

protected:
    QWidget *freshEntry() const override;
    MultiRowSave heldSave() const override { return m_returnSave.holdsRows() ? m_returnSave : MultiRowSave(); }

private:
    void createLayout();
    void connectHandlers();

    QCoro::Task<> ponumfetch();
    void filterData(const QString &text);
    QCoro::Task<> fetchDataByOrderNumber(QString invoiceText);
    void chooseInvoice(const QString &number);
    void cellEdited(int line, int column, const QString &text);
    QCoro::Task<> removeRow(int line);
    void showGrandTotal();
    QCoro::Task<> insertData();
    void clearAllRows();

    SalesReturnRules::Moment m_opened = SalesReturnRules::Moment::now();
    QString m_returnNo;
    QString m_invoiceText;
    QStringList m_chosen;
    QJsonArray m_nameRows;
    QJsonArray m_salesRows;
    QJsonArray m_returnedInvoices;
    QString m_matchedInvoiceNo; // the invoice number as its sales rows hold it
    QString m_loadedFor;
    int m_loadsRunning = 0;

    TypeAheadField *m_invoice = nullptr;
    QLabel *m_number = nullptr;
    QLineEdit *m_custCode = nullptr;
    QLineEdit *m_custName = nullptr;
    QLineEdit *m_custMobile = nullptr;
    QLineEdit *m_custAddress = nullptr;
    QLineEdit *m_pincode = nullptr;
    QLineEdit *m_grandTotal = nullptr;
    LineTable *m_lines = nullptr;
    LineTableView *m_view = nullptr;
    QPushButton *m_save = nullptr;
    TaskSlot m_saving{this};
    MultiRowSave m_returnSave;
    bool m_stored = false;
};
