/*
 * Drives the sales order and finished stock routes by sending HTTP requests to a server started
 * for each case, then checks the reply status, the JSON and the rows left in the tables. Most
 * cases build rows with orderRow, store them through postOrderRow and read them back either
 * through a GET route or straight from the server's storage. The _data slots feed the slot of the
 * same name, one run per row. Since each run starts with new storage, expected row counts and row
 * orders depend only on what that run posted. Refusals are checked twice: by status, and by the
 * table being unchanged.
 */
#include "support/route_fixture.h"
#include "support/server_http_client.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// The sales order and finished stock paths through the real HTTP front, each case on a fresh database.
class TestOrderRoutes : public QObject, RouteFixture
{
    Q_OBJECT

    static QJsonObject orderRow(const QString &orderNo, const QString &nonordNo, const QString &item,
                                const QJsonValue &qty = QStringLiteral("5"))
    {
        // The quantity defaults to the text "5", not a number, so a plain call also exercises the
        // server's conversion from text. The two delivery fields are sent as explicit nulls, not
        // left out.
        QJsonObject row{{"orderNo", orderNo}, {"custCode", "C001"},   {"custName", "Arun Traders"},
                        {"deliveryType", QJsonValue::Null},           {"deliveryDate", QJsonValue::Null},
                        {"itemGroup", "Cone"},                        {"itemName", item},
                        {"qty", qty},                                 {"date", "2026-12-15 09:00:00.000"}};
        // An empty nonordNo leaves the key out altogether, so the row carries no such field
        // instead of an empty text.
        if (!nonordNo.isEmpty())
            row.insert("nonordNo", nonordNo);
        return row;
    }

    void postOrderRow(const QJsonObject &row)
    {
        // The route takes one row per request, wrapped in dataToInsert, so an order of several
        // items needs one call per item.
        const RawReply reply = send("POST", "/purchaseorder_entry", QJsonObject{{"dataToInsert", row}});
        // QCOMPARE returns only from this helper: a failed post marks the case as failed, but the
        // calling slot runs on to its next line.
        QCOMPARE(reply.status, 200);
    }

    // Posts like a client that marks its requests with a save token, which send() takes no
    // argument for. Requests sharing a token count as parts of one save, which
    // replacementTakesTheOrderFromASaveLeftPartWay relies on.
    RawReply sendAsSave(const QByteArray &target, const QJsonObject &body, const QByteArray &token) const
    {
        return RawHttp::send(server->port(), "POST", target, QJsonDocument(body).toJson(QJsonDocument::Compact),
                             {{"Content-Type", "application/json; charset=UTF-8"}, {"Save-Token", token}});
    }

