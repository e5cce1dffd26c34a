/*
 * Feeds the ChallanRules functions small literal inputs and compares what they return with the
 * exact numbers, messages, rows and texts expected. Many slots come in pairs: the one ending in
 * _data fills a table, and QtTest runs its partner once per row. The remaining slots carry their
 * cases in their own bodies. The helpers ahead of the class build stored number rows, a hand bill
 * that passes its checks and a short item line, so a case spells out just what it changes. The
 * class holds no fields, so no slot depends on another having run.
 */
#include "challans/challan_rules.h"

#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using ChallanRules::ItemLine;

// Makes ItemLine known to Qt's meta-type system, through which the addRule table passes its column
// of QList<ItemLine>. The macro specialises a Qt template, so it has to stay at global scope,
// outside the unnamed namespace below.
Q_DECLARE_METATYPE(ChallanRules::ItemLine)

namespace {

// Keeps the order of the given numbers, because nextNumber goes by the last row. An empty list
// gives an empty array, the "none stored" case.
QJsonArray numberRows(const QStringList &stored)
{
    QJsonArray rows;
    for (const QString &number : stored)
        rows.append(QJsonObject{{"dcNo", number}});
    return rows;
}

// Passes handBillRefusal as it stands, so a message in handBillChecks comes from the field that
// case changed. recordsSent also relies on the grand total given here.
ChallanRules::HandBillForm completeHandBill()
{
    return {.invoiceNo = "IN2503/001", .orderNo = "SO-1", .custName = "Abc Traders", .custAddress = "Salem",
            .pincode = "636001", .custMobile = "9876543210", .transNo = "AB12CD3456", .supplyPlace = "Salem",
            .grandTotal = "1180.0", .date = QDateTime(QDate(2025, 3, 5), QTime(0, 0))};
}

// The braces fill ItemLine by position: group, name and quantity, then four figures left null. The
// default quantity "3" is neither empty nor "0", so a line given just a group and a name passes
// the add rule.
ItemLine item(const QString &group, const QString &name, const QString &qty = QStringLiteral("3"))
{
    return ItemLine{group, name, qty, QString(), QString(), QString(), QString()};
}

} // namespace

