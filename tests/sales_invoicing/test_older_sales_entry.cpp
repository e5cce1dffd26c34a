/*
 * Checks the entry of an older sale at three depths: the rules as pure functions, the data
 * server's reads through raw requests, and the whole screen against that server. Most screen tests
 * seed the registers, open the screen, choose an order, wait for its lines, then edit, save or
 * reset. Loading and saving are asynchronous, so the tests wait on the screen's signals and drain
 * the server before they count requests or read stored rows. The server, navigator, preferences
 * and console lines come from the fixture, which is started and stopped around each test.
 */
#include "platform/preferences.h"
#include "support/test_main.h"
#include "platform/type_ahead_field.h"
#include "sales_invoicing/older_sales_entry.h"
#include "sales_invoicing/older_sales_entry_rules.h"
#include "kit/line_table.h"
#include "shell/app_services.h"
#include "support/route_fixture.h"
#include "support/screen_fixture.h"
#include "support/test_app_files.h"
#include "support/server_http_client.h"
#include "support/ui_helpers.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The older sales entry: its arithmetic, numbering and checks as plain rules, its data server reads, then the
// screen against the real data server.
class TestOlderSalesEntry : public QObject, private ScreenWithFilesFixture
{
    Q_OBJECT
private:

    // Gives the part of an invoice number before the counter, for the current date. In May 2024 it
    // would be "IN2405/", with the month padded to two digits.
    static QString thisMonth()
    {
        const QDate today = QDate::currentDate();
        return QStringLiteral("IN%1%2/").arg(today.year() % 100).arg(today.month(), 2, 10, QLatin1Char('0'));
    }
    // One record stands for one item line, so an order with two items is two records that repeat
    // the number and the customer. The quantity is a JSON number here, which the tests of the
    // server's answer depend on.
    static QJsonObject orderLine(const QString &orderNo, const QString &custCode, const QString &custName,
                                 const QString &itemName, int qty, const QString &deliveryType = "Partial")
    {
        return QJsonObject{{"orderNo", orderNo},   {"custCode", custCode},           {"custName", custName},
                           {"deliveryType", deliveryType}, {"itemGroup", "Paper Cone"}, {"itemName", itemName},
                           {"qty", qty},           {"date", "2024-05-02 10:00:00.000"}};
    }
    // Unit, rate and GST are stored as texts, so the server tests expect texts such as "500" back
    // and not numbers.
    static QJsonObject item(const QString &itemName, const QString &unit, const QString &rate, const QString &gst,
                            const QString &itemGroup = "Paper Cone")
    {
        return QJsonObject{{"itemGroup", itemGroup}, {"itemName", itemName}, {"unit", unit}, {"rate", rate},
                           {"gst", gst}};
    }
    // Two orders of two customers; WO-10 was taken first, so a search by containment alone would find it for WO-1.
    void seedOrders()
    {
        server->seed("sales_order", QJsonArray{orderLine("WO-10", "C002", "Bala Mills", "Cone 9", 1, "Complete"),
                                               orderLine("WO-1", "C001", "Arun Traders", "Cone 4", 3),
                                               orderLine("WO-1", "C001", "Arun Traders", "Cone 5", 2)});
        server->seed("customer",
                     QJsonArray{QJsonObject{{"custCode", "C001"}, {"custName", "Arun Traders"}, {"custMobile", 9123456780LL},
                                            {"custAddress", "Erode"}, {"gstin", "33AAAAA1111A1Z1"}},
                                QJsonObject{{"custCode", "C002"}, {"custName", "Bala Mills"}, {"custMobile", 9000000001LL},
                                            {"custAddress", "Salem"}, {"gstin", "33BBBBB2222B1Z2"}}});
        // With these values WO-1 comes to 3 x 500 x 0.25 = 375.00 plus 18 %, which is 442.50, and
        // 2 x 200 x 1.5 = 600.00 plus 12 %, which is 672.00. The grand total of 1114.50 in the
        // screen tests rests on them.
        server->seed("item", QJsonArray{item("Cone 4", "500", "0.25", "18"), item("Cone 5", "200", "1.5", "12"),
                                        item("Cone 9", "100", "2", "5")});
        // Both items of WO-1 start with 10 packs, so a complete save of 3 and 2 packs must leave 7
        // and 8.
        server->seed("finished_stock",
                     QJsonArray{QJsonObject{{"itemGroup", "Paper Cone"}, {"itemName", "Cone 4"}, {"qty", 10}, {"totalcones", 5000}},
                                QJsonObject{{"itemGroup", "Paper Cone"}, {"itemName", "Cone 5"}, {"qty", 10}, {"totalcones", 2000}}});
    }
    // Chooses the order and waits for its lines.
    void chooseOrder(OldEntrySales *screen, const QString &typed, const QString &orderNo)
    {
        // The spy has to exist before the choice is made, or a quick answer could be missed.
        QSignalSpy loaded(screen, &OldEntrySales::orderItemsLoaded);
        ui::chooseSuggestion(screen, OldEntrySales::orderNoLabel, typed, orderNo);
        // The latest signal must name the chosen order, so that a load reported for some other
        // text in the field does not end the wait.
        QTRY_VERIFY(!loaded.isEmpty() && loaded.last().first().toString() == orderNo);
    }
    // An entry with the order WO-1 chosen and paid in cash, ready to save.
    OldEntrySales *readyToSave()
    {
        // The registers are filled before the screen opens. The order brings the customer, GSTIN
        // and delivery type with it, which leaves the payment type as the one header value to
        // choose by hand.
        seedOrders();
        OldEntrySales *screen = openLoaded<OldEntrySales>();
        chooseOrder(screen, "wo-1", "WO-1");
        choosePayment(screen, "Cash");
        return screen;
    }

    void choosePayment(OldEntrySales *screen, const QString &payType)
    {
        // findText gives -1 for a text the box does not hold, and setting that index leaves
        // nothing chosen, so payType must match an entry of the box.
        auto *box = ui::field<QComboBox>(screen, OldEntrySales::payTypeLabel);
        box->setCurrentIndex(box->findText(payType));
    }
    static QString heading(OldEntrySales::Column column) { return OldEntrySales::headings.at(column); }
    QString cell(OldEntrySales *screen, OldEntrySales::Column column, int row)
    {
        return ui::cellText(screen, heading(column), row);
    }
    // Whether any line shows the add icon.
    static bool anyLineOffersAdd(OldEntrySales *screen)
    {
        // Asks the table as displayed, line by line, and stops at the first icon. It complements
        // rowOffersAdd, which asks the screen itself.
        for (int row = 0; row < screen->rowCount(); ++row) {
            if (ui::lineActionOffered(screen, row, LineTable::addAction))
                return true;
        }
        return false;
    }
    // Takes the key names from the parsed object under wrapper, then sorts them by where each
    // stands in the raw text. The raw text is cut after the first colon so that the wrapper's own
    // key is left out.
    static QStringList keysOf(const QByteArray &body, const QString &wrapper)
    {
        // The keys in the order they were written: QJsonObject would sort them.
        const QByteArray inner = body.mid(body.indexOf(':') + 1);
        QStringList keys;
        const QJsonObject object = QJsonDocument::fromJson(body).object().value(wrapper).toObject();
        for (const QString &key : object.keys())
            keys << key;
        // The quotes and the colon belong to the searched text: without them "total" could be
        // found inside a longer key, and "amt" would be found in "amtGST".
        std::sort(keys.begin(), keys.end(), [&inner](const QString &a, const QString &b) {
            return inner.indexOf("\"" + a.toUtf8() + "\":") < inner.indexOf("\"" + b.toUtf8() + "\":");
        });
        return keys;
    }
    // The target is passed on as written, so the caller has to percent-encode it.
    RawReply get(const QByteArray &target) { return RawHttp::send(server->port(), "GET", target); }
    // A body that is not a JSON array also gives an empty array, so the status has to be checked
    // separately where the difference matters.
    static QJsonArray arrayOf(const RawReply &reply) { return QJsonDocument::fromJson(reply.body).array(); }

private Q_SLOTS:
    // Each test starts without a saved-invoice counter.
    void init() { QVERIFY2(startScreensWithFiles(QSize(1400, 1000)), qPrintable(startFailure())); }
    void cleanup() { stopScreensWithFiles(); }

    // ---- rules ----