    // Collects the ids in row order and as the JSON values the server sent, so they can go back
    // unchanged as loadedRowIds.
    static QJsonArray idsOf(const QJsonArray &rows)
    {
        QJsonArray ids;
        for (const QJsonValue &row : rows)
            ids.append(row.toObject().value("id"));
        return ids;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and before each row of a data-driven one, so no
    // case sees another's rows.
    void init()
    {
        QVERIFY2(startServer(), qPrintable(server->errorString()));
    }
    void cleanup() { stopServer(); }

    void orderRowsAreListedAndLookedUpByOrderNumber()
    {
        // The order number holds a slash, a space and an ampersand on purpose: each has a meaning
        // in a URL and must survive the encoding and decoding.
        postOrderRow(orderRow("PO/7 A&B", "", "Cone 4"));
        postOrderRow(orderRow("PO/7 A&B", "", "Cone 5", 12));
        postOrderRow(orderRow("PO-8", "", "Cone 6"));

        const RawReply all = send("GET", "/getpurchaseorder/");
        QCOMPARE(all.status, 200);
        // The list comes back in the order the rows were posted.
        QCOMPARE(values(all.json().array(), "itemName"), (QStringList{"Cone 4", "Cone 5", "Cone 6"}));
        QCOMPARE(send("GET", "/getcustomer_purchase_order").json().array().size(), 3);

        // %2F, %20 and %26 stand for the slash, the space and the ampersand. A bare ampersand
        // would end the orderNo value at "PO/7 A".
        const RawReply items = send("GET", "/get_purchase_orderitem?orderNo=PO%2F7%20A%26B");
        QCOMPARE(items.status, 200);
        const QJsonArray rows = items.json().array();
        QCOMPARE(rows.size(), 2);
        // The quantity is typed as text but read back as a whole number.
        QVERIFY(rows.at(0).toObject().value("qty").isDouble());
        // The first row was posted with the text "5" and the second with the number 12; both must
        // read back as numbers.
        QCOMPARE(rows.at(0).toObject().value("qty").toInt(), 5);
        QCOMPARE(rows.at(1).toObject().value("qty").toInt(), 12);
        QVERIFY(rows.at(0).toObject().value("deliveryType").isNull());

        // An empty order number matches no row and gives an empty list; it does not fall back to
        // listing all orders.
        QCOMPARE(send("GET", "/get_purchase_orderitem?orderNo=").json().array().size(), 0);
    }

    void refusesMalformedOrderRows_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("no wrapper") << QJsonObject{{"orderNo", "A1"}};
        // A key the server does not know refuses the whole row; it is not silently dropped.
        QTest::newRow("unknown key") << QJsonObject{{"dataToInsert", QJsonObject{{"orderNo", "A1"}, {"rate", 4}}}};
        QTest::newRow("quantity not a number")
            << QJsonObject{{"dataToInsert", QJsonObject{{"orderNo", "A1"}, {"qty", "five"}}}};
        // The date is given day first, unlike the year-first form orderRow uses.
        QTest::newRow("date not a date") << QJsonObject{{"dataToInsert", QJsonObject{{"date", "15-12-2026"}}}};
    }
    void refusesMalformedOrderRows()
    {
        QFETCH(QJsonObject, body);
        QCOMPARE(send("POST", "/purchaseorder_entry", body).status, 400);
        // The status alone would not show a row written before the refusal, so the table is
        // checked too.
        QCOMPARE(server->rows("sales_order").size(), 0);
    }

    void deletingAnOrderRemovesAllItsRowsAndOnlyThem()
    {
        postOrderRow(orderRow("WO/1", "", "Cone 4"));
        postOrderRow(orderRow("WO/1", "", "Cone 5"));
        // "WO" is what would remain of "WO/1" if the path were cut at the slash, so this row shows
        // whether the delete hit the wrong order.
        postOrderRow(orderRow("WO", "", "Cone 6"));

        const RawReply deleted = send("DELETE", "/purchase_orderdelete/WO%2F1");
        QCOMPARE(deleted.status, 200);
        // The reply counts rows, not orders: "WO/1" had two items.
        QCOMPARE(deleted.json().object().value("deleted").toInt(), 2);
        QCOMPARE(values(server->rows("sales_order"), "orderNo"), QStringList{"WO"});

        // Deleting an order that holds no rows is answered 404, and the row of "WO" still stays.
        QCOMPARE(send("DELETE", "/purchase_orderdelete/WO%2F1").status, 404);
        QCOMPARE(server->rows("sales_order").size(), 1);
    }

    void restoringAnOrderReplacesItsRowsInOneStep()
    {
        postOrderRow(orderRow("PO/7 A&B", "", "Cone 4"));
        postOrderRow(orderRow("PO/7 A&B", "", "Cone 5", 12));
        postOrderRow(orderRow("PO-8", "", "Cone 6"));
        // This snapshot is what gets sent back later, exactly as the GET returned it.
        const QJsonArray saved = send("GET", "/get_purchase_orderitem?orderNo=PO%2F7%20A%26B").json().array();
        QCOMPARE(saved.size(), 2);
        // What an interrupted edit left behind: the order's rows deleted and one new row posted.
        QCOMPARE(send("DELETE", "/purchase_orderdelete/PO%2F7%20A%26B").status, 200);
        postOrderRow(orderRow("PO/7 A&B", "", "Tube 9"));

        // The rows come back as they were read, ids and all, which the server gives anew.
        const RawReply restored =
            send("POST", "/purchase_orderrestore/PO%2F7%20A%26B", QJsonObject{{"rowsToRestore", saved}});
        QCOMPARE(restored.status, 200);
        // The one row deleted is "Tube 9", and the two restored are those of the snapshot.
        QCOMPARE(restored.json().object().value("deleted").toInt(), 1);
        QCOMPARE(restored.json().object().value("restored").toInt(), 2);
        const QJsonArray rows = send("GET", "/get_purchase_orderitem?orderNo=PO%2F7%20A%26B").json().array();
        QCOMPARE(values(rows, "itemName"), (QStringList{"Cone 4", "Cone 5"}));
        QCOMPARE(rows.at(1).toObject().value("qty").toInt(), 12);
        QCOMPARE(rows.at(0).toObject().value("date").toString(), QStringLiteral("2026-12-15 09:00:00.000"));
        // The restored rows now come after "PO-8", although they were first posted before it: they
        // are stored as new rows, while the row of "PO-8" was never touched.
        QCOMPARE(values(server->rows("sales_order"), "orderNo"), (QStringList{"PO-8", "PO/7 A&B", "PO/7 A&B"}));

        // An order that had no rows is restored to none.
        QCOMPARE(send("POST", "/purchase_orderrestore/PO-8", QJsonObject{{"rowsToRestore", QJsonArray()}}).status,
                 200);
        // Restoring to an empty list removes the one row "PO-8" had and still answers 200. A
        // replacement by an empty list is refused instead, as the data rows below show.
        QCOMPARE(values(server->rows("sales_order"), "orderNo"), (QStringList{"PO/7 A&B", "PO/7 A&B"}));
    }

