#include "order_edit_fixture.h"
#include "support/test_main.h"

#include "platform/date_picker_field.h"
#include "platform/formatting.h"
#include "platform/type_ahead_field.h"
#include "sales_orders/purchaseorder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPushButton>

// The sales order edit screen driven as a user would, against the real data server: choosing an order by its
// number, the customer fills, the order-number guards and the item table.
class TestCustomerOrderEdit : public QObject
{
    Q_OBJECT

    OrderEditFixture f;

    QString deliveryShown(CustomerOrderEdit *edit)
    {
        return ui::field<QComboBox>(edit, "Delivery Type")->currentText();
    }

    // The invoiced orders come from sales invoicing, which this server does not hold: the test gives its answer.
    void answerInvoicedOrders(const QByteArray &json) { f.server->failPath("GET", "checkorderNo", 200, json); }

private Q_SLOTS:
    void init() { QVERIFY2(f.start(), qPrintable(f.server->errorString())); }
    void cleanup() { f.stop(); }

    void opensEmptyWithTodayAsDeliveryDate()
    {
        CustomerOrderEdit *edit = f.openEdit();
        QCOMPARE(f.text(edit, "Date"), QString());
        QCOMPARE(f.text(edit, "Expected Delivery Date"), Formatting::displayDate(QDate::currentDate()));
        QCOMPARE(deliveryShown(edit), QStringLiteral("Delivery Type"));
        QCOMPARE(edit->errorMessage(), QString());
        QCOMPARE(edit->itemTable()->rows().size(), 1);
        QCOMPARE(edit->itemTable()->rows().at(0).quantity, QStringLiteral("0"));
        QVERIFY(ui::lineActionOffered(edit, 0, LineTable::removeAction));
        QVERIFY(!ui::lineActionEnabled(edit, 0, LineTable::removeAction));
        QVERIFY(!ui::lineActionOffered(edit, 0, LineTable::addAction));
        // Nothing is written before UPDATE.
        for (const auto &request : f.server->requests())
            QCOMPARE(request.verb, QByteArray("GET"));
    }

