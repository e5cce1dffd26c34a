#pragma once

#include "platform/json_body.h"
#include "sales_invoicing/sales_entry_rules.h"
#include "shell/screen_task.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class Alert;
class DatePickerField;
class EntryForm;
class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class SalesEntryRowTable;
class SalesEntryTableView;
class TypeAheadField;
struct SalesInvoiceValues;

// The sales invoice against sales orders ("Sales Order Number") or pending orders ("Pending Order Number"): the
// chosen orders' lines become the invoice rows, the lines stock cannot cover are listed apart, and SAVE stores one
// row per line under the next invoice number, takes the packs and cones off the finished stock, records what stays
// pending and lets the user print the invoice under one of the two firms.
class EntrySales : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto route = "entry_sales";
    enum Mode { SalesOrderMode = 1, PendingOrderMode = 2 };

    static inline const QString title = QStringLiteral("Sales Entry");
    static inline const QString salesOrderModeLabel = QStringLiteral("Sales Order Number");
    static inline const QString pendingOrderModeLabel = QStringLiteral("Pending Order Number");
    static inline const QString orderNoLabel = QStringLiteral("Order Number");
    static inline const QString pendingOrderNoLabel = QStringLiteral("Pending Order Number");
    static inline const QString custCodeLabel = QStringLiteral("Customer Code");
    static inline const QString custNameLabel = QStringLiteral("Customer Name");
    static inline const QString custMobileLabel = QStringLiteral("Customer Mobile");
    static inline const QString custAddressLabel = QStringLiteral("Customer Address");
    static inline const QString pincodeLabel = QStringLiteral("Pincode");
    static inline const QString gstinLabel = QStringLiteral("GSTIN");
    static inline const QString deliveryTypeLabel = QStringLiteral("Delivery Type");
    static inline const QString payTypeLabel = QStringLiteral("Payment Type");
    static inline const QString transportNoLabel = QStringLiteral("Transport Number");
    static inline const QString firstFirm = QStringLiteral("Zorozazu Duzer");
    static inline const QString secondFirm = QStringLiteral("Vorarev Idazedev");
    static inline const QString saveFailedMessage = QStringLiteral("Failed to save data. Please try again.");

    explicit EntrySales(QWidget *parent = nullptr);

    // What the screen holds, for its tests and the previews.
    Mode mode() const { return m_mode; }
    QString invoiceNo() const { return m_invoiceNo; }
    QString shownInvoiceNumber() const;
    QString pendingOrderNo() const { return m_pendingOrderNo; }
    QDateTime invoiceDate() const { return m_invoiceDate; }
    QStringList selectedOrderNos() const { return m_selectedOrderNos; }
    QStringList selectedPendingOrderNos() const { return m_selectedPendingOrderNos; }
    QString checkOrderNo() const { return m_checkOrderNo; }
    QString checkOrderNoLine() const;
    QString errorText() const;
    QString grandTotalText() const { return m_grandTotal; }
    QString totalsText() const;
    int orderItemCount() const { return m_orderItemCount; }
    int pendingItemCount() const { return m_pendingItemCount; }
    int invoiceCounter() const { return m_invoiceCounter; }
    int removedRowsQueued() const { return int(m_removedRowPendingRecords.size()); }
    bool startUpFinished() const { return m_startUpRunning == 0; }
    bool isSaving() const { return m_saving.running(); }
    bool isStored() const { return m_stored; }
    QString value(const QString &label) const;

    EntryForm *form() const { return m_form; }
    SalesEntryRowTable *invoiceRows() const { return m_rows; }
    SalesEntryRowTable *unavailableRows() const { return m_unavailable; }
    SalesEntryTableView *invoiceTable() const { return m_rowsView; }
    TypeAheadField *orderNoField() const { return m_orderNo; }
    TypeAheadField *pendingOrderNoField() const { return m_pendingOrderNoField; }
    QToolButton *loadOrdersButton() const { return m_loadOrders; }
    QToolButton *loadPendingOrdersButton() const { return m_loadPending; }
    QCheckBox *salesOrderModeBox() const { return m_salesOrderBox; }
    QCheckBox *pendingOrderModeBox() const { return m_pendingOrderBox; }
    DatePickerField *dateField() const { return m_dateField; }
    QPushButton *saveButton() const { return m_save; }

    // The handlers of the screen, by the names the business knows them under.
    QCoro::Task<> handleButtonPress();
    QCoro::Task<> pendinghandleButtonPress();
    void clearOrderNumbers();
    void clearPendingOrderNumbers();
    void switchMode(Mode mode);
    QCoro::Task<> askRemoveRow(int row);
    // Takes the line off the invoice and queues what stays pending of it; false (and the reason in the error line)
    // when its order date cannot be read.
    bool removeRow(int row);
    QCoro::Task<> saveInvoice();

Q_SIGNALS:
    void startUpDone();
    void rowsLoaded();
    void saveFinished(bool stored);

