#pragma once

#include "platform/screen_task.h"
#include "sales_orders/order_form_parts.h"
#include "sales_orders/order_item_table.h"
#include "sales_orders/order_update.h"
#include "kit/entry_page.h"
#include "kit/list_helpers.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class DatePickerField;
class TypeAheadField;

// The sales order edit: the user picks a saved order by its number, the screen loads its header and item rows,
// and UPDATE replaces the order's rows on the data server.
class CustomerOrderEdit : public EntryPage
{
    Q_OBJECT
public:
    static constexpr auto route = "purchase_order";

    explicit CustomerOrderEdit(QWidget *parent = nullptr);

    QString errorMessage() const { return m_errorMessage; }
    // The delivery type: unset, the empty text (an order saved without one), "Complete" or "Partial".
    std::optional<QString> deliveryType() const { return m_deliveryType; }
    bool customerLocked() const { return m_customerLocked; }
    bool isUpdating() const { return m_updating.running(); }
    QDateTime openedAt() const { return m_openedAt; }
    OrderItemTable *itemTable() const { return m_table; }
    const QList<Row> &orderList() const { return m_orderList; }
    const QList<Row> &invoicedOrderList() const { return m_invoicedOrderList; }
    const QList<Row> &nonOrderList() const { return m_nonOrderList; }
    const QList<Row> &customerList() const { return m_customerList; }

    bool isOrderNumExists(const QString &text) const;
    bool isnonOrderNum(const QString &text) const;

    // UPDATE: replaces the saved rows of the order on the screen by the rows of the item table.
    QCoro::Task<> updateOrder();

protected:
    QWidget *freshEntry() const override { return new CustomerOrderEdit; }
    MultiRowSave heldSave() const override { return m_replacement.isStored() ? MultiRowSave() : m_replacement; }

private:
    void createLayout();
    void connectHandlers();
    void initState();

    // The look-ups; each stores its result when its answer arrives.
    QCoro::Task<> fetchData();
    QCoro::Task<> fetchData2();
    QCoro::Task<> fetchcustdetails();
    QCoro::Task<> fetchorderNo();
    QCoro::Task<> fetchnoorderNo();
    QCoro::Task<> fetchitemnameData();
    QCoro::Task<> getitem();
    QCoro::Task<> getitemname();
    QCoro::Task<> fetchDataByOrderumber(QString orderNo);

    void filterData4(const QString &orderNo);
    void filterData2(const QString &code);
    void filterCodeData(const QString &name);
    void onOrderNumberEdited(const QString &text);
    void setErrorMessage(const QString &message);
    void setCustomerLocked(bool locked);
    void setDeliveryType(const std::optional<QString> &type);

    // The steps of UPDATE that read the screen; the rest are OrderUpdate's.
    OrderUpdate::Header readHeader() const;
    // The checks of UPDATE, the stock rows and the new customer: the replacement to send, or none (said why).
    QCoro::Task<std::optional<MultiRowSave>> checkedReplacement();
    void showUpdated();

    const QDateTime m_openedAt = QDateTime::currentDateTime();
    std::optional<QString> m_deliveryType = QString();
    QString m_errorMessage;
    bool m_customerLocked = false;
    bool m_reactionsRegistered = false;
    // The order number the reactions last ran for.
    QString m_reactedOrderNo;
    TaskSlot m_updating{this};
    QList<Row> m_customerList;
    QList<Row> m_customerDetailsList;
    QList<Row> m_orderList;
    QList<Row> m_invoicedOrderList;
    QList<Row> m_nonOrderList;
    // The order whose rows the table was loaded from, and the ids of those rows: the update replaces these rows
    // only, so an order another desk changed since is refused rather than overwritten.
    QString m_loadedOrderNo;
    QList<qint64> m_loadedRowIds;
    // The replacement sent last; while its answer is lost, UPDATE sends it again as it was.
    MultiRowSave m_replacement;

    DatePickerField *m_dateField = nullptr;
    TypeAheadField *m_orderNumber = nullptr;
    OrderFormParts::CustomerBlock m_customer;
    OrderItemTable *m_table = nullptr;
    QPushButton *m_updateButton = nullptr;
};