    void rowArithmetic_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("gst");
        // The three amounts are, in order, the amount before GST, the GST and the total.
        QTest::addColumn<QStringList>("amounts");
        // 3 x 500 x 0.25 = 375.00, 18 % of that is 67.50, and together they make 442.50.
        QTest::newRow("three packs of 500 at 0.25 and 18 %") << "3" << "500" << "0.25" << "18"
                                                            << QStringList{"375.00", "67.50", "442.50"};
        QTest::newRow("an empty GST counts 0") << "2" << "100" << "1.5" << "" << QStringList{"300.00", "0.00", "300.00"};
        QTest::newRow("a GST that is no number counts 0") << "2" << "100" << "1.5" << "x"
                                                          << QStringList{"300.00", "0.00", "300.00"};
        // The whole text has to be a number. "3a" is not read as 3, and a quantity of 0 brings all
        // three amounts to 0.00.
        QTest::newRow("a malformed qty counts 0") << "3a" << "500" << "0.25" << "18" << QStringList{"0.00", "0.00", "0.00"};
        QTest::newRow("no unit yet") << "3" << "" << "0.25" << "18" << QStringList{"0.00", "0.00", "0.00"};
        // An infinite rate taken at face value would run through the amount, the GST and the grand
        // total.
        QTest::newRow("an infinite rate counts 0") << "1" << "1" << "INF" << "18" << QStringList{"0.00", "0.00", "0.00"};
        // 0.125 has an exact binary form, so this is a true tie and the result of 0.13 shows the
        // direction of rounding.
        QTest::newRow("a half paisa rounds away from zero") << "1" << "1" << "0.125" << "0" << QStringList{"0.13", "0.00", "0.13"};
    }
    void rowArithmetic()
    {
        QFETCH(QString, qty);
        QFETCH(QString, unit);
        QFETCH(QString, rate);
        QFETCH(QString, gst);
        QFETCH(QStringList, amounts);
        // The three result fields start out unset, so what is compared below comes from
        // withAmounts.
        OlderSaleRow row;
        row.qty = qty;
        row.unit = unit;
        row.rate = rate;
        row.gst = gst;
        const OlderSaleRow computed = OlderSalesEntryRules::withAmounts(row);
        QCOMPARE((QStringList{computed.amount, computed.gstAmount, computed.total}), amounts);
    }

    void grandTotalCountsMalformedTotalsAsZero()
    {
        OlderSaleRow a, b, c;
        a.total = "442.50";
        b.total = "abc";
        c.total = "0.5";
        // 442.50 + 0 + 0.5 = 443.00: the malformed middle total neither stops the sum nor spoils
        // it.
        QCOMPARE(OlderSalesEntryRules::grandTotal({a, b, c}), QStringLiteral("443.00"));
        // No lines at all still give a written zero, not an empty text.
        QCOMPARE(OlderSalesEntryRules::grandTotal({}), QStringLiteral("0.00"));
    }

    void nextInvoiceNumber_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("next");
        // The digits before the slash are replaced by today's year and month, whatever they were.
        // Only the counter is carried on, 9 + 1 = 10, padded to three digits.
        QTest::newRow("the prefix is the month's") << "IN2425/009" << QDate(2024, 5, 9) << "IN2405/010";
        // The counter does not start again with a new month or year: 041 from December is followed
        // by 042 in January.
        QTest::newRow("and follows the year") << "IN2412/041" << QDate(2025, 1, 2) << "IN2501/042";
    }
    void nextInvoiceNumber()
    {
        QFETCH(QString, last);
        QFETCH(QDate, today);
        QFETCH(QString, next);
        QCOMPARE(OlderSalesEntryRules::nextInvoiceNumber(last, today).number, next);
    }

    void theLastRecordGivesTheLastNumber_data()
    {
        QTest::addColumn<QJsonArray>("records");
        QTest::addColumn<QString>("last"); // "-" for none
        QTest::newRow("none stored") << QJsonArray{} << "-";
        // Position decides, not size: 018 is the higher number, but 017 stands last and is taken.
        QTest::newRow("the last one wins")
            << QJsonArray{QJsonObject{{"invoiceNo", "IN2405/018"}}, QJsonObject{{"invoiceNo", "IN2405/017"}}}
            << "IN2405/017";
        // A last record without a number means none is found. The search does not go back to the
        // 018 before it.
        QTest::newRow("a last record naming none")
            << QJsonArray{QJsonObject{{"invoiceNo", "IN2405/018"}}, QJsonObject{}} << "-";
        // A number stored as a JSON number must come out with all its digits and no exponent.
        QTest::newRow("a number that is no text is its text") << QJsonArray{QJsonObject{{"invoiceNo", 1234567}}}
                                                              << "1234567";
    }
    void theLastRecordGivesTheLastNumber()
    {
        QFETCH(QJsonArray, records);
        QFETCH(QString, last);
        // "-" stands for an empty optional, so that the table can tell no number from an empty
        // one.
        QCOMPARE(OlderSalesEntryRules::lastInvoiceNumber(records).value_or("-"), last);
        // The first number of a month takes the year and month from the date and the counter 001;
        // the day plays no part.
        QCOMPARE(OlderSalesEntryRules::firstInvoiceNumber(QDate(2024, 5, 31)), QStringLiteral("IN2405/001"));
    }

    void headerChecksInOrder_data()
    {
        QTest::addColumn<QStringList>("blank"); // the fields left empty or unchosen
        QTest::addColumn<QString>("gstin");
        QTest::addColumn<QString>("message");
        const QString valid = "33AAAAA1111A1Z1";
        // Many of these rows break more than one rule, and the message shows which check comes
        // first. With everything missing, the order number is asked for before anything else.
        QTest::newRow("everything missing asks for the order first")
            << QStringList{"orderNo", "custCode", "custName", "custMobile", "custAddress", "payType", "deliveryType"}
            << "" << OlderSalesEntryRules::enterOrderMessage;
        // The payment type is missing as well, yet the customer's mandatory fields are reported
        // first.
        QTest::newRow("no code") << QStringList{"custCode", "payType"} << valid
                                 << OlderSalesEntryRules::mandatoryMessage;
        QTest::newRow("no name") << QStringList{"custName"} << valid << OlderSalesEntryRules::mandatoryMessage;
        QTest::newRow("no mobile") << QStringList{"custMobile"} << valid << OlderSalesEntryRules::mandatoryMessage;
        QTest::newRow("no address, no payment") << QStringList{"custAddress", "payType"} << valid
                                                << OlderSalesEntryRules::mandatoryMessage;
        // The payment type is asked for before the GSTIN, though the GSTIN is empty here and the
        // delivery type is missing too.
        QTest::newRow("no payment before the GSTIN") << QStringList{"payType", "deliveryType"} << ""
                                                     << OlderSalesEntryRules::payTypeMessage;
        // An empty GSTIN is reported ahead of a missing delivery type, and with another message
        // than a malformed one.
        QTest::newRow("no GSTIN") << QStringList{"deliveryType"} << "" << OlderSalesEntryRules::gstinMandatoryMessage;
        // The valid sample has 15 characters, so one more makes it malformed.
        QTest::newRow("sixteen characters") << QStringList{} << valid + "1"
                                            << OlderSalesEntryRules::invalidGstinMessage;
        QTest::newRow("lower case") << QStringList{} << "33aaaaa1111a1z1" << OlderSalesEntryRules::invalidGstinMessage;
        QTest::newRow("no delivery type") << QStringList{"deliveryType"} << valid
                                          << OlderSalesEntryRules::deliveryTypeMessage;
        QTest::newRow("all there") << QStringList{} << valid << "";
        // "emptyDelivery" is no field but a switch for this table: it gives a delivery type that
        // is set and empty, which must pass, unlike one that is not set.
        QTest::newRow("an order's empty delivery type is a choice") << QStringList{"emptyDelivery"} << valid << "";
    }
    void headerChecksInOrder()
    {
        QFETCH(QStringList, blank);
        QFETCH(QString, gstin);
        QFETCH(QString, message);
        // The header starts complete, with the GSTIN of the data row, and the code below takes
        // away what the row names.
        OlderSaleHeader header{"IN2405/001", QDateTime::currentDateTime(), "WO-1", "C001", "Arun", "98765",
                               "Erode", gstin, QString("Partial"), QString("Cash"), "442.50"};
        const auto clear = [&blank](const char *key, QString &value) {
            if (blank.contains(QLatin1String(key)))
                value.clear();
        };
        clear("orderNo", header.orderNo);
        clear("custCode", header.custCode);
        clear("custName", header.custName);
        clear("custMobile", header.custMobile);
        clear("custAddress", header.custAddress);
        // Payment and delivery type are optionals, so leaving them unchosen means resetting them
        // and not clearing a text.
        if (blank.contains("payType"))
            header.payType.reset();
        if (blank.contains("deliveryType"))
            header.deliveryType.reset();
        if (blank.contains("emptyDelivery"))
            header.deliveryType = QString();
        // An empty message means that the header is accepted.
        QCOMPARE(OlderSalesEntryRules::headerRefusal(header), message);
    }

    void tableChecks_data()
    {
        // Names and quantities are parallel lists: entry i of both makes line i, so they must be
        // equally long.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("qtys");
        QTest::addColumn<QString>("message");
        QTest::newRow("no line") << QStringList{} << QStringList{} << OlderSalesEntryRules::noItemsMessage;
        // A table with a single blank line counts as having no items, so the message is not about
        // its empty quantity.
        QTest::newRow("one blank line") << QStringList{""} << QStringList{""} << OlderSalesEntryRules::noItemsMessage;
        // Zero is a whole number of packs and is accepted.
        QTest::newRow("whole packs") << QStringList{"Cone 4", "Cone 5"} << QStringList{"3", "0"} << "";
        QTest::newRow("half a pack") << QStringList{"Cone 4", "Cone 5"} << QStringList{"3", "2.5"}
                                     << OlderSalesEntryRules::wholeQtyMessage(2);
        QTest::newRow("an empty qty") << QStringList{"Cone 4"} << QStringList{""}
                                      << OlderSalesEntryRules::wholeQtyMessage(1);
        QTest::newRow("letters") << QStringList{"Cone 4"} << QStringList{"3a"}
                                 << OlderSalesEntryRules::wholeQtyMessage(1);
        // "-2" is a whole number, but a quantity below zero is refused all the same.
        QTest::newRow("fewer than none") << QStringList{"Cone 4"} << QStringList{"-2"}
                                         << OlderSalesEntryRules::wholeQtyMessage(1);
        QTest::newRow("a blank line among named ones") << QStringList{"Cone 4", ""} << QStringList{"3", ""}
                                                       << OlderSalesEntryRules::wholeQtyMessage(2);
    }
    void tableChecks()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, qtys);
        QFETCH(QString, message);
        QList<OlderSaleRow> rows;
        for (int i = 0; i < names.size(); ++i) {
            OlderSaleRow row;
            row.itemName = names.at(i);
            row.qty = qtys.at(i);
            rows << row;
        }
        QCOMPARE(OlderSalesEntryRules::rowsRefusal(rows), message);
    }

    void theOrderThatGivesTheCustomer_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("custCode"); // "-" for none
        // WO-10 stands first in the list and contains "WO-1", so the exact match has to be tried
        // over all rows before containment is.
        QTest::newRow("the exact number over one that contains it") << "WO-1" << "C001";
        // All three numbers contain "O-", and the first in stored order, WO-10, gives C002.
        QTest::newRow("else the first that contains it") << "O-" << "C002";
        QTest::newRow("a part of one number") << "-2" << "C003";
        // Matching here respects letter case, unlike the suggestions, where "wo" finds WO-10 and
        // WO-1.
        QTest::newRow("letter case as typed") << "wo-1" << "-";
        QTest::newRow("no match") << "WO-3" << "-";
        // An empty text is contained in every number, so without a rule of its own it would pick
        // the first order.
        QTest::newRow("empty") << "" << "-";
    }
    void theOrderThatGivesTheCustomer()
    {
        QFETCH(QString, typed);
        QFETCH(QString, custCode);
        const QJsonArray rows{orderLine("WO-10", "C002", "Bala", "A", 1), orderLine("WO-1", "C001", "Arun", "B", 1),
                              orderLine("WO-2", "C003", "Chitra", "C", 1)};
        const std::optional<OlderSaleOrder> order = OlderSalesEntryRules::matchingOrder(rows, typed);
        QCOMPARE(order ? order->custCode : QStringLiteral("-"), custCode);
    }

    void suggestionsAndFills()
    {
        const QJsonArray orders{orderLine("WO-10", "C002", "Bala", "A", 1), orderLine("WO-1", "C001", "Arun", "B", 1),
                                orderLine("WO-1", "C001", "Arun", "C", 1), orderLine("XO-1", "C001", "Arun", "C", 1)};
        // WO-1 has two lines but is suggested once, and the numbers keep the order in which they
        // first appear.
        QCOMPARE(OlderSalesEntryRules::orderSuggestions(orders, "wo"), (QStringList{"WO-10", "WO-1"}));
        QCOMPARE(OlderSalesEntryRules::orderSuggestions(orders, ""), QStringList{});
        // The beginning is compared without regard to case, so "PA" finds "Paper Cone" and "paper
        // tube" but not "Plastic". The result keeps the order and spelling of the list.
        QCOMPARE(OlderSalesEntryRules::startingWith({"Paper Cone", "Plastic", "paper tube"}, "PA", false),
                 (QStringList{"Paper Cone", "paper tube"}));
        QCOMPARE(OlderSalesEntryRules::startingWith({"Paper Cone", "Plastic"}, "", false), QStringList{});
        // The last argument decides what an empty text gives: true offers the whole list, false
        // offers nothing.
        QCOMPARE(OlderSalesEntryRules::startingWith({"Cone 4", "Cone 5"}, "", true), (QStringList{"Cone 4", "Cone 5"}));

        // Values of the register that are not texts are taken as their text instead of stopping the fill.
        const QJsonArray customers{QJsonObject{{"custCode", "C001"}, {"custMobile", 9123456780LL}, {"custAddress", 42},
                                               {"gstin", QJsonValue::Null}},
                                   QJsonObject{{"custCode", "C001"}, {"custMobile", "1"}, {"custAddress", "Later"}}};
        const std::optional<OlderSaleCustomer> customer = OlderSalesEntryRules::customerWithCode(customers, "C001");
        QVERIFY(customer);
        // Two records share the code C001 and the first one wins, so this is not the "1" of the
        // second. The number is written out in full.
        QCOMPARE(customer->custMobile, QStringLiteral("9123456780"));
        QCOMPARE(customer->custAddress, QStringLiteral("42"));
        // A JSON null becomes an empty text, not the word "null".
        QCOMPARE(customer->gstin, QString());
        // A code has to match as a whole; the beginning of one finds nobody.
        QVERIFY(!OlderSalesEntryRules::customerWithCode(customers, "C00"));
        QVERIFY(!OlderSalesEntryRules::customerWithCode(customers, ""));

        // The quantity, unit and rate arrive as JSON numbers and the GST as a text. The rows hold
        // them all as text, with the amounts already worked out: 3 x 500 x 0.25 plus 18 % is
        // 442.50.
        const QList<OlderSaleRow> rows = OlderSalesEntryRules::orderRows(
            QJsonArray{QJsonObject{{"itemGroup", "Paper Cone"}, {"itemName", "Cone 4"}, {"qty", 3}, {"unit", 500},
                                   {"rate", 0.25}, {"gst", "18"}}});
        QCOMPARE(rows.size(), 1);
        QCOMPARE((QStringList{rows[0].qty, rows[0].unit, rows[0].rate, rows[0].total}),
                 (QStringList{"3", "500", "0.25", "442.50"}));
        QVERIFY(rows[0].fromOrder);
    }

    void theStoredRecordsCarryTheirKeysInOrder()
    {
        // The date has single-digit parts and 42 milliseconds, so that the padding of the stored
        // text is tested as well.
        const OlderSaleHeader header{"IN2405/018", QDateTime(QDate(2024, 5, 9), QTime(10, 5, 7, 42)), "WO-1",
                                     "C001",       "Arun Traders", "9123456780", "Erode", "33AAAAA1111A1Z1",
                                     QString("Partial"), QString("Cash"), "442.50"};
        OlderSaleRow row;
        row.itemGroup = "Paper Cone";
        row.itemName = "Cone 4";
        row.rate = "0.25";
        row.unit = "500";
        row.qty = "3";
        row.gst = "18";
        // The amounts are worked out before the record is built, which puts the 67.50 checked
        // below into the row.
        row = OlderSalesEntryRules::withAmounts(row);
        const JsonBody record = OlderSalesEntryRules::invoiceRecord(header, row);
        // The list is compared in order, so moving or adding a key in invoiceRecord fails here and
        // in the test of the body the screen sends.
        QCOMPARE(record.keys(), (QStringList{"invoiceNo", "date", "orderNo", "custCode", "custName", "custAddress",
                                             "custMobile", "gstin", "deliveryType", "payType", "itemGroup", "itemName",
                                             "rate", "unit", "qty", "amt", "amtGST", "total", "grandTotal", "salesQty"}));
        QCOMPARE(record.value("date").toString(), QStringLiteral("2024-05-09 10:05:07.042"));
        QCOMPARE(record.value("amtGST").toString(), QStringLiteral("67.50"));
        // The packs go into the record twice, as qty and as salesQty.
        QCOMPARE(record.value("salesQty").toString(), QStringLiteral("3"));
        const JsonBody stock = OlderSalesEntryRules::stockDecrement(row);
        QCOMPARE(stock.keys(), (QStringList{"itemGroup", "itemName", "qty"}));
        // The quantity is compared as a JSON text, so a 3 sent as a number would fail.
        QCOMPARE(stock.value("qty"), QJsonValue("3"));
    }

    // ---- data server reads ----

    void anOrdersLinesWithTheItemRegistersValues()
    {
        seedOrders();
        // This seed adds to the rows of seedOrders: WO-1 now has three lines, the last of them
        // apart from the first two.
        server->seed("sales_order", QJsonArray{orderLine("WO/7 & 8", "C009", "Odd", "Unknown cone", 4),
                                               orderLine("WO-1", "C001", "Arun Traders", "Cone 9", 1)});
        RawReply reply = get("/get_sales_items?orderNo=WO-1");
        QCOMPARE(reply.status, 200);
        QJsonArray lines = arrayOf(reply);
        QCOMPARE(values(lines, "itemName"), (QStringList{"Cone 4", "Cone 5", "Cone 9"}));
        const QJsonObject first = lines.first().toObject();
        // The quantity comes from the order line and stays a number, while unit, rate and GST are
        // the texts of the item register.
        QCOMPARE(first.value("qty"), QJsonValue(3));
        QCOMPARE(first.value("unit"), QJsonValue("500"));
        QCOMPARE(first.value("rate"), QJsonValue("0.25"));
        QCOMPARE(first.value("gst"), QJsonValue("18"));

        // The number decoded and matched exactly; an item the register lacks has empty values.
        reply = get("/get_sales_items?orderNo=WO%2F7%20%26%208");
        lines = arrayOf(reply);
        QCOMPARE(values(lines, "itemName"), QStringList{"Unknown cone"});
        // The key is there with an empty text, so a reader need not tell a missing key from an
        // empty value.
        QCOMPARE(lines.first().toObject().value("rate"), QJsonValue(""));
        // A part of an order number finds nothing here, unlike matchingOrder, which accepts one.
        QCOMPARE(arrayOf(get("/get_sales_items?orderNo=WO-")), QJsonArray());
        // An empty number is a valid question with an empty answer. The screen asks exactly this
        // when it opens.
        QCOMPARE(arrayOf(get("/get_sales_items?orderNo=")), QJsonArray());

        // Leaving the parameter out is an error, in contrast to sending it empty.
        reply = get("/get_sales_items");
        QCOMPARE(reply.status, 400);
        QVERIFY(QJsonDocument::fromJson(reply.body).object().contains("error"));
    }

    void aGroupsItemsInTheOrderRegistered()
    {
        // "Paper Cone " with a blank at its end is a group of its own, so Cone X must not be
        // listed under "Paper Cone".
        server->seed("item", QJsonArray{item("Cone 4", "500", "0.25", "18"), item("Tube 1", "1", "3", "5", "Tube"),
                                        item("Cone 2", "500", "0.25", "18"), item("Cone X", "1", "1", "1", "Paper Cone ")});
        // The names come in stored order; sorting would put Cone 2 before Cone 4.
        QCOMPARE(values(arrayOf(get("/getitemname_by_itemgroup?itemGroup=Paper%20Cone")), "itemName"),
                 (QStringList{"Cone 4", "Cone 2"}));
        QCOMPARE(arrayOf(get("/getitemname_by_itemgroup?itemGroup=Paper")), QJsonArray());
        QCOMPARE(get("/getitemname_by_itemgroup").status, 400);
    }

    void oneValueOfOneItem_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("status");
        // For a 200 this is the key that holds the value; for a failure it is "error" and the
        // value column is not used.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("unit") << QByteArray("/get_unit_by_iG_iN?itemGroup=Paper%20Cone&itemName=Cone%204") << 200
                              << "unit" << "500";
        QTest::newRow("rate") << QByteArray("/get_rate_by_iG_iN?itemGroup=Paper%20Cone&itemName=Cone%204") << 200
                              << "rate" << "0.25";
        QTest::newRow("gst") << QByteArray("/get_gst_by_iG_iN?itemGroup=Paper%20Cone&itemName=Cone%204") << 200 << "gst"
                             << "18";
        // The & and = of the name are sent as %26 and %3D. Unencoded, they would split the query
        // into other parameters.
        QTest::newRow("a name with & and =, encoded")
            << QByteArray("/get_rate_by_iG_iN?itemGroup=Paper%20Cone&itemName=A%26B%3D1") << 200 << "rate" << "7";
        QTest::newRow("an unknown item") << QByteArray("/get_unit_by_iG_iN?itemGroup=Paper%20Cone&itemName=Cone%209")
                                         << 404 << "error" << "";
        // Group and name have to match in the same record: Cone 4 exists, but not under Tube, so
        // the answer is 404.
        QTest::newRow("the name in another group")
            << QByteArray("/get_gst_by_iG_iN?itemGroup=Tube&itemName=Cone%204") << 404 << "error" << "";
        QTest::newRow("no item name") << QByteArray("/get_unit_by_iG_iN?itemGroup=Paper%20Cone") << 400 << "error" << "";
    }
    void oneValueOfOneItem()
    {
        QFETCH(QByteArray, target);
        QFETCH(int, status);
        QFETCH(QString, key);
        QFETCH(QString, value);
        server->seed("item", QJsonArray{item("Cone 4", "500", "0.25", "18"), item("A&B=1", "1", "7", "5")});
        const RawReply reply = get(target);
        QCOMPARE(reply.status, status);
        const QJsonObject answer = QJsonDocument::fromJson(reply.body).object();
        QVERIFY(answer.contains(key));
        if (status == 200) {
            // A good answer holds the one value asked for and nothing else.
            QCOMPARE(answer.size(), 1);
            QCOMPARE(answer.value(key), QJsonValue(value));
        }
    }

    // ---- the screen ----

    void opensWithOneBlankLineAndTheNextNumber_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none stored") << QStringList{} << thisMonth() + "001";
        // The counter goes on from 017 to 018 although the month has changed. It is the last
        // stored row that counts.
        QTest::newRow("after an earlier month's invoice") << QStringList{"IN2405/016", "IN2405/017"} << thisMonth() + "018";
    }
    void opensWithOneBlankLineAndTheNextNumber()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, shown);
        QJsonArray rows;
        for (const QString &number : stored)
            rows.append(QJsonObject{{"invoiceNo", number}, {"orderNo", "WO-0"}});
        server->seed("sales_invoice", rows);
        OldEntrySales *screen = openLoaded<OldEntrySales>();
        QCOMPARE(screen->rowCount(), 1);
        // A blank line offers no way to add another. This asks the screen, and anyLineOffersAdd
        // below checks the icon that is displayed.
        QVERIFY(!screen->rowOffersAdd(0));
        QCOMPARE(cell(screen, OldEntrySales::ItemGroup, 0), QString());
        QVERIFY(!anyLineOffersAdd(screen));
        QCOMPARE(screen->grandTotalText(), QStringLiteral("0.00"));
        QCOMPARE(ui::field<QLabel>(screen, "Invoice Number")->text(), shown);
        QCOMPARE(ui::field<QLabel>(screen, "Date")->text(), QDate::currentDate().toString("dd/MM/yyyy"));
        QCOMPARE(server->requests("GET", "get_sales_items").size(), 1);
        // Opening reads the lines of an empty order number once. The answer holds no lines, and
        // the table shows its one blank line.
        QCOMPARE(server->requests("GET", "get_sales_items").first().target, QStringLiteral("/get_sales_items?orderNo="));
    }

    void aFailedNumberReadIsAnAlert_data()
    {
        // A status of 0 means that the server answers normally, and the trouble lies in the stored
        // number instead.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("alert");
        QTest::newRow("refused") << 500 << "Failed to fetch data";
        // "IN24" has no slash and no counter, so no next number can be worked out although the
        // read itself succeeds.
        QTest::newRow("a last number without a counter") << 0 << "An error occurred: ";
    }
    void aFailedNumberReadIsAnAlert()
    {
        QFETCH(int, status);
        QFETCH(QString, alert);
        if (status)
            server->failPath("GET", "get_invoice_no", status);
        else
            server->seed("sales_invoice", QJsonArray{QJsonObject{{"invoiceNo", "IN24"}}});
        auto *screen = new OldEntrySales;
        navigator->push(screen);
        QVERIFY2(ui::alertText("Error").startsWith(alert), qPrintable(ui::alertText("Error")));
        ui::pressAlertButton("Error", "OK");
        // Once the alert is closed the entry can go on under the first number of the month,
        // whichever way the read failed.
        QCOMPARE(screen->shownInvoiceNumber(), thisMonth() + "001");
    }

    void anOrderFillsTheCustomerAndTheTable()
    {
        seedOrders();
        OldEntrySales *screen = openLoaded<OldEntrySales>();
        // WO-10 was taken first: the exact number still names the customer.
        chooseOrder(screen, "wo-1", "WO-1");
        QVERIFY(consoleLines.contains("Selected Invoice Number: WO-1"));
        QCOMPARE(ui::field<QLineEdit>(screen, OldEntrySales::orderNoLabel)->text(), QStringLiteral("WO-1"));
        // The customer fields below are filled from the customer register through the code that
        // the chosen order carries, and the address shows it: order lines have none.
        QCOMPARE(ui::field<QLineEdit>(screen, OldEntrySales::custCodeLabel)->text(), QStringLiteral("C001"));
        QCOMPARE(ui::field<QLineEdit>(screen, OldEntrySales::custNameLabel)->text(), QStringLiteral("Arun Traders"));
        QCOMPARE(ui::field<QLineEdit>(screen, OldEntrySales::custMobileLabel)->text(), QStringLiteral("9123456780"));
        QCOMPARE(ui::field<QLineEdit>(screen, OldEntrySales::custAddressLabel)->text(), QStringLiteral("Erode"));
        QCOMPARE(ui::field<QLineEdit>(screen, OldEntrySales::gstinLabel)->text(), QStringLiteral("33AAAAA1111A1Z1"));
        QCOMPARE(screen->deliveryType().value_or("-"), QStringLiteral("Partial"));
        QCOMPARE(ui::field<QComboBox>(screen, OldEntrySales::deliveryTypeLabel)->currentText(), QStringLiteral("Partial"));

        QCOMPARE(screen->rowCount(), 2);
        QCOMPARE(cell(screen, OldEntrySales::ItemName, 0), QStringLiteral("Cone 4"));
        QCOMPARE(cell(screen, OldEntrySales::Qty, 0), QStringLiteral("3"));
        QCOMPARE(cell(screen, OldEntrySales::Rate, 0), QStringLiteral("0.25"));
        // 3 packs of 500 at 0.25 make 375.00, and 18 % adds 67.50.
        QCOMPARE(cell(screen, OldEntrySales::Amount, 0), QStringLiteral("375.00"));
        QCOMPARE(cell(screen, OldEntrySales::GstAmount, 0), QStringLiteral("67.50"));
        QCOMPARE(cell(screen, OldEntrySales::Total, 0), QStringLiteral("442.50"));
        // 2 x 200 x 1.5 = 600.00, and 12 % adds 72.00. With the 442.50 of the first line the grand
        // total is 1114.50.
        QCOMPARE(cell(screen, OldEntrySales::Total, 1), QStringLiteral("672.00"));
        QCOMPARE(screen->grandTotalText(), QStringLiteral("1114.50"));
        // Of several lines the last one alone offers to add, so a new line goes to the end. The
        // screen and the displayed icons have to agree on it.
        QVERIFY(!screen->rowOffersAdd(0));
        QVERIFY(screen->rowOffersAdd(1));
        QVERIFY(!ui::lineActionOffered(screen, 0, LineTable::addAction));
        QVERIFY(ui::lineActionOffered(screen, 1, LineTable::addAction));
        // The unit is kept but not shown.
        auto *table = screen->findChild<LineTableView *>();
        QVERIFY(table);
        QVERIFY(table->isColumnHidden(OldEntrySales::Unit));
        // The hidden unit is read from the screen's rows. It has to be kept because the amounts
        // multiply by it.
        QCOMPARE(screen->rows().at(0).unit, QStringLiteral("500"));

        // Editing Qty and GST(%) recomputes the line and the grand total.
        ui::fillCell(screen, heading(OldEntrySales::Qty), 0, "4");
        // 4 x 500 x 0.25 = 500.00 plus 18 % is 590.00.
        QCOMPARE(cell(screen, OldEntrySales::Total, 0), QStringLiteral("590.00"));
        ui::fillCell(screen, heading(OldEntrySales::Gst), 0, "");
        QCOMPARE(cell(screen, OldEntrySales::GstAmount, 0), QStringLiteral("0.00"));
        // With the GST emptied the line falls back to 500.00, and with the 672.00 of the other
        // line the grand total is 1172.00.
        QCOMPARE(cell(screen, OldEntrySales::Total, 0), QStringLiteral("500.00"));
        QCOMPARE(screen->grandTotalText(), QStringLiteral("1172.00"));

        // Another number replaces the customer and the lines.
        ui::fill(screen, OldEntrySales::orderNoLabel, "WO-10");
        // The new lines come with a later answer from the server, so the cell is polled; the
        // checks after it rely on that wait.
        QTRY_COMPARE(cell(screen, OldEntrySales::ItemName, 0), QStringLiteral("Cone 9"));
        QCOMPARE(screen->rowCount(), 1);
        QCOMPARE(ui::field<QLineEdit>(screen, OldEntrySales::custCodeLabel)->text(), QStringLiteral("C002"));
        QCOMPARE(ui::field<QLineEdit>(screen, OldEntrySales::custAddressLabel)->text(), QStringLiteral("Salem"));
        // The delivery type follows the new order as well, from Partial to Complete.
        QCOMPARE(screen->deliveryType().value_or("-"), QStringLiteral("Complete"));
    }

    void aNumberOfNoOrderEmptiesEverythingButOneLine()
    {
        seedOrders();
        OldEntrySales *screen = openLoaded<OldEntrySales>();
        chooseOrder(screen, "wo-1", "WO-1");
        // This spy starts after the first order was loaded, so what it records belongs to the
        // number typed next.
        QSignalSpy loaded(screen, &OldEntrySales::orderItemsLoaded);
        ui::fill(screen, OldEntrySales::orderNoLabel, "WO-3");
        // The signal also comes for a number without lines, which gives the test something
        // definite to wait for.
        QTRY_VERIFY(!loaded.isEmpty() && loaded.last().first().toString() == "WO-3");
        for (const QString &label : {OldEntrySales::custCodeLabel, OldEntrySales::custNameLabel,
                                     OldEntrySales::custMobileLabel, OldEntrySales::custAddressLabel,
                                     OldEntrySales::gstinLabel})
            QCOMPARE(ui::field<QLineEdit>(screen, label)->text(), QString());
        QCOMPARE(screen->rowCount(), 1);
        QCOMPARE(cell(screen, OldEntrySales::ItemName, 0), QString());
        // The total has to follow the lines that were dropped, or the old 1114.50 would stay on
        // show.
        QCOMPARE(screen->grandTotalText(), QStringLiteral("0.00"));
    }

    void onlyTheAnswerForTheNumberInTheFieldFillsTheTable()
    {
        seedOrders();
        OldEntrySales *screen = openLoaded<OldEntrySales>();
        chooseOrder(screen, "wo-1", "WO-1");
        // An answer for a number the field no longer holds comes back and fills nothing.
        QSignalSpy loaded(screen, &OldEntrySales::orderItemsLoaded);
        // Counting from here leaves out the reads made by opening the screen and choosing the
        // order.
        const int before = server->requests("GET", "get_sales_items").size();
        // The load is started directly while the field still holds WO-1, which imitates an answer
        // that arrives after the number has changed.
        screen->fetchDataByOrderNumber("WO-10");
        QTRY_COMPARE(server->requests("GET", "get_sales_items").size(), before + 1);
        // Nothing visible is expected, so there is nothing to poll for. The request is drained and
        // the pending events are run before the checks, or they could pass merely because the
        // answer had not come yet.
        QVERIFY(server->drainRequests());
        QCoreApplication::processEvents();
        // A discarded answer is not announced either, so whoever waits for orderItemsLoaded is not
        // misled.
        QVERIFY(loaded.isEmpty());
        QCOMPARE(screen->rowCount(), 2);
        QCOMPARE(cell(screen, OldEntrySales::ItemName, 0), QStringLiteral("Cone 4"));
        // A failed load leaves the one blank line the new number started with.
        server->failPath("GET", "get_sales_items?orderNo=WO-10", 500);
        ui::fill(screen, OldEntrySales::orderNoLabel, "WO-10");
        QVERIFY(server->drainRequests());
        QTRY_VERIFY(consoleLines.contains("Error: 500"));
        QCOMPARE(screen->rowCount(), 1);
        QCOMPARE(cell(screen, OldEntrySales::ItemName, 0), QString());
    }

    void choosingAnItemLooksUpItsUnitRateAndGst()
    {
        // The item name contains &, / and blanks, so a look-up that did not encode it would ask
        // for another item.
        server->seed("item", QJsonArray{item("Cone & Tube 5/8", "250", "0.4", "12"), item("Other", "1", "1", "1", "Tube")});
        OldEntrySales *screen = openLoaded<OldEntrySales>();
        // Typing without choosing changes only the cell.
        ui::fillCell(screen, heading(OldEntrySales::ItemGroup), 0, "Pap");
        // The typed text goes into the row as it is, although it names no group; the checks below
        // show that it asks the server for nothing.
        QCOMPARE(screen->rows().at(0).itemGroup, QStringLiteral("Pap"));
        QCOMPARE(cell(screen, OldEntrySales::ItemGroup, 0), QStringLiteral("Pap"));
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("GET", "getitemname_by_itemgroup").isEmpty());
        ui::chooseInCell(screen, heading(OldEntrySales::ItemGroup), 0, "pa", "Paper Cone");
        QCOMPARE(screen->rows().at(0).itemGroup, QStringLiteral("Paper Cone"));
        QSignalSpy looked(screen, &OldEntrySales::itemLookedUp);
        // The item names of the chosen group have to be loaded before an item can be picked from
        // them in the next cell.
        QTRY_COMPARE(screen->itemNames(), QStringList{"Cone & Tube 5/8"});
        ui::chooseInCell(screen, heading(OldEntrySales::ItemName), 0, "co", "Cone & Tube 5/8");
        // One signal covers all three look-ups, so rate, GST and unit can be read after this
        // single wait.
        QTRY_COMPARE(looked.size(), 1);
        QCOMPARE(cell(screen, OldEntrySales::Rate, 0), QStringLiteral("0.4"));
        QCOMPARE(cell(screen, OldEntrySales::Gst, 0), QStringLiteral("12"));
        QCOMPARE(screen->rows().at(0).unit, QStringLiteral("250"));
        // The look-ups leave the amounts for the next edit.
        QCOMPARE(cell(screen, OldEntrySales::Amount, 0), QString());
        ui::typeInCell(screen, heading(OldEntrySales::Qty), 0, "2");
        // 2 x 250 x 0.4 = 200.00, and 12 % brings it to 224.00.
        QCOMPARE(cell(screen, OldEntrySales::Amount, 0), QStringLiteral("200.00"));
        QCOMPARE(cell(screen, OldEntrySales::Total, 0), QStringLiteral("224.00"));
        QCOMPARE(screen->grandTotalText(), QStringLiteral("224.00"));
        // The three look-ups went one after the other with the values percent-encoded.
        QStringList targets;
        // The filter keeps the look-ups of one item's values and leaves out the read of the
        // group's item names.
        for (const auto &request : server->requests())
            if (request.target.contains("_by_iG_iN"))
                targets << request.target;
        const QString query = "?itemGroup=Paper%20Cone&itemName=Cone%20%26%20Tube%205%2F8";
        // The list is compared in order: unit, then rate, then GST.
        QCOMPARE(targets, (QStringList{"/get_unit_by_iG_iN" + query, "/get_rate_by_iG_iN" + query,
                                       "/get_gst_by_iG_iN" + query}));
        QCOMPARE(server->requests("GET", "getitemname_by_itemgroup").first().target,
                 QStringLiteral("/getitemname_by_itemgroup?itemGroup=Paper%20Cone"));
    }

    void aFailedLookUpLeavesItsCell()
    {
        server->seed("item", QJsonArray{item("Cone 4", "500", "0.25", "18")});
        OldEntrySales *screen = openLoaded<OldEntrySales>();
        // The rate alone is refused. The path is given with its full encoded query, in the form in
        // which the screen sends it.
        server->failPath("GET", "get_rate_by_iG_iN?itemGroup=Paper%20Cone&itemName=Cone%204", 500);
        ui::chooseInCell(screen, heading(OldEntrySales::ItemGroup), 0, "pa", "Paper Cone");
        QTRY_COMPARE(screen->itemNames(), QStringList{"Cone 4"});
        QSignalSpy looked(screen, &OldEntrySales::itemLookedUp);
        ui::chooseInCell(screen, heading(OldEntrySales::ItemName), 0, "c", "Cone 4");
        // The look-up is still reported as finished when one of its parts has failed.
        QTRY_COMPARE(looked.size(), 1);
        QCOMPARE(cell(screen, OldEntrySales::Rate, 0), QString());
        // GST is asked for after the rate, so its value shows that the failure did not break off
        // the sequence.
        QCOMPARE(cell(screen, OldEntrySales::Gst, 0), QStringLiteral("18"));
        QVERIFY(consoleLines.contains("Error: 500"));
    }

    void linesAreAddedAfterAnOrderAndOneAlwaysStays()
    {
        seedOrders();
        OldEntrySales *screen = openLoaded<OldEntrySales>();
        // The single line cannot be removed, and the refusal is a console line without any
        // question put to the user.
        ui::pressLineAction(screen, 0, LineTable::removeAction);
        QTRY_VERIFY(consoleLines.contains("Cannot remove the last row. At least one row is required."));
        QVERIFY(!ui::alertShown("Confirmation"));

        chooseOrder(screen, "wo-1", "WO-1");
        ui::pressLineAction(screen, 1, LineTable::addAction);
        QTRY_COMPARE(screen->rowCount(), 3);
        // Once the new line shows, no line offers to add another.
        QCOMPARE(cell(screen, OldEntrySales::ItemGroup, 2), QString());
        QVERIFY(!anyLineOffersAdd(screen));
        // A blank line has no total and counts as 0, so the grand total does not move.
        QCOMPARE(screen->grandTotalText(), QStringLiteral("1114.50"));

        ui::pressLineAction(screen, 0, LineTable::removeAction);
        ui::pressAlertButton("Confirmation", "Cancel");
        ui::waitForNoAlert("Confirmation");
        // Cancel must leave all three lines in place.
        QCOMPARE(screen->rowCount(), 3);
        ui::pressLineAction(screen, 0, LineTable::removeAction);
        QCOMPARE(ui::alertText("Confirmation"), QStringLiteral("Are you sure you want to remove this row?"));
        ui::pressAlertButton("Confirmation", "Remove");
        QTRY_COMPARE(screen->rowCount(), 2);
        // The first line was removed, so the former second one moves up to index 0 and its 672.00
        // is all that remains of the total.
        QCOMPARE(cell(screen, OldEntrySales::ItemName, 0), QStringLiteral("Cone 5"));
        QCOMPARE(screen->grandTotalText(), QStringLiteral("672.00"));
        // The blank line goes, and the last order line offers the add icon again.
        ui::pressLineAction(screen, 1, LineTable::removeAction);
        ui::pressAlertButton("Confirmation", "Remove");
        QTRY_COMPARE(screen->rowCount(), 1);
        QVERIFY(ui::lineActionOffered(screen, 0, LineTable::addAction));
    }

    void refusedSavesSendNothing()
    {
        seedOrders();
        OldEntrySales *screen = openLoaded<OldEntrySales>();
        ui::clickButton(screen, "SAVE");
        // An untouched entry breaks several rules at once, and the missing order is the one
        // reported.
        QCOMPARE(screen->errorText(), OlderSalesEntryRules::enterOrderMessage);
        chooseOrder(screen, "wo-1", "WO-1");
        // Choosing an order also takes away the message of the refused save.
        QCOMPARE(screen->errorText(), QString());
        ui::clickButton(screen, "SAVE");
        QCOMPARE(screen->errorText(), OlderSalesEntryRules::payTypeMessage);
        choosePayment(screen, "NEFT");
        // The extra 9 leaves a text in the field that is no valid GSTIN, so the next check in line
        // has to stop the save.
        ui::type(screen, OldEntrySales::gstinLabel, "9");
        ui::clickButton(screen, "SAVE");
        QCOMPARE(screen->errorText(), OlderSalesEntryRules::invalidGstinMessage);
        ui::fill(screen, OldEntrySales::gstinLabel, "33AAAAA1111A1Z1");

        // A line whose Qty is not a whole number of packs: nothing goes, nothing is counted.
        ui::fillCell(screen, heading(OldEntrySales::Qty), 1, "2.5");
        ui::clickButton(screen, "SAVE");
        QCOMPARE(ui::waitForSnackBar(screen), OldEntrySales::saveFailedMessage);
        QCOMPARE(screen->errorText(), OlderSalesEntryRules::wholeQtyMessage(2));
        QVERIFY(server->drainRequests());
        // The one read of the number is that of opening the screen, so a refused save stops before
        // it asks for a new number.
        QVERIFY(server->requests("GET", "get_invoice_no").size() == 1);
        QVERIFY(server->requests("POST", "sales_insert").isEmpty());
        QVERIFY(server->requests("POST", "sales_to_update_Stock").isEmpty());
        // Without a saved preference the counter stands at 1. The next check makes sure that this
        // value was not written by the refused save.
        QCOMPARE(screen->savedInvoiceCounter(), 1);
        QVERIFY(!files->preferences().contains("currentInvoiceNumber"));
    }

    void anEmptyTableSavesAndCountsNothing()
    {
        seedOrders();
        // The order line has no item and no quantity, so the table shows a blank line even though
        // the order and its customer are found.
        server->seed("sales_order", QJsonArray{QJsonObject{{"orderNo", "WO-5"}, {"custCode", "C001"},
                                                           {"custName", "Arun Traders"}, {"deliveryType", "Partial"}}});
        OldEntrySales *screen = openLoaded<OldEntrySales>();
        chooseOrder(screen, "wo-5", "WO-5");
        choosePayment(screen, "Cash");
        // The order's one line names no item: there is nothing to invoice.
        server->clearRequests();
        // The requests of opening and choosing were cleared just before, so an empty log
        // afterwards means that the save sent nothing at all.
        ui::clickButton(screen, "SAVE");
        QCOMPARE(screen->errorText(), OlderSalesEntryRules::noItemsMessage);
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests().isEmpty());
        QCOMPARE(screen->savedInvoiceCounter(), 1);
        QVERIFY(!files->preferences().contains("currentInvoiceNumber"));
    }

    void aSaveStoresEveryLineUnderTheNumberReadAtSaveAndTakesItsPacksOffTheStock()
    {
        seedOrders();
        // The saved counter is separate from the invoice number: it stands at 4 here while the
        // number shown below ends in 001.
        files->preferences().setCurrentInvoiceNumber(4);
        OldEntrySales *screen = openLoaded<OldEntrySales>();
        // With no stored invoice the entry opens with 001. Saving has to replace this number,
        // because it reads the last one again.
        QCOMPARE(screen->shownInvoiceNumber(), thisMonth() + "001");
        chooseOrder(screen, "wo-1", "WO-1");
        choosePayment(screen, "Cheque");
        // Another entry saved an invoice after this one opened.
        server->seed("sales_invoice", QJsonArray{QJsonObject{{"invoiceNo", "IN2405/017"}, {"orderNo", "WO-0"}}});

        // The spy is set up before the click so that the end of the save cannot be missed.
        QSignalSpy finished(screen, &OldEntrySales::saveFinished);
        ui::clickButton(screen, "SAVE");
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().first().toBool(), true);
        // The last stored number is now 017, so this invoice becomes 018 under the current month's
        // prefix.
        const QString number = thisMonth() + "018";
        QCOMPARE(screen->invoiceNumber(), number);
        QCOMPARE(ui::field<QLabel>(screen, "Invoice Number")->text(), number);
        // The stored rows and the request log are read after the server has finished with all
        // requests, or the counts below could come too early.
        QVERIFY(server->drainRequests());

        const QList<TestDataServer::LoggedRequest> inserts = server->requests("POST", "sales_insert");
        // There is one insert for each line of the order, not one for the whole invoice.
        QCOMPARE(inserts.size(), 2);
        // The body wraps the record in this one key. The order of the keys is read from the raw
        // bytes and equals that of invoiceRecord.
        QCOMPARE(keysOf(inserts.first().body, "dataToInsertPurchaseReturnItem"),
                 (QStringList{"invoiceNo", "date", "orderNo", "custCode", "custName", "custAddress", "custMobile",
                              "gstin", "deliveryType", "payType", "itemGroup", "itemName", "rate", "unit", "qty",
                              "amt", "amtGST", "total", "grandTotal", "salesQty"}));
        // The two kinds of POST differ in their content type: the inserts name a charset and the
        // stock updates below do not.
        QCOMPARE(inserts.first().header("Content-Type"), QByteArray("application/json; charset=UTF-8"));

        QJsonArray stored = server->rows("sales_invoice");
        QCOMPARE(stored.size(), 3);
        // Row 0 is the invoice seeded as another entry's, so the two new rows are at 1 and 2.
        for (int row = 1; row < 3; ++row) {
            const QJsonObject record = stored.at(row).toObject();
            QCOMPARE(record.value("invoiceNo").toString(), number);
            QCOMPARE(record.value("orderNo").toString(), QStringLiteral("WO-1"));
            // Going through a variant gives the same text whether the number was stored as a text
            // or as a JSON number.
            QCOMPARE(record.value("custMobile").toVariant().toString(), QStringLiteral("9123456780"));
            QCOMPARE(record.value("payType").toString(), QStringLiteral("Cheque"));
            QCOMPARE(record.value("deliveryType").toString(), QStringLiteral("Partial"));
            // Every row carries the grand total of the whole invoice, beside the total of its own
            // line.
            QCOMPARE(record.value("grandTotal").toString(), QStringLiteral("1114.50"));
            QCOMPARE(record.value("totalCone").toString(), QString());
        }
        QCOMPARE(stored.at(1).toObject().value("total").toString(), QStringLiteral("442.50"));
        QCOMPARE(stored.at(2).toObject().value("salesQty").toString(), QStringLiteral("2"));

        // One decrement per stored line, bare, packs only.
        const QList<TestDataServer::LoggedRequest> decrements = server->requests("POST", "sales_to_update_Stock");
        QCOMPARE(decrements.size(), 2);
        QCOMPARE(decrements.first().header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(decrements.first().json().object(),
                 (QJsonObject{{"itemGroup", "Paper Cone"}, {"itemName", "Cone 4"}, {"qty", "3"}}));
        const QJsonArray stock = server->rows("finished_stock");
        // 10 - 3 = 7 packs are left of Cone 4 and 10 - 2 = 8 of Cone 5.
        QCOMPARE(stock.at(0).toObject().value("qty"), QJsonValue(7));
        QCOMPARE(stock.at(1).toObject().value("qty"), QJsonValue(8));
        QVERIFY(consoleLines.contains("All data inserted successfully"));
        // The counter goes up by one for the invoice, from 4 to 5, and not by one for each line.
        QCOMPARE(files->preferences().currentInvoiceNumber(), 5);

        // The invoice is stored: no second SAVE.
        QVERIFY(!screen->saveButton()->isEnabled());
        // Calls the save directly, past the disabled button, so that the guard inside saveInvoice
        // is tested as well.
        QMetaObject::invokeMethod(screen, [screen] { screen->saveInvoice(); });
        QVERIFY(server->drainRequests());
        QCOMPARE(server->requests("POST", "sales_insert").size(), 2);
        QCOMPARE(files->preferences().currentInvoiceNumber(), 5);
    }

    void aFailedStoreTakesNothingOffTheStockAndMayBeSavedAgain()
    {
        seedOrders();
        OldEntrySales *screen = openLoaded<OldEntrySales>();
        chooseOrder(screen, "wo-1", "WO-1");
        choosePayment(screen, "Cash");
        // Every insert is refused from here until clearFailures is called.
        server->failPath("POST", "sales_insert", 500);
        QSignalSpy finished(screen, &OldEntrySales::saveFinished);
        ui::clickButton(screen, "SAVE");
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(ui::waitForSnackBar(screen), OldEntrySales::saveFailedMessage);
        QVERIFY(server->drainRequests());
        // The save stops at the first refusal and does not try the second line.
        QCOMPARE(server->requests("POST", "sales_insert").size(), 1);
        QVERIFY(server->requests("POST", "sales_to_update_Stock").isEmpty());
        // A failed save leaves the counter alone; it moves once the invoice is complete.
        QCOMPARE(screen->savedInvoiceCounter(), 1);
        QVERIFY(consoleLines.contains("Error inserting data: Error: Failed to insert data into the table"));

        server->clearFailures();
        QVERIFY(screen->saveButton()->isEnabled());
        ui::clickButton(screen, "SAVE");
        // The spy goes on counting from the failed save, so the second signal is the end of the
        // retry.
        QTRY_COMPARE(finished.size(), 2);
        QCOMPARE(finished.last().first().toBool(), true);
        QVERIFY(server->drainRequests());
        // Nothing was stored the first time, so two rows mean that the retry stored each line
        // once.
        QCOMPARE(server->rows("sales_invoice").size(), 2);
        QCOMPARE(server->requests("POST", "sales_to_update_Stock").size(), 2);
        QCOMPARE(files->preferences().currentInvoiceNumber(), 2);
    }

    void aSaveStoppedPartWayTakesNothingTwiceAndGoesOnUnderTheSameNumber()
    {
        OldEntrySales *screen = readyToSave();
        // The first line is stored; the data server refuses the second one. The stock is taken once every line
        // is stored, so nothing is taken yet.
        server->failPath("POST", "sales_insert", 500, {}, {.letThrough = 1});
        QSignalSpy finished(screen, &OldEntrySales::saveFinished);
        ui::clickButton(screen, "SAVE");
        QVERIFY(finished.wait());
        // One stored line out of two is still a failed save.
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(ui::waitForSnackBar(screen), OldEntrySales::saveFailedMessage);
        QVERIFY(server->drainRequests());
        QCOMPARE(server->rows("sales_invoice").size(), 1);
        QVERIFY(server->requests("POST", "sales_to_update_Stock").isEmpty());
        // The message tells which line is stored and under which number, so that the user knows
        // part of the invoice exists.
        QVERIFY2(screen->errorText().contains("Row 1 of the invoice is stored under " + thisMonth() + "001"),
                 qPrintable(screen->errorText()));
        QVERIFY2(screen->errorText().contains("row 2"), qPrintable(screen->errorText()));
        QCOMPARE(screen->savedInvoiceCounter(), 1);

        // SAVE again stores the rest of the same invoice, and takes every line's packs off the stock once.
        server->clearFailures();
        ui::clickButton(screen, "SAVE");
        QTRY_COMPARE(finished.size(), 2);
        QCOMPARE(finished.last().first().toBool(), true);
        QVERIFY(server->drainRequests());
        const QJsonArray stored = server->rows("sales_invoice");
        // The retry goes on after the stored line; starting over would list Cone 4 twice.
        QCOMPARE(values(stored, "itemName"), (QStringList{"Cone 4", "Cone 5"}));
        QCOMPARE(values(stored, "invoiceNo"), (QStringList{thisMonth() + "001", thisMonth() + "001"}));
        QCOMPARE(server->requests("GET", "get_invoice_no").size(), 2); // opening and the first SAVE only
        const QJsonArray stock = server->rows("finished_stock");
        // The stock is taken for both lines in the retry, including the one stored earlier: 10 - 3
        // = 7 and 10 - 2 = 8.
        QCOMPARE(stock.at(0).toObject().value("qty"), QJsonValue(7));
        QCOMPARE(stock.at(1).toObject().value("qty"), QJsonValue(8));
        QCOMPARE(files->preferences().currentInvoiceNumber(), 2);
        QVERIFY(screen->errorText().isEmpty());
    }

    // A stock update that fails is shown, and the next SAVE sends it again under its key: each line's packs are
    // taken once, whether the update was refused, cut before it was handled or cut after it was committed.
    void aFailedStockUpdateIsShownAndResumedOnce_data()
    {
        // The enum value is shifted by one so that 0 stays free for the plain refusal; the test
        // subtracts the 1 again.
        QTest::addColumn<int>("cut"); // 0: refused with 500; else the TestDataServer::Cut + 1
        QTest::newRow("refused") << 0;
        QTest::newRow("dropped before handling") << int(TestDataServer::Cut::BeforeHandling) + 1;
        QTest::newRow("dropped after commit") << int(TestDataServer::Cut::AfterHandling) + 1;
    }
    void aFailedStockUpdateIsShownAndResumedOnce()
    {
        QFETCH(int, cut);
        OldEntrySales *screen = readyToSave();
        // In all three cases the first line's stock update goes through and the second one fails,
        // so the retry has to tell the two apart.
        if (cut == 0)
            server->failPath("POST", "sales_to_update_Stock", 500, {}, {.letThrough = 1});
        else
            server->dropPath("POST", "sales_to_update_Stock", TestDataServer::Cut(cut - 1), {.letThrough = 1});
        QSignalSpy finished(screen, &OldEntrySales::saveFinished);
        ui::clickButton(screen, "SAVE");
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().first().toBool(), false);
        // The message names the line whose stock is still open. Both invoice lines are stored by
        // this time.
        QVERIFY2(screen->errorText().contains("the stock update of row 2"), qPrintable(screen->errorText()));
        QVERIFY(screen->saveButton()->isEnabled());

        server->clearFailures();
        ui::clickButton(screen, "SAVE");
        QTRY_COMPARE(finished.size(), 2);
        QCOMPARE(finished.last().first().toBool(), true);
        QVERIFY(server->drainRequests());
        // The retry sends no invoice line a second time, so two rows remain.
        QCOMPARE(server->rows("sales_invoice").size(), 2);
        const QJsonArray stock = server->rows("finished_stock");
        QCOMPARE(stock.at(0).toObject().value("qty"), QJsonValue(7));
        // In the case cut after the commit the server has already taken Cone 5's 2 packs. Taking
        // them again would leave 6 instead of 8.
        QCOMPARE(stock.at(1).toObject().value("qty"), QJsonValue(8));
    }

    // RESET while part of the invoice is stored asks whether to drop it; "Keep" stays on the entry, "Drop" takes
    // back what was stored (an order is invoiced once: its rest alone could not be entered afresh) and opens a
    // fresh entry.
    void resetAsksBeforeDroppingAPartlyStoredInvoice()
    {
        // The refused second insert below leaves the entry half stored, the state in which RESET
        // asks its longer question.
        OldEntrySales *screen = readyToSave();
        server->failPath("POST", "sales_insert", 500, {}, {.letThrough = 1});
        QSignalSpy finished(screen, &OldEntrySales::saveFinished);
        ui::clickButton(screen, "SAVE");
        QVERIFY(finished.wait());

        ui::clickButton(screen, "RESET");
        // The question names the number and the stored line, and says that dropping takes the
        // stored part back.
        QCOMPARE(ui::alertText("Confirmation"),
                 "Part of the invoice is stored under " + thisMonth() + "001 (row 1). Drop the invoice? What is stored "
                 "of it is taken back, with the stock it moved, and the invoice is entered afresh, whole.");
        ui::pressAlertButton("Confirmation", "Keep");
        ui::waitForNoAlert("Confirmation");
        // The same page is still on top after "Keep", so the rest of the invoice can be saved
        // later.
        QCOMPARE(ui::topPage(navigator.get()), screen);
        ui::clickButton(screen, "RESET");
        ui::pressAlertButton("Confirmation", "Drop");
        // Dropping involves the server before the new page comes, so the change of page is polled.
        QTRY_VERIFY(ui::topPage(navigator.get()) != screen);
        QCOMPARE(ui::topPage<OldEntrySales>(navigator.get())->rowCount(), 1);
        // The line that had been stored is gone again, which frees the order for a complete entry.
        QVERIFY(server->rows("sales_invoice").isEmpty());
    }

    void aFailedNumberReadAtSaveStoresNothing()
    {
        seedOrders();
        OldEntrySales *screen = openLoaded<OldEntrySales>();
        chooseOrder(screen, "wo-1", "WO-1");
        choosePayment(screen, "Cash");
        // The failure is set after the screen has opened, so the first read of the number succeeds
        // and the one made by SAVE is refused.
        server->failPath("GET", "get_invoice_no", 503);
        ui::clickButton(screen, "SAVE");
        QCOMPARE(ui::waitForSnackBar(screen), OldEntrySales::saveFailedMessage);
        QVERIFY(server->drainRequests());
        // The number has to be known before anything is stored. Falling back on the number shown
        // at opening could give two invoices the same one.
        QVERIFY(server->requests("POST", "sales_insert").isEmpty());
        QCOMPARE(screen->savedInvoiceCounter(), 1);
    }

    void resetOpensAFreshEntry()
    {
        seedOrders();
        OldEntrySales *screen = openLoaded<OldEntrySales>();
        chooseOrder(screen, "wo-1", "WO-1");
        ui::clickButton(screen, "RESET");
        // Nothing is stored yet, so the question is the short one and not the warning about a
        // partly stored invoice.
        QCOMPARE(ui::alertText("Confirmation"), QStringLiteral("Do you want to Reset?"));
        ui::pressAlertButton("Confirmation", "No");
        ui::waitForNoAlert("Confirmation");
        QCOMPARE(ui::topPage(navigator.get()), screen);
        ui::clickButton(screen, "RESET");
        ui::pressAlertButton("Confirmation", "Yes");
        // From here on the old pointer is compared as an address and not used, since the page it
        // named may be gone.
        QTRY_VERIFY(ui::topPage(navigator.get()) != screen);
        auto *fresh = ui::topPage<OldEntrySales>(navigator.get());
        // The order chosen before is not carried over: the new entry starts with an empty field
        // and one line.
        QCOMPARE(ui::field<QLineEdit>(fresh, OldEntrySales::orderNoLabel)->text(), QString());
        QCOMPARE(fresh->rowCount(), 1);
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here as well, or the program would not link.
CONEDESK_TEST_MAIN(TestOlderSalesEntry)
#include "test_older_sales_entry.moc"