    void choosingAnOrderLoadsItsHeaderAndRows_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("orderNo");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("customer's own number") << "p" << "PO-77" << "orderNo=PO-77"
                                               << QStringList{"Cone 4 x 12", "Tube 9 x 3"};
        QTest::newRow("number with slash, blank and ampersand")
            << "po/" << "PO/7 A&B" << "orderNo=PO%2F7%20A%26B" << QStringList{"Cone 5 x 4"};
    }
    void choosingAnOrderLoadsItsHeaderAndRows()
    {
        QFETCH(QString, typed);
        QFETCH(QString, orderNo);
        QFETCH(QString, query);
        QFETCH(QStringList, items);
        CustomerOrderEdit *edit = f.openEdit();
        f.loadOrder(edit, typed, orderNo, int(items.size()));

        QCOMPARE(f.text(edit, "Date"), QStringLiteral("05-03-2024"));
        QCOMPARE(f.text(edit, "Customer Code"), QStringLiteral("C001"));
        QCOMPARE(f.text(edit, "Customer/Company Name"), QStringLiteral("Arun Traders"));
        QCOMPARE(f.text(edit, "Customer Mobile"), QStringLiteral("9123456780"));
        QCOMPARE(f.text(edit, "Customer Address"), QStringLiteral("Erode"));
        QCOMPARE(f.text(edit, "Pincode"), QStringLiteral("638001"));
        QCOMPARE(f.text(edit, "GSTIN"), QStringLiteral("33AAAAA1111A1Z1"));
        QCOMPARE(f.text(edit, "Expected Delivery Date"), QStringLiteral("20-03-2024"));
        QCOMPARE(deliveryShown(edit), QStringLiteral("Complete"));
        QVERIFY(edit->customerLocked());
        QVERIFY(ui::field<QLineEdit>(edit, "Pincode")->isReadOnly());

        QStringList shown;
        for (const RowData &row : edit->itemTable()->rows())
            shown << QStringLiteral("%1 x %2").arg(row.itemName.value_or(QString()), row.quantity);
        QCOMPARE(shown, items);
        QCOMPARE(ui::cellText(edit, "Item Group", 0), QStringLiteral("Cone"));

        // The number travels percent-encoded as the query value.
        QStringList targets;
        for (const auto &request : f.server->requests("GET", "get_purchase_orderitem"))
            targets << request.target;
        QVERIFY2(targets.contains(QStringLiteral("/get_purchase_orderitem?") + query), qPrintable(targets.join(' ')));
    }

    void unknownOrderNumberEmptiesTheHeaderButKeepsTheDate()
    {
        CustomerOrderEdit *edit = f.openEdit();
        f.loadOrder(edit, "p", "PO-77", 2);
        ui::fill(edit, "Order Number", "po-99");
        QTRY_COMPARE(f.text(edit, "Customer/Company Name"), QString());
        QCOMPARE(f.text(edit, "Order Number"), QStringLiteral("PO-99"));
        QCOMPARE(f.text(edit, "Customer Code"), QString());
        QCOMPARE(f.text(edit, "Expected Delivery Date"), QString());
        QVERIFY(!edit->deliveryType());
        QCOMPARE(deliveryShown(edit), QStringLiteral("Delivery Type"));
        QCOMPARE(f.text(edit, "Date"), QStringLiteral("05-03-2024"));
        // No saved rows: one empty row to fill, never a table without any.
        QTRY_COMPARE(edit->itemTable()->rows().size(), 1);
        QVERIFY(!edit->itemTable()->rows().at(0).itemName);
    }

    void invoicedOrderIsRefusedAndNeverSuggested()
    {
        // A record without a readable date still counts: its number is kept for the guard, after the dated ones.
        answerInvoicedOrders("[{\"orderNo\":\"PO-77\",\"date\":\"2024-03-06 10:00:00.000\"},{\"orderNo\":\"X1\"},"
                             "{\"orderNo\":\"X2\",\"date\":\"someday\"}]");
        CustomerOrderEdit *edit = f.openEdit();
        QTRY_COMPARE(edit->invoicedOrderList().size(), 3);
        QCOMPARE(edit->invoicedOrderList().at(0).value("orderNo").toString(), QStringLiteral("PO-77"));

        ui::type(edit, "Order Number", "p");
        auto *number = ui::field<TypeAheadField>(edit, "Order Number");
        QTRY_VERIFY(number->isPopupVisible());
        QCOMPARE(number->shownTexts(), QStringList{"PO/7 A&B"});

        ui::keyClick(edit, "Order Number", Qt::Key_Escape);
        ui::fill(edit, "Order Number", "");
        ui::type(edit, "Order Number", "po-77");
        QCOMPARE(ui::alertText("Alert"), QStringLiteral("Invoice generated For this order"));
        ui::clickOutsideAlert("Alert");
        QVERIFY(ui::alertShown("Alert"));
        ui::pressAlertButton("Alert", "OK");
        QTRY_COMPARE(f.text(edit, "Order Number"), QString());
        QCOMPARE(f.text(edit, "Customer/Company Name"), QString());
    }

    void failingInvoicedLookUpLeavesTheUserOnTheForm_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("status 500") << false << "Alert" << "iInvoice Generated";
        QTest::newRow("connection dropped") << true << "Error" << "An error occurred: ";
    }
    void failingInvoicedLookUpLeavesTheUserOnTheForm()
    {
        QFETCH(bool, drop);
        QFETCH(QString, title);
        QFETCH(QString, message);
        if (drop)
            f.server->dropPath("GET", "checkorderNo");
        else
            f.server->failPath("GET", "checkorderNo", 500);
        auto *edit = new CustomerOrderEdit;
        f.navigator->push(edit);
        QVERIFY(ui::alertText(title).startsWith(message));
        ui::pressAlertButton(title, "OK");
        ui::waitForNoAlert(title);
        // No new edit screen that would fail the same way again.
        QCOMPARE(ui::topPage(f.navigator.get()), edit);
        f.loadOrder(edit, "p", "PO-77", 2);
    }

    void customerFillsWaitForTheFirstTypedOrderNumber()
    {
        f.server->seed("customer", QJsonArray{QJsonObject{{"custCode", "C009"}, {"custName", "Bala Mills"}},
                                              QJsonObject{{"custCode", "C12"}, {"custName", "Chola"}},
                                              QJsonObject{{"custCode", "CX01"}, {"custName", "Devi"}}});
        CustomerOrderEdit *edit = f.openEdit();
        QTRY_COMPARE(edit->customerList().size(), 4);
        ui::fill(edit, "Customer/Company Name", "arun Traders");
        QCOMPARE(f.text(edit, "Customer/Company Name"), QStringLiteral("Arun Traders"));
        QCOMPARE(f.text(edit, "Customer Code"), QString());

        ui::type(edit, "Order Number", "n");
        ui::fill(edit, "Customer/Company Name", "new Mills");
        QCOMPARE(f.text(edit, "Customer Code"), QStringLiteral("C010"));
        QVERIFY(!edit->customerLocked());
        QVERIFY(!ui::field<QLineEdit>(edit, "Pincode")->isReadOnly());
        ui::fill(edit, "Pincode", "60a00017");
        QCOMPARE(f.text(edit, "Pincode"), QStringLiteral("600001"));

        ui::fill(edit, "Customer/Company Name", "Arun Traders");
        QCOMPARE(f.text(edit, "Customer Code"), QStringLiteral("C001"));
        QCOMPARE(f.text(edit, "Pincode"), QStringLiteral("638001"));
        QVERIFY(edit->customerLocked());
        QVERIFY(ui::field<QLineEdit>(edit, "Pincode")->isReadOnly());
    }

    void itemTableFollowsTheEditsRules()
    {
        CustomerOrderEdit *edit = f.openEdit();
        f.loadOrder(edit, "p", "PO-77", 2);
        QVERIFY(!ui::lineActionEnabled(edit, 0, LineTable::removeAction));
        QVERIFY(ui::lineActionOffered(edit, 1, LineTable::addAction));

        // A new group empties the name and the quantity, so the add icon goes until they are set again.
        ui::chooseInCell(edit, "Item Group", 1, "on", "Cone");
        QTRY_VERIFY(!edit->itemTable()->rows().at(1).itemName);
        QCOMPARE(edit->itemTable()->rows().at(1).quantity, QString());
        QTRY_VERIFY(!ui::lineActionOffered(edit, 1, LineTable::addAction));
        // Names come from every group, and choosing one empties the quantity.
        ui::fillCell(edit, "Quantity in Pack", 1, "8");
        ui::chooseInCell(edit, "Item Name", 1, "9", "Tube 9");
        QTRY_COMPARE(edit->itemTable()->rows().at(1).quantity, QString());
        ui::fillCell(edit, "Quantity in Pack", 1, "0");
        ui::pressLineAction(edit, 1, LineTable::addAction);
        QCOMPARE(ui::alertText("Alert"), QStringLiteral("Quantity cannot be 0"));
        ui::pressAlertButton("Alert", "OK");

        // Only the line just above counts as a repeat.
        f.fillRow(edit, 2, "Cone", "Cone 4", "5");
        ui::pressLineAction(edit, 1, LineTable::addAction);
        QCOMPARE(ui::alertText("Alert"), QStringLiteral("Already Exist the Products"));
        ui::pressAlertButton("Alert", "OK");
        f.fillRow(edit, 2, "Tube", "Tube 9", "5");
        f.addRow(edit);
        QCOMPARE(edit->itemTable()->rows().at(2).quantity, QStringLiteral("0"));
        f.fillRow(edit, 3, "Cone", "Cone 4", "1234567890123");
        QCOMPARE(edit->itemTable()->rows().at(2).quantity, QStringLiteral("1234567890"));
        QCOMPARE(ui::cellText(edit, "Quantity in Pack", 2), QStringLiteral("1234567890"));
        QCOMPARE(qobject_cast<QLineEdit *>(ui::lineCell(edit, "Quantity in Pack", 2))->text(), QStringLiteral("1234567890"));
        f.addRow(edit);

        ui::pressLineAction(edit, 1, LineTable::removeAction);
        ui::pressAlertButton("Confirmation", "Delete");
        QTRY_COMPARE(edit->itemTable()->rows().size(), 3);
        QCOMPARE(edit->itemTable()->rows().at(1).itemName.value_or(QString()), QStringLiteral("Cone 4"));
    }

    void datePickersKeepTheirRanges()
    {
        CustomerOrderEdit *edit = f.openEdit();
        auto *date = ui::field<DatePickerField>(edit, "Date");
        auto *delivery = ui::field<DatePickerField>(edit, "Expected Delivery Date");
        QVERIFY(!date->isSelectable(QDate::currentDate().addDays(1)));
        QVERIFY(date->isSelectable(QDate(1900, 1, 1)));
        QVERIFY(!delivery->isSelectable(QDate::currentDate().addDays(-1)));
        QVERIFY(delivery->isSelectable(QDate(2100, 1, 1)));
        // The delivery date can be typed too.
        QVERIFY(!delivery->isReadOnly());
        ui::pickDate(edit, "Date", QDate(2024, 3, 5));
        QCOMPARE(f.text(edit, "Date"), QStringLiteral("05-03-2024"));
    }

    void resetAndTheEntrysEditIconOpenANewEdit()
    {
        CustomerOrderEdit *edit = f.openEdit();
        ui::clickButton(edit, "RESET");
        ui::pressAlertButton("Confirmation", "No");
        QCOMPARE(ui::topPage(f.navigator.get()), edit);
        ui::clickButton(edit, "RESET");
        ui::pressAlertButton("Confirmation", "Yes");
        auto *fresh = ui::topPage<CustomerOrderEdit>(f.navigator.get());
        QVERIFY(fresh != edit);

        auto *entry = new Purchaseorder;
        f.navigator->push(entry);
        ui::clickButton(entry, "Edit");
        auto *fromEntry = ui::topPage<CustomerOrderEdit>(f.navigator.get());
        QVERIFY(fromEntry != fresh);
        QCOMPARE(f.text(fromEntry, "Order Number"), QString());
    }
};

CONEDESK_TEST_MAIN(TestCustomerOrderEdit)
#include "test_customer_order_edit.moc"
