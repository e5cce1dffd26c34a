/*
 * Checks the sales entry's HTTP routes from outside: a test puts rows straight into the tables
 * with `server->seed`, sends a request with `send`, and compares the status, the JSON and, for
 * routes that write, the rows read back with `server->rows`. Qt calls `init` and `cleanup` around
 * each data row, so nothing one row seeds or sells reaches the next. The `_data` functions run
 * before `init` and hold just requests and expected answers, while the seeding belongs in the test
 * bodies. The seed helpers share one small set of orders, items and stock, and many expected lists
 * follow from its quantities, so changing a seeded number means working those lists out again.
 */
#include "support/route_fixture.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// The sales entry's paths through the real HTTP front, each case on a fresh database.
class TestSalesEntryRoutes : public QObject, RouteFixture
{
    Q_OBJECT

    static QByteArray compact(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }
    // "SO001/CONE 4" for each line: which order line went to which list.
    static QStringList lineNames(const QJsonArray &lines)
    {
        QStringList out;
        // Order and repeats are kept, so comparing the result also checks the sequence the route
        // answers in, which decides who is served first from the stock.
        for (const QJsonValue &line : lines)
            out << line.toObject().value("orderNo").toString() + "/" + line.toObject().value("itemName").toString();
        return out;
    }

    // `qty` is a number here, whereas `pendingRow` takes it as text. The tests of the two kinds of
    // line check that this difference survives into the replies.
    static QJsonObject orderRow(const QString &orderNo, const QString &itemGroup, const QString &itemName, int qty,
                                const QString &date, const QString &custCode = "C001", const QString &custName = "Kumar")
    {
        return QJsonObject{{"nonordNo", ""},         {"orderNo", orderNo},   {"date", date},
                           {"custCode", custCode},   {"custName", custName}, {"deliveryType", "Partial"},
                           {"itemGroup", itemGroup}, {"itemName", itemName}, {"qty", qty}};
    }
    // `checkOrderNo` fills three fields at once: `orderNo`, `checkOrderNo` and
    // `individualOrderNo`. A test that must tell them apart overwrites one of them afterwards. The
    // row's own day (7 January) differs from `orderDate` (5 January), so a reply's date shows
    // which of the two it came from.
    static QJsonObject pendingRow(const QString &pendingOrderNo, const QString &itemName, const QString &qty,
                                  const QString &checkOrderNo = "SO001", const QString &custCode = "C001")
    {
        return QJsonObject{{"pendingOrderNo", pendingOrderNo}, {"date", "2025-01-07 09:00:00.000"},
                           {"orderNo", checkOrderNo},          {"custCode", custCode},
                           {"custName", "Kumar"},              {"custAddress", "Salem"},
                           {"custMobile", "9876543210"},       {"pincode", "636001"},
                           {"deliveryType", "Partial"},        {"itemGroup", "7-70"},
                           {"itemName", itemName},             {"qty", qty},
                           {"checkOrderNo", checkOrderNo},     {"individualOrderNo", checkOrderNo},
                           {"orderDate", "05-01-25"}};
    }
    // `orderNo` is one text that may name several orders, such as "SO001, SO003", and may name
    // pending orders as well.
    static QJsonObject invoiceRow(const QString &invoiceNo, const QString &orderNo)
    {
        return QJsonObject{{"invoiceNo", invoiceNo}, {"date", "2025-01-08 11:00:00.000"}, {"orderNo", orderNo},
                           {"custMobile", "9876543210"}};
    }

