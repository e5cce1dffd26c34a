/*
 * Checks the rules that number orders, quotations and customers, and the look-ups that suggest,
 * match, sort and refuse values, by calling them directly on rows built in memory. The
 * table-driven tests come in pairs: the slot ending in _data fills the columns, and Qt Test then
 * runs the slot of the same name once per row. QFETCH reads a column by name and type, so both
 * slots of a pair must agree on them. The tests share no state, as each builds its own rows.
 */
#include "sales_orders/sales_order_rules.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QtTest>

using namespace SalesOrderRules;

namespace {
// Makes one row per value with a single field, keeping order and duplicates. It suits rules that
// read just that field; a rule that needs a second one must be given rows written out in full.
QList<Row> codes(const QStringList &values, const QString &key = QStringLiteral("custCode"))
{
    QList<Row> rows;
    for (const QString &value : values)
        rows.append(Row{{key, value}});
    return rows;
}
} // namespace

class TestOrderRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void orderNumbers_data()
    {
        QTest::addColumn<QVariant>("last"); // a null QVariant: no number returned
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("ok");
        const QDate december(2026, 12, 15);
        // An empty number is no error here: without a last number, ok stays true. The two failing
        // rows at the end expect the same empty text with ok false, so only ok() tells the cases
        // apart.
        QTest::newRow("none yet") << QVariant() << december << "" << true;
        QTest::newRow("same month") << QVariant("WO2612-041") << december << "WO2612-042" << true;
        // The year and month follow today's date while the counter runs on without a reset:
        // WO2611-009 in December 2026 gives WO2612-010, and the next row carries 120 to 121 across
        // the year.
        QTest::newRow("runs on into a new month") << QVariant("WO2611-009") << december << "WO2612-010" << true;
        QTest::newRow("runs on into a new year") << QVariant("WO2612-120") << QDate(2027, 1, 2) << "WO2701-121"
                                                 << true;
        // Three digits are the least width, not a limit: 999 + 1 is written as 1000, while 5 + 1
        // in the row below is padded to 006.
        QTest::newRow("past 999 keeps every digit") << QVariant("WO2612-999") << december << "WO2612-1000" << true;
        QTest::newRow("single-digit month") << QVariant("WO2612-005") << QDate(2027, 3, 1) << "WO2703-006" << true;
        // The tail 0x1 must not be taken for a hexadecimal 1, which would yield a believable
        // WO2612-002.
        QTest::newRow("counter not a number") << QVariant("WO2612-0x1") << december << "" << false;
        QTest::newRow("too short to hold a counter") << QVariant("WO26") << december << "" << false;
    }
    void orderNumbers()
    {
        QFETCH(QVariant, last);
        QFETCH(QDate, today);
        QFETCH(QString, expected);
        QFETCH(bool, ok);
        // The column is a QVariant so that a missing last number can be told from any text; a null
        // one becomes nullopt here.
        const std::optional<QString> lastNo = last.isNull() ? std::nullopt : std::optional(last.toString());
        const DerivedNumber derived = generateOrderId(lastNo, today);
        QCOMPARE(derived.number, expected);
        QCOMPARE(derived.ok(), ok);
    }

    void orderNumberSuggestionsLeaveOutInvoicedOrders_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("fieldText");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing typed") << "" << "" << QStringList{};
        QTest::newRow("any letter case, each number once") << "p" << "p" << QStringList{"PO-1", "po-3"};
        // An invoiced number is offered only when the field's text equals it exactly. Typing po-2
        // matches PO-2 in any letter case, but the exception for the field's own text regards
        // case, so po-2 in the field leaves the list empty in the next row.
        QTest::newRow("invoiced shown when it is the field's text") << "po-2" << "PO-2" << QStringList{"PO-2"};
        QTest::newRow("invoiced left out otherwise") << "po-2" << "po-2" << QStringList{};
        // Each number in the list has an O in it, in one case or the other, yet none begins with
        // it.
        QTest::newRow("begins with, not contains") << "O" << "O" << QStringList{};
    }
    void orderNumberSuggestionsLeaveOutInvoicedOrders()
    {
        QFETCH(QString, typed);
        QFETCH(QString, fieldText);
        QFETCH(QStringList, expected);
        // PO-1 is in twice to show that a repeat is listed once, and WO2612-001 must drop out when
        // p is typed.
        const QList<Row> orders = codes({"PO-1", "PO-2", "PO-1", "po-3", "WO2612-001"}, "orderNo");
        const QList<Row> invoiced = codes({"PO-2"}, "orderNo");
        QCOMPARE(orderNumberSuggestions(orders, invoiced, typed, fieldText), expected);
    }

    void typedNameFillsTheCustomer_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("address");
        QTest::newRow("no name fills nothing") << "" << false << "" << "";
        QTest::newRow("known customer") << "Arun Traders" << true << "C009" << "Erode";
        // Names match by exact case, so this counts as a new customer and gets the code after the
        // largest one held: C009 leads to C010. The empty name above gets no code at all.
        QTest::newRow("other letter case is a new customer") << "arun traders" << false << "C010" << "";
    }
    void typedNameFillsTheCustomer()
    {
        QFETCH(QString, name);
        QFETCH(bool, known);
        QFETCH(QString, code);
        QFETCH(QString, address);
        // The mobile is a double here and must come out as plain digits, with neither a fraction
        // nor an exponent.
        const QList<Row> customers{Row{{"custCode", "C001"}, {"custName", "Bala"}},
                                   Row{{"custCode", "C009"}, {"custName", "Arun Traders"}, {"custAddress", "Erode"},
                                       {"custMobile", 9123456780.0}}};
        const CustomerFill fill = customerFillByName(customers, name);
        QCOMPARE(fill.known, known);
        QCOMPARE(fill.custCode, code);
        QCOMPARE(fill.custAddress, address);
        QCOMPARE(fill.custMobile, known ? QStringLiteral("9123456780") : QString());
    }

    // The customer SAVE stores an order under, by the register as read at SAVE.
    void customerAtSaveFollowsTheRegisterAsItIsNow_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("storedUnder");
        QTest::addColumn<bool>("isNew");
        QTest::newRow("the customer of the code") << "C009" << "Arun Traders" << "C009" << false;
        QTest::newRow("a free code: a new customer under it") << "C010" << "Chitra" << "C010" << true;
        // C001 belongs to Bala, so Chitra can't be stored under it and takes the code after the
        // largest, C009.
        QTest::newRow("the code another customer holds: the next one") << "C001" << "Chitra" << "C010" << true;
        // A registered name outweighs the code passed in: C010 is free, but Arun Traders already
        // exists, so the order goes to C009 and no second customer is made.
        QTest::newRow("registered under its name meanwhile") << "C010" << "Arun Traders" << "C009" << false;
        // bala is not Bala, so the name is new; its code is then held by somebody else, which
        // again leads to C010.
        QTest::newRow("names compared exactly") << "C001" << "bala" << "C010" << true;
    }
    void customerAtSaveFollowsTheRegisterAsItIsNow()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, storedUnder);
        QFETCH(bool, isNew);
        const QList<Row> registered{Row{{"custCode", "C001"}, {"custName", "Bala"}},
                                    Row{{"custCode", "C009"}, {"custName", "Arun Traders"}}};
        const CustomerAtSave customer = customerAtSave(registered, code, name);
        QCOMPARE(customer.custCode, storedUnder);
        QCOMPARE(customer.isNew, isNew);
    }

    void customerNamesBeginWithTheTypedText()
    {
        // The last name contains the typed text but doesn't begin with it. The expected order also
        // rules out a sort that ignores letter case, since that would put arul before Arun.
        const QList<Row> customers = codes({"Arun Traders", "arul Mills", "Arun Traders", "Bala Arun"}, "custName");
        QCOMPARE(customerNamesStartingWith(customers, "aru"), (QStringList{"Arun Traders", "arul Mills"}));
        // Every name begins with an empty text, so this case has to be stopped explicitly or the
        // whole register would be offered.
        QCOMPARE(customerNamesStartingWith(customers, ""), QStringList{});
    }

    void firstNumberOfTheMonth()
    {
        // generateOrderId gives no number when there is no last one; this rule supplies a first
        // number from the date alone, with the month padded to two digits, as 02 in the second
        // check.
        QCOMPARE(firstOrderNoOfMonth(QDate(2026, 12, 15)), QStringLiteral("WO2612-001"));
        QCOMPARE(firstOrderNoOfMonth(QDate(2027, 2, 1)), QStringLiteral("WO2702-001"));
    }

    void quotationNumbers_data()
    {
        QTest::addColumn<QVariant>("last");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("ok");
        QTest::newRow("none yet") << QVariant() << "" << true;
        QTest::newRow("next") << QVariant("Q041") << "Q042" << true;
        // As with orders, the counter grows past three digits instead of wrapping. A quotation
        // number has no date part, so everything after the Q must be a number, which A12 is not.
        QTest::newRow("past 999") << QVariant("Q999") << "Q1000" << true;
        QTest::newRow("tail not a number") << QVariant("QA12") << "" << false;
    }
    void quotationNumbers()
    {
        QFETCH(QVariant, last);
        QFETCH(QString, expected);
        QFETCH(bool, ok);
        const std::optional<QString> lastNo = last.isNull() ? std::nullopt : std::optional(last.toString());
        const DerivedNumber derived = generateQuotationId(lastNo);
        QCOMPARE(derived.number, expected);
        QCOMPARE(derived.ok(), ok);
    }

    void customerCodes_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty register") << QStringList() << "C001";
        // Only C followed by three digits counts. C12 is too short and the tail of CX01 is no
        // number, so the largest is 9 and the next code C010, wherever C009 stands in the list.
        QTest::newRow("largest, not last") << QStringList{"C001", "C009", "C12", "CX01"} << "C010";
        // C0042 has four digits and is passed over; counting it would give C043 instead of C004.
        QTest::newRow("other lengths do not count") << QStringList{"C0042", "C003"} << "C004";
        QTest::newRow("lower-case c does not count") << QStringList{"c050", "C002"} << "C003";
        QTest::newRow("after C999") << QStringList{"C999"} << "C1000";
    }
    void customerCodes()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        QCOMPARE(nextCustomerCode(codes(existing)), expected);
    }

    void customerLookUpsAndSuggestions()
    {
        // Two customers share a name. The look-up must return the first, C001, and the suggestions
        // must show the name once, with that first code.
        const QList<Row> customers{Row{{"custName", "Arun Traders"}, {"custCode", "C001"}},
                                   Row{{"custName", "Bala Mills"}, {"custCode", "C002"}},
                                   Row{{"custName", "Arun Traders"}, {"custCode", "C007"}}};
        QCOMPARE(customerNamed(customers, "Arun Traders")->value("custCode").toString(), QStringLiteral("C001"));
        QVERIFY(!customerNamed(customers, "arun traders"));
        QCOMPARE(customerSuggestions(customers, "ARUN"), QStringList{"Arun Traders (C001)"});
        QCOMPARE(customerSuggestions(customers, "c002"), QStringList{"Bala Mills (C002)"});
        // Unlike customerNamesStartingWith, this search finds the text anywhere in the name: Bala
        // Mills matches a by its second letter. It also searches the code, as c002 shows above.
        QCOMPARE(customerSuggestions(customers, "a"), (QStringList{"Arun Traders (C001)", "Bala Mills (C002)"}));
        QVERIFY(customerSuggestions(customers, "").isEmpty());
        QCOMPARE(nameOfSuggestion(customers, "Bala Mills (C002)"), QStringLiteral("Bala Mills"));
    }

    void orderNumberGuards()
    {
        // The third record has no orderNo field, which the last check of this test relies on.
        const QList<Row> saved = codes({"PO-12A", "WO2612-001"}, "orderNo") + QList<Row>{Row{{"date", "x"}}};
        QVERIFY(numberListed(saved, "orderNo", "po-12a"));
        QVERIFY(numberListed(saved, "orderNo", "wo2612-001"));
        QVERIFY(!numberListed(saved, "orderNo", "PO-12"));
        // A record without a number compares as "null".
        QVERIFY(numberListed(saved, "orderNo", "NULL"));
    }

    void newestFirstSkipsUnreadableDates()
    {
        // Three date forms must be readable: a space with milliseconds, a T between date and time,
        // and a bare date. B has no date and D can't be read, so both are left out and counted as
        // skipped, which leaves C, A, E from newest to oldest.
        const QList<Row> rows{Row{{"orderNo", "A"}, {"date", "2026-12-01 10:00:00.000"}},
                              Row{{"orderNo", "B"}},
                              Row{{"orderNo", "C"}, {"date", "2026-12-10T08:00:00"}},
                              Row{{"orderNo", "D"}, {"date", "yesterday"}},
                              Row{{"orderNo", "E"}, {"date", "2026-11-30"}}};
        int skipped = 0;
        const QList<Row> sorted = newestFirst(rows, "date", &skipped);
        QStringList order;
        for (const Row &row : sorted)
            order << row.value("orderNo").toString();
        QCOMPARE(order, (QStringList{"C", "A", "E"}));
        QCOMPARE(skipped, 2);
    }

    void itemLists()
    {
        // Tube comes twice. One function sorts the distinct values, the other keeps the place
        // where each first appeared.
        const QList<Row> rows = codes({"Tube", "Cone", "Tube", "Box"}, "itemGroup");
        QCOMPARE(distinctSorted(rows, "itemGroup"), (QStringList{"Box", "Cone", "Tube"}));
        QCOMPARE(distinctInOrder(rows, "itemGroup"), (QStringList{"Tube", "Cone", "Box"}));
    }

    void refusedZeros_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("refused");
        QTest::newRow("0") << "0" << true;
        QTest::newRow("00") << "00" << true;
        // The rule compares the text rather than its value: 0 and 00 are refused, but 000 passes
        // although it is zero too.
        QTest::newRow("000 passes as typed") << "000" << false;
        QTest::newRow("10") << "10" << false;
        QTest::newRow("empty is a missing field, not a zero") << "" << false;
    }
    void refusedZeros()
    {
        QFETCH(QString, quantity);
        QFETCH(bool, refused);
        QCOMPARE(isRefusedZero(quantity), refused);
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestOrderRules)
#include "test_order_rules.moc"
