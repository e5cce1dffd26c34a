/*
 * Drives the sales return, invoice and damaged stock paths with HTTP requests and checks both the
 * replies and the stored rows. Before each test, and before each data row of a test, a server is
 * started and seeded; afterwards it is stopped, so no case sees what another one wrote. Read tests
 * post or seed rows and compare the lists that come back. Write tests are tables of request,
 * status and the rows expected afterwards, which lets a refused request also prove that nothing
 * was changed.
 */
#include "dataserver/json_subset.h"
#include "support/route_fixture.h"
#include "support/test_main.h"

#include <QtTest>

// The paths of sales returns and damaged stock through the real HTTP front, each case on a fresh database holding
// two sales invoices and the register's customer of the first.
class TestSalesReturnRoutes : public QObject, RouteFixture
{
    Q_OBJECT

    static QJsonObject invoiceRow(const QString &invoiceNo, const QString &itemName, const QString &qty)
    {
        // Only some of the columns are given. The others read back as empty text, as the exact
        // reply in invoiceRowsAnswerExactly_data shows.
        return QJsonObject{{"invoiceNo", invoiceNo}, {"custCode", "C001"}, {"custName", "Sri Murugan Mills"},
                           {"custMobile", "9876543210"}, {"itemGroup", "CONE"}, {"itemName", itemName},
                           {"rate", "2.5"}, {"unit", "100"}, {"qty", qty}, {"gst", "18"}, {"grandTotal", "1180.00"}};
    }
    static QJsonObject returnRow(const QString &salRetNo, const QString &invoiceNo, const QString &grandtotal,
                                 const QString &custCode = QStringLiteral("C001"))
    {
        // The grand total is sent under "grandtotal", all in lower case, while the report answers
        // it as "grandTotal". The total stays at 1180.00 whatever grand total is passed, so a test
        // can tell the two fields apart.
        return QJsonObject{{"date", "2026-12-16 10:05:09.123456"}, {"invoiceNo", invoiceNo}, {"salRetNo", salRetNo},
                           {"custCode", custCode}, {"itemGroup", "CONE"}, {"itemName", "4 INCH"}, {"gst", "18"},
                           {"qty", "4"}, {"rate", "2.5"}, {"amt", "1000.00"}, {"amtGST", "180.00"},
                           {"total", "1180.00"}, {"saleInvNo", "SR001"}, {"salesQty", ""}, {"totQty", ""},
                           {"grandtotal", grandtotal}, {"pincode", "638001"}};
    }
    QJsonArray list(const QByteArray &target) const
    {
        const RawReply reply = send("GET", target);
        // QCOMPARE returns from the enclosing function without a value on failure, which would not
        // compile in a function returning an array. The lambda gives it a void function to leave.
        // A wrong status is therefore recorded as a failure, but list() itself still goes on to
        // parse the body.
        [&] { QCOMPARE(reply.status, 200); }();
        return reply.json().array();
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY2(startServer(), qPrintable(server->errorString()));
        // The order of these rows counts: tests expect the quantities 4, 2 and 9 in this sequence,
        // and the IN2612/002 row, seeded third, is expected with id 3. IN2612/001 has two rows so
        // that lists of distinct invoice numbers have a duplicate to drop.
        server->seed(QStringLiteral("sales_invoice"),
                     QJsonArray{invoiceRow("IN2612/001", "4 INCH", "4"), invoiceRow("IN2612/001", "5 INCH", "2"),
                                invoiceRow("IN2612/002", "4 INCH", "9")});
        // C001 is the only customer seeded, so any other code stands for one the register lacks.
        // The mobile number is a JSON number here but text in the invoice rows.
        server->seed(QStringLiteral("customer"),
                     QJsonArray{QJsonObject{{"custCode", "C001"}, {"custName", "Sri Murugan Mills"},
                                            {"custAddress", "Erode"}, {"custMobile", 9876543210.0},
                                            {"pincode", "638001"}}});
    }
    // QtTest calls this after each test function and each data row, also when the test has failed,
    // so the next init() starts anew.
    void cleanup() { stopServer(); }

