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

#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>

using namespace SalesOrderRules;
using namespace OrderRequests;

namespace {
QString dateTimeOf(const QDate &day)
{
    return Formatting::requestDateTime(QDateTime(day, QTime(0, 0)));
}
} // namespace

CustomerOrderEdit::Header CustomerOrderEdit::readHeader() const
{
    Header header;
    header.orderNo = m_orderNumber->text();
    header.custCode = m_customer.code->text();
    header.custName = m_customer.name->text();
    header.deliveryType = m_deliveryType;
    header.date = m_dateField->text();
    header.deliveryDate = m_customer.deliveryDate->text();
    header.generatedNumber = isnonOrderNum(header.orderNo);
    return header;
}

QString CustomerOrderEdit::headerCheck(const Header &header)
{
    if (header.orderNo.isEmpty())
        return QStringLiteral("* Enter a Order Number");
    if (header.custName.isEmpty())
        return QStringLiteral("* Enter a Customer/Company Name");
    if (!header.deliveryType)
        return QStringLiteral("* Select a DeliveryType");
    return {};
}

QString CustomerOrderEdit::dateCheck(const Header &header)
{
    if (header.date.trimmed().isEmpty())
        return QStringLiteral("* Select a Date");
    if (!Formatting::parseDisplayDate(header.date))
        return QStringLiteral("* The Date \"%1\" is not a day (dd-MM-yyyy)").arg(header.date);
    if (header.deliveryDate.trimmed().isEmpty())
        return QStringLiteral("* Select an Expected Delivery Date");
    if (!Formatting::parseDisplayDate(header.deliveryDate))
        return QStringLiteral("* The Expected Delivery Date \"%1\" is not a day (dd-MM-yyyy)").arg(header.deliveryDate);
    return {};
}

QJsonObject CustomerOrderEdit::orderRow(const Header &header, const QDate &date, const QDate &deliveryDate,
                                        const RowData &row) const
{
    // An order the system numbered keeps an empty delivery type as sent; any other sends none as null.
    const QJsonValue deliveryType = header.deliveryType->isEmpty() && !header.generatedNumber
                                        ? QJsonValue(QJsonValue::Null)
                                        : QJsonValue(*header.deliveryType);
    return QJsonObject{{QStringLiteral("date"), dateTimeOf(date)},
                       {QStringLiteral("orderNo"), header.orderNo},
                       {QStringLiteral("nonordNo"), header.orderNo},
                       {QStringLiteral("custCode"), header.custCode},
                       {QStringLiteral("custName"), header.custName},
                       {QStringLiteral("deliveryType"), deliveryType},
                       {QStringLiteral("deliveryDate"), dateTimeOf(deliveryDate)},
                       {QStringLiteral("itemGroup"), row.itemGroup.value_or(QString())},
                       {QStringLiteral("itemName"), row.itemName.value_or(QString())},
                       {QStringLiteral("qty"), row.quantity},
                       {QStringLiteral("modifyDate"), Formatting::requestDateTime(m_openedAt)}};
}

QCoro::Task<> CustomerOrderEdit::deleteItem(QString orderNo)
{
    const HttpReply reply =
        co_await DataServer::shared().del(QStringLiteral("purchase_orderdelete/") + DataServer::segment(orderNo));
    if (reply.status == 200) {
        console(QStringLiteral("Data deleted successfully"));
        co_return;
    }
    if (reply.status == 404) {
        console(QStringLiteral("No matching data found for deletion"));
        co_return;
    }
    const QString error = reply.status == 0 ? QStringLiteral("Failed to delete item: ") + reply.error
                                            : QStringLiteral("Error deleting item: %1").arg(reply.status);
    console(error);
    throw RequestFailure(error);
}

QCoro::Task<> CustomerOrderEdit::onDelete(QString orderNo)
{
    co_await deleteItem(orderNo);
}

QCoro::Task<> CustomerOrderEdit::insertData(QList<QJsonObject> rows)
{
    for (const QJsonObject &row : rows) {
        const QJsonObject body{{QStringLiteral("dataToInsert"), row}};
        const HttpReply reply = co_await DataServer::shared().post(QStringLiteral("purchaseorder_entry"), body);
        if (!reply.ok()) {
            const QString error = reply.status == 0 ? reply.error : QStringLiteral("Failed to insert data");
            console(error);
            console(QStringLiteral("Error: ") + error);
            throw RequestFailure(error);
        }
    }
    console(QStringLiteral("All data inserted successfully"));
}

void CustomerOrderEdit::showUpdated()
{
    const QStringList buttons{QStringLiteral("OK")};
    Alert *alert =
        openAlert(this, QStringLiteral("Customer Order"), QStringLiteral("Updated Successfully"), buttons, false);
    QPointer<CustomerOrderEdit> self = this;
    connect(alert, &Alert::finishedWith, this, [self](const QString &answer) {
        if (!self || answer != QLatin1String("OK"))
            return;
        openScreen(self, new Purchaseorder);
        self->setDeliveryType(std::nullopt);
    });
}

