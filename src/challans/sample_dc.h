#pragma once

#include "challans/challan_rules.h"
#include "challans/challan_entry_page.h"
#include "kit/multi_row_save.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class EntryForm;
struct ChallanValues;
class LineTable;
class QLabel;
class QLineEdit;
class QPushButton;

// The hand-bill delivery challan entry: an invoice number (a saved invoice fills the order, the customer and the
// grand total), the customer (one of the register fills the address, mobile and pincode), the transport number,
// the place of supply and the item lines. SAVE stores one row per line under the number read afresh; a save
// stopped part way stores the rest under the same number at the next SAVE.
class SampleDC : public ChallanEntryPage
{
    Q_OBJECT
public:
    static constexpr auto route = "sampledc";
    static inline const QString dateLabel = QStringLiteral("Date");
    static inline const QString invoiceLabel = QStringLiteral("Invoice Number");
    static inline const QString orderLabel = QStringLiteral("Order Number");
    static inline const QString nameLabel = QStringLiteral("Customer/Company Name");
    static inline const QString addressLabel = QStringLiteral("Customer Address");
    static inline const QString pincodeLabel = QStringLiteral("Pincode");
    static inline const QString mobileLabel = QStringLiteral("Customer Mobile");
    static inline const QString transportLabel = QStringLiteral("Transport Number");
    static inline const QString placeLabel = QStringLiteral("Place of Supply");
    static inline const QString totalLabel = QStringLiteral("Grand Total");
    enum Column { GroupColumn, NameColumn, QtyColumn, RateColumn, AmountColumn, GstColumn, TotalColumn, ActionColumn };

    explicit SampleDC(QWidget *parent = nullptr);

    EntryForm *form() const { return m_form; }
    LineTable *lines() const { return m_lines; }
    QString grandTotal() const;
    QList<ChallanRules::ItemLine> itemLines() const;

Q_SIGNALS:
    void saveFinished();

protected:
    QWidget *freshEntry() const override;
    MultiRowSave heldSave() const override;

private:
    void createLayout();
    void connectHandlers();
    QCoro::Task<> getitem(QString path, QString key, QStringList *into);
    void filterData(const QString &invoiceNo);
    void filterCodeData(const QString &name);
    void showLines(const QList<ChallanRules::ItemLine> &lines);
    void updateGrandTotal();
    QCoro::Task<> addRow();
    QCoro::Task<> deleteRow(int line);
    QCoro::Task<> submititemDataToDatabase();
    QCoro::Task<> storeRows();
    QCoro::Task<> confirmSaved(ChallanValues printed);
    ChallanRules::HandBillForm currentForm() const;

    QDateTime m_challanDate;
    EntryForm *m_form = nullptr;
    LineTable *m_lines = nullptr;
    QLineEdit *m_total = nullptr;
    QPushButton *m_save = nullptr;
    QList<Row> m_sales;
    QList<Row> m_customers;
    QStringList m_groups;
    QStringList m_names;
    ChallanRules::HandBillForm m_checked;
};
