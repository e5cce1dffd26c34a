#pragma once

#include "sales_invoicing/invoice_entry_page.h"
#include "sales_invoicing/older_sales_entry_rules.h"
#include "kit/line_table.h"
#include "kit/multi_row_save.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QComboBox;
class TypeAheadField;

// The older sales entry: one invoice against one sales order. The order number fills the customer from the order
// and the customer register and the table from the order's items with their rate, unit and GST; SAVE stores one
// sales invoice row per line under the next invoice number and takes each stored line's packs off the stock.
class OldEntrySales : public InvoiceEntryPage
{
    Q_OBJECT
public:
    static constexpr auto route = "old_entry_sales";
    static inline const QString title = QStringLiteral("Sales Entry");
    static inline const QString orderNoLabel = QStringLiteral("Order Number");
    static inline const QString custCodeLabel = QStringLiteral("Customer Code");
    static inline const QString custNameLabel = QStringLiteral("Customer Name");
    static inline const QString custMobileLabel = QStringLiteral("Customer Mobile");
    static inline const QString custAddressLabel = QStringLiteral("Customer Address");
    static inline const QString gstinLabel = QStringLiteral("GSTIN");
    static inline const QString deliveryTypeLabel = QStringLiteral("Delivery Type");
    static inline const QString payTypeLabel = QStringLiteral("Payment Type");
    // The item table's columns and their headings; the unit column has none and is not seen.
    enum Column { ItemGroup, ItemName, Rate, Unit, Qty, Gst, Amount, GstAmount, Total, Action };
    static inline const QStringList headings{QStringLiteral("Item Group"), QStringLiteral("Item Name"),
                                             QStringLiteral("Rate\nper Unit"), QString(),
                                             QStringLiteral("Qty"),        QStringLiteral("GST(%)"),
                                             QStringLiteral("Amount"),     QStringLiteral("GST Amount"),
                                             QStringLiteral("Total"),      QStringLiteral("Action")};

    explicit OldEntrySales(QWidget *parent = nullptr);

    int savedInvoiceCounter() const { return m_counter; }
    std::optional<QString> deliveryType() const { return m_deliveryType; }
    const QList<OlderSaleRow> &rows() const { return m_rows; }
    int rowCount() const { return int(m_rows.size()); }
    // Whether the line shows its add icon.
    bool rowOffersAdd(int row) const;
    QStringList itemGroups() const { return m_itemGroups; }
    QStringList itemNames() const { return m_itemNames; }

    void addRow();
    QCoro::Task<> askRemoveRow(int row);
    void removeRow(int row);

    QCoro::Task<> fetchDataByOrderNumber(QString orderNo);
    QCoro::Task<> fetchItemName(QString itemGroup);
    QCoro::Task<> fetchRateAndUnit(int row, QString itemGroup, QString itemName);
    QCoro::Task<> reNoFetch();
    QCoro::Task<> saveInvoice();

Q_SIGNALS:
    void orderItemsLoaded(const QString &orderNo);
    void itemNamesLoaded();
    void itemLookedUp(int row);

private:
    QWidget *freshEntry() const override;
    MultiRowSave heldSave() const override { return m_invoiceSave; }
    void createLayout();
    void connectHandlers();
    QCoro::Task<> fetchData();
    QCoro::Task<> fetchData2();
    QCoro::Task<> readOpeningList(QString path, QJsonArray OldEntrySales::*target);
    QCoro::Task<> fetchItemGroup();
    void filterData(const QString &orderNo);
    void filterData2(const QString &custCode);
    void orderNumberChanged(const QString &orderNo);
    void replaceRows(QList<OlderSaleRow> rows);
    void rebuildTable();
    void showRow(int row);
    void connectLines();
    void rowEdited(int row, Column column, const QString &text);
    void itemChosen(int row, Column column, const QString &chosen);
    int positionOf(quint64 line) const;
    void showGrandTotal();
    void setDeliveryType(const std::optional<QString> &deliveryType);
    OlderSaleHeader header() const;
    QCoro::Task<std::optional<QString>> lookUp(QString path, QString key, QString itemGroup, QString itemName);

    std::optional<QString> m_deliveryType;
    std::optional<QString> m_payType;
    QJsonArray m_salesOrders;
    QJsonArray m_customers;
    QStringList m_itemGroups;
    QStringList m_itemNames;
    QList<OlderSaleRow> m_rows;
    QList<quint64> m_lineIds; // one per row: look-ups find their line again after the table changed
    quint64 m_nextLineId = 1;
    quint64 m_orderLoad = 0; // the latest order item load; older answers fill nothing
    // The invoice being saved, kept while part of it is stored so that SAVE resumes it under its number with the
    // lines and the stock not yet confirmed.
    MultiRowSave m_invoiceSave;

    LineTable *m_lines = nullptr;
    TypeAheadField *m_orderNo = nullptr;
    QLineEdit *m_custCode = nullptr;
    QLineEdit *m_custName = nullptr;
    QLineEdit *m_custMobile = nullptr;
    QLineEdit *m_custAddress = nullptr;
    QLineEdit *m_gstin = nullptr;
    QComboBox *m_deliveryBox = nullptr;
    QComboBox *m_payBox = nullptr;
};