    // A body either path refuses (400) touches no row.
    void refusedRestoreOrReplacementTouchesNothing_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QJsonObject>("body");
        // This row is valid for PO-8, so each case below is refused for its own flaw and not for a
        // bad row.
        const QJsonObject own = orderRow("PO-8", "", "Cone 9");
        QJsonObject unknownKey = own;
        unknownKey.insert("rate", 4);
        const QByteArray restore = "/purchase_orderrestore/PO-8";
        QTest::newRow("restore: wrong wrapper") << restore << QJsonObject{{"dataToInsert", QJsonArray{own}}};
        QTest::newRow("restore: rows not a list") << restore << QJsonObject{{"rowsToRestore", own}};
        QTest::newRow("restore: extra key") << restore << QJsonObject{{"rowsToRestore", QJsonArray{own}}, {"more", 1}};
        // The valid row comes first in the list, so a server that wrote rows before checking them
        // all would leave a trace.
        QTest::newRow("restore: row of another order")
            << restore << QJsonObject{{"rowsToRestore", QJsonArray{own, orderRow("PO-9", "", "Cone 9")}}};
        QTest::newRow("restore: row not an object") << restore << QJsonObject{{"rowsToRestore", QJsonArray{own, 5}}};
        QTest::newRow("restore: unknown key") << restore << QJsonObject{{"rowsToRestore", QJsonArray{own, unknownKey}}};
        const QByteArray replace = "/purchase_orderreplace/PO-8";
        const QJsonArray ids{1};
        // The extra key "more" brings this body to two keys, the number a correct one has.
        // Counting keys is therefore not enough to refuse it; the names must be checked.
        QTest::newRow("replace: no ids") << replace << QJsonObject{{"rowsToStore", QJsonArray{own}}, {"more", 1}};
        QTest::newRow("replace: no rows") << replace << QJsonObject{{"loadedRowIds", ids}, {"more", 1}};
        QTest::newRow("replace: extra key")
            << replace << QJsonObject{{"loadedRowIds", ids}, {"rowsToStore", QJsonArray{own}}, {"more", 1}};
        QTest::newRow("replace: ids not a list") << replace << QJsonObject{{"loadedRowIds", 1}, {"rowsToStore", QJsonArray{own}}};
        // The id is the text "1". Quantities may be typed as text, but ids must be JSON numbers.
        QTest::newRow("replace: id not a whole number")
            << replace << QJsonObject{{"loadedRowIds", QJsonArray{"1"}}, {"rowsToStore", QJsonArray{own}}};
        QTest::newRow("replace: by none") << replace << QJsonObject{{"loadedRowIds", ids}, {"rowsToStore", QJsonArray()}};
        QTest::newRow("replace: row of another order")
            << replace << QJsonObject{{"loadedRowIds", ids}, {"rowsToStore", QJsonArray{own, orderRow("PO-9", "", "Cone 9")}}};
        QTest::newRow("replace: unknown key")
            << replace << QJsonObject{{"loadedRowIds", ids}, {"rowsToStore", QJsonArray{own, unknownKey}}};
    }
    void refusedRestoreOrReplacementTouchesNothing()
    {
        QFETCH(QByteArray, target);
        QFETCH(QJsonObject, body);
        // The stored row belongs to the order each target names, so a delete done before the
        // refusal would show in the comparison below.
        postOrderRow(orderRow("PO-8", "", "Cone 6"));
        const QJsonArray before = server->rows("sales_order");
        const RawReply reply = send("POST", target, body);
        // The status must be 400 and not 409, which the replace route gives when a well-formed
        // body names rows the order no longer holds.
        QCOMPARE(reply.status, 400);
        QVERIFY(reply.json().object().contains("error"));
        QCOMPARE(server->rows("sales_order"), before);
    }

    // An edit replaces the rows it loaded, in one transaction; an edit that loaded rows the order no longer holds
    // (another desk replaced them) is refused, and nothing is written.
    void replacementTakesTheLoadedRowsOnly()
    {
        postOrderRow(orderRow("PO/7 A&B", "", "Cone 4"));
        postOrderRow(orderRow("PO-8", "", "Cone 6"));
        // The row of PO-8 was posted between the two rows of this order, so the loaded rows are
        // not neighbours in the table.
        postOrderRow(orderRow("PO/7 A&B", "", "Cone 5", 12));
        const QJsonArray loaded = send("GET", "/get_purchase_orderitem?orderNo=PO%2F7%20A%26B").json().array();
        const QJsonObject firstEdit{{"loadedRowIds", idsOf(loaded)},
                                    {"rowsToStore", QJsonArray{orderRow("PO/7 A&B", "", "Tube 1"),
                                                               orderRow("PO/7 A&B", "", "Tube 2"),
                                                               orderRow("PO/7 A&B", "", "Tube 3")}}};
        const RawReply replaced = send("POST", "/purchase_orderreplace/PO%2F7%20A%26B", firstEdit);
        QCOMPARE(replaced.status, 200);
        // Old and new row counts need not match: two loaded rows go and three new ones are stored.
        QCOMPARE(replaced.json().object().value("deleted").toInt(), 2);
        QCOMPARE(replaced.json().object().value("stored").toInt(), 3);
        // PO-8 comes first because its row stayed in place while the replacement rows were added
        // after it.
        const QStringList edited{"PO-8", "PO/7 A&B", "PO/7 A&B", "PO/7 A&B"};
        QCOMPARE(values(server->rows("sales_order"), "orderNo"), edited);
        QCOMPARE(values(server->rows("sales_order"), "itemName"), (QStringList{"Cone 6", "Tube 1", "Tube 2", "Tube 3"}));

        // The second desk loaded the order before the first edit: its edit is refused, not merged.
        const QJsonObject secondEdit{{"loadedRowIds", idsOf(loaded)},
                                     {"rowsToStore", QJsonArray{orderRow("PO/7 A&B", "", "Cone 9")}}};
        // The ids in secondEdit are those of "Cone 4" and "Cone 5", which the first edit deleted,
        // so they no longer match what the order holds.
        const RawReply refused = send("POST", "/purchase_orderreplace/PO%2F7%20A%26B", secondEdit);
        QCOMPARE(refused.status, 409);
        // The changed flag lets a client tell this refusal from other errors without reading the
        // message text.
        QVERIFY(refused.json().object().value("changed").toBool());
        QVERIFY(refused.json().object().value("error").toString().contains("changed at another desk"));
        QCOMPARE(values(server->rows("sales_order"), "itemName"), (QStringList{"Cone 6", "Tube 1", "Tube 2", "Tube 3"}));

        // An order never saved is loaded as no rows; one that holds rows is not.
        QCOMPARE(send("POST", "/purchase_orderreplace/PO-9",
                      QJsonObject{{"loadedRowIds", QJsonArray()}, {"rowsToStore", QJsonArray{orderRow("PO-9", "", "Cone 1")}}})
                     .status,
                 200);
        // PO-8 still holds "Cone 6", so claiming to have loaded no rows does not match and the
        // edit is refused.
        QCOMPARE(send("POST", "/purchase_orderreplace/PO-8",
                      QJsonObject{{"loadedRowIds", QJsonArray()}, {"rowsToStore", QJsonArray{orderRow("PO-8", "", "Cone 1")}}})
                     .status,
                 409);
    }

    // The edit's save takes the order's number: what a save of the order left part way still sends is refused, so
    // it never adds its rows to the edited order.
    void replacementTakesTheOrderFromASaveLeftPartWay()
    {
        const QJsonObject first = orderRow("PO-8", "", "Cone 1");
        // The first row is accepted under the token "entry-save", which stands for a save that
        // still has rows to send.
        QCOMPARE(sendAsSave("/purchaseorder_entry", QJsonObject{{"dataToInsert", first}}, "entry-save").status, 200);
        const QJsonArray loaded = send("GET", "/get_purchase_orderitem?orderNo=PO-8").json().array();
        const QJsonObject edit{{"loadedRowIds", idsOf(loaded)}, {"rowsToStore", QJsonArray{orderRow("PO-8", "", "Tube 1")}}};
        // The replacement comes under another token, and from here on the order belongs to that
        // save.
        QCOMPARE(sendAsSave("/purchase_orderreplace/PO-8", edit, "edit-save").status, 200);
        const RawReply late =
            sendAsSave("/purchaseorder_entry", QJsonObject{{"dataToInsert", orderRow("PO-8", "", "Cone 2")}}, "entry-save");
        // The same token was accepted for this order a moment ago; only the replacement in between
        // makes the difference.
        QCOMPARE(late.status, 409);
        QCOMPARE(values(server->rows("sales_order"), "itemName"), QStringList{"Tube 1"});
    }

    void generatedNumbersFollowTheirCounterNotTheTableOrder()
    {
        postOrderRow(orderRow("WO2611-001", "WO2611-001", "Cone 4"));
        postOrderRow(orderRow("WO2611-001", "WO2611-001", "Cone 5"));
        postOrderRow(orderRow("WO2612-002", "WO2612-002", "Cone 4"));
        // This order has no nonordNo, so it must be missing from both lists of generated numbers
        // below.
        postOrderRow(orderRow("CUST-77", "", "Cone 4"));
        // An edit posts the rows of an older number again, and names a customer's own number under nonordNo.
        QCOMPARE(send("DELETE", "/purchase_orderdelete/WO2611-001").status, 200);
        // Posting it again puts WO2611-001 behind WO2612-002 in the table, so a list in table
        // order would now be the wrong way round.
        postOrderRow(orderRow("WO2611-001", "WO2611-001", "Cone 4"));
        postOrderRow(orderRow("PO 9", "PO 9", "Cone 4"));

        const RawReply reply = send("GET", "/getorderno");
        QCOMPARE(reply.status, 200);
        // Lowest number first. "PO 9" is left out although it was sent as nonordNo, because it
        // does not have the form of a generated number.
        QCOMPARE(values(reply.json().array(), "nonordNo"), (QStringList{"WO2611-001", "WO2612-002"}));

        const RawReply generated = send("GET", "/checknonorderNo_Customer_order");
        // The same numbers, highest first, so the first entry is the latest one given out,
        // whatever row was stored last.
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
        // The two rows of A1 give one entry, and customers' own numbers are listed beside
        // generated ones.
        QCOMPARE(values(reply.json().array(), "orderNo"), (QStringList{"A1", "WO2612-001"}));
        // Orders were saved but nothing was invoiced, so the list of invoiced numbers is empty.
        QCOMPARE(send("GET", "/checkorderNo").json().array().size(), 0);
        // The unit list has entries even though this case posted none.
        QVERIFY(!send("GET", "/get_unit_by_iG_iN/").json().array().isEmpty());
    }

    // The invoiced orders are read from the stored sales invoices once their table exists.
    void invoicedOrderNumbersComeFromTheStoredInvoices_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QStringList>("dates");
        QTest::newRow("no invoice yet") << QStringList{} << QStringList{} << QStringList{};
        // Four invoice rows give two entries: the two rows of PO-7 collapse into one, A2 is kept
        // with an empty date, and the row with an empty order number is dropped. PO-7 before A2
        // also shows that the list is not sorted by number.
        QTest::newRow("one per number, undated kept")
            << QStringList{"INSERT INTO sales_invoice (invoiceNo, orderNo, date) VALUES ('1', 'PO-7', "
                           "'2026-12-01 10:00:00.000')",
                           "INSERT INTO sales_invoice (invoiceNo, orderNo, date) VALUES ('1', 'PO-7', "
                           "'2026-12-01 10:00:00.000')",
                           "INSERT INTO sales_invoice (invoiceNo, orderNo, date) VALUES ('2', 'A2', NULL)",
                           "INSERT INTO sales_invoice (invoiceNo, orderNo, date) VALUES ('3', '', NULL)"}
            << QStringList{"PO-7", "A2"} << QStringList{"2026-12-01 10:00:00.000", ""};
        // The invoices differ in number, 4 and 5, but the order is still listed once.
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
        // The invoices are written straight into the storage, so these cases need no invoice
        // route.
        for (const QString &sql : statements)
            server->storage().exec(sql);
        // A sales order alone must not count as invoiced: in the row without invoices PO-7 is
        // saved here and the list still has to be empty.
        postOrderRow(orderRow("PO-7", "", "Cone 4"));
        const RawReply reply = send("GET", "/checkorderNo");
        QCOMPARE(reply.status, 200);
        const QJsonArray rows = reply.json().array();
        QCOMPARE(values(rows, "orderNo"), numbers);
        QStringList shownDates;
        // toString() gives an empty text for a null as well as for a missing date, which is why
        // undated entries are expected as "".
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
        // The second form of the body names the cone count num_of_cones instead of totalcones. It
        // must be recognised as the same item although its keys and count differ.
        QJsonObject sameFromProduction = first;
        sameFromProduction.remove("totalcones");
        sameFromProduction.insert("num_of_cones", "40");
        // Item names are compared with regard to case, so "cone 4" gets a row of its own beside
        // "Cone 4".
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
        // Sending a known item again is answered 200 like a new one; only the row count tells the
        // two apart.
        QCOMPARE(send("POST", "/stock_insert", QJsonObject{{"dataToInsert2", second}}).status, 200);
        const QJsonArray stored = send("GET", "/stock_get_report").json().array();
        QCOMPARE(stored.size(), rows);
        // The first row keeps its count of 0 even when the second body brings 40: a repeated
        // insert neither adds to the stored row nor overwrites it.
        QCOMPARE(stored.at(0).toObject().value("totalcones").toInt(), 0);
        // The path with a trailing slash must give the same answer as the one without.
        QCOMPARE(send("GET", "/stock_get_report/").json().array(), stored);
    }

    void productionConeCountIsStoredAsTotalCones()
    {
        // The row has no date and gives the cone count under the production name; both are settled
        // by the server.
        const QJsonObject row{{"itemGroup", "Cone"}, {"itemName", "Cone 4"}, {"unit", 0}, {"qty", "3"},
                              {"num_of_cones", "1200"}};
        const RawReply reply = send("POST", "/stock_insert", QJsonObject{{"dataToInsert2", row}});
        QCOMPARE(reply.status, 200);
        const QJsonObject stored = server->rows("finished_stock").at(0).toObject();
        QCOMPARE(stored.value("totalcones").toInt(), 1200);
        QCOMPARE(stored.value("qty").toInt(), 3);
        // The body sent no date, so the stored one was filled in on the server.
        QVERIFY(!stored.value("date").toString().isEmpty());
        // The production name is only accepted on input; the stored row knows the count as
        // totalcones alone.
        QVERIFY(!stored.contains("num_of_cones"));
    }

    void refusesMalformedStockRows_data()
    {
        QTest::addColumn<QJsonObject>("body");
        // dataToInsert is the wrapper of the order route. The stock route expects dataToInsert2
        // and does not take one for the other.
        QTest::newRow("wrong wrapper") << QJsonObject{{"dataToInsert", QJsonObject{{"itemGroup", "Cone"}}}};
        // The group alone does not identify an item, since stock rows are told apart by group and
        // name together.
        QTest::newRow("no item name") << QJsonObject{{"dataToInsert2", QJsonObject{{"itemGroup", "Cone"}}}};
        QTest::newRow("unknown key") << QJsonObject{
            {"dataToInsert2", QJsonObject{{"itemGroup", "Cone"}, {"itemName", "Cone 4"}, {"rate", 4}}}};
    }
    void refusesMalformedStockRows()
    {
        QFETCH(QJsonObject, body);
        QCOMPARE(send("POST", "/stock_insert", body).status, 400);
        // As with the orders, a refusal must also leave the table empty.
        QCOMPARE(server->rows("finished_stock").size(), 0);
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the file made by moc has to be included
// here, after the class definition it refers to.
CONEDESK_TEST_GUILESS_MAIN(TestOrderRoutes)
#include "test_order_routes.moc"