    // The return rows as stored: the numbers once each, first stored first; the report's rows each with the
    // register's name of the customer ("" for a code it lacks) and the grand total under the readers' key; one
    // return's rows; the invoices returned against.
    void returnsReadBack()
    {
        // The same row is posted twice and both must succeed: a return may hold several rows under
        // one number as long as they name the same invoice. The third row uses customer C404,
        // which is not in the register.
        for (const QJsonObject &row : {returnRow("SR2612/001", "IN2612/001", "1180.00"),
                                       returnRow("SR2612/001", "IN2612/001", "1180.00"),
                                       returnRow("SR2612/002", "IN2612/002", "236.00", "C404")})
            QCOMPARE(post("/sales_returns", "dataToInsertSalesReturn", row).status, 200);

        // Three rows under two numbers are stored by now, and the reply must hold a single entry,
        // SR2612/002, the number posted last. The next check makes sure that entry carries no
        // other key.
        QCOMPARE(values(list("/salRetNo_fetch"), "salRetNo"), QStringList{"SR2612/002"});
        QCOMPARE(list("/salRetNo_fetch").first().toObject().keys(), QStringList{"salRetNo"});

        const QJsonArray report = list("/get_sales_return_report");
        // The report keeps one entry per stored row, so SR2612/001 appears twice. The C404 row
        // must stay in it with an empty name instead of dropping out because no customer matches.
        QCOMPARE(values(report, "salRetNo"), (QStringList{"SR2612/001", "SR2612/001", "SR2612/002"}));
        QCOMPARE(values(report, "custName"), (QStringList{"Sri Murugan Mills", "Sri Murugan Mills", ""}));
        QCOMPARE(values(report, "grandTotal"), (QStringList{"1180.00", "1180.00", "236.00"}));
        // Only the keys named here are compared, so the report may carry further ones. The date
        // must come back with its microseconds unchanged.
        QVERIFY(jsonContains(report.first(), parseJson(R"({"date":"2026-12-16 10:05:09.123456","invoiceNo":"IN2612/001",)"
                                                       R"("saleInvNo":"SR001","pincode":"638001","total":"1180.00"})")));

        // The slash in the number is sent as %2F and must be decoded before the lookup. This row
        // was posted with grand total 236.00 and total 1180.00, so the check on "total" would
        // notice if the two were swapped.
        const QJsonArray one = list("/get_sales_returns_individual_report?salRetNo=SR2612%2F002");
        QCOMPARE(values(one, "invoiceNo"), QStringList{"IN2612/002"});
        QCOMPARE(values(one, "total"), QStringList{"1180.00"});
        // An unknown number is an empty list with status 200, which list() checks, and not an
        // error.
        QCOMPARE(list("/get_sales_returns_individual_report?salRetNo=SR2612%2F009").size(), 0);

        QCOMPARE(values(list("/get_sales_return_invoice"), "invoiceNo"), (QStringList{"IN2612/001", "IN2612/002"}));
    }

    // Two desks that read one last number: the second return under it, against another invoice, is refused and
    // stores nothing.
    void aNumberHoldsOneInvoice()
    {
        // A return number belongs to the invoice of its first row. Repeating the number with the
        // same invoice is allowed, as returnsReadBack shows; here the second request names
        // IN2612/002 and must get 409, leaving the one row stored before.
        QCOMPARE(post("/sales_returns", "dataToInsertSalesReturn", returnRow("SR2612/001", "IN2612/001", "1")).status, 200);
        const RawReply refused = post("/sales_returns", "dataToInsertSalesReturn", returnRow("SR2612/001", "IN2612/002", "1"));
        QCOMPARE(refused.status, 409);
        QCOMPARE(server->rows("sales_return").size(), 1);
    }

