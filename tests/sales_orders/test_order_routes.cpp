#include "support/route_fixture.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// The sales order and finished stock paths through the real HTTP front, each case on a fresh database.
class TestOrderRoutes : public QObject, RouteFixture
{
    Q_OBJECT

    static QJsonObject orderRow(const QString &orderNo, const QString &nonordNo, const QString &item,
                                const QJsonValue &qty = QStringLiteral("5"))
    {
        QJsonObject row{{"orderNo", orderNo}, {"custCode", "C001"},   {"custName", "Arun Traders"},
                        {"deliveryType", QJsonValue::Null},           {"deliveryDate", QJsonValue::Null},
                        {"itemGroup", "Cone"},                        {"itemName", item},
                        {"qty", qty},                                 {"date", "2026-12-15 09:00:00.000"}};
        if (!nonordNo.isEmpty())
            row.insert("nonordNo", nonordNo);
        return row;
    }

    void postOrderRow(const QJsonObject &row)
    {
        const RawReply reply = send("POST", "/purchaseorder_entry", QJsonObject{{"dataToInsert", row}});
        QCOMPARE(reply.status, 200);
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY2(startServer(), qPrintable(server->errorString()));
    }
    void cleanup() { stopServer(); }

    void orderRowsAreListedAndLookedUpByOrderNumber()
    {
        postOrderRow(orderRow("PO/7 A&B", "", "Cone 4"));
        postOrderRow(orderRow("PO/7 A&B", "", "Cone 5", 12));
        postOrderRow(orderRow("PO-8", "", "Cone 6"));

        const RawReply all = send("GET", "/getpurchaseorder/");
        QCOMPARE(all.status, 200);
        QCOMPARE(values(all.json().array(), "itemName"), (QStringList{"Cone 4", "Cone 5", "Cone 6"}));
        QCOMPARE(send("GET", "/getcustomer_purchase_order").json().array().size(), 3);

        const RawReply items = send("GET", "/get_purchase_orderitem?orderNo=PO%2F7%20A%26B");
        QCOMPARE(items.status, 200);
        const QJsonArray rows = items.json().array();
        QCOMPARE(rows.size(), 2);
        // The quantity is typed as text but read back as a whole number.
        QVERIFY(rows.at(0).toObject().value("qty").isDouble());
        QCOMPARE(rows.at(0).toObject().value("qty").toInt(), 5);
        QCOMPARE(rows.at(1).toObject().value("qty").toInt(), 12);
        QVERIFY(rows.at(0).toObject().value("deliveryType").isNull());

        QCOMPARE(send("GET", "/get_purchase_orderitem?orderNo=").json().array().size(), 0);
    }

