// The UPDATE of the sales order edit: it replaces the saved rows of the order by the rows of the item table.
#include "sales_orders/customer_order_edit.h"

#include "platform/console.h"
#include "platform/data_server.h"
#include "platform/date_picker_field.h"
#include "platform/dialogs.h"
#include "platform/formatting.h"
#include "platform/type_ahead_field.h"
#include "sales_orders/order_requests.h"
#include "sales_orders/purchaseorder.h"
#include "sales_orders/sales_order_rules.h"
#include "shell/navigation_actions.h"
#include "platform/screen_task.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A line's item gets its stock row unless it has one: the look-up and the insert go together, whatever becomes of
// the screen between them.
QCoro::Task<> orderStockRowEnsured(QString itemGroup, QString itemName, QJsonObject stockRow)
{
    const bool known = co_await OrderRequests::checkForDuplicatestock(itemGroup, itemName);
    if (known)
        console(QStringLiteral("its duplicates %1, %2,").arg(itemGroup, itemName));
    else
        co_await OrderRequests::insertDataStock(std::move(stockRow));
}

struct OrderReplacement
{
    bool updated = false;
    bool restored = false;
    QString failed;
};

// The order's rows go and the new ones are stored; should that fail, the rows it held before come back. Once the
// first row is deleted this runs to its end, whether the screen is still open or not: the order must not stay cut
// short.
QCoro::Task<OrderReplacement> orderRowsReplaced(QString orderNo, QList<QJsonObject> collected, QList<Row> savedRows)
{
    OrderReplacement replacement;
    try {
        co_await OrderUpdate::onDelete(orderNo);
        co_await OrderUpdate::insertData(collected);
        replacement.updated = true;
        co_return replacement;
    } catch (const OrderRequests::RequestFailure &failure) {
        replacement.failed = failure.text();
    }
    try {
        co_await OrderUpdate::restoreOrder(orderNo, savedRows);
        replacement.restored = true;
    } catch (const OrderRequests::RequestFailure &failure) {
        console(failure.text());
    }
    co_return replacement;
}

} // namespace

OrderUpdate::Header CustomerOrderEdit::readHeader() const
{
    OrderUpdate::Header header;
    header.orderNo = m_orderNumber->text();
    header.custCode = m_customer.code->text();
    header.custName = m_customer.name->text();
    header.deliveryType = m_deliveryType;
    header.date = m_dateField->text();
    header.deliveryDate = m_customer.deliveryDate->text();
    header.generatedNumber = isnonOrderNum(header.orderNo);
    return header;
}

void CustomerOrderEdit::showUpdated()
{
    const QStringList buttons{QStringLiteral("OK")};
    Alert *alert =
        openAlert(this, QStringLiteral("Customer Order"), QStringLiteral("Updated Successfully"), buttons, false);
    connect(alert, &Alert::finishedWith, this, [this](const QString &answer) {
        if (answer != QLatin1String("OK"))
            return;
        openFresh<Purchaseorder>(this);
        setDeliveryType(std::nullopt);
    });
}

QCoro::Task<> CustomerOrderEdit::updateOrder()
{
    // One update at a time: two would each delete and post the order's rows.
    if (m_updating.running())
        co_return;
    TaskSlot::Lease lease = m_updating.start();
    m_updateButton->setEnabled(false);
    struct Finished
    {
        QPointer<CustomerOrderEdit> screen;
        ~Finished()
        {
            if (screen)
                screen->m_updateButton->setEnabled(true);
        }
    } finished{this};

    setErrorMessage({});
    // The header as it was when UPDATE was pressed: every row, the deletion and the customer use the same one.
    const OrderUpdate::Header header = readHeader();
    const OrderRequests::CustomerFields customer{header.custCode,   header.custName,   m_customer.address->text(),
                                  m_customer.pincode->text(), m_customer.mobile->text(), m_customer.gstin->text()};
    const QList<RowData> tableRows = m_table->rows();
    QList<QJsonObject> collected;
    try {
        for (const RowData &row : tableRows) {
            if (SalesOrderRules::isRefusedZero(row.quantity)) {
                co_await whileOpen(this, showAlert(this, QStringLiteral("Alert"), QStringLiteral("Quantity cannot be 0")));
                continue;
            }
            const QString check = OrderUpdate::headerCheck(header);
            if (!check.isEmpty()) {
                setErrorMessage(check);
                continue;
            }
            if (!row.isComplete()) {
                setErrorMessage(QStringLiteral("* Fill all fields in the table"));
                co_return;
            }
            // Checked before anything is sent: a day that cannot be read stops the whole update, and says why.
            if (const QString reason = OrderUpdate::dateCheck(header); !reason.isEmpty()) {
                setErrorMessage(reason);
                co_return;
            }
            const std::optional<QDate> date = Formatting::parseDisplayDate(header.date);
            const std::optional<QDate> deliveryDate = Formatting::parseDisplayDate(header.deliveryDate);
            co_await whileOpen(this, orderStockRowEnsured(*row.itemGroup, *row.itemName,
                                                          OrderRequests::stockRow(m_openedAt, *row.itemGroup, *row.itemName)));
            collected.append(OrderUpdate::orderRow(header, *date, *deliveryDate, row, m_openedAt));
        }
        if (collected.isEmpty())
            co_return;

        // A customer met for the first time is added before the order is touched, so no saved row ever names a
        // customer code the register does not hold.
        if (!header.custCode.isEmpty()) {
            const bool known = co_await whileOpen(this, OrderRequests::checkForDuplicate(header.custCode));
            if (!known)
                co_await whileOpen(this, OrderRequests::insertDatacustomer(OrderRequests::customerRecord(customer, m_openedAt)));
        }
    } catch (const OrderRequests::RequestFailure &failure) {
        setErrorMessage(QStringLiteral("* Not updated: ") + failure.text());
        co_return;
    }

    QList<Row> savedRows;
    try {
        savedRows = co_await whileOpen(this, OrderUpdate::savedRowsOf(header.orderNo));
    } catch (const OrderRequests::RequestFailure &failure) {
        console(failure.text());
        setErrorMessage(QStringLiteral("* Not updated: ") + failure.text());
        co_return;
    }

    const OrderReplacement replacement =
        co_await whileOpen(this, orderRowsReplaced(header.orderNo, collected, savedRows));
    if (replacement.updated)
        showUpdated();
    else if (replacement.restored)
        setErrorMessage(QStringLiteral("* Update failed, the order is as it was: ") + replacement.failed);
    else
        setErrorMessage(QStringLiteral("* Update failed and the order could not be restored: ") + replacement.failed);
}
