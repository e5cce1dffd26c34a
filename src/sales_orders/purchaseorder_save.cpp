// The SAVE of the sales order entry and the record operations it uses.
#include "sales_orders/purchaseorder.h"

#include "platform/console.h"
#include "platform/data_server.h"
#include "platform/dialogs.h"
#include "platform/formatting.h"
#include "platform/preferences.h"
#include "platform/type_ahead_field.h"
#include "sales_orders/order_requests.h"
#include "sales_orders/order_save_checks.h"
#include "sales_orders/sales_order_rules.h"
#include "shell/app_services.h"
#include "shell/navigation_actions.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
QJsonValue orderTextOrNull(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}
} // namespace

QCoro::Task<> Purchaseorder::insertData()
{
    const QJsonObject body{{QStringLiteral("dataToInsert"), m_dataToInsert}};
    const HttpReply reply = co_await DataServer::shared().post(QStringLiteral("purchaseorder_entry"), body);
    if (!reply.ok()) {
        if (reply.status != 0)
            console(QStringLiteral("Failed to insert data"));
        const QString error = QStringLiteral("Error: ") + OrderRequests::failureOf(reply);
        console(error);
        throw OrderRequests::RequestFailure(error);
    }
    console(QStringLiteral("Data inserted successfully"));
}

QJsonObject Purchaseorder::customerRecord() const
{
    return OrderRequests::customerRecord({m_customer.code->text(), m_customer.name->text(), m_customer.address->text(),
                                          m_customer.pincode->text(), m_customer.mobile->text(), m_customer.gstin->text()},
                                         m_openedAt);
}

QJsonObject Purchaseorder::orderRow(const RowData &row) const
{
    QJsonObject record{
        {QStringLiteral("date"), Formatting::requestDateTime(m_orderDate)},
        {QStringLiteral("custCode"), m_customer.code->text()},
        {QStringLiteral("custName"), m_customer.name->text()},
        {QStringLiteral("deliveryType"), orderTextOrNull(m_deliveryType)},
        {QStringLiteral("deliveryDate"),
         m_deliveryDate.isValid() ? QJsonValue(Formatting::requestDateTime(QDateTime(m_deliveryDate, QTime(0, 0))))
                                  : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("itemGroup"), row.itemGroup.value_or(QString())},
        {QStringLiteral("itemName"), row.itemName.value_or(QString())},
        {QStringLiteral("qty"), row.quantity},
    };
    if (m_orderMode == WithoutOrderNumber) {
        record.insert(QStringLiteral("nonordNo"), m_generatedOrderNo);
        record.insert(QStringLiteral("orderNo"), m_generatedOrderNo);
    } else {
        record.insert(QStringLiteral("orderNo"), m_orderNumber->text());
    }
    return record;
}

QJsonObject Purchaseorder::stockRow(const RowData &row) const
{
    return OrderRequests::stockRow(m_orderDate, row.itemGroup.value_or(QString()), row.itemName.value_or(QString()));
}

FormValues Purchaseorder::formValues() const
{
    using namespace OrderSaveChecks;
    FormValues values = m_customer.form->values();
    values.set(orderNumberLabel, m_orderNumber->text());
    return values;
}

