#include "order_edit_fixture.h"
#include "support/test_main.h"

#include "core/http_message.h"
#include "platform/formatting.h"
#include "sales_orders/purchaseorder.h"

#include <QComboBox>
#include <QSet>

#include <memory>

// UPDATE of the sales order edit against the real data server: what it sends and in which order, the stock rows
// and the new customer it adds once, the order put back when a post fails, the guards that send nothing, and one
// update at a time.
class TestCustomerOrderUpdate : public QObject
{
    Q_OBJECT

    OrderEditFixture f;

    // The rows' posts fail from the n-th on (n = 0: none), as a server that goes away half-way would; the restore
    // path can be made to fail too. Everything else reaches the real server.
    void failPostsFrom(int n, HttpFront::Intercept::Kind kind, bool restoreFails = false)
    {
        auto posts = std::make_shared<int>(0);
        f.server->service().front().setInterceptor(
            [posts, n, kind, restoreFails](const HttpRequest &r) -> std::optional<HttpFront::Intercept> {
                const HttpFront::Intercept failure{kind, 500,
                                                   HttpResponse::error(500, QStringLiteral("made to fail")).body};
                if (r.verb == "POST" && r.path == QLatin1String("purchaseorder_entry") && ++*posts >= n && n > 0)
                    return failure;
                if (restoreFails && r.verb == "POST" && r.path.startsWith(QLatin1String("purchase_orderrestore/")))
                    return failure;
                return std::nullopt;
            });
    }

    QStringList requestLine()
    {
        QStringList line;
        for (const auto &request : f.server->requests()) {
            if (request.verb != "GET" || request.path() == QLatin1String("stock_get_report")
                || request.path() == QLatin1String("customerdetails/")
                || request.path() == QLatin1String("get_purchase_orderitem"))
                line << QString::fromLatin1(request.verb) + ' ' + request.path();
        }
        return line;
    }

    // The posts of order rows the client made: a post Qt sent again on a dropped connection carries the same key.
    int rowPosts()
    {
        QSet<QByteArray> keys;
        for (const auto &request : f.server->requests("POST", "purchaseorder_entry"))
            keys.insert(request.header("Idempotency-Key"));
        return int(keys.size());
    }

    QList<QJsonObject> postedRows()
    {
        QList<QJsonObject> rows;
        for (const auto &request : f.server->requests("POST", "purchaseorder_entry"))
            rows << request.json().object().value("dataToInsert").toObject();
        return rows;
    }

    void pressUpdate(CustomerOrderEdit *edit)
    {
        ui::clickButton(edit, "UPDATE");
        QTRY_VERIFY(!edit->isUpdating());
    }

    void chooseDeliveryType(CustomerOrderEdit *edit, const QString &type)
    {
        auto *box = ui::field<QComboBox>(edit, "Delivery Type");
        box->setFocus();
        while (box->currentText() != type && box->currentIndex() < box->count() - 1)
            QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->currentText(), type);
    }