    // Three sales orders of two customers, the items of two of their lines and the stock of those two.
    void seedOrders()
    {
        // The quantities are chosen to collide with the stock below: SO001 and SO002 together want
        // 10 + 8 = 18 packs of CONE 4 where 15 exist, and SO001 wants 4 of CONE 9 where 2 exist.
        // CONE 2 of SO003 has neither an item nor a stock row, which serves the cases of an
        // unknown item.
        server->seed("sales_order", {orderRow("SO001", "7-70", "CONE 4", 10, "2025-01-05 10:30:00.000"),
                                     orderRow("SO001", "7-70", "CONE 9", 4, "2025-01-05 10:30:00.000"),
                                     orderRow("SO002", "7-70", "CONE 4", 8, "2025-01-06 16:00:00.000"),
                                     orderRow("SO003", "5-50", "CONE 2", 3, "2025-01-06 17:00:00.000", "C002", "Ravi")});
        server->seed("item", {QJsonObject{{"itemGroup", "7-70"}, {"itemName", "CONE 4"}, {"unit", "500"},
                                          {"rate", "0.45"}, {"gst", "18"}},
                              QJsonObject{{"itemGroup", "7-70"}, {"itemName", "CONE 9"}, {"unit", "250"},
                                          {"rate", "0.6"}, {"gst", "12"}}});
        // The cones agree with the packs times the item's unit: 15 x 500 = 7500 and 2 x 250 = 500.
        // CONE 4 has to stay the first row, because tests read the stock back by position.
        server->seed("finished_stock", {QJsonObject{{"itemGroup", "7-70"}, {"itemName", "CONE 4"}, {"qty", 15},
                                                    {"totalcones", 7500}},
                                        QJsonObject{{"itemGroup", "7-70"}, {"itemName", "CONE 9"}, {"qty", 2},
                                                    {"totalcones", 500}}});
    }
    // Together these want 4 + 6 = 10 packs of CONE 4 and 2 of CONE 9, so the stock of `seedOrders`
    // covers them, CONE 9 to the last pack.
    void seedPendingOrders()
    {
        server->seed("pending_order", {pendingRow("PO2412/001", "CONE 4", "4"), pendingRow("PO2412/001", "CONE 9", "2"),
                                       pendingRow("PO2412/002", "CONE 4", "6", "SO002")});
    }

private Q_SLOTS:
    // Qt skips the test body when a check in `init` fails, so a server that does not start shows
    // its own error text rather than a row of failed requests.
    void init()
    {
        QVERIFY2(startServer(), qPrintable(server->errorString()));
    }
    void cleanup() { stopServer(); }