QCoro::Task<> Purchaseorder::save()
{
    // One save at a time: a second press would send the same rows again.
    if (m_saving)
        co_return;
    m_saving = true;
    m_saveButton->setEnabled(false);
    QPointer<Purchaseorder> self = this;

    setErrorMessage({});
    if (m_orderMode == WithoutOrderNumber && m_generatedOrderNo.isEmpty())
        m_generatedOrderNo = SalesOrderRules::firstOrderNoOfMonth(QDate::currentDate());

    const QList<RowData> rows = m_table->rows();
    QStringList failedRows;
    int sent = 0;
    bool customerAdded = false;
    bool stopped = false;
    QString stopMessage;
    for (int index = 0; index < rows.size() && !stopped; ++index) {
        const RowData &row = rows.at(index);
        const QString rowNumber = QString::number(index + 1);
        const QString refusal = OrderSaveChecks::rowRefusal(rows, index);
        if (!refusal.isEmpty()) {
            co_await showAlert(this, QStringLiteral("Alert"), refusal);
            if (!self)
                co_return;
            continue;
        }

        bool knownCustomer = false;
        try {
            knownCustomer = co_await OrderRequests::checkForDuplicate(m_customer.code->text());
            if (!self)
                co_return;
            if (ordernumberexiest(m_orderMode == WithOrderNumber ? m_orderNumber->text() : QString())) {
                setErrorMessage(QStringLiteral("* This Order Number Already Saved"));
                stopped = true;
                break;
            }
            const QString check = OrderSaveChecks::formCheck(formValues(), m_orderMode);
            if (!check.isEmpty()) {
                setErrorMessage(check);
                continue;
            }
            if (!row.isComplete()) {
                setErrorMessage(QStringLiteral("* Fill all fields in the table"));
                stopped = true;
                break;
            }

            if (m_orderMode == WithOrderNumber) {
                co_await OrderRequests::insertDataStock(stockRow(row));
            } else if (co_await OrderRequests::checkForDuplicatestock(*row.itemGroup, *row.itemName)) {
                console(QStringLiteral("its duplicates %1, %2,").arg(*row.itemGroup, *row.itemName));
            } else {
                co_await OrderRequests::insertDataStock(stockRow(row));
            }
            if (!self)
                co_return;
        } catch (const OrderRequests::RequestFailure &error) {
            // A look-up or stock row that failed stops the save where it is, and the user is told.
            if (!self)
                co_return;
            stopMessage = QStringLiteral("* Row %1 not saved: %2").arg(rowNumber, error.text());
            failedRows << rowNumber;
            stopped = true;
            break;
        }

        m_dataToInsert = orderRow(row);
        try {
            co_await insertData();
            if (!self)
                co_return;
            ++sent;
        } catch (const OrderRequests::RequestFailure &error) {
            if (!self)
                co_return;
            console(QStringLiteral("Error inserting data: ") + error.text());
            failedRows << rowNumber;
            continue;
        }

        if (!customerAdded) {
            try {
                if (!knownCustomer)
                    co_await OrderRequests::insertDatacustomer(customerRecord());
                if (!self)
                    co_return;
                customerAdded = true;
            } catch (const OrderRequests::RequestFailure &error) {
                if (!self)
                    co_return;
                // A row whose customer the register refused (its code taken meanwhile, 409) is a failed row.
                failedRows << rowNumber;
                if (stopMessage.isEmpty())
                    stopMessage = QStringLiteral("* Row %1 not saved: the customer was not added: %2")
                                      .arg(rowNumber, error.text());
            }
        }
        preferences().setOrderNo(m_orderNumber->text());
    }

    console(m_orderMode == WithoutOrderNumber ? QStringLiteral("Checkbox 1 is selected")
                                              : QStringLiteral("Checkbox 2 is selected"));
    m_saving = false;
    m_saveButton->setEnabled(true);

    if (!failedRows.isEmpty() || !stopMessage.isEmpty()) {
        QString message = stopMessage;
        if (message.isEmpty())
            message = QStringLiteral("* Rows not saved: ") + failedRows.join(QStringLiteral(", "));
        setErrorMessage(message);
        co_return;
    }
    if (sent > 0) {
        const QStringList buttons{QStringLiteral("OK")};
        Alert *alert = openAlert(this, QStringLiteral("Sales Order"), QStringLiteral("Saved Successfully"), buttons,
                                 false);
        connect(alert, &Alert::finishedWith, this, [self](const QString &answer) {
            if (self && answer == QLatin1String("OK"))
                openFresh<Purchaseorder>(self);
        });
    }
}