private Q_SLOTS:
    void init() { QVERIFY2(f.start(), qPrintable(f.server->errorString())); }
    void cleanup() { f.stop(); }

    void updateReplacesTheOrdersRowsInTableOrder()
    {
        f.server->seed("finished_stock", QJsonArray{QJsonObject{{"itemGroup", "Tube"}, {"itemName", "Tube 9"}}});
        CustomerOrderEdit *edit = f.openEdit();
        f.loadOrder(edit, "p", "PO-77", 2);
        f.fillRow(edit, 1, "Cone", "Cone 5", "7");
        ui::fillCell(edit, "Quantity in Pack", 1, "5");
        f.addRow(edit);
        f.fillRow(edit, 3, "Cone", "Cone 5", "9");
        f.server->clearRequests();

        pressUpdate(edit);
        QCOMPARE(ui::alertText("Customer Order"), QStringLiteral("Updated Successfully"));

        // Stock look-ups and inserts first, then the one deletion, then the posts in table order. The order's rows
        // and the register are read just before the deletion; nothing is written in between.
        const QStringList line = requestLine();
        const qsizetype deletion = line.indexOf(QStringLiteral("DELETE purchase_orderdelete/PO-77"));
        QVERIFY2(deletion > 0, qPrintable(line.join(" | ")));
        QCOMPARE(line.count(QStringLiteral("DELETE purchase_orderdelete/PO-77")), 1);
        QCOMPARE(line.mid(deletion + 1), QStringList(3, QStringLiteral("POST purchaseorder_entry")));
        QCOMPARE(line.mid(deletion - 2, 2),
                 (QStringList{"GET customerdetails/", "GET get_purchase_orderitem"}));
        for (const QString &request : line.first(deletion - 2))
            QVERIFY2(request.contains("stock_"), qPrintable(request));
        // Cone 5 gets its stock row once, though two rows order it; Tube 9 has one already.
        QCOMPARE(f.server->requests("POST", "stock_insert").size(), 1);
        QCOMPARE(f.server->rows("finished_stock").size(), 2);

        const QList<QJsonObject> rows = postedRows();
        QCOMPARE(rows.size(), 3);
        const QStringList keys{"custCode", "custName", "date", "deliveryDate", "deliveryType", "itemGroup",
                               "itemName", "modifyDate", "nonordNo", "orderNo", "qty"};
        QCOMPARE(rows.at(0).keys(), keys);
        QCOMPARE(rows.at(0).value("orderNo").toString(), QStringLiteral("PO-77"));
        QCOMPARE(rows.at(0).value("nonordNo").toString(), QStringLiteral("PO-77"));
        // The dates come from the fields: midnight of the shown day, whatever the time of the order or update.
        QCOMPARE(rows.at(0).value("date").toString(), QStringLiteral("2024-03-05 00:00:00.000"));
        QCOMPARE(rows.at(0).value("deliveryDate").toString(), QStringLiteral("2024-03-20 00:00:00.000"));
        QCOMPARE(rows.at(0).value("modifyDate").toString(), Formatting::requestDateTime(edit->openedAt()));
        QCOMPARE(rows.at(0).value("deliveryType").toString(), QStringLiteral("Complete"));
        QCOMPARE(rows.at(1).value("qty").toString(), QStringLiteral("5"));
        const auto stock = f.server->requests("POST", "stock_insert").at(0).json().object().value("dataToInsert2");
        QCOMPARE(stock.toObject().value("date").toString(), Formatting::requestDateTime(edit->openedAt()));
        QCOMPARE(stock.toObject().value("unit"), QJsonValue(0));

        QCOMPARE(f.savedItems("PO-77"), (QStringList{"Cone 5 x 7", "Tube 9 x 5", "Cone 5 x 9"}));
        QCOMPARE(f.savedItems("PO/7 A&B"), QStringList{"Cone 5 x 4"});
        QVERIFY(f.server->drainRequests());
        QCOMPARE(f.server->requests("POST", "customer_entry").size(), 0);

        ui::pressAlertButton("Customer Order", "OK");
        QVERIFY(ui::topPage<Purchaseorder>(f.navigator.get()));
        f.navigator->closeTop();
        QCOMPARE(ui::topPage(f.navigator.get()), edit);
        QVERIFY(!edit->deliveryType());
        QCOMPARE(ui::field<QComboBox>(edit, "Delivery Type")->currentText(), QStringLiteral("Delivery Type"));
    }

    void percentEncodedOrderNumberIsDeletedAndPostedAsIs()
    {
        CustomerOrderEdit *edit = f.openEdit();
        f.loadOrder(edit, "po/", "PO/7 A&B", 1);
        ui::fillCell(edit, "Quantity in Pack", 0, "40");
        pressUpdate(edit);
        QCOMPARE(ui::alertText("Customer Order"), QStringLiteral("Updated Successfully"));
        const auto deletions = f.server->requests("DELETE", "purchase_orderdelete/PO%2F7%20A%26B");
        QCOMPARE(deletions.size(), 1);
        QCOMPARE(f.savedItems("PO/7 A&B"), QStringList{"Cone 5 x 40"});
        QCOMPARE(f.savedItems("PO-77"), (QStringList{"Cone 4 x 12", "Tube 9 x 3"}));
    }

    void newCustomerIsAddedOnce()
    {
        CustomerOrderEdit *edit = f.openEdit();
        f.loadOrder(edit, "p", "PO-77", 2);
        ui::fill(edit, "Customer/Company Name", "New Mills");
        QCOMPARE(f.text(edit, "Customer Code"), QStringLiteral("C002"));
        ui::fill(edit, "Pincode", "600001");
        pressUpdate(edit);
        ui::pressAlertButton("Customer Order", "OK");
        f.navigator->closeTop();

        QCOMPARE(f.server->requests("POST", "customer_entry").size(), 1);
        const QJsonArray customers = f.server->rows("customer");
        QCOMPARE(customers.size(), 2);
        const QJsonObject added = customers.at(1).toObject();
        QCOMPARE(added.value("custCode").toString(), QStringLiteral("C002"));
        QCOMPARE(added.value("custName").toString(), QStringLiteral("New Mills"));
        QCOMPARE(added.value("pincode").toString(), QStringLiteral("600001"));
        // The customer is in the register before any row names it.
        const QStringList line = requestLine();
        QVERIFY(line.indexOf("POST customer_entry") < line.indexOf("DELETE purchase_orderdelete/PO-77"));
        for (const QJsonObject &row : postedRows())
            QCOMPARE(row.value("custCode").toString(), QStringLiteral("C002"));

        // A second update of the same order finds the customer in the register and adds nobody.
        chooseDeliveryType(edit, "Partial");
        pressUpdate(edit);
        QCOMPARE(ui::alertText("Customer Order"), QStringLiteral("Updated Successfully"));
        QVERIFY(f.server->drainRequests());
        QCOMPARE(f.server->requests("POST", "customer_entry").size(), 1);
        QCOMPARE(f.server->rows("customer").size(), 2);
        QCOMPARE(f.server->rows("sales_order").at(3).toObject().value("deliveryType").toString(),
                 QStringLiteral("Partial"));
    }

    void failedPostPutsTheOrderBack_data()
    {
        QTest::addColumn<int>("failingPost");
        QTest::addColumn<int>("kind");
        QTest::newRow("first post refused") << 1 << int(HttpFront::Intercept::Answer);
        QTest::newRow("second post refused") << 2 << int(HttpFront::Intercept::Answer);
        QTest::newRow("connection drops at the third post") << 3 << int(HttpFront::Intercept::Drop);
    }
    void failedPostPutsTheOrderBack()
    {
        QFETCH(int, failingPost);
        QFETCH(int, kind);
        CustomerOrderEdit *edit = f.openEdit();
        f.loadOrder(edit, "p", "PO-77", 2);
        ui::fillCell(edit, "Quantity in Pack", 0, "1");
        ui::fillCell(edit, "Quantity in Pack", 1, "2");
        f.addRow(edit);
        f.fillRow(edit, 3, "Cone", "Cone 5", "3");
        failPostsFrom(failingPost, HttpFront::Intercept::Kind(kind));

        pressUpdate(edit);
        QVERIFY2(edit->errorMessage().startsWith(QStringLiteral("* Update failed, the order is as it was: ")),
                 qPrintable(edit->errorMessage()));
        QVERIFY(!ui::alertShown("Customer Order"));
        QCOMPARE(f.server->requests("DELETE", "purchase_orderdelete/PO-77").size(), 1);
        QCOMPARE(rowPosts(), failingPost);
        QCOMPARE(f.savedItems("PO-77"), (QStringList{"Cone 4 x 12", "Tube 9 x 3"}));
        QCOMPARE(f.savedItems("PO/7 A&B"), QStringList{"Cone 5 x 4"});
        // The rows come back whole, dates and customer included.
        for (const QJsonValue &value : f.server->rows("sales_order")) {
            const QJsonObject row = value.toObject();
            QCOMPARE(row.value("date").toString(), QStringLiteral("2024-03-05 14:30:00.000"));
            QCOMPARE(row.value("custCode").toString(), QStringLiteral("C001"));
        }

        // The form keeps what was typed: the same update goes through once the server answers again.
        f.server->service().front().setInterceptor({});
        pressUpdate(edit);
        QCOMPARE(ui::alertText("Customer Order"), QStringLiteral("Updated Successfully"));
        QCOMPARE(f.savedItems("PO-77"), (QStringList{"Cone 4 x 1", "Tube 9 x 2", "Cone 5 x 3"}));
    }

    void failedRestoreIsSaid()
    {
        CustomerOrderEdit *edit = f.openEdit();
        f.loadOrder(edit, "p", "PO-77", 2);
        failPostsFrom(2, HttpFront::Intercept::Answer, true);
        pressUpdate(edit);
        const QString message = edit->errorMessage();
        QVERIFY2(message.startsWith(QStringLiteral("* Update failed and the order could not be restored")),
                 qPrintable(message));
        QVERIFY(!ui::alertShown("Customer Order"));
    }

    void failuresBeforeTheDeletionLeaveTheOrderUntouched_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QString>("path");
        QTest::newRow("stock look-up") << QByteArray("GET") << "stock_get_report";
        QTest::newRow("stock insert") << QByteArray("POST") << "stock_insert";
        QTest::newRow("customer look-up") << QByteArray("GET") << "customerdetails/";
        QTest::newRow("order rows read before deleting")
            << QByteArray("GET") << "get_purchase_orderitem?orderNo=PO-77";
    }
    void failuresBeforeTheDeletionLeaveTheOrderUntouched()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QString, path);
        CustomerOrderEdit *edit = f.openEdit();
        f.loadOrder(edit, "p", "PO-77", 2);
        ui::fillCell(edit, "Quantity in Pack", 0, "1");
        f.server->failPath(verb, path, 500);
        pressUpdate(edit);
        QVERIFY2(edit->errorMessage().startsWith(QStringLiteral("* Not updated: ")), qPrintable(edit->errorMessage()));
        QVERIFY(f.server->drainRequests());
        QCOMPARE(f.server->requests("DELETE", "purchase_orderdelete/PO-77").size(), 0);
        QCOMPARE(f.server->requests("POST", "purchaseorder_entry").size(), 0);
        QCOMPARE(f.savedItems("PO-77"), (QStringList{"Cone 4 x 12", "Tube 9 x 3"}));
    }

    void guardsSendNoRow_data()
    {
        QTest::addColumn<QString>("orderNo");
        QTest::addColumn<QString>("message");
        QTest::newRow("no order number") << "" << "* Enter a Order Number";
        QTest::newRow("unsaved number, so no delivery type") << "PO-99" << "* Select a DeliveryType";
        QTest::newRow("row without an item name") << "PO-77" << "* Fill all fields in the table";
    }
    void guardsSendNoRow()
    {
        QFETCH(QString, orderNo);
        QFETCH(QString, message);
        CustomerOrderEdit *edit = f.openEdit();
        f.loadOrder(edit, "p", "PO-77", 2);
        if (orderNo == QLatin1String("PO-77")) {
            // A complete first row, then a row whose new group emptied its name.
            ui::chooseInCell(edit, "Item Group", 1, "ub", "Tube");
            QTRY_VERIFY(!edit->itemTable()->rows().at(1).itemName);
        } else {
            ui::fill(edit, "Order Number", orderNo);
            QTRY_COMPARE(f.text(edit, "Customer/Company Name"), QString());
            ui::fill(edit, "Customer/Company Name", "Arun Traders");
            if (!orderNo.isEmpty()) {
                QTRY_COMPARE(edit->itemTable()->rows().size(), 1);
                f.fillRow(edit, 1, "Cone", "Cone 4", "2");
                f.addRow(edit);
                f.fillRow(edit, 2, "Tube", "Tube 9", "1");
            }
        }
        pressUpdate(edit);
        QCOMPARE(edit->errorMessage(), message);
        QVERIFY(f.server->drainRequests());
        QCOMPARE(f.server->requests("DELETE", "purchase_orderdelete/" + orderNo).size(), 0);
        QCOMPARE(f.server->requests("POST", "purchaseorder_entry").size(), 0);
        QCOMPARE(f.savedItems("PO-77"), (QStringList{"Cone 4 x 12", "Tube 9 x 3"}));
        QVERIFY(!ui::alertShown("Customer Order"));
    }

    void zeroQuantitiesAreDroppedFromTheOrder()
    {
        CustomerOrderEdit *edit = f.openEdit();
        f.loadOrder(edit, "p", "PO-77", 2);
        ui::fillCell(edit, "Quantity in Pack", 0, "00");
        f.addRow(edit);
        f.fillRow(edit, 3, "Cone", "Cone 5", "000");
        f.addRow(edit);
        f.fillRow(edit, 4, "Cone", "Cone 4", "0");

        ui::clickButton(edit, "UPDATE");
        QCOMPARE(ui::alertText("Alert"), QStringLiteral("Quantity cannot be 0"));
        ui::pressAlertButton("Alert", "OK");
        ui::waitForNoAlert("Alert");
        QCOMPARE(ui::alertText("Alert"), QStringLiteral("Quantity cannot be 0"));
        ui::pressAlertButton("Alert", "OK");
        QTRY_VERIFY(!edit->isUpdating());
        QCOMPARE(ui::alertText("Customer Order"), QStringLiteral("Updated Successfully"));
        // Three zeros are a quantity as typed.
        QCOMPARE(f.savedItems("PO-77"), (QStringList{"Tube 9 x 3", "Cone 5 x 0"}));
    }

    void everyRowLeftOutTouchesNothing()
    {
        CustomerOrderEdit *edit = f.openEdit();
        f.loadOrder(edit, "po/", "PO/7 A&B", 1);
        ui::fillCell(edit, "Quantity in Pack", 0, "0");
        ui::clickButton(edit, "UPDATE");
        ui::pressAlertButton("Alert", "OK");
        QTRY_VERIFY(!edit->isUpdating());
        QVERIFY(f.server->drainRequests());
        QCOMPARE(f.server->requests("DELETE", "purchase_orderdelete/PO%2F7%20A%26B").size(), 0);
        QCOMPARE(f.savedItems("PO/7 A&B"), QStringList{"Cone 5 x 4"});
        QVERIFY(!ui::alertShown("Customer Order"));
        QCOMPARE(edit->errorMessage(), QString());
    }

    // A day UPDATE cannot read stops it before anything is sent, and the error line says which.
    void unreadableDaysSendNothingAndSayWhy_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("deliveryDate");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty Date") << "" << "31-12-2099" << "* Select a Date";
        QTest::newRow("delivery date not a day") << "01-03-2024" << "30-02-2099"
                                                 << "* The Expected Delivery Date \"30-02-2099\" is not a day (dd-MM-yyyy)";
        QTest::newRow("month 13") << "01-03-2024" << "31-13-2027"
                                  << "* The Expected Delivery Date \"31-13-2027\" is not a day (dd-MM-yyyy)";
        QTest::newRow("empty delivery date") << "01-03-2024" << "" << "* Select an Expected Delivery Date";
    }
    void unreadableDaysSendNothingAndSayWhy()
    {
        QFETCH(QString, date);
        QFETCH(QString, deliveryDate);
        QFETCH(QString, message);
        CustomerOrderEdit *edit = f.openEdit();
        f.loadOrder(edit, "p", "PO-77", 2);
        ui::fill(edit, "Date", date);
        ui::fill(edit, "Expected Delivery Date", deliveryDate);
        f.server->clearRequests();
        pressUpdate(edit);
        QCOMPARE(edit->errorMessage(), message);
        QVERIFY(f.server->drainRequests());
        QCOMPARE(requestLine(), QStringList());
        QVERIFY(!ui::alertShown("Customer Order"));
        QCOMPARE(f.savedItems("PO-77"), (QStringList{"Cone 4 x 12", "Tube 9 x 3"}));
    }

    void unsavedNumberIsPostedAfterA404()
    {
        CustomerOrderEdit *edit = f.openEdit();
        f.loadOrder(edit, "p", "PO-77", 2);
        ui::fill(edit, "Order Number", "PO-99");
        QTRY_COMPARE(f.text(edit, "Customer/Company Name"), QString());
        ui::fill(edit, "Customer/Company Name", "Arun Traders");
        chooseDeliveryType(edit, "Partial");
        ui::fill(edit, "Expected Delivery Date", "31-12-2099");
        QTRY_COMPARE(edit->itemTable()->rows().size(), 1);
        f.fillRow(edit, 1, "Tube", "Tube 9", "11");
        pressUpdate(edit);
        QCOMPARE(ui::alertText("Customer Order"), QStringLiteral("Updated Successfully"));
        QCOMPARE(f.savedItems("PO-99"), QStringList{"Tube 9 x 11"});
        QCOMPARE(postedRows().at(0).value("deliveryDate").toString(), QStringLiteral("2099-12-31 00:00:00.000"));
        QCOMPARE(f.savedItems("PO-77"), (QStringList{"Cone 4 x 12", "Tube 9 x 3"}));
    }

    void emptyDeliveryTypeIsSentByTheKindOfNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("orderNo");
        QTest::addColumn<bool>("sentAsText");
        QTest::newRow("number the system gave") << "w" << "WO2403-005" << true;
        QTest::newRow("customer's own number") << "p" << "PO-88" << false;
    }
    void emptyDeliveryTypeIsSentByTheKindOfNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, orderNo);
        QFETCH(bool, sentAsText);
        f.server->seed("sales_order", QJsonArray{f.savedRow("PO-88", "Cone", "Cone 4", 2, QJsonValue::Null)});
        CustomerOrderEdit *edit = f.openEdit();
        QTRY_COMPARE(edit->orderList().size(), 5);
        f.loadOrder(edit, typed, orderNo, 1);
        QCOMPARE(edit->deliveryType(), std::optional<QString>(QString()));
        pressUpdate(edit);
        QCOMPARE(ui::alertText("Customer Order"), QStringLiteral("Updated Successfully"));
        const QJsonValue sent = postedRows().at(0).value("deliveryType");
        QCOMPARE(sent.isString(), sentAsText);
        QCOMPARE(sent.isNull(), !sentAsText);
        QCOMPARE(sent.toString(), QString());
    }

    void oneUpdateAtATime()
    {
        CustomerOrderEdit *edit = f.openEdit();
        f.loadOrder(edit, "p", "PO-77", 2);
        ui::clickButton(edit, "UPDATE");
        QVERIFY(edit->isUpdating());
        QVERIFY(!ui::button(edit, "UPDATE")->isEnabled());
        // A second press, however it arrives, starts nothing.
        edit->updateOrder();
        QTRY_VERIFY(!edit->isUpdating());
        QVERIFY(ui::button(edit, "UPDATE")->isEnabled());
        QCOMPARE(f.server->requests("DELETE", "purchase_orderdelete/PO-77").size(), 1);
        QCOMPARE(f.server->requests("POST", "purchaseorder_entry").size(), 2);
        QCOMPARE(f.savedItems("PO-77"), (QStringList{"Cone 4 x 12", "Tube 9 x 3"}));
    }

    void screenClosedDuringTheUpdateStillLeavesTheOrderWhole()
    {
        CustomerOrderEdit *edit = f.openEdit();
        f.loadOrder(edit, "p", "PO-77", 2);
        ui::fillCell(edit, "Quantity in Pack", 0, "1");
        failPostsFrom(2, HttpFront::Intercept::Answer);
        ui::clickButton(edit, "UPDATE");
        QTRY_COMPARE(f.server->requests("DELETE", "purchase_orderdelete/PO-77").size(), 1);
        f.navigator.reset();
        QTRY_COMPARE(f.server->requests("POST", "purchase_orderrestore/PO-77").size(), 1);
        QTRY_COMPARE(f.savedItems("PO-77"), (QStringList{"Cone 4 x 12", "Tube 9 x 3"}));
    }
};

CONEDESK_TEST_MAIN(TestCustomerOrderUpdate)
#include "test_customer_order_update.moc"