// The rows the data server holds for the order, read just before they are deleted, so that a failed update can
// put them back.
QCoro::Task<QList<Row>> CustomerOrderEdit::savedRowsOf(QString orderNo)
{
    const RequestQuery query(QStringLiteral("orderNo"), orderNo);
    const HttpReply reply = co_await DataServer::shared().get(QStringLiteral("get_purchase_orderitem"), query);
    if (!reply.ok())
        throw RequestFailure(QStringLiteral("Error: ") + failureOf(reply));
    co_return rowsOf(reply.array());
}

// Makes the order's rows on the data server those read before the update again, in one request (one
// transaction): the rows posted so far go and the saved ones come back, or nothing changes.
QCoro::Task<> CustomerOrderEdit::restoreOrder(QString orderNo, QList<Row> savedRows)
{
    QJsonArray rows;
    for (const Row &row : savedRows)
        rows.append(row);
    const QJsonObject body{{QStringLiteral("rowsToRestore"), rows}};
    const HttpReply reply = co_await DataServer::shared().post(
        QStringLiteral("purchase_orderrestore/") + DataServer::segment(orderNo), body);
    if (!reply.ok())
        throw RequestFailure(QStringLiteral("Error: ") + failureOf(reply));
    console(QStringLiteral("Order %1 restored").arg(orderNo));
}

QCoro::Task<> CustomerOrderEdit::updateOrder()
{
    // One update at a time: two would each delete and post the order's rows.
    if (m_updating)
        co_return;
    m_updating = true;
    m_updateButton->setEnabled(false);
    QPointer<CustomerOrderEdit> self = this;
    struct Finished
    {
        QPointer<CustomerOrderEdit> screen;
        ~Finished()
        {
            if (screen) {
                screen->m_updating = false;
                screen->m_updateButton->setEnabled(true);
            }
        }
    } finished{this};

    setErrorMessage({});
    // The header as it was when UPDATE was pressed: every row, the deletion and the customer use the same one.
    const Header header = readHeader();
    const CustomerFields customer{header.custCode,   header.custName,   m_customer.address->text(),
                                  m_customer.pincode->text(), m_customer.mobile->text(), m_customer.gstin->text()};
    const QList<RowData> tableRows = m_table->rows();
    QList<QJsonObject> collected;
    try {
        for (const RowData &row : tableRows) {
            if (isRefusedZero(row.quantity)) {
                co_await showAlert(this, QStringLiteral("Alert"), QStringLiteral("Quantity cannot be 0"));
                if (!self)
                    co_return;
                continue;
            }
            const QString check = headerCheck(header);
            if (!check.isEmpty()) {
                setErrorMessage(check);
                continue;
            }
            if (!row.isComplete()) {
                setErrorMessage(QStringLiteral("* Fill all fields in the table"));
                co_return;
            }
            // Checked before anything is sent: a day that cannot be read stops the whole update, and says why.
            if (const QString reason = dateCheck(header); !reason.isEmpty()) {
                setErrorMessage(reason);
                co_return;
            }
            const std::optional<QDate> date = Formatting::parseDisplayDate(header.date);
            const std::optional<QDate> deliveryDate = Formatting::parseDisplayDate(header.deliveryDate);
            if (co_await checkForDuplicatestock(*row.itemGroup, *row.itemName))
                console(QStringLiteral("its duplicates %1, %2,").arg(*row.itemGroup, *row.itemName));
            else
                co_await insertDataStock(OrderRequests::stockRow(m_openedAt, *row.itemGroup, *row.itemName));
            if (!self)
                co_return;
            collected.append(orderRow(header, *date, *deliveryDate, row));
        }
        if (collected.isEmpty())
            co_return;

        // A customer met for the first time is added before the order is touched, so no saved row ever names a
        // customer code the register does not hold.
        if (!header.custCode.isEmpty()) {
            const bool known = co_await checkForDuplicate(header.custCode);
            if (!self)
                co_return;
            if (!known) {
                co_await insertDatacustomer(customerRecord(customer, m_openedAt));
                if (!self)
                    co_return;
            }
        }
    } catch (const RequestFailure &failure) {
        if (self)
            setErrorMessage(QStringLiteral("* Not updated: ") + failure.text());
        co_return;
    }

    QList<Row> savedRows;
    try {
        savedRows = co_await savedRowsOf(header.orderNo);
    } catch (const RequestFailure &failure) {
        console(failure.text());
        if (self)
            setErrorMessage(QStringLiteral("* Not updated: ") + failure.text());
        co_return;
    }
    if (!self)
        co_return;

    QString failed;
    try {
        co_await onDelete(header.orderNo);
        co_await insertData(collected);
        if (self)
            showUpdated();
        co_return;
    } catch (const RequestFailure &failure) {
        failed = failure.text();
    }
    // The order must not stay cut short: the rows it held before come back.
    try {
        co_await restoreOrder(header.orderNo, savedRows);
        if (self)
            setErrorMessage(QStringLiteral("* Update failed, the order is as it was: ") + failed);
    } catch (const RequestFailure &failure) {
        console(failure.text());
        if (self)
            setErrorMessage(QStringLiteral("* Update failed and the order could not be restored: ") + failed);
    }
}