private:
    void createLayout();
    void connectHandlers();
    void initState();
    QCoro::Task<> fetchList(QString path, QJsonArray *list, QString failureLine);
    QCoro::Task<> reNoFetch();
    QCoro::Task<> ponumfetchsalINv();
    QCoro::Task<> fetchPono();
    void startUpStep() { ++m_startUpRunning; }
    void startUpStepDone();

    QStringList orderNoSuggestionsFor(const QString &typed) const;
    QStringList pendingOrderNoSuggestionsFor(const QString &typed) const;
    void chooseOrderNo(const QString &number);
    void choosePendingOrderNo(const QString &number);
    bool fillCustomer(const QJsonArray &records, const QString &key, const QStringList &chosen);
    void filterData2();
    void clearCustomer(bool clearPayType);
    void clearRows();

    // What the two modes load the chosen numbers' lines from, and where those go.
    struct ModeLoad
    {
        QStringList EntrySales::*chosen;   // the numbers chosen in the mode's field
        QJsonArray EntrySales::*customers; // the start-up list the customer is taken from
        QString key;                       // the number's key in that list
        int EntrySales::*itemCount;
        QString linesPath;                 // the lines the finished stock covers (fetchDataBy…Number)
        QString lines;                     // their name in a failure, on the console and in the error line
        QString unavailablePath;           // the lines it does not cover (fetchStockDataDisable…NO)
        QString unavailable;
        QString (*errorLineAfterLoad)(const QList<InvoiceRow> &rows, const QString &previous);
    };
    static const ModeLoad &modeLoad(Mode mode);
    QCoro::Task<> loadChosenNumbers(Mode mode);
    QCoro::Task<> fetchChosenLines(Mode mode, QStringList numbers, int generation);
    QCoro::Task<> fetchUnavailableRows(Mode mode, QStringList numbers, int generation);
    QCoro::Task<> fetchCheckOrderNos(QStringList numbers, int generation);
    void showLoadFailure(const QString &what, const QString &failure);

    void cellEdited(int row, SalesCell cell, const QString &text);
    void refreshTotals();
    void setErrorText(const QString &text);
    void showInvoiceNumber();
    InvoiceHeader header() const;
    SalesEntryRules::SaveForm saveForm() const;
    SalesInvoiceValues previewValues() const;
    QCoro::Task<> confirmReset();

    // The save's steps.
    QCoro::Task<bool> takeNumbers();
    QCoro::Task<bool> insertRows(const InvoiceHeader &header);
    QCoro::Task<QString> postPending(QString path, QString wrapper, QList<JsonBody> records);
    void openFirmChoice();
    void openPartiallyOrdered(const InvoiceHeader &header);
    void openPartiallySoldOut(const InvoiceHeader &header);

    Mode m_mode = SalesOrderMode;
    QDateTime m_invoiceDate = QDateTime::currentDateTime();
    QString m_invoiceNo;
    QString m_pendingOrderNo;
    int m_invoiceCounter = 1;
    QStringList m_selectedOrderNos;
    QStringList m_selectedPendingOrderNos;
    QString m_checkOrderNo;
    QString m_grandTotal;
    int m_orderItemCount = 0;
    int m_pendingItemCount = 0;
    QList<JsonBody> m_removedRowPendingRecords;
    int m_loadGeneration = 0; // a newer load, clear or switch makes the answers of older loads stale
    int m_startUpRunning = 0;
    bool m_stored = false;    // the invoice is stored: a second SAVE would store it again

    // The look-up lists of the start-up.
    QJsonArray m_orderCustomers;          // "get_sales_name/"
    QJsonArray m_orderNoSuggestions;      // "get_sales_name_data/"
    QJsonArray m_salesSuggestionRows;     // "get_sales_name_for_suggestion/"
    QJsonArray m_pendingOrderCustomers;   // "get_pending_name/"
    QJsonArray m_pendingOrderNoSuggestions; // "get_pending_name_data/"
    QJsonArray m_pendingSuggestionRows;   // "get_pending_name_for_suggestion/"
    QJsonArray m_customerDetails;         // "fetch_customer_details/"
    QJsonArray m_pendingCustomerDetails;  // "fetch_pending_customer_details/"
    QJsonArray m_invoicedOrders;          // "get_sales_invoice"
    bool m_invoicedOrdersLoaded = false;

    QCheckBox *m_salesOrderBox = nullptr;
    QCheckBox *m_pendingOrderBox = nullptr;
    DatePickerField *m_dateField = nullptr;
    QLabel *m_number = nullptr;
    TypeAheadField *m_orderNo = nullptr;
    TypeAheadField *m_pendingOrderNoField = nullptr;
    QWidget *m_orderNoBox = nullptr;
    QWidget *m_pendingOrderNoBox = nullptr;
    QToolButton *m_loadOrders = nullptr;
    QToolButton *m_loadPending = nullptr;
    QLabel *m_checkOrderLine = nullptr;
    EntryForm *m_form = nullptr;
    SalesEntryRowTable *m_rows = nullptr;
    SalesEntryRowTable *m_unavailable = nullptr;
    SalesEntryTableView *m_rowsView = nullptr;
    SalesEntryTableView *m_unavailableView = nullptr;
    QLabel *m_totals = nullptr;
    QLabel *m_error = nullptr;
    QToolButton *m_refresh = nullptr;
    QToolButton *m_back = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_reset = nullptr;
    QPushButton *m_cancel = nullptr;
    TaskSlot m_saving{this};
};