    void startUpListsGiveOneRecordPerNumber_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("sales orders") << QByteArray("/get_sales_name/") << "orderNo"
                                      << QStringList{"SO001", "SO002", "SO003"};
        QTest::newRow("pending orders") << QByteArray("/get_pending_name/") << "pendingOrderNo"
                                        << QStringList{"PO2412/001", "PO2412/002"};
    }
    void startUpListsGiveOneRecordPerNumber()
    {
        QFETCH(QByteArray, path);
        QFETCH(QString, key);
        QFETCH(QStringList, numbers);
        // Has to come before the seeding: with empty tables the route must still answer with an
        // empty list.
        QCOMPARE(send("GET", path).json().array(), QJsonArray());
        seedOrders();
        seedPendingOrders();
        const RawReply reply = send("GET", path);
        QCOMPARE(reply.status, 200);
        const QJsonArray records = reply.json().array();
        // SO001 and PO2412/001 have two rows each, so a route that gave one record per row would
        // repeat them here.
        QCOMPARE(values(records, key), numbers);
        // Each record is the number's first row: the entry takes the customer of the chosen numbers from it.
        QCOMPARE(records.first().toObject().value("custCode"), QJsonValue("C001"));
        QCOMPARE(records.first().toObject().value("custName"), QJsonValue("Kumar"));
    }

    void suggestionsLeaveOutTheNumbersAnInvoiceNames_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("invoiced");
        QTest::addColumn<QStringList>("numbers");
        // Both paths of a pair must give the same answers. The row before any invoice proves that
        // the numbers missing later are missing because of the invoices and not for some other
        // reason.
        for (const char *path : {"/get_sales_name_data/", "/get_sales_name_for_suggestion/"}) {
            QTest::addRow("%s before any invoice", path) << QByteArray(path) << "orderNo" << false
                                                         << QStringList{"SO001", "SO002", "SO003"};
            QTest::addRow("%s", path) << QByteArray(path) << "orderNo" << true << QStringList{"SO002"};
        }
        for (const char *path : {"/get_pending_name_data/", "/get_pending_name_for_suggestion/"}) {
            QTest::addRow("%s before any invoice", path) << QByteArray(path) << "pendingOrderNo" << false
                                                         << QStringList{"PO2412/001", "PO2412/002"};
            QTest::addRow("%s", path) << QByteArray(path) << "pendingOrderNo" << true << QStringList{"PO2412/002"};
        }
    }
    void suggestionsLeaveOutTheNumbersAnInvoiceNames()
    {
        QFETCH(QByteArray, path);
        QFETCH(QString, key);
        QFETCH(bool, invoiced);
        QFETCH(QStringList, numbers);
        seedOrders();
        seedPendingOrders();
        if (invoiced) {
            // One invoice of two orders names both in one text; a pending order invoiced is named in another
            // letter case.
            server->seed("sales_invoice", {invoiceRow("IN2412/001", "SO001, SO003"), invoiceRow("IN2412/001", "SO001, SO003"),
                                           invoiceRow("IN2425/002", "po2412/001")});
        }
        const RawReply reply = send("GET", path);
        QCOMPARE(reply.status, 200);
        // The invoices name SO001, SO003 and, in small letters, po2412/001. That leaves SO002 of
        // the sales orders and PO2412/002 of the pending orders. A comparison of the whole
        // `orderNo` text would miss SO001 and SO003, and one that minds the letter case would miss
        // PO2412/001.
        QCOMPARE(values(reply.json().array(), key), numbers);
    }

    void theInvoiceNumberFirstStoredLastAlone()
    {
        QCOMPARE(send("GET", "/get_invoice_no").json().array(), QJsonArray());
        QCOMPARE(send("GET", "/get_sales_invoice").json().array(), QJsonArray());
        // The numbers first appear in the order IN2412/001, IN2425/002, IN2425/003. The fifth row
        // repeats IN2412/001 and the sixth has no number, so taking simply the last row would give
        // a wrong answer in either case.
        server->seed("sales_invoice", {invoiceRow("IN2412/001", "SO001, SO002"), invoiceRow("IN2412/001", "SO001, SO002"),
                                       invoiceRow("IN2425/002", "SO003"), invoiceRow("IN2425/003", "PO2412/001,SO002"),
                                       invoiceRow("IN2412/001", "SO001, SO002"), invoiceRow("", "")});
        RawReply reply = send("GET", "/get_invoice_no");
        QCOMPARE(reply.status, 200);
        // A number stored again and a row without one do not move it.
        QCOMPARE(values(reply.json().array(), "invoiceNo"), QStringList{"IN2425/003"});

        // One {orderNo} per number named, each on its own: the guard checks every chosen number.
        reply = send("GET", "/get_sales_invoice");
        QCOMPARE(reply.status, 200);
        const QJsonArray orders = reply.json().array();
        // The texts are cut at commas with or without a space after them. SO002 is named by two
        // invoices and comes once, at its first place, and the row with an empty `orderNo` adds no
        // entry.
        QCOMPARE(values(orders, "orderNo"), (QStringList{"SO001", "SO002", "SO003", "PO2412/001"}));
        QCOMPARE(orders.first().toObject().keys(), QStringList{"orderNo"});
    }

    void thePendingCustomersAreTheCustomerRegister()
    {
        server->seed("customer", {QJsonObject{{"custCode", "C001"}, {"custName", "Kumar"}, {"custMobile", "9876543210"},
                                              {"custAddress", "Salem"}, {"pincode", "636001"},
                                              {"gstin", "33AAAAA1111A1ZA"}}});
        const RawReply reply = send("GET", "/fetch_pending_customer_details/");
        QCOMPARE(reply.status, 200);
        // The two paths must agree byte for byte, so a change to the customer list has to reach
        // both of them.
        QCOMPARE(reply.body, send("GET", "/fetch_customer_details/").body);
        const QJsonObject customer = reply.json().array().first().toObject();
        // The number is seeded as text but must leave as a JSON number, for which `isDouble` is
        // Qt's test. 9876543210 does not fit in 32 bits, hence the `LL` below.
        QVERIFY(customer.value("custMobile").isDouble());
        QCOMPARE(customer.value("custMobile"), QJsonValue(9876543210LL));
    }

    void orderLinesSplitByTheStockThatCoversThem_data()
    {
        // A line goes whole to one list or the other and is not divided. For `SO001,SO002` the
        // first order takes 10 of the 15 packs of CONE 4, and the 5 left do not cover the 8 of
        // SO002, so that line goes to the rest.
        QTest::addColumn<QByteArray>("numbers");
        QTest::addColumn<QStringList>("covered");
        QTest::addColumn<QStringList>("rest");
        // Stock: CONE 4 15 packs, CONE 9 2 packs, CONE 2 none.
        QTest::newRow("one order") << QByteArray("SO001") << QStringList{"SO001/CONE 4"} << QStringList{"SO001/CONE 9"};
        QTest::newRow("two orders share one stock") << QByteArray("SO001,SO002") << QStringList{"SO001/CONE 4"}
                                                    << QStringList{"SO001/CONE 9", "SO002/CONE 4"};
        // Asked the other way round, SO002 takes 8 packs and leaves 7, too few for the 10 of
        // SO001. The same two orders thus split differently by the order of the numbers in the
        // request.
        QTest::newRow("the first number asked is served first")
            << QByteArray("SO002,SO001") << QStringList{"SO002/CONE 4"} << QStringList{"SO001/CONE 4", "SO001/CONE 9"};
        QTest::newRow("no stock row") << QByteArray("SO003") << QStringList{} << QStringList{"SO003/CONE 2"};
        // Read twice, SO001 would want 10 more packs from the 5 left, and a second CONE 4 line
        // would turn up in the rest.
        QTest::newRow("a number twice counts once") << QByteArray("SO001,SO001") << QStringList{"SO001/CONE 4"}
                                                    << QStringList{"SO001/CONE 9"};
        // A parameter that is present but empty is a valid question with an empty answer. Leaving
        // the parameter out is refused with 400, as `aListReadWithoutItsNumbersIsRefused` checks.
        QTest::newRow("no number") << QByteArray("") << QStringList{} << QStringList{};
        QTest::newRow("unknown number") << QByteArray("SO999") << QStringList{} << QStringList{};
    }
    void orderLinesSplitByTheStockThatCoversThem()
    {
        QFETCH(QByteArray, numbers);
        QFETCH(QStringList, covered);
        QFETCH(QStringList, rest);
        seedOrders();
        // The two routes work out the split separately, one giving the covered lines and the other
        // the rest. Both get the same numbers, so a line lost between them or given by both shows
        // up here.
        const RawReply coveredReply = send("GET", "/get_sales_product_items?orderNumbers=" + numbers);
        const RawReply restReply = send("GET", "/get_stock_items_for_sale?orderNumbers=" + numbers);
        QCOMPARE(coveredReply.status, 200);
        QCOMPARE(restReply.status, 200);
        // `array()` gives an empty array for a document that is no array, so without these two
        // checks an object in the reply would pass the rows that expect an empty list.
        QVERIFY(coveredReply.json().isArray());
        QVERIFY(restReply.json().isArray());
        QCOMPARE(lineNames(coveredReply.json().array()), covered);
        QCOMPARE(lineNames(restReply.json().array()), rest);
        // Reading is no selling: the stock is as it was.
        QCOMPARE(server->rows("finished_stock").first().toObject().value("qty"), QJsonValue(15));
    }

    void anOrderLineCarriesItsItemsValuesAndItsOrderDate()
    {
        seedOrders();
        const QJsonObject line =
            send("GET", "/get_sales_product_items?orderNumbers=SO001").json().array().first().toObject();
        QCOMPARE(line.value("itemGroup"), QJsonValue("7-70"));
        QCOMPARE(line.value("itemName"), QJsonValue("CONE 4"));
        // `QJsonValue("10")` and `QJsonValue(10)` are different values, and the type matters to
        // the reader of the reply: sales order lines carry a number, pending lines carry text.
        QVERIFY2(line.value("qty").isDouble(), "the packs ordered are a whole JSON number");
        QCOMPARE(line.value("qty"), QJsonValue(10));
        QCOMPARE(line.value("unit"), QJsonValue("500"));
        QCOMPARE(line.value("rate"), QJsonValue("0.45"));
        QCOMPARE(line.value("gst"), QJsonValue("18"));
        QCOMPARE(line.value("orderNo"), QJsonValue("SO001"));
        // The stored "2025-01-05 10:30:00.000" comes out as day, month and two-digit year, without
        // the time.
        QCOMPARE(line.value("date"), QJsonValue("05-01-25"));

        // An item the register does not hold gives no unit, rate or GST.
        const QJsonObject unknown =
            send("GET", "/get_stock_items_for_sale?orderNumbers=SO003").json().array().first().toObject();
        QCOMPARE(unknown.value("qty"), QJsonValue(3));
        QCOMPARE(unknown.value("date"), QJsonValue("06-01-25"));
        // `isNull` is false for a key that is absent, so this demands that the three keys are
        // present with an explicit null.
        for (const char *key : {"unit", "rate", "gst"})
            QVERIFY2(unknown.value(key).isNull(), key);
    }

    void aListIsCutAtItsCommasBeforeEachNumberIsDecoded()
    {
        // No stock is seeded, so these lines land in the list of lines the stock does not cover,
        // and asking that one route is enough.
        server->seed("sales_order", {orderRow("SO/7", "7-70", "CONE 4", 1, "2025-01-05 10:30:00.000"),
                                     orderRow("A,B", "7-70", "CONE 4", 2, "2025-01-05 10:30:00.000"),
                                     orderRow("A", "7-70", "CONE 4", 3, "2025-01-05 10:30:00.000")});
        // The comma within "A,B" is sent as %2C and the one between the numbers as it is. Decoding
        // first would cut "A,B" into A and B and find order A instead. The second request sends a
        // plain comma, and there the A is found while B matches no order.
        RawReply reply = send("GET", "/get_stock_items_for_sale?orderNumbers=SO%2F7,A%2CB");
        QCOMPARE(reply.status, 200);
        QCOMPARE(lineNames(reply.json().array()), (QStringList{"SO/7/CONE 4", "A,B/CONE 4"}));
        reply = send("GET", "/get_stock_items_for_sale?orderNumbers=A,B");
        QCOMPARE(lineNames(reply.json().array()), QStringList{"A/CONE 4"});
    }

    void aListReadWithoutItsNumbersIsRefused_data()
    {
        QTest::addColumn<QByteArray>("target");
        // Some rows send no parameter and others one under a wrong name. Sales order routes read
        // `orderNumbers` and pending routes read `pendingOrderNos`, so a name borrowed from the
        // other kind, or a singular one, counts as missing.
        QTest::newRow("covered order lines") << QByteArray("/get_sales_product_items");
        QTest::newRow("short order lines") << QByteArray("/get_stock_items_for_sale?orderNo=SO001");
        QTest::newRow("covered pending lines") << QByteArray("/get_pending_items?orderNumbers=PO2412%2F001");
        QTest::newRow("short pending lines") << QByteArray("/get_stock_items_for_sale_pending");
        QTest::newRow("orders behind pending orders") << QByteArray("/fetch_checkOrderNo?pendingOrderNo=PO2412%2F001");
    }
    void aListReadWithoutItsNumbersIsRefused()
    {
        QFETCH(QByteArray, target);
        seedOrders();
        const RawReply reply = send("GET", target);
        QCOMPARE(reply.status, 400);
        QVERIFY(reply.json().object().value("error").isString());
    }

    void aSaleTakesItsPacksAndConesOffTheStock_data()
    {
        // `packs` and `cones` are the stock of CONE 4 expected after the request. In the refused
        // rows they equal the seeded 15 and 7500, which is how a refusal is shown to write
        // nothing.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("packs");
        QTest::addColumn<int>("cones");
        // CONE 4 holds 15 packs and 7500 cones.
        const auto body = [](const QJsonObject &extra) {
            QJsonObject record{{"itemGroup", "7-70"}, {"itemName", "CONE 4"}};
            // `insert` replaces a key that is already there, so a row can override the item name
            // or group given above as well as add keys.
            for (auto it = extra.begin(); it != extra.end(); ++it)
                record.insert(it.key(), it.value());
            return compact(record);
        };
        QTest::newRow("packs and cones as text") << body({{"qty", "10"}, {"totalcones", "5000"}}) << 200 << 5 << 2500;
        QTest::newRow("packs and cones as numbers") << body({{"qty", 10}, {"totalcones", 5000}}) << 200 << 5 << 2500;
        QTest::newRow("no cones: packs only") << body({{"qty", "10"}}) << 200 << 5 << 7500;
        // The stock at hand does not limit a sale: 15 - 20 = -5 packs and 7500 - 10000 = -2500
        // cones are stored, and the reply is still 200.
        QTest::newRow("more than in stock") << body({{"qty", "20"}, {"totalcones", "10000"}}) << 200 << -5 << -2500;
        QTest::newRow("unknown item name") << body({{"itemName", "CONE 5"}, {"qty", "1"}}) << 404 << 15 << 7500;
        // Item names are matched by exact letter case here, unlike the order numbers named in
        // invoices.
        QTest::newRow("name in another case") << body({{"itemName", "cone 4"}, {"qty", "1"}}) << 404 << 15 << 7500;
        QTest::newRow("unknown item group") << body({{"itemGroup", "7-7"}, {"qty", "1"}}) << 404 << 15 << 7500;
        QTest::newRow("a fraction of a pack") << body({{"qty", "2.5"}}) << 400 << 15 << 7500;
        QTest::newRow("packs below 0") << body({{"qty", "-3"}}) << 400 << 15 << 7500;
        QTest::newRow("packs no number") << body({{"qty", "ten"}}) << 400 << 15 << 7500;
        QTest::newRow("no packs") << body({{"totalcones", "5000"}}) << 400 << 15 << 7500;
        // The packs alone would be accepted, so this row shows that both amounts are checked
        // before either is taken off.
        QTest::newRow("good packs, bad cones") << body({{"qty", "10"}, {"totalcones", "1.5"}}) << 400 << 15 << 7500;
        QTest::newRow("unknown key") << body({{"qty", "10"}, {"rate", "0.45"}}) << 400 << 15 << 7500;
        QTest::newRow("name no text") << body({{"itemName", 4}, {"qty", "1"}}) << 400 << 15 << 7500;
        // Built without `body`, which would put the item group back in.
        QTest::newRow("no item group") << compact({{"itemName", "CONE 4"}, {"qty", "1"}}) << 400 << 15 << 7500;
        QTest::newRow("malformed JSON") << QByteArray("{\"itemGroup\":\"7-70\",") << 400 << 15 << 7500;
        QTest::newRow("a list") << QByteArray("[]") << 400 << 15 << 7500;
    }
    void aSaleTakesItsPacksAndConesOffTheStock()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(int, packs);
        QFETCH(int, cones);
        seedOrders();
        const RawReply reply = send("POST", "/sales_to_update_Stock", body);
        QCOMPARE(reply.status, status);
        if (status == 200)
            QCOMPARE(reply.json().object().value("qty"), QJsonValue(packs));
        else
            QVERIFY(reply.json().object().value("error").isString());
        // Read from the table and not from the reply, since the reply carries just the packs.
        // Position 0 is CONE 4 and position 1 is CONE 9, in the order `seedOrders` gives them.
        const QJsonArray stock = server->rows("finished_stock");
        QCOMPARE(stock.at(0).toObject().value("qty"), QJsonValue(packs));
        QCOMPARE(stock.at(0).toObject().value("totalcones"), QJsonValue(cones));
        // The other item's stock never moves.
        QCOMPARE(stock.at(1).toObject().value("qty"), QJsonValue(2));
        QCOMPARE(stock.at(1).toObject().value("totalcones"), QJsonValue(500));
    }

    void pendingOrderRowsAreAppended_data()
    {
        // Both paths append to the same table and differ in the key that wraps the record, so one
        // body checks both.
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("wrapper");
        QTest::newRow("lowered or removed lines") << QByteArray("/pending_insert") << "datapendingInsert";
        QTest::newRow("lines out of stock") << QByteArray("/pending_insert_unavailable")
                                            << "datapendingInsertunavailablestock";
    }
    void pendingOrderRowsAreAppended()
    {
        QFETCH(QByteArray, path);
        QFETCH(QString, wrapper);
        seedPendingOrders();
        QJsonObject record = pendingRow("PO2501/003", "CONE 4", "4");
        // A null must be accepted and stored as null, not turned into an empty text.
        record.insert("deliveryType", QJsonValue::Null);
        const RawReply reply = send("POST", path, compact({{wrapper, record}}));
        QCOMPARE(reply.status, 200);
        const QJsonArray rows = server->rows("pending_order");
        // Three rows were seeded, and the fourth is the new one, read below as the last.
        QCOMPARE(rows.size(), 4);
        const QJsonObject stored = rows.last().toObject();
        QCOMPARE(stored.value("pendingOrderNo"), QJsonValue("PO2501/003"));
        QCOMPARE(stored.value("qty"), QJsonValue("4"));
        QCOMPARE(stored.value("orderDate"), QJsonValue("05-01-25"));
        QVERIFY(stored.value("deliveryType").isNull());
        // Three pending numbers are stored by now, and the answer is a single record with the one
        // just added.
        QCOMPARE(send("GET", "/pendingInvNo_fetch").json().array(), (QJsonArray{QJsonObject{{"pendingOrderNo", "PO2501/003"}}}));
    }

    void refusedPendingOrderRowsWriteNothing_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        // This row is valid by itself, so in the first two cases below the wrapper alone is the
        // reason for the refusal.
        const QByteArray row = compact(pendingRow("PO2501/003", "CONE 4", "4"));
        for (const auto &[path, wrapper, other] :
             {std::tuple{"/pending_insert", "datapendingInsert", "datapendingInsertunavailablestock"},
              std::tuple{"/pending_insert_unavailable", "datapendingInsertunavailablestock", "datapendingInsert"}}) {
            QTest::addRow("%s: the other path's wrapper", path) << QByteArray(path) << "{\"" + QByteArray(other) + "\":" + row + "}";
            QTest::addRow("%s: no wrapper", path) << QByteArray(path) << row;
            QTest::addRow("%s: unknown key", path)
                << QByteArray(path) << "{\"" + QByteArray(wrapper) + "\":{\"colour\":\"red\"}}";
            // "05-01-25" is the form `orderDate` takes in an accepted row, but `date` needs the
            // full form, as in "2025-01-07 09:00:00.000".
            QTest::addRow("%s: a date that is no date", path)
                << QByteArray(path) << "{\"" + QByteArray(wrapper) + "\":{\"date\":\"05-01-25\"}}";
            QTest::addRow("%s: malformed JSON", path) << QByteArray(path) << "{\"" + QByteArray(wrapper) + "\":";
        }
    }
    void refusedPendingOrderRowsWriteNothing()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        const RawReply reply = send("POST", path, body);
        QCOMPARE(reply.status, 400);
        QVERIFY(reply.json().object().value("error").isString());
        // Nothing is seeded in this test, so one row in the table would mean that a refused
        // request had written.
        QVERIFY(server->rows("pending_order").isEmpty());
    }

    void pendingLinesSplitByTheStockThatCoversThem_data()
    {
        // `lineNames` shows the sales order behind a line and not its pending number, so
        // PO2412/003 appears as SO004 and PO2412/002 as SO002.
        QTest::addColumn<QByteArray>("numbers");
        QTest::addColumn<QStringList>("covered");
        QTest::addColumn<QStringList>("rest");
        // Stock: CONE 4 15 packs, CONE 9 2 packs. PO2412/001: CONE 4 4, CONE 9 2; PO2412/002: CONE 4 6;
        // PO2412/003: CONE 9 1; PO2412/004: CONE 4 "2.5".
        QTest::newRow("one pending order") << QByteArray("PO2412%2F001") << QStringList{"SO001/CONE 4", "SO001/CONE 9"}
                                           << QStringList{};
        // The slash in a number may come encoded or as typed, as this row and the next show. The
        // 18 packs the seeded sales orders want of CONE 4 are not held back from the pending
        // lines: 4 + 6 = 10 of the 15 are covered.
        QTest::newRow("two, each number encoded") << QByteArray("PO2412%2F001,PO2412%2F002")
                                                  << QStringList{"SO001/CONE 4", "SO001/CONE 9", "SO002/CONE 4"}
                                                  << QStringList{};
        QTest::newRow("two, as typed") << QByteArray("PO2412/001,PO2412/003") << QStringList{"SO001/CONE 4", "SO001/CONE 9"}
                                       << QStringList{"SO004/CONE 9"};
        // PO2412/003 takes 1 of the 2 packs of CONE 9, and the 1 left is too few for the 2 of
        // PO2412/001. Its CONE 4 line is still covered, so the lines of one pending order can end
        // up in different lists.
        QTest::newRow("the first number asked is served first")
            << QByteArray("PO2412/003,PO2412/001") << QStringList{"SO004/CONE 9", "SO001/CONE 4"}
            << QStringList{"SO001/CONE 9"};
        // 2.5 is less than the 15 packs in stock, yet the line goes to the rest: an amount that is
        // no whole number is not covered, whatever the stock.
        QTest::newRow("packs that are no whole number") << QByteArray("PO2412/004") << QStringList{}
                                                        << QStringList{"SO001/CONE 4"};
        QTest::newRow("no number") << QByteArray("") << QStringList{} << QStringList{};
    }
    void pendingLinesSplitByTheStockThatCoversThem()
    {
        QFETCH(QByteArray, numbers);
        QFETCH(QStringList, covered);
        QFETCH(QStringList, rest);
        // Needed for the stock and the item values it seeds along with the orders.
        seedOrders();
        seedPendingOrders();
        server->seed("pending_order", {pendingRow("PO2412/003", "CONE 9", "1", "SO004"), pendingRow("PO2412/004", "CONE 4", "2.5")});
        const RawReply coveredReply = send("GET", "/get_pending_items?pendingOrderNos=" + numbers);
        const RawReply restReply = send("GET", "/get_stock_items_for_sale_pending?pendingOrderNos=" + numbers);
        QCOMPARE(coveredReply.status, 200);
        QCOMPARE(restReply.status, 200);
        QVERIFY(coveredReply.json().isArray());
        QVERIFY(restReply.json().isArray());
        QCOMPARE(lineNames(coveredReply.json().array()), covered);
        QCOMPARE(lineNames(restReply.json().array()), rest);
    }

    void aPendingLineCarriesItsOwnSalesOrderAndItsDate()
    {
        seedOrders();
        // A pending order raised while invoicing pending orders names them in `orderNo`; the line's sales order is
        // the one it came from.
        QJsonObject row = pendingRow("PO2501/005", "CONE 4", "4");
        row.insert("orderNo", "PO2412/001, PO2412/002");
        // Wants 3 packs of CONE 9 where 2 exist, so this line goes to the rest while the 4 packs
        // of CONE 4 are covered. That is why the covered list holds one line and the undated one
        // is read from the other route.
        QJsonObject undated = pendingRow("PO2501/005", "CONE 9", "3", "SO002");
        undated.insert("orderDate", "");
        server->seed("pending_order", {row, undated});
        const QJsonArray covered = send("GET", "/get_pending_items?pendingOrderNos=PO2501%2F005").json().array();
        QCOMPARE(covered.size(), 1);
        const QJsonObject line = covered.first().toObject();
        QVERIFY2(line.value("qty").isString(), "the packs due are the pending row's text");
        QCOMPARE(line.value("qty"), QJsonValue("4"));
        QCOMPARE(line.value("orderNo"), QJsonValue("SO001"));
        QCOMPARE(line.value("date"), QJsonValue("05-01-25"));
        QCOMPARE(line.value("pendingOrderNo"), QJsonValue("PO2501/005"));
        QCOMPARE(line.value("unit"), QJsonValue("500"));
        QCOMPARE(line.value("rate"), QJsonValue("0.45"));
        QCOMPARE(line.value("gst"), QJsonValue("18"));
        // Without an order date the pending row's own day stands in, in the same form.
        const QJsonObject rest =
            send("GET", "/get_stock_items_for_sale_pending?pendingOrderNos=PO2501%2F005").json().array().first().toObject();
        QCOMPARE(rest.value("qty"), QJsonValue("3"));
        QCOMPARE(rest.value("orderNo"), QJsonValue("SO002"));
        QCOMPARE(rest.value("date"), QJsonValue("07-01-25"));
    }

    void theSalesOrdersBehindPendingOrdersComeJoined_data()
    {
        QTest::addColumn<QByteArray>("numbers");
        QTest::addColumn<QString>("result"); // "" for an empty answer
        QTest::newRow("two pending orders") << QByteArray("PO2412%2F001,PO2412%2F002") << "SO001, SO002";
        QTest::newRow("in the order asked") << QByteArray("PO2412/002,PO2412/001") << "SO002, SO001";
        // PO2412/001 gives SO001, then PO2412/005 gives "SO005, SO001". The text is cut into its
        // numbers before repeats are dropped, so just SO005 is added.
        QTest::newRow("each order once") << QByteArray("PO2412/001,PO2412/005") << "SO001, SO005";
        QTest::newRow("unknown pending order") << QByteArray("PO2412/009") << "";
        QTest::newRow("no number") << QByteArray("") << "";
    }
    void theSalesOrdersBehindPendingOrdersComeJoined()
    {
        QFETCH(QByteArray, numbers);
        QFETCH(QString, result);
        seedPendingOrders();
        // A pending order of an invoice raised against two orders names both.
        server->seed("pending_order", {pendingRow("PO2412/005", "CONE 4", "1", "SO005, SO001")});
        const RawReply reply = send("GET", "/fetch_checkOrderNo?pendingOrderNos=" + numbers);
        QCOMPARE(reply.status, 200);
        const QJsonArray answer = reply.json().array();
        // With nothing found the answer is an empty list, not a record whose `result` is an empty
        // text.
        if (result.isEmpty()) {
            QCOMPARE(answer, QJsonArray());
        } else {
            QCOMPARE(answer.size(), 1);
            QCOMPARE(answer.first().toObject().value("result"), QJsonValue(result));
        }
    }
};

// The class has `Q_OBJECT` and is declared in a .cpp file, so moc's output for it must be compiled
// in this same file after the class, which the include below does.
CONEDESK_TEST_GUILESS_MAIN(TestSalesEntryRoutes)
#include "test_sales_entry_routes.moc"
