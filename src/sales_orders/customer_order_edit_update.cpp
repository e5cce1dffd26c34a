// The UPDATE of the sales order edit: it replaces the saved rows of the order by the rows of the item table.
#include "sales_orders/customer_order_edit.h"

#include "platform/console.h"
#include "platform/data_server.h"
#include "records/record_requests.h"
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
#include <QSignalBlocker>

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
    // An update whose answer was lost goes again as it was checked, under its key: the server answers what it stored.
    if (!m_replacement.holdsRows() || m_replacement.isStored()) {
        std::optional<MultiRowSave> checked = co_await whileOpen(this, checkedReplacement());
        if (!checked)
            co_return;
        m_replacement = *checked;
    }
    MultiRowSave replacement = m_replacement; // shares its state; the save outlives a closed screen
    const MultiRowSave::Outcome outcome = co_await whileOpen(this, replacement.save());
    if (!outcome.stored) {
        console(outcome.failure);
        setErrorMessage(OrderUpdate::notReplacedText(replacement, outcome));
        co_return;
    }
    // The order now holds the rows just stored: a later update of this screen replaces those.
    const QString orderNo = replacement.number();
    const RequestQuery query(QStringLiteral("orderNo"), orderNo);
    const RequestOutcome stored = co_await whileOpen(this, Records::list(QStringLiteral("get_purchase_orderitem"), query));
    m_loadedOrderNo = stored.ok() ? orderNo : QString();
    m_loadedRowIds = stored.ok() ? OrderUpdate::rowIdsOf(stored.records) : QList<qint64>();
    showUpdated();
}

QCoro::Task<std::optional<MultiRowSave>> CustomerOrderEdit::checkedReplacement()
{
    // The header as it was when UPDATE was pressed: every row and the customer use the same one.
    const OrderUpdate::Header header = readHeader();
    const OrderRequests::CustomerFields customer{header.custCode,   header.custName,   m_customer.address->text(),
                                  m_customer.pincode->text(), m_customer.mobile->text(), m_customer.gstin->text()};
    const QList<RowData> tableRows = m_table->rows();
    QList<RowData> kept;
    std::optional<QDate> date;
    std::optional<QDate> deliveryDate;
    OrderUpdate::Header stored = header;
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
                co_return std::nullopt;
            }
            // Checked before anything is sent: a day that cannot be read stops the whole update, and says why.
            if (const QString reason = OrderUpdate::dateCheck(header); !reason.isEmpty()) {
                setErrorMessage(reason);
                co_return std::nullopt;
            }
            date = Formatting::parseDisplayDate(header.date);
            deliveryDate = Formatting::parseDisplayDate(header.deliveryDate);
            co_await whileOpen(this, orderStockRowEnsured(*row.itemGroup, *row.itemName,
                                                          OrderRequests::stockRow(m_openedAt, *row.itemGroup, *row.itemName)));
            kept.append(row);
        }
        if (kept.isEmpty())
            co_return std::nullopt;

        // A customer met for the first time is added before the order is touched, so no saved row ever names a
        // customer code the register does not hold, nor another customer's: a code another desk gave a customer
        // meanwhile moves this one to the next code.
        if (!header.custCode.isEmpty()) {
            const SalesOrderRules::CustomerAtSave atSave =
                co_await whileOpen(this, OrderRequests::customerAtSave(header.custCode, header.custName));
            stored.custCode = atSave.custCode;
            if (atSave.isNew) {
                OrderRequests::CustomerFields added = customer;
                added.custCode = atSave.custCode;
                co_await whileOpen(this, OrderRequests::insertDatacustomer(OrderRequests::customerRecord(added, m_openedAt)));
            }
            if (stored.custCode != header.custCode) {
                const QSignalBlocker quiet(m_customer.code);
                m_customer.code->setText(stored.custCode);
            }
        }
    } catch (const OrderRequests::RequestFailure &failure) {
        setErrorMessage(QStringLiteral("* Not updated: ") + failure.text());
        co_return std::nullopt;
    }
    // The rows the table was loaded from are the ones replaced; an order never loaded holds none as far as the
    // update knows, and the server refuses it when it holds some.
    QList<JsonBody> collected;
    for (const RowData &row : kept)
        collected.append(OrderUpdate::orderRow(stored, *date, *deliveryDate, row, m_openedAt));
    const QList<qint64> loaded = header.orderNo == m_loadedOrderNo ? m_loadedRowIds : QList<qint64>();
    co_return OrderUpdate::replacementSave(header.orderNo, loaded, collected);
}