    void refusesMalformedOrderRows_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("no wrapper") << QJsonObject{{"orderNo", "A1"}};
        QTest::newRow("unknown key") << QJsonObject{{"dataToInsert", QJsonObject{{"orderNo", "A1"}, {"rate", 4}}}};
        QTest::newRow("quantity not a number")
            << QJsonObject{{"dataToInsert", QJsonObject{{"orderNo", "A1"}, {"qty", "five"}}}};
        QTest::newRow("date not a date") << QJsonObject{{"dataToInsert", QJsonObject{{"date", "15-12-2026"}}}};
    }
    void refusesMalformedOrderRows()
    {
        QFETCH(QJsonObject, body);
        QCOMPARE(send("POST", "/purchaseorder_entry", body).status, 400);
        QCOMPARE(server->rows("sales_order").size(), 0);
    }

    void deletingAnOrderRemovesAllItsRowsAndOnlyThem()
    {
        postOrderRow(orderRow("WO/1", "", "Cone 4"));
        postOrderRow(orderRow("WO/1", "", "Cone 5"));
        postOrderRow(orderRow("WO", "", "Cone 6"));

        const RawReply deleted = send("DELETE", "/purchase_orderdelete/WO%2F1");
        QCOMPARE(deleted.status, 200);
        QCOMPARE(deleted.json().object().value("deleted").toInt(), 2);
        QCOMPARE(values(server->rows("sales_order"), "orderNo"), QStringList{"WO"});

        QCOMPARE(send("DELETE", "/purchase_orderdelete/WO%2F1").status, 404);
        QCOMPARE(server->rows("sales_order").size(), 1);
    }

    void restoringAnOrderReplacesItsRowsInOneStep()
    {
        postOrderRow(orderRow("PO/7 A&B", "", "Cone 4"));
        postOrderRow(orderRow("PO/7 A&B", "", "Cone 5", 12));
        postOrderRow(orderRow("PO-8", "", "Cone 6"));
        const QJsonArray saved = send("GET", "/get_purchase_orderitem?orderNo=PO%2F7%20A%26B").json().array();
        QCOMPARE(saved.size(), 2);
        // What an interrupted edit left behind: the order's rows deleted and one new row posted.
        QCOMPARE(send("DELETE", "/purchase_orderdelete/PO%2F7%20A%26B").status, 200);
        postOrderRow(orderRow("PO/7 A&B", "", "Tube 9"));

        // The rows come back as they were read, ids and all, which the server gives anew.
        const RawReply restored =
            send("POST", "/purchase_orderrestore/PO%2F7%20A%26B", QJsonObject{{"rowsToRestore", saved}});
        QCOMPARE(restored.status, 200);
        QCOMPARE(restored.json().object().value("deleted").toInt(), 1);
        QCOMPARE(restored.json().object().value("restored").toInt(), 2);
        const QJsonArray rows = send("GET", "/get_purchase_orderitem?orderNo=PO%2F7%20A%26B").json().array();
        QCOMPARE(values(rows, "itemName"), (QStringList{"Cone 4", "Cone 5"}));
        QCOMPARE(rows.at(1).toObject().value("qty").toInt(), 12);
        QCOMPARE(rows.at(0).toObject().value("date").toString(), QStringLiteral("2026-12-15 09:00:00.000"));
        QCOMPARE(values(server->rows("sales_order"), "orderNo"), (QStringList{"PO-8", "PO/7 A&B", "PO/7 A&B"}));

        // An order that had no rows is restored to none.
        QCOMPARE(send("POST", "/purchase_orderrestore/PO-8", QJsonObject{{"rowsToRestore", QJsonArray()}}).status,
                 200);
        QCOMPARE(values(server->rows("sales_order"), "orderNo"), (QStringList{"PO/7 A&B", "PO/7 A&B"}));
    }

    void refusedRestoreTouchesNothing_data()
    {
        QTest::addColumn<QJsonObject>("body");
        const QJsonObject own = orderRow("PO-8", "", "Cone 9");
        QTest::newRow("wrong wrapper") << QJsonObject{{"dataToInsert", QJsonArray{own}}};
        QTest::newRow("rows not a list") << QJsonObject{{"rowsToRestore", own}};
        QTest::newRow("extra key") << QJsonObject{{"rowsToRestore", QJsonArray{own}}, {"more", 1}};
        QTest::newRow("row of another order")
            << QJsonObject{{"rowsToRestore", QJsonArray{own, orderRow("PO-9", "", "Cone 9")}}};
        QTest::newRow("row not an object") << QJsonObject{{"rowsToRestore", QJsonArray{own, 5}}};
        QJsonObject unknownKey = own;
        unknownKey.insert("rate", 4);
        QTest::newRow("unknown key") << QJsonObject{{"rowsToRestore", QJsonArray{own, unknownKey}}};
    }
    void refusedRestoreTouchesNothing()
    {
        QFETCH(QJsonObject, body);
        postOrderRow(orderRow("PO-8", "", "Cone 6"));
        const QJsonArray before = server->rows("sales_order");
        const RawReply reply = send("POST", "/purchase_orderrestore/PO-8", body);
        QCOMPARE(reply.status, 400);
        QVERIFY(reply.json().object().contains("error"));
        QCOMPARE(server->rows("sales_order"), before);
    }

    void generatedNumbersFollowTheirCounterNotTheTableOrder()
    {
        postOrderRow(orderRow("WO2611-001", "WO2611-001", "Cone 4"));
        postOrderRow(orderRow("WO2611-001", "WO2611-001", "Cone 5"));
        postOrderRow(orderRow("WO2612-002", "WO2612-002", "Cone 4"));
        postOrderRow(orderRow("CUST-77", "", "Cone 4"));
        // An edit posts the rows of an older number again, and names a customer's own number under nonordNo.
        QCOMPARE(send("DELETE", "/purchase_orderdelete/WO2611-001").status, 200);
        postOrderRow(orderRow("WO2611-001", "WO2611-001", "Cone 4"));
        postOrderRow(orderRow("PO 9", "PO 9", "Cone 4"));

        const RawReply reply = send("GET", "/getorderno");
        QCOMPARE(reply.status, 200);
        QCOMPARE(values(reply.json().array(), "nonordNo"), (QStringList{"WO2611-001", "WO2612-002"}));

        const RawReply generated = send("GET", "/checknonorderNo_Customer_order");
        QCOMPARE(values(generated.json().array(), "nonordNo"), (QStringList{"WO2612-002", "WO2611-001"}));
        QCOMPARE(generated.json().array().at(0).toObject().value("date").toString(),
                 QStringLiteral("2026-12-15 09:00:00.000"));
    }

    void savedOrderNumbersAreOnePerOrder()
    {
        postOrderRow(orderRow("A1", "", "Cone 4"));
        postOrderRow(orderRow("A1", "", "Cone 5"));
        postOrderRow(orderRow("WO2612-001", "WO2612-001", "Cone 4"));

        const RawReply reply = send("GET", "/checkorderNo_forcustomerorder");
        QCOMPARE(reply.status, 200);
        QCOMPARE(values(reply.json().array(), "orderNo"), (QStringList{"A1", "WO2612-001"}));
        QCOMPARE(send("GET", "/checkorderNo").json().array().size(), 0);
        QVERIFY(!send("GET", "/get_unit_by_iG_iN/").json().array().isEmpty());
    }

    // The invoiced orders are read from the stored sales invoices once their table exists.
    void invoicedOrderNumbersComeFromTheStoredInvoices_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QStringList>("dates");
        QTest::newRow("no invoice yet") << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("one per number, undated kept")
            << QStringList{"INSERT INTO sales_invoice (invoiceNo, orderNo, date) VALUES ('1', 'PO-7', "
                           "'2026-12-01 10:00:00.000')",
                           "INSERT INTO sales_invoice (invoiceNo, orderNo, date) VALUES ('1', 'PO-7', "
                           "'2026-12-01 10:00:00.000')",
                           "INSERT INTO sales_invoice (invoiceNo, orderNo, date) VALUES ('2', 'A2', NULL)",
                           "INSERT INTO sales_invoice (invoiceNo, orderNo, date) VALUES ('3', '', NULL)"}
            << QStringList{"PO-7", "A2"} << QStringList{"2026-12-01 10:00:00.000", ""};
        QTest::newRow("two invoices of one order")
            << QStringList{"INSERT INTO sales_invoice (invoiceNo, orderNo) VALUES ('4', 'B9')",
                           "INSERT INTO sales_invoice (invoiceNo, orderNo) VALUES ('5', 'B9')"}
            << QStringList{"B9"} << QStringList{""};
    }
    void invoicedOrderNumbersComeFromTheStoredInvoices()
    {
        QFETCH(QStringList, statements);
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, dates);
        for (const QString &sql : statements)
            server->storage().exec(sql);
        postOrderRow(orderRow("PO-7", "", "Cone 4"));
        const RawReply reply = send("GET", "/checkorderNo");
        QCOMPARE(reply.status, 200);
        const QJsonArray rows = reply.json().array();
        QCOMPARE(values(rows, "orderNo"), numbers);
        QStringList shownDates;
        for (const QJsonValue &row : rows)
            shownDates << row.toObject().value("date").toString();
        QCOMPARE(shownDates, dates);
    }

    void finishedStockRowIsCreatedOncePerItem_data()
    {
        QTest::addColumn<QJsonObject>("second");
        QTest::addColumn<int>("rows");
        const QJsonObject first{{"date", "2026-12-15 09:00:00.000"}, {"itemGroup", "Cone"}, {"itemName", "Cone 4"},
                                {"unit", 0}, {"qty", "0"}, {"totalcones", "0"}};
        QJsonObject sameFromProduction = first;
        sameFromProduction.remove("totalcones");
        sameFromProduction.insert("num_of_cones", "40");
        QJsonObject otherCase = first;
        otherCase.insert("itemName", "cone 4");
        QJsonObject otherGroup = first;
        otherGroup.insert("itemGroup", "Tube");
        QTest::newRow("same pair again") << first << 1;
        QTest::newRow("same pair from production") << sameFromProduction << 1;
        QTest::newRow("name differs in case") << otherCase << 2;
        QTest::newRow("other group, same name") << otherGroup << 2;
    }
    void finishedStockRowIsCreatedOncePerItem()
    {
        QFETCH(QJsonObject, second);
        QFETCH(int, rows);
        const QJsonObject first{{"date", "2026-12-15 09:00:00.000"}, {"itemGroup", "Cone"}, {"itemName", "Cone 4"},
                                {"unit", 0}, {"qty", "0"}, {"totalcones", "0"}};
        QCOMPARE(send("POST", "/stock_insert", QJsonObject{{"dataToInsert2", first}}).status, 200);
        QCOMPARE(send("POST", "/stock_insert", QJsonObject{{"dataToInsert2", second}}).status, 200);
        const QJsonArray stored = send("GET", "/stock_get_report").json().array();
        QCOMPARE(stored.size(), rows);
        QCOMPARE(stored.at(0).toObject().value("totalcones").toInt(), 0);
        QCOMPARE(send("GET", "/stock_get_report/").json().array(), stored);
    }

    void productionConeCountIsStoredAsTotalCones()
    {
        const QJsonObject row{{"itemGroup", "Cone"}, {"itemName", "Cone 4"}, {"unit", 0}, {"qty", "3"},
                              {"num_of_cones", "1200"}};
        const RawReply reply = send("POST", "/stock_insert", QJsonObject{{"dataToInsert2", row}});
        QCOMPARE(reply.status, 200);
        const QJsonObject stored = server->rows("finished_stock").at(0).toObject();
        QCOMPARE(stored.value("totalcones").toInt(), 1200);
        QCOMPARE(stored.value("qty").toInt(), 3);
        QVERIFY(!stored.value("date").toString().isEmpty());
        QVERIFY(!stored.contains("num_of_cones"));
    }

    void refusesMalformedStockRows_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("wrong wrapper") << QJsonObject{{"dataToInsert", QJsonObject{{"itemGroup", "Cone"}}}};
        QTest::newRow("no item name") << QJsonObject{{"dataToInsert2", QJsonObject{{"itemGroup", "Cone"}}}};
        QTest::newRow("unknown key") << QJsonObject{
            {"dataToInsert2", QJsonObject{{"itemGroup", "Cone"}, {"itemName", "Cone 4"}, {"rate", 4}}}};
    }
    void refusesMalformedStockRows()
    {
        QFETCH(QJsonObject, body);
        QCOMPARE(send("POST", "/stock_insert", body).status, 400);
        QCOMPARE(server->rows("finished_stock").size(), 0);
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestOrderRoutes)
#include "test_order_routes.moc"
