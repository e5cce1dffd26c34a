#pragma once

#include "purchase_returns/purchase_return_rules.h"
#include "kit/entry_page.h"
#include "kit/multi_row_save.h"
#include "platform/screen_task.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class EntryForm;
class LineTable;
class LineTableView;
class QLabel;
class QLineEdit;
class QPushButton;
class TypeAheadField;

// The purchase return entry: an invoice chosen from the purchases that have no return yet, its supplier and one row
// per purchased product, in which the quantity returned and a reason are entered; the rows' amounts and the grand
// total follow. SAVE takes the returned quantities out of the raw material stock and stores one return row per
// product with the returned quantities and the return total on the purchase, as one resumable save.
class PurchaseReturn : public EntryPage
{
    Q_OBJECT
public:
    static constexpr auto route = "purchase_return";
    static inline const QString invoiceLabel = QStringLiteral("Invoice Number");
    static inline const QString nameLabel = QStringLiteral("Supplier/ Company Name");
    static inline const QString codeLabel = QStringLiteral("Supplier Code");
    static inline const QString mobileLabel = QStringLiteral("Supplier Mobile");
    static inline const QString addressLabel = QStringLiteral("Address");
    static inline const QString pincodeLabel = QStringLiteral("Pincode");
    static inline const QString grandTotalLabel = QStringLiteral("Grand Total");

    explicit PurchaseReturn(QWidget *parent = nullptr);

    LineTable *lines() const { return m_lines; }
    LineTableView *linesView() const { return m_linesView; }
    TypeAheadField *invoiceField() const { return m_invoice; }
    EntryForm *supplierForm() const { return m_supplier; }
    QString shownNumber() const;
    QString grandTotalText() const;
    QList<PurchaseReturnRules::ReturnLine> returnLines() const;
    bool isStored() const { return m_stored; }
    // Row loads still on their way, for tests.
    int pendingRowLoads() const { return m_pendingRowLoads; }

Q_SIGNALS:
    void saveFinished();

protected:
    QWidget *freshEntry() const override;
    MultiRowSave heldSave() const override { return m_returnSave; }

private:
    void createLayout();
    void connectHandlers();
    QCoro::Task<> reNoFetch();
    // The supplier's bill the field names by this number: the one picked, else the first purchase of the number.
    SupplierBill billOf(const QString &invoiceNo) const;
    QCoro::Task<> fetchDataByInvoiceNumber(QString invoiceNo);
    void invoiceChanged(const QString &invoiceNo);
    void filterData(const QString &invoiceNo);
    void cellEdited(int line, int column, const QString &text);
    void setLine(int line, const PurchaseReturnRules::ReturnLine &returned);
    void addRow();
    void updateGrandTotal();
    QCoro::Task<> askRemove(int line);
    PurchaseReturnRules::ReturnForm form() const;
    QCoro::Task<> saveReturn();

    QDateTime m_openedAt;
    QString m_returnNo;
    TypeAheadField *m_invoice = nullptr;
    QLabel *m_number = nullptr;
    EntryForm *m_supplier = nullptr;
    LineTable *m_lines = nullptr;
    LineTableView *m_linesView = nullptr;
    QList<std::optional<double>> m_purchased;
    QLineEdit *m_grandTotal = nullptr;
    QPushButton *m_save = nullptr;
    QList<QJsonObject> m_purchases;
    QList<QJsonObject> m_returnedInvoices;
    std::optional<SupplierBill> m_chosenBill;
    int m_pendingRowLoads = 0;
    bool m_stored = false;
    MultiRowSave m_returnSave;
    TaskSlot m_saving{this};
};
