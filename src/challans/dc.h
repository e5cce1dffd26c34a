#pragma once

#include "challans/challan_rules.h"
#include "challans/challan_entry_page.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

class EntryForm;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class ViewStateBox;

// The delivery challan entry: the invoice picked by its number fills the order, the customer and the grand total
// and shows the invoice's items; the transport number and the place of supply are typed. SAVE stores one challan
// under the number read afresh (the next after the last one stored), then offers the printed challan.
class Dc : public ChallanEntryPage
{
    Q_OBJECT
public:
    static constexpr auto route = "dc";
    static inline const QString dateLabel = QStringLiteral("Date");
    static inline const QString invoiceLabel = QStringLiteral("Invoice Number");
    static inline const QString orderLabel = QStringLiteral("Order Number");
    static inline const QString codeLabel = QStringLiteral("Customer Code");
    static inline const QString nameLabel = QStringLiteral("Customer/Company Name");
    static inline const QString addressLabel = QStringLiteral("Customer Address");
    static inline const QString pincodeLabel = QStringLiteral("Pincode");
    static inline const QString mobileLabel = QStringLiteral("Customer Mobile");
    static inline const QString transportLabel = QStringLiteral("Transport Number");
    static inline const QString placeLabel = QStringLiteral("Place of Supply");
    static inline const QString totalLabel = QStringLiteral("Grand Total");

    explicit Dc(QWidget *parent = nullptr);

    EntryForm *form() const { return m_form; }
    ViewStateBox *itemsBox() const { return m_itemsBox; }
    QTableWidget *itemsTable() const { return m_items; }
    QString grandTotal() const;

Q_SIGNALS:
    void saveFinished();
    void itemsShown();

protected:
    QWidget *freshEntry() const override;

private:
    void createLayout();
    void connectHandlers();
    QCoro::Task<> fetchUnitEntries(QString invoiceNo);
    void filterData(const QString &invoiceNo);
    void filterData2(const QString &custCode);
    void warnWhenSaved(const QString &invoiceNo);
    QCoro::Task<> insertData();
    QCoro::Task<> storeChallan();
    QCoro::Task<> confirmSaved(DeliveryChallan saved);
    ChallanRules::ChallanForm currentForm() const;

    QDateTime m_challanDate;
    EntryForm *m_form = nullptr;
    QLineEdit *m_total = nullptr;
    ViewStateBox *m_itemsBox = nullptr;
    QTableWidget *m_items = nullptr;
    QPushButton *m_save = nullptr;
    QList<Row> m_sales;
    QList<Row> m_customers;
    QList<Row> m_saved;
    int m_itemsAsked = 0;
    ChallanRules::ChallanForm m_checked;
};