// The challan entries' rules as tables: numbers, SAVE checks, the records sent, the look-ups and the item lines.
class TestChallanRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The counter runs on from the last number stored, whatever its month; the year and month are today's.
    void numbers_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("problem");
        // With nothing stored the counter starts at 1 and is padded to three digits: 2503 for
        // March 2025, then 001.
        QTest::newRow("none stored") << QStringList{} << QDate(2025, 3, 10) << "DC2503/001" << false;
        // The counter is read from the eighth character on: "117" gives 118, and January 2025
        // supplies the 2501 before it.
        QTest::newRow("a new year does not restart") << QStringList{"DC2412/117"} << QDate(2025, 1, 2) << "DC2501/118" << false;
        QTest::newRow("a thousand in full") << QStringList{"DC2503/999"} << QDate(2025, 3, 31) << "DC2503/1000" << false;
        // As text "DC2503/999" sorts after "DC2503/1000", so taking the greatest text would give
        // 1000 a second time. The last row gives 1000 + 1 = 1001.
        QTest::newRow("the last stored, not the greatest")
            << QStringList{"DC2503/999", "DC2503/1000"} << QDate(2025, 3, 31) << "DC2503/1001" << false;
        QTest::newRow("another month before") << QStringList{"DC2502/045"} << QDate(2025, 3, 1) << "DC2503/046" << false;
        QTest::newRow("a counter of 0") << QStringList{"DC2503/000"} << QDate(2025, 3, 1) << "DC2503/001" << false;
        // Four characters leave nothing at the eighth, and the answer is a problem with no number.
        // Starting again at 001 here could repeat a number already in use.
        QTest::newRow("too short to hold a counter") << QStringList{"DC25"} << QDate(2025, 3, 1) << "" << true;
        QTest::newRow("no whole number from the eighth character")
            << QStringList{"DC2503/X1"} << QDate(2025, 3, 1) << "" << true;
    }
    void numbers()
    {
        QFETCH(QStringList, stored);
        QFETCH(QDate, today);
        QFETCH(bool, problem);
        const CountedNumber::Next next = ChallanRules::nextNumber(numberRows(stored), today);
        QTEST(next.number, "next");
        // The table states whether a problem is told, not its wording, so the text may change
        // without touching the rows.
        QCOMPARE(!next.problem.isEmpty(), problem);
    }

    // A last row without a number counts as none.
    void aLastRowWithoutNumberCountsAsNone()
    {
        // The 004 in the row before is not looked back to, which would give 005; the result is the
        // 001 of an empty list.
        const QJsonArray rows{QJsonObject{{"dcNo", "DC2503/004"}}, QJsonObject{}};
        QCOMPARE(ChallanRules::nextNumber(rows, QDate(2025, 3, 1)).number, QStringLiteral("DC2503/001"));
    }

    // The two passing rows stretch the pattern: AB, 12, CD, 3456 at full length, and TN, 3, A, 1
    // with a single character in each later part. The refused rows break one part or another, or
    // the case of the letters.
    void transportPattern_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("passes");
        QTest::newRow("full length") << "AB12CD3456" << true;
        QTest::newRow("short") << "TN3A1" << true;
        QTest::newRow("three digits after the letters") << "AB123CD4" << false;
        QTest::newRow("no letters between the digits") << "AB1212345" << false;
        QTest::newRow("one leading letter") << "A12BC1" << false;
        QTest::newRow("too many digits at the end") << "AB12CD34567" << false;
        QTest::newRow("lower case") << "ab12cd3456" << false;
    }
    void transportPattern()
    {
        QFETCH(QString, text);
        QTEST(ChallanRules::isTransportNumber(text), "passes");
    }

    // The checks of the challan's SAVE in their order: only the first failing one speaks.
    void challanChecks_data()
    {
        QTest::addColumn<QString>("invoiceNo");
        QTest::addColumn<QString>("orderNo");
        QTest::addColumn<QString>("transNo");
        QTest::addColumn<QString>("supplyPlace");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("nothing given") << "" << "" << "" << "" << "* Enter a Invoice Number ";
        // The check sees the form and no sales rows, so the empty order number is what marks the
        // invoice as unknown. The later rows carry "SO-1" to get past this point.
        QTest::newRow("an invoice no sales row has") << "IN9" << "" << "" << "" << "* Enter a valid Invoice Number";
        QTest::newRow("no transport") << "IN1" << "SO-1" << "" << "" << "* Enter a Transport Number";
        QTest::newRow("a transport off the pattern") << "IN1" << "SO-1" << "AB123CD4" << "" << "* Enter a Valid Transport number";
        QTest::newRow("no place of supply") << "IN1" << "SO-1" << "AB12CD3456" << "" << "* Enter a Place of supply";
        QTest::newRow("all given") << "IN1" << "SO-1" << "AB12CD3456" << "Salem" << "";
    }
    void challanChecks()
    {
        QFETCH(QString, invoiceNo);
        QFETCH(QString, orderNo);
        QFETCH(QString, transNo);
        QFETCH(QString, supplyPlace);
        // The customer's name and mobile stay unset here, and "all given" still passes: this check
        // does not ask for them, while the hand bill's does.
        const ChallanRules::ChallanForm form{.invoiceNo = invoiceNo, .orderNo = orderNo, .transNo = transNo,
                                             .supplyPlace = supplyPlace};
        QTEST(ChallanRules::challanRefusal(form), "refusal");
    }

    // A row names the field to change in a complete form and the value to put there. The
    // "complete" row names none and shows that the untouched form is accepted.
    void handBillChecks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("complete") << "" << "" << "";
        QTest::newRow("no invoice, no name: the invoice speaks") << "invoice+name" << "" << "* Enter a Invoice Number ";
        QTest::newRow("no name") << "name" << "" << "* Enter a Customer/Company Name";
        QTest::newRow("no mobile") << "mobile" << "" << "* Enter a Customer Mobile Number ";
        QTest::newRow("nine digits") << "mobile" << "987654321" << "* Enter a Valid Mobile Number ";
        QTest::newRow("no transport") << "transport" << "" << "* Enter a Transport Number";
        QTest::newRow("transport off the pattern") << "transport" << "A12BC1" << "* Enter a Valid Transport number";
        QTest::newRow("no place") << "place" << "" << "* Enter a Place of supply";
    }
    void handBillChecks()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        ChallanRules::HandBillForm form = completeHandBill();
        // These two tests look for a part of the text, so that "invoice+name" empties both fields
        // in one case. The fields after them are compared whole, as no case combines them.
        if (field.contains("invoice"))
            form.invoiceNo = value;
        if (field.contains("name"))
            form.custName = value;
        if (field == "mobile")
            form.custMobile = value;
        if (field == "transport")
            form.transNo = value;
        if (field == "place")
            form.supplyPlace = value;
        QTEST(ChallanRules::handBillRefusal(form), "refusal");
    }

    // The challan and the hand-bill rows carry the form as checked, the picked date at midnight as text.
    void recordsSent()
    {
        const ChallanRules::ChallanForm form{.invoiceNo = "IN2503/001", .orderNo = "SO-1", .custCode = "C001",
                                             .custName = "Abc", .custMobile = "9876543210", .transNo = "AB12CD3456",
                                             .supplyPlace = "Salem", .grandTotal = "240.75",
                                             .date = QDateTime(QDate(2025, 3, 5), QTime(0, 0))};
        // The challan's number is handed in beside the form and is not one of its fields; it
        // appears in the body as dcNo.
        const JsonBody challan = ChallanRules::challanRecord(form, "DC2503/002").toBody();
        // The lists are compared in order, so a key that moves fails as well as one that is
        // missing. custAddress and pincode are present although the form above leaves them unset.
        QCOMPARE(challan.keys(), (QStringList{"dcNo", "invoiceNo", "date", "orderNo", "custCode", "custName", "custMobile",
                                              "custAddress", "pincode", "supplyPlace", "transNo", "grandTotal"}));
        QCOMPARE(challan.value("date"), QJsonValue("2025-03-05 00:00:00.000"));
        QCOMPARE(challan.value("dcNo"), QJsonValue("DC2503/002"));

        // One filled line and one untouched line go in, and both must come out as rows: an empty
        // line is not dropped.
        const QList<HandBillChallanRow> rows = ChallanRules::handBillRows(
            completeHandBill(), {ItemLine{"7-70", "CONE A", "3", "12.34", "1000", "180", "1180.0"}, ItemLine{}}, "DC2503/001");
        QCOMPARE(rows.size(), 2);
        const JsonBody empty = rows.at(1).toBody();
        QCOMPARE(empty.keys().size(), 18);
        QVERIFY(!empty.keys().contains("custCode"));
        // The untouched line's group and name travel as null, but its figures travel as empty
        // text. The two are different JSON values, so neither may be replaced by the other.
        QVERIFY(empty.value("itemGroup").isNull());
        QVERIFY(empty.value("itemName").isNull());
        for (const QString &key : {"qty", "rateperunit", "amount", "gstAmnt", "totalAmnt"})
            QCOMPARE(empty.value(key), QJsonValue(""));
        // The grand total comes from the form, so even the row without figures of its own carries
        // it.
        QCOMPARE(empty.value("grandTotal"), QJsonValue("1180.0"));
        QCOMPARE(rows.at(0).dcNo, rows.at(1).dcNo);
        QCOMPARE(rows.at(0).toBody().value("itemName"), QJsonValue("CONE A"));
    }

    // Suggestions: each invoice once in the order of its first row; one with a challan only when typed in full.
    void invoiceSuggestions()
    {
        // IN2503/001 stands twice to show that it is offered once. The last row has no invoice
        // number and must not add an empty suggestion.
        const QList<Row> sales{Row{{"invoiceNo", "IN2503/001"}}, Row{{"invoiceNo", "IN2503/002"}},
                               Row{{"invoiceNo", "IN2503/001"}}, Row{{"orderNo", "SO-9"}}};
        // The saved number is in lower case, so the checks below pass only if it is compared with
        // the sales rows without regard to case.
        const QList<Row> saved{Row{{"invoiceNo", "in2503/002"}}};
        QCOMPARE(ChallanRules::invoiceSuggestions(sales, saved, "in25", "IN25"), QStringList{"IN2503/001"});
        QCOMPARE(ChallanRules::invoiceSuggestions(sales, saved, "IN2503/002", "IN2503/002"), QStringList{"IN2503/002"});
        // Nothing typed offers nothing, rather than the whole list.
        QCOMPARE(ChallanRules::invoiceSuggestions(sales, saved, "", ""), QStringList{});
        QVERIFY(ChallanRules::alreadySaved(saved, "IN2503/002"));
        QVERIFY(!ChallanRules::alreadySaved(saved, "IN2503/001"));
        QCOMPARE(rowText(*ChallanRules::firstSalesRow(sales, "in2503/001"), "invoiceNo"), QStringLiteral("IN2503/001"));
        // One sales row has no invoice number; an empty search must not take that row as its
        // match.
        QVERIFY(!ChallanRules::firstSalesRow(sales, "").has_value());
    }

    // Customers by name or code, ignoring case; a name twice is offered once with its first code.
    void customerSuggestions()
    {
        // "Xyz" is found by "ab" through its code CAB2, which holds the letters in the middle, so
        // the match is not tied to the beginning.
        const QList<Row> customers{Row{{"custName", "Abc Traders"}, {"custCode", "C001"}},
                                   Row{{"custName", "Xyz"}, {"custCode", "CAB2"}},
                                   Row{{"custName", "Abc Traders"}, {"custCode", "C003"}}};
        QCOMPARE(ChallanRules::customerNames(customers, "ab"), (QStringList{"Abc Traders", "Xyz"}));
        QCOMPARE(ChallanRules::customerShown(customers, "Abc Traders"), QStringLiteral("Abc Traders (C001)"));
        QCOMPARE(ChallanRules::customerNames(customers, ""), QStringList{});
        // Finding a customer by name takes the whole name; one letter short gives no customer.
        QVERIFY(ChallanRules::customerByName(customers, "Abc Trader") == std::nullopt);
    }

    // The invoice's item cells: "N/A" for no group, empty for another missing or null value, the total with two
    // decimals.
    void itemCells()
    {
        QCOMPARE(ChallanRules::itemCells(Row{{"itemGroup", "7-70"}, {"itemName", "CONE A"}, {"qty", "10"}, {"rate", "0.45"},
                                             {"amtGST", "18.25"}, {"total", "120.5"}}),
                 (QStringList{"7-70", "CONE A", "10", "0.45  ", "18.25  ", "120.50"}));
        // A total that is no number leaves its cell empty, while the missing rate and GST still
        // show the two blanks that follow those figures.
        QCOMPARE(ChallanRules::itemCells(Row{{"total", "x"}}), (QStringList{"N/A", "", "", "  ", "  ", ""}));
        // The decimal stored, not its double: 2.675 is 2.68 and 1.005 is 1.01, where the doubles show 2.67 and 1.00.
        QCOMPARE(ChallanRules::itemCells(Row{{"total", "2.675"}}).last(), QStringLiteral("2.68"));
        // The value arrives here as a JSON number, not as text, and must round in the same way.
        QCOMPARE(ChallanRules::itemCells(Row{{"total", 1.005}}).last(), QStringLiteral("1.01"));
        QCOMPARE(ChallanRules::itemCells(Row{{"total", " 150.5 "}}).last(), QStringLiteral("150.50"));
        // An explicit null is treated like a missing key, and a quantity sent as the number 4 is
        // shown as "4".
        QCOMPARE(ChallanRules::itemCells(Row{{"itemGroup", QJsonValue::Null}, {"itemName", QJsonValue::Null}, {"qty", 4}}),
                 (QStringList{"N/A", "", "4", "  ", "  ", ""}));
    }

    // The saved challans as the entry keeps them: newest first by their date; one whose date cannot be read leaves
    // none and says which.
    void savedChallans_data()
    {
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QStringList>("invoices");
        QTest::addColumn<bool>("problem");
        // The invoices are numbered by position, so the result shows the order: IN2 of 5 March,
        // IN3 of 2 March, IN1 of 1 March. The third date has no time and is still read.
        QTest::newRow("newest first") << QStringList{"2025-03-01 10:00:00.000", "2025-03-05 00:00:00.000", "2025-03-02"}
                                      << QStringList{"IN2", "IN3", "IN1"} << false;
        QTest::newRow("none") << QStringList{} << QStringList{} << false;
        QTest::newRow("an unreadable date") << QStringList{"2025-03-01 10:00:00.000", "05-03-2025"} << QStringList{}
                                            << true;
    }
    void savedChallans()
    {
        QFETCH(QStringList, dates);
        QFETCH(QStringList, invoices);
        QFETCH(bool, problem);
        QJsonArray records;
        for (int i = 0; i < dates.size(); ++i)
            records.append(QJsonObject{{"invoiceNo", QStringLiteral("IN%1").arg(i + 1)}, {"date", dates.at(i)}});
        QString why;
        QStringList kept;
        for (const Row &row : ChallanRules::savedNewestFirst(records, &why))
            kept << row.value("invoiceNo").toString();
        QCOMPARE(kept, invoices);
        QCOMPARE(!why.isEmpty(), problem);
        // The reason has to quote the date that could not be read, so that the record can be
        // found.
        if (problem)
            QVERIFY2(why.contains("05-03-2025"), qPrintable(why));
    }

    // Line totals and the grand total in the shortest decimal form, empty or unreadable parts counting 0.
    void totals_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("gst");
        QTest::addColumn<QString>("total");
        QTest::newRow("whole") << "1000" << "180" << "1180.0";
        QTest::newRow("both empty") << "" << "" << "0.0";
        QTest::newRow("one part") << "500" << "" << "500.0";
    }
    void totals()
    {
        QFETCH(QString, amount);
        QFETCH(QString, gst);
        QTEST(ChallanRules::lineTotal(amount, gst), "total");
    }
    void grandTotal()
    {
        // Two lines of 1180.0 and one untouched line give 2360.0, the last counting 0. After the
        // first is deleted, 1180.0 remains.
        QList<ItemLine> lines{ItemLine{"G", "A", "1", "", "1000", "180", "1180.0"},
                              ItemLine{"G", "B", "1", "", "1000", "180", "1180.0"}, ItemLine{}};
        QCOMPARE(ChallanRules::grandTotal(lines), QStringLiteral("2360.0"));
        lines = ChallanRules::afterDelete(lines, 0);
        QCOMPARE(ChallanRules::grandTotal(lines), QStringLiteral("1180.0"));
    }

    // The add icon and what it refuses.
    void addRule_data()
    {
        // Offering the icon and refusing the add are separate answers. A line still missing its
        // name or quantity is not offered and has no message; a repeated item or a quantity of 0
        // is offered and then refused with one.
        QTest::addColumn<QList<ItemLine>>("lines");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a complete line") << QList<ItemLine>{item("G", "A")} << true << "";
        QTest::newRow("no quantity") << QList<ItemLine>{item("G", "A", "")} << false << "";
        QTest::newRow("no item name") << QList<ItemLine>{item("G", "")} << false << "";
        QTest::newRow("the last repeats an earlier item")
            << QList<ItemLine>{item("G", "A"), item("H", "B"), item("G", "A")} << true << "Already Exist the Products";
        QTest::newRow("same name, other group") << QList<ItemLine>{item("G", "A"), item("H", "A")} << true << "";
        QTest::newRow("zero quantity") << QList<ItemLine>{item("G", "A", "0")} << true << "Quantity cannot be 0";
    }
    void addRule()
    {
        QFETCH(QList<ItemLine>, lines);
        QTEST(ChallanRules::addOffered(lines, int(lines.size()) - 1), "offered");
        QTEST(ChallanRules::addRefusal(lines), "refusal");
        // The icon belongs to the last line, so an earlier one is not offered it even when
        // complete.
        if (lines.size() > 1)
            QVERIFY(!ChallanRules::addOffered(lines, 0));
    }

    // Deleting the only line keeps it with its figures; another line goes.
    void deleteRule()
    {
        // Group, name and quantity are emptied, while the rate and the three amounts stay as they
        // were.
        const ItemLine only{"G", "A", "3", "12.34", "1000", "180", "1180.0"};
        QCOMPARE(ChallanRules::afterDelete({only}, 0),
                 (QList<ItemLine>{ItemLine{"", "", "", "12.34", "1000", "180", "1180.0"}}));
        QCOMPARE(ChallanRules::afterDelete({item("G", "A"), item("G", "B"), item("G", "C")}, 1),
                 (QList<ItemLine>{item("G", "A"), item("G", "C")}));
    }

    // The item register's texts: each once, sorted by character code; a value that is no text refuses the list.
    void itemTexts()
    {
        QStringList texts;
        // The return value is the reason for a refusal, empty on success; the texts themselves
        // come back through the last argument.
        QCOMPARE(ChallanRules::distinctTexts(QJsonArray{QJsonObject{{"itemGroup", "b"}}, QJsonObject{{"itemGroup", "B"}},
                                                        QJsonObject{{"itemGroup", "b"}}},
                                             "itemGroup", texts),
                 QString());
        QCOMPARE(texts, (QStringList{"B", "b"}));
        QVERIFY(!ChallanRules::distinctTexts(QJsonArray{QJsonObject{{"itemGroup", 7}}}, "itemGroup", texts).isEmpty());
        QCOMPARE(ChallanRules::startingWith({"Cone A", "cup", "Box"}, "C"), (QStringList{"Cone A", "cup"}));
        // An empty beginning matches the whole list here, unlike the invoice and customer
        // suggestions, which then offer nothing.
        QCOMPARE(ChallanRules::startingWith({"Cone A", "Box"}, ""), (QStringList{"Cone A", "Box"}));
    }
};

// The Q_OBJECT class is declared in a source file, so the moc output has to be included after it;
// without that its meta-object code would be missing at link time.
CONEDESK_TEST_GUILESS_MAIN(TestChallanRules)
#include "test_challan_rules.moc"
