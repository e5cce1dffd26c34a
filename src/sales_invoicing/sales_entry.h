#pragma once

#include "platform/json_body.h"
#include "sales_invoicing/sales_entry_handoff.h"
#include "sales_invoicing/sales_entry_mode.h"
#include "sales_invoicing/sales_entry_rules.h"
#include "sales_invoicing/sales_entry_save.h"
#include "kit/multi_row_save.h"
#include "kit/entry_page.h"
#include "platform/screen_task.h"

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
class LineTableView;
class TypeAheadField;

// The sales invoice against sales orders ("Sales Order Number") or pending orders ("Pending Order Number"): the
// chosen orders' lines become the invoice rows, the lines stock cannot cover are listed apart, and SAVE stores one
// row per line under the next invoice number, takes the packs and cones off the finished stock, records what stays
// pending and lets the user print the invoice under one of the two firms.
class EntrySales : public EntryPage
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
    static inline const QString firstFirm = SalesEntryHandOff::firstFirm;
    static inline const QString secondFirm = SalesEntryHandOff::secondFirm;
    static inline const QString saveFailedMessage = QStringLiteral("Failed to save data. Please try again.");

    explicit EntrySales(QWidget *parent = nullptr);

    // What the screen holds, for its tests and the previews.
    Mode mode() const { return m_mode; }
    QString invoiceNo() const { return m_invoiceNo; }
    QString shownInvoiceNumber() const;
    QString pendingOrderNo() const { return m_pendingOrderNo; }
    QDateTime invoiceDate() const { return m_invoiceDate; }
    QStringList selectedOrderNos() const { return m_orders.chosen(); }
    QStringList selectedPendingOrderNos() const { return m_pendingOrders.chosen(); }
    QString checkOrderNo() const { return m_checkOrderNo; }
    QString checkOrderNoLine() const;
    QString grandTotalText() const { return m_grandTotal; }
    QString totalsText() const;
    int orderItemCount() const { return m_orders.itemCount(); }
    int pendingItemCount() const { return m_pendingOrders.itemCount(); }
    int invoiceCounter() const { return m_invoiceCounter; }
    int removedRowsQueued() const { return int(m_removedRowPendingRecords.size()); }
    bool isSaving() const { return m_saving.running(); }
    bool isStored() const { return m_stored; }
    QString value(const QString &label) const;

    EntryForm *form() const { return m_form; }
    SalesEntryRowTable *invoiceRows() const { return m_rows; }
    SalesEntryRowTable *unavailableRows() const { return m_unavailable; }
    LineTableView *invoiceTable() const { return m_rowsView; }
    TypeAheadField *orderNoField() const { return m_orders.field(); }
    TypeAheadField *pendingOrderNoField() const { return m_pendingOrders.field(); }
    QToolButton *loadOrdersButton() const { return m_orders.loadButton(); }
    QToolButton *loadPendingOrdersButton() const { return m_pendingOrders.loadButton(); }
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
    void rowsLoaded();
    void saveFinished(bool stored);

protected:
    QWidget *freshEntry() const override { return new EntrySales; }
    // While part of an invoice is stored, the ways out ask whether to drop the rest of it.
    MultiRowSave heldSave() const override { return m_invoiceSave; }

private:
    // A mode loads its numbers' lines into the tables, the customer fields and the totals of the entry.
    friend class SalesEntryMode;
    SalesEntryMode &modeOf(Mode mode) { return mode == PendingOrderMode ? m_pendingOrders : m_orders; }

    void createLayout();
    void connectHandlers();
    void initState();
    void fetchList(const QString &path, QJsonArray *list, const QString &failureLine);
    QCoro::Task<> reNoFetch();
    QCoro::Task<> ponumfetchsalINv();
    QCoro::Task<> fetchPono();

    bool fillCustomer(const QJsonArray &records, const QString &key, const QStringList &chosen);
    void filterData2();
    void clearCustomer(bool clearPayType);
    void clearRows();

    void cellEdited(int row, SalesCell cell, const QString &text);
    void refreshTotals();
    void showInvoiceNumber();
    InvoiceHeader header() const;
    SalesEntryRules::SaveForm saveForm() const;
    SalesInvoiceValues previewValues() const;

    Mode m_mode = SalesOrderMode;
    QDateTime m_invoiceDate = QDateTime::currentDateTime();
    QString m_invoiceNo;
    QString m_pendingOrderNo;
    int m_invoiceCounter = 1;
    QString m_checkOrderNo;
    QString m_grandTotal;
    QList<JsonBody> m_removedRowPendingRecords;
    int m_loadGeneration = 0; // a newer load, clear or switch makes the answers of older loads stale
    bool m_stored = false;    // the invoice is stored: a second SAVE would store it again
    // The invoice being saved, kept while part of it is stored so that SAVE resumes it under its numbers, and the
    // invoice as it was when it was checked.
    MultiRowSave m_invoiceSave;
    SalesEntrySave::Invoice m_savingInvoice;

    // The look-up lists of the start-up.
    QJsonArray m_customerDetails;         // "fetch_customer_details/"
    QJsonArray m_pendingCustomerDetails;  // "fetch_pending_customer_details/"
    QJsonArray m_invoicedOrders;          // "get_sales_invoice"
    bool m_invoicedOrdersLoaded = false;

    QCheckBox *m_salesOrderBox = nullptr;
    QCheckBox *m_pendingOrderBox = nullptr;
    DatePickerField *m_dateField = nullptr;
    QLabel *m_number = nullptr;
    SalesEntryMode m_orders{this, SalesEntryMode::salesOrders()};
    SalesEntryMode m_pendingOrders{this, SalesEntryMode::pendingOrders()};
    QLabel *m_checkOrderLine = nullptr;
    EntryForm *m_form = nullptr;
    SalesEntryRowTable *m_rows = nullptr;
    SalesEntryRowTable *m_unavailable = nullptr;
    LineTableView *m_rowsView = nullptr;
    LineTableView *m_unavailableView = nullptr;
    QLabel *m_totals = nullptr;
    QPushButton *m_save = nullptr;
    TaskSlot m_saving{this};
};
