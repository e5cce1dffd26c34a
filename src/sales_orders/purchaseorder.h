#pragma once

#include "platform/screen_task.h"
#include "sales_orders/order_form_parts.h"
#include "sales_orders/order_item_table.h"
#include "sales_orders/order_save_checks.h"
#include "kit/entry_page.h"
#include "kit/list_helpers.h"
#include "kit/multi_row_save.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class DatePickerField;
class EntryForm;
class TypeAheadField;

// The sales order entry: one customer's order, numbered by the customer ("With Order Number", the default) or
// by the system ("Without Order Number", "WO" numbers), with its items in packs.
class Purchaseorder : public EntryPage
{
    Q_OBJECT
public:
    static constexpr auto route = "purchase_order";
    enum Mode { WithoutOrderNumber = OrderSaveChecks::withoutOrderNumber, WithOrderNumber = OrderSaveChecks::withOrderNumber };

    explicit Purchaseorder(QWidget *parent = nullptr);

    int orderMode() const { return m_orderMode; }
    QString errorMessage() const { return errorText(); }
    QString generatedOrderNo() const { return m_generatedOrderNo; }
    // The number the order is saved under in Without Order Number mode.
    QString shownGeneratedOrderNo() const;
    bool customerLocked() const { return m_customerLocked; }
    bool isSaving() const { return m_saving.running(); }
    OrderItemTable *itemTable() const { return m_table; }
    const QList<Row> &savedOrderList() const { return m_savedOrderList; }
    const QList<Row> &invoicedOrderList() const { return m_invoicedOrderList; }

    // SAVE: checks the form and stores the order as one save: a new customer first, then each row's stock row
    // and the row itself. A save stopped part way is resumed by the next SAVE, under the same number.
    QCoro::Task<> save();
    MultiRowSave heldSave() const override { return m_stored ? MultiRowSave() : m_orderSave; }

protected:
    QWidget *freshEntry() const override { return new Purchaseorder; }

private:
    void createLayout();
    void connectHandlers();
    void initState();

    QCoro::Task<> fetchData();
    QCoro::Task<> fetchData2();
    QCoro::Task<> fetchData3();
    QCoro::Task<> fetchitemnameData();
    QCoro::Task<> fetchorderNo();
    QCoro::Task<> getitem();
    QCoro::Task<> getitemname();
    QCoro::Task<> ordernumfetch();

    void filterCodeData(const QString &name);
    void filterData5(const QString &code);
    void setMode(int mode);
    void onOrderNumberChanged(const QString &text);
    bool ordernumberexiest(const QString &text) const;
    bool isOrderNumExists(const QString &text) const;
    void setErrorMessage(const QString &message) { setErrorText(message); }
    void setCustomerLocked(bool locked);
    // What the checks of SAVE read (OrderSaveChecks).
    FormValues formValues() const;

    // The records of a save, as the screen holds them when SAVE is pressed.
    QJsonObject customerRecord() const;
    QJsonObject stockRow(const RowData &row) const;
    // Checks the form and its rows as SAVE does and makes the order's save of the rows to send; false when
    // nothing is to be sent (the error line or an alert says why).
    QCoro::Task<bool> planOrder();

    int m_orderMode = WithOrderNumber;
    bool m_customerLocked = false;
    QString m_generatedOrderNo;
    std::optional<QString> m_nonordNo;
    QDateTime m_orderDate = QDateTime::currentDateTime();
    const QDateTime m_openedAt = QDateTime::currentDateTime();
    std::optional<QString> m_deliveryType;
    QDate m_deliveryDate;
    QList<Row> m_customerList;
    QList<Row> m_customerDetailsList;
    QList<Row> m_savedOrderList;
    QList<Row> m_invoicedOrderList;
    TaskSlot m_saving{this};
    bool m_stored = false;
    QString m_stopLine; // the error line of a save that stopped at an incomplete row, once the rows above are in
    MultiRowSave m_orderSave;
    // The save made last registers the new customer first.
    bool m_registersCustomer = false;

    QCheckBox *m_withoutBox = nullptr;
    QCheckBox *m_withBox = nullptr;
    EntryForm *m_orderForm = nullptr;
    DatePickerField *m_dateField = nullptr;
    QLabel *m_generatedLabel = nullptr;
    QWidget *m_generatedPanel = nullptr;
    QLineEdit *m_orderNumber = nullptr;
    OrderFormParts::CustomerBlock m_customer;
    OrderItemTable *m_table = nullptr;
    QPushButton *m_saveButton = nullptr;
};