    // One invoice's rows as answered, byte for byte; an empty or missing number answers [] even where rows are
    // stored without a number.
    void invoiceRowsAnswerExactly_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        // The body is compared as bytes, so key order and value types matter too: keys are sorted,
        // the id is a number, and every other value is text, with "" for columns the seeded row
        // did not set. A new column in the reply means changing this text.
        QTest::newRow("an invoice") << QByteArray("/get_sales_item?invoiceNo=IN2612%2F002")
                                    << QByteArray(
                                        "[{\"amt\":\"\",\"amtGST\":\"\",\"checkOrderNo\":\"\",\"custAddress\":\"\",\"custCode\":\"C001\","
                                        "\"custMobile\":\"9876543210\",\"custName\":\"Sri Murugan Mills\",\"date\":\"\",\"deliveryType\":\"\","
                                        "\"grandTotal\":\"1180.00\",\"gst\":\"18\",\"gstin\":\"\",\"id\":3,\"individualOrderNo\":\"\","
                                        "\"invoiceNo\":\"IN2612/002\",\"itemGroup\":\"CONE\",\"itemName\":\"4 INCH\",\"noNdate\":\"\","
                                        "\"orderDate\":\"\",\"orderNo\":\"\",\"payType\":\"\",\"pendingQty\":\"\",\"pincode\":\"\",\"qty\":\"9\","
                                        "\"rate\":\"2.5\",\"saleInvNo\":\"\",\"salesQty\":\"\",\"total\":\"\",\"totalCone\":\"\",\"transportNo\":\"\","
                                        "\"unit\":\"100\"}]");
        QTest::newRow("an empty number") << QByteArray("/get_sales_item?invoiceNo=") << QByteArray("[]");
        QTest::newRow("no number") << QByteArray("/get_sales_item") << QByteArray("[]");
    }
    void invoiceRowsAnswerExactly()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        // Two rows without a usable number are added, one with an empty invoiceNo and one lacking
        // the key. A plain comparison with an empty number could return them, yet both requests
        // without a number must answer []. They are seeded after the rows of init(), so the
        // expected id 3 is not disturbed.
        QJsonObject unnumbered = invoiceRow("", "6 INCH", "1");
        unnumbered.remove("invoiceNo");
        server->seed(QStringLiteral("sales_invoice"), QJsonArray{invoiceRow("", "7 INCH", "3"), unnumbered});
        const RawReply reply = send("GET", target);
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.body, body);
    }

    // The sales invoice rows the return entry reads: the invoice numbers once each, every row, one invoice's rows
    // as text ([] for an empty number), and the customer of a code.
    void salesRowsForTheEntry()
    {
        QCOMPARE(values(list("/get_sales_return_name_data/"), "invoiceNo"), (QStringList{"IN2612/001", "IN2612/002"}));
        const QJsonArray all = list("/get_sales/");
        QCOMPARE(values(all, "qty"), (QStringList{"4", "2", "9"}));
        const QJsonArray items = list("/get_sales_item?invoiceNo=IN2612%2F001");
        QCOMPARE(values(items, "itemName"), (QStringList{"4 INCH", "5 INCH"}));
        // The mobile number consists of digits only, so this guards against it being answered as a
        // JSON number.
        QVERIFY(items.first().toObject().value("custMobile").isString());
        QCOMPARE(list("/get_sales_item?invoiceNo=").size(), 0);
        QCOMPARE(list("/get_sales_item").size(), 0);
        // Invoice numbers are compared with their letter case: "in2612/001" must not find
        // IN2612/001.
        QCOMPARE(list("/get_sales_item?invoiceNo=in2612%2F001").size(), 0);

        const QJsonArray customer = list("/sales_customer_details_get_view?custCode=C001");
        QCOMPARE(values(customer, "custAddress"), QStringList{"Erode"});
        // %20 decodes to a blank, and the code "C 001" must not be taken for C001.
        QCOMPARE(list("/sales_customer_details_get_view?custCode=C%20001").size(), 0);
    }

    // The mark on a returned invoice's rows, and what is refused without a change.
    void markingAnInvoice_data()
    {
        // The columns must be in place before the rows below, which give verb, path, body,
        // expected status, table and the rows expected in that table.
        addWriteColumns();
        const QByteArray path = "/update_sales_salInvNo_Field";
        // Three entries for the three seeded invoice rows, none of them marked. Each refused
        // request on this table must leave exactly this.
        const QByteArray unmarked = R"([{"saleInvNo":""},{"saleInvNo":""},{"saleInvNo":""}])";
        // The two rows of IN2612/001 take the mark, and the row of IN2612/002 keeps its empty one.
        QTest::newRow("marks that invoice's rows")
            << QByteArray("POST") << path << QByteArray(R"({"invoiceNo":"IN2612/001","saleInvNo":"SR001"})") << 200
            << "sales_invoice" << QByteArray(R"([{"saleInvNo":"SR001"},{"saleInvNo":"SR001"},{"saleInvNo":""}])");
        QTest::newRow("no such invoice") << QByteArray("POST") << path
                                         << QByteArray(R"({"invoiceNo":"IN2612/404","saleInvNo":""})") << 404
                                         << "sales_invoice" << unmarked;
        QTest::newRow("no number") << QByteArray("POST") << path << QByteArray(R"({"saleInvNo":""})") << 400
                                   << "sales_invoice" << unmarked;
        // The mark has to be JSON text, so the number 7 is refused. The damage quantity below is
        // more lenient and takes either form.
        QTest::newRow("a mark that is no text")
            << QByteArray("POST") << path << QByteArray(R"({"invoiceNo":"IN2612/001","saleInvNo":7})") << 400
            << "sales_invoice" << unmarked;
        QTest::newRow("an unknown key")
            << QByteArray("POST") << path << QByteArray(R"({"invoiceNo":"IN2612/001","saleInvNo":"","qty":"1"})")
            << 400 << "sales_invoice" << unmarked;
        QTest::newRow("not JSON") << QByteArray("POST") << path << QByteArray("{invoiceNo") << 400 << "sales_invoice"
                                  << unmarked;
        // The row must sit under "dataToInsertSalesReturn", as in returnsReadBack. No return is
        // seeded, so the table must still be empty.
        QTest::newRow("a return row that is not wrapped")
            << QByteArray("POST") << QByteArray("/sales_returns") << QByteArray(R"({"salRetNo":"SR2612/001"})") << 400
            << "sales_return" << QByteArray("[]");
    }
    // The content type carries a charset parameter, and the first data row still expects 200 with
    // it.
    void markingAnInvoice() { sentWriteLeavesRows("application/json; charset=UTF-8"); }

    // Damaged stock is one row per item group and item name, compared exactly: a booking adds to its row or makes
    // it, by path (a quantity as text or number) or by record; the quantity reads back as text.
    void bookingDamage_data()
    {
        addWriteColumns();
        // The state before each request: bookingDamage() first books 10 of this item. Accepted
        // rows count from there, so an increment of 3 gives 13, and refused rows must find 10
        // again. Stored rows also have a date, which is left out because it depends on the clock.
        const QByteArray held = R"([{"itemGroup":"CONE","itemName":"4 INCH","qty":"10"}])";
        QTest::newRow("a held item, by path") << QByteArray("PUT") << QByteArray("/damage/update/CONE/4%20INCH")
                                              << QByteArray(R"({"qtyIncrement":"3"})") << 200 << "damage_stock"
                                              << QByteArray(R"([{"itemGroup":"CONE","itemName":"4 INCH","qty":"13"}])");
        QTest::newRow("a number") << QByteArray("PUT") << QByteArray("/damage/update/CONE/4%20INCH")
                                  << QByteArray(R"({"qtyIncrement":2})") << 200 << "damage_stock"
                                  << QByteArray(R"([{"itemGroup":"CONE","itemName":"4 INCH","qty":"12"}])");
        // The encoded slash keeps CONE/PAPER in one path segment; decoded too early, it would
        // split the group in two. The new row starts at the increment itself, 4, and the held row
        // stays at 10.
        QTest::newRow("a new item, by path")
            << QByteArray("PUT") << QByteArray("/damage/update/CONE%2FPAPER/5%20INCH") << QByteArray(R"({"qtyIncrement":"4"})")
            << 200 << "damage_stock"
            << QByteArray(R"([{"itemGroup":"CONE","itemName":"4 INCH","qty":"10"},)"
                          R"({"itemGroup":"CONE/PAPER","itemName":"5 INCH","qty":"4"}])");
        QTest::newRow("another letter case is another item")
            << QByteArray("PUT") << QByteArray("/damage/update/CONE/4%20inch") << QByteArray(R"({"qtyIncrement":"1"})")
            << 200 << "damage_stock"
            << QByteArray(R"([{"itemName":"4 INCH","qty":"10"},{"itemName":"4 inch","qty":"1"}])");
        // A record adds to a held row just as the path does, 10 + 5 = 15, and does not replace the
        // quantity with 5.
        QTest::newRow("a held item, by record")
            << QByteArray("POST") << QByteArray("/damage_entry")
            << QByteArray(R"({"dataToInsertdamage":{"itemGroup":"CONE","itemName":"4 INCH","qty":"5"}})") << 200
            << "damage_stock" << QByteArray(R"([{"itemGroup":"CONE","itemName":"4 INCH","qty":"15"}])");
        QTest::newRow("a new item, by record")
            << QByteArray("POST") << QByteArray("/damage_entry")
            << QByteArray(R"({"dataToInsertdamage":{"itemGroup":"CONE","itemName":"6 INCH","qty":"5"}})") << 200
            << "damage_stock" << QByteArray(R"([{"itemName":"4 INCH","qty":"10"},{"itemName":"6 INCH","qty":"5"}])");
        // Only whole quantities are booked: 2.5 is refused, not rounded to 2 or 3.
        QTest::newRow("a fraction") << QByteArray("PUT") << QByteArray("/damage/update/CONE/4%20INCH")
                                    << QByteArray(R"({"qtyIncrement":"2.5"})") << 400 << "damage_stock" << held;
        QTest::newRow("no number") << QByteArray("PUT") << QByteArray("/damage/update/CONE/4%20INCH")
                                   << QByteArray(R"({"qtyIncrement":"two"})") << 400 << "damage_stock" << held;
        QTest::newRow("no quantity") << QByteArray("PUT") << QByteArray("/damage/update/CONE/4%20INCH")
                                     << QByteArray("{}") << 400 << "damage_stock" << held;
        QTest::newRow("an unknown key") << QByteArray("PUT") << QByteArray("/damage/update/CONE/4%20INCH")
                                        << QByteArray(R"({"qtyIncrement":"1","qty":"1"})") << 400 << "damage_stock"
                                        << held;
        QTest::newRow("an unwrapped record")
            << QByteArray("POST") << QByteArray("/damage_entry")
            << QByteArray(R"({"itemGroup":"CONE","itemName":"4 INCH","qty":"5"})") << 400 << "damage_stock" << held;
        QTest::newRow("a record without its name")
            << QByteArray("POST") << QByteArray("/damage_entry")
            << QByteArray(R"({"dataToInsertdamage":{"itemGroup":"CONE","qty":"5"}})") << 400 << "damage_stock" << held;
    }
    void bookingDamage()
    {
        // init() seeds no damaged stock, so this booking makes the held row that the data rows
        // build on. It must succeed before the request under test is sent, or the expected sums
        // would not hold.
        QCOMPARE(send("PUT", "/damage/update/CONE/4%20INCH", QByteArray(R"({"qtyIncrement":"10"})")).status, 200);
        sentWriteLeavesRows();
    }

    // Both spellings of the damage list answer every row, the quantity as text and the date of the last booking.
    void damageLists()
    {
        QCOMPARE(send("PUT", "/damage/update/CONE/4%20INCH", QByteArray(R"({"qtyIncrement":2})")).status, 200);
        // Remembers the date after the first booking, to compare it with the one after the second.
        const QString first = server->rows("damage_stock").first().toObject().value("date").toString();
        QCOMPARE(send("PUT", "/damage/update/CONE/4%20INCH", QByteArray(R"({"qtyIncrement":3})")).status, 200);
        // The path is asked for with and without its closing slash, since a router can treat the
        // two as different paths.
        for (const QByteArray path : {QByteArray("/damage_get_report"), QByteArray("/damage_get_report/")}) {
            const QJsonArray rows = list(path);
            QCOMPARE(rows.size(), 1);
            // Two bookings of 2 and 3, both sent as numbers, end in one row holding the text "5".
            QCOMPARE(rows.first().toObject().value("qty"), QJsonValue("5"));
            // The dates are compared as text, and equality is allowed because both bookings may
            // fall on the same clock reading.
            QVERIFY(rows.first().toObject().value("date").toString() >= first);
        }
    }
};

CONEDESK_TEST_MAIN(TestSalesReturnRoutes)
#include "test_sales_return_routes.moc"
