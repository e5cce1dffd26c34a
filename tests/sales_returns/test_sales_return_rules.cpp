/*
 * Checks the rules behind a sales return entry by feeding them hand-made invoice lines and stored
 * rows and comparing the results as text. The helpers build loaded lines, which the tests pass
 * through the quantity and GST edits, the grand total, the save checks and finally the list of
 * requests a return would send. Those requests are only inspected here, not sent. Qt Test runs
 * each slot ending in _data before the slot of the same name and then calls that slot once per
 * row, so the QFETCH names and types must match the columns. The tests share no state and can run
 * in any order.
 */
#include "sales_returns/sales_return_rules.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace SalesReturnRules;

namespace {
// A line as loaded: 4 INCH of group CONE, rate 2.5, 100 cones a pack, 4 packs sold, GST 18.
Line soldLine(const QString &qty = QStringLiteral("4"))
{
    // The amounts follow from these cells: 2.5 x 100 x 4 = 1000.00, 18 per cent of it is 180.00,
    // and the total is 1180.00. Many expected values below rest on these figures, so a change here
    // moves them all.
    return loadedLine(QJsonObject{{"itemGroup", "CONE"}, {"itemName", "4 INCH"}, {"rate", "2.5"}, {"unit", "100"},
                                  {"qty", qty}, {"gst", "18"}});
}
QJsonArray invoiceRows(const QStringList &numbers)
{
    QJsonArray rows;
    for (const QString &number : numbers)
        rows.append(QJsonObject{{"invoiceNo", number}, {"custCode", "C-" + number}});
    return rows;
}
ReturnHeader header()
{
    return {.date = "2026-12-16 10:05:09.123", .invoiceNo = "IN2612/001", .custCode = "C001",
            .grandTotal = "1180.00", .pincode = "638001"};
}
Line itemLine(const QString &group, const QString &name, const QString &qty)
{
    // Nine are sold so that the small quantities the tests ask for stay within the invoice; a
    // larger one would be refused and the line would not carry it. The edit comes last and brings
    // the amounts in step with the quantity.
    Line line = soldLine("9");
    line[ItemGroup] = group;
    line[ItemName] = name;
    return quantityEdited(line, qty).line;
}
} // namespace

// The rules of the sales return entry as plain functions.
class TestSalesReturnRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void returnNumbers_data()
    {
        // The year and month come from today and the counter from the last stored number:
        // SR2412/041 on 6 January 2025 gives SR2501/042. The counter does not restart with the
        // month or the year.
        QTest::addColumn<QJsonArray>("stored");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("next"); // "" when none can be derived
        QTest::newRow("the counter runs on into a new year") << QJsonArray{QJsonObject{{"salRetNo", "SR2412/041"}}}
                                                             << QDate(2025, 1, 6) << "SR2501/042";
        // Last means last in the array, not the newest month or the highest prefix. Taking
        // SR2501/009 instead would give SR2501/010.
        QTest::newRow("the last one stored counts")
            << QJsonArray{QJsonObject{{"salRetNo", "SR2501/009"}}, QJsonObject{{"salRetNo", "SR2412/041"}}}
            << QDate(2025, 1, 6) << "SR2501/042";
        // The counter is padded to three digits but not cut to them, so 999 is followed by 1000.
        QTest::newRow("past a thousand") << QJsonArray{QJsonObject{{"salRetNo", "SR2612/999"}}} << QDate(2026, 12, 1)
                                         << "SR2612/1000";
        // With nothing to count on from, the next number is empty; the first number of a series
        // comes from firstReturnNumber instead.
        QTest::newRow("none stored") << QJsonArray{} << QDate(2025, 1, 6) << "";
        QTest::newRow("a last number without a counter") << QJsonArray{QJsonObject{{"salRetNo", "SR25"}}}
                                                         << QDate(2025, 1, 6) << "";
    }
    void returnNumbers()
    {
        QFETCH(QJsonArray, stored);
        QFETCH(QDate, today);
        QFETCH(QString, next);
        QCOMPARE(nextReturnNumber(lastReturnNumber(stored), today).number, next);
        // The month is padded to two digits, so January 2025 gives SR2501/001. This depends on
        // today alone and is checked for every row, whatever is stored.
        QCOMPARE(firstReturnNumber(today), QStringLiteral("SR%1%2/001").arg(today.year() % 100).arg(today.month(), 2, 10, QLatin1Char('0')));
    }

    void loadedLineCarriesItsAmounts()
    {
        const Line line = soldLine();
        // A line is a row of text cells indexed by the column enumerators, and a loaded one
        // already has all of them, the computed ones included.
        QCOMPARE(line.size(), int(CellCount));
        QCOMPARE(line.at(Amount), QStringLiteral("1000.00"));
        QCOMPARE(line.at(GstAmount), QStringLiteral("180.00"));
        QCOMPARE(line.at(Total), QStringLiteral("1180.00"));
        QCOMPARE(line.at(InvoiceQty), QStringLiteral("4"));
        // The second line sells one pack: 250.00 plus 45.00 GST is 295.00, and 1180.00 + 295.00 =
        // 1475.00.
        QCOMPARE(grandTotal({line, soldLine("1")}), QStringLiteral("1475.00"));
        QCOMPARE(grandTotal({}), QStringLiteral("0.00"));
    }

    // A quantity above what the invoice sold is refused and put back, and the amounts follow the quantity the line
    // keeps; the GST cell takes what is typed.
    void edits_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("gst");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("cells"); // qty, gst, amount, GST amount, total
        QTest::newRow("lowered") << "2" << "18" << false << QStringList{"2", "18", "500.00", "90.00", "590.00"};
        QTest::newRow("raised above the invoice") << "7" << "18" << true
                                                  << QStringList{"4", "18", "1000.00", "180.00", "1180.00"};
        // An empty quantity is not refused while editing; it counts as 0 in the amounts. The save
        // checks are what stop it later.
        QTest::newRow("emptied") << "" << "18" << false << QStringList{"", "18", "0.00", "0.00", "0.00"};
        QTest::newRow("a GST below the quantity stays") << "4" << "2" << false
                                                        << QStringList{"4", "2", "1000.00", "20.00", "1020.00"};
        QTest::newRow("a GST that is no number counts 0") << "4" << "." << false
                                                          << QStringList{"4", ".", "1000.00", "0.00", "1000.00"};
    }
    void edits()
    {
        QFETCH(QString, qty);
        QFETCH(QString, gst);
        QFETCH(bool, refused);
        QFETCH(QStringList, cells);
        // The GST edit is applied to the line the quantity edit hands back, so a refused quantity
        // must still yield a complete line to go on with.
        const QuantityEdit edit = quantityEdited(soldLine(), qty);
        QCOMPARE(edit.refused, refused);
        const Line line = gstEdited(edit.line, gst);
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments. The sold quantity is compared on its own below, since no edit may
        // change it.
        QCOMPARE((QStringList{line.at(Qty), line.at(Gst), line.at(Amount), line.at(GstAmount), line.at(Total)}), cells);
        QCOMPARE(line.at(InvoiceQty), QStringLiteral("4"));
    }

    // The customer comes from the first sales row of exactly that number, letter case aside.
    void customerFill_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("custCode");
        QTest::newRow("the whole number") << "IN2612/010" << "C-IN2612/010";
        QTest::newRow("in lower case") << "in2612/010" << "C-IN2612/010";
        QTest::newRow("a part of a number") << "IN2612/01" << "";
        QTest::newRow("two numbers chosen") << "IN2612/010, IN2612/001" << "";
        QTest::newRow("nothing typed") << "" << "";
    }
    void customerFill()
    {
        QFETCH(QString, typed);
        QFETCH(QString, custCode);
        // IN2612/01X stands first so that a search by prefix for IN2612/01 would find a customer
        // where none is expected.
        const QJsonArray rows = invoiceRows({"IN2612/01X", "IN2612/010", "IN2612/001"});
        const std::optional<QJsonObject> row = customerRow(rows, typed);
        // No match comes back as an empty optional, which is compared as an empty customer code.
        QCOMPARE(row ? row->value("custCode").toString() : QString(), custCode);
    }

    void invoiceSuggestionsFollowTheLastPiece()
    {
        const QJsonArray rows = invoiceRows({"IN2612/001", "IN2612/010", "IN2612/001", "IN2611/004"});
        // The repeated IN2612/001 is offered once, and the higher number comes first although it
        // is stored between the two.
        QCOMPARE(invoiceSuggestions(rows, "in2612", {}), (QStringList{"IN2612/010", "IN2612/001"}));
        // Only the text after the last comma is matched, here in26, and a number already chosen is
        // left out of the offer.
        QCOMPARE(invoiceSuggestions(rows, "IN2612/010, in26", {"IN2612/010"}), (QStringList{"IN2612/001", "IN2611/004"}));
        QCOMPARE(invoiceSuggestions(rows, "", {}).size(), 3);
    }

    // The SAVE checks in their order: the first that fails is the error line.
    void saveChecks_data()
    {
        // Each row gets past the checks that come before the one it is meant for. The first row
        // breaks several at once to show that the missing invoice wins.
        QTest::addColumn<QString>("invoice");
        QTest::addColumn<QString>("custCode");
        QTest::addColumn<QStringList>("returned");
        QTest::addColumn<QStringList>("quantities"); // of two lines of 4 and 9 sold
        QTest::addColumn<QString>("refusal");
        const QStringList fine{"4", "9"};
        QTest::newRow("no invoice, whatever else is wrong") << "" << "" << QStringList{"in2612/001"} << QStringList{}
                                                            << "* Enter a Invoice Number ";
        QTest::newRow("no customer (two invoices chosen)") << "IN2612/001, IN2612/002" << "" << QStringList{} << fine
                                                           << "* Enter a Valid Invoice Number ";
        QTest::newRow("returned before, stored in lower case") << "IN2612/001" << "C001" << QStringList{"in2612/001"}
                                                               << fine << "* Invoice Number is already Returned";
        QTest::newRow("every line removed") << "IN2612/001" << "C001" << QStringList{"IN2612/002"} << QStringList{}
                                            << "* Enter a Sales return items ";
        QTest::newRow("nothing returned") << "IN2612/001" << "C001" << QStringList{} << QStringList{"0", "0"}
                                          << "* Enter a Sales return items ";
        // 10 is above the 9 sold on the second line. The accepted row at the end returns 9 there,
        // more than the first line's 4, so each line is held against its own sold quantity.
        QTest::newRow("the second line above its own invoice line") << "IN2612/001" << "C001" << QStringList{}
                                                                    << QStringList{"4", "10"}
                                                                    << "Return Qty is Greater than ordered Qty.";
        // The first line still makes the total more than zero, so the empty quantity is what gets
        // reported and not the lack of items.
        QTest::newRow("a line without a quantity") << "IN2612/001" << "C001" << QStringList{} << QStringList{"4", ""}
                                                   << "* Enter a whole Qty in every row";
        QTest::newRow("every line within its invoice line") << "IN2612/001" << "C001" << QStringList{} << fine << "";
    }
    void saveChecks()
    {
        QFETCH(QString, invoice);
        QFETCH(QString, custCode);
        QFETCH(QStringList, returned);
        QFETCH(QStringList, quantities);
        QFETCH(QString, refusal);
        QList<Line> lines;
        for (int i = 0; i < quantities.size(); ++i) {
            Line line = soldLine(i == 0 ? "4" : "9");
            // The line as it would stand had the entry not refused it: the quantity typed, over the sold one.
            line[Qty] = quantities.at(i);
            // The quantity was set straight into its cell, so the amounts have to be worked out
            // again. Without this, the row with two zeros would still total 1180.00 + 2655.00 =
            // 3835.00 instead of 0.00.
            lines << withAmounts(line);
        }
        QJsonArray returnedRows;
        for (const QString &number : returned)
            returnedRows.append(QJsonObject{{"invoiceNo", number}});
        const SaveCheck check{.invoiceText = invoice, .custCode = custCode, .returnedInvoices = returnedRows,
                              .grandTotal = grandTotal(lines), .lines = lines};
        QCOMPARE(saveRefusal(check), refusal);
    }

    // A GST cell that holds no number counts 0 per cent, and says why.
    void gstProblems_data()
    {
        QTest::addColumn<QString>("gst");
        QTest::addColumn<bool>("problem");
        QTest::newRow("a rate") << "18" << false;
        QTest::newRow("a decimal rate") << "2.5" << false;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("a point alone") << "." << true;
    }
    void gstProblems()
    {
        QFETCH(QString, gst);
        QFETCH(bool, problem);
        // Only whether there is a message is compared, so its wording can change freely.
        QCOMPARE(!SalesReturnRules::gstProblem(gst).isEmpty(), problem);
    }

    // A return row's date carries the opening moment to the millisecond, and the microseconds after it when
    // there are any.
    void dateText_data()
    {
        QTest::addColumn<int>("microseconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("microseconds") << 456 << "2024-12-14 10:05:09.123456";
        // The microseconds are written as three digits, 7 as 007; unpadded, the text would read as
        // a different fraction of a second.
        QTest::newRow("a few microseconds") << 7 << "2024-12-14 10:05:09.123007";
        QTest::newRow("none after the millisecond") << 0 << "2024-12-14 10:05:09.123";
    }
    void dateText()
    {
        QFETCH(int, microseconds);
        QFETCH(QString, text);
        const QDateTime at(QDate(2024, 12, 14), QTime(10, 5, 9, 123));
        // The call must name the namespace, because inside this class the slot dateText hides the
        // function of the same name.
        QCOMPARE(SalesReturnRules::dateText(SalesReturnRules::Moment{at, microseconds}), text);
        const SalesReturnRules::Moment now = SalesReturnRules::Moment::now();
        // The milliseconds are already in the date and time, so the remainder stays below 1000.
        // The clock check allows a minute so that a slow run does not fail.
        QVERIFY(now.microseconds >= 0 && now.microseconds < 1000);
        QVERIFY(qAbs(now.at.msecsTo(QDateTime::currentDateTime())) < 60000);
    }

    // The return rows first, then a booking per line (a PUT onto a held item or one an earlier line makes, a POST
    // for a new item), then the mark on the invoice.
    void writesOfAReturn()
    {
        // The lines cover the booking cases in turn: an item already held, a new item, the same
        // new item again, and a group that differs from the held one only in letter case and so
        // counts as new.
        const QList<Line> lines{itemLine("CONE", "4 INCH", "2"), itemLine("CONE", "5/8 INCH", "2"),
                                itemLine("CONE", "5/8 INCH", "3"), itemLine("cone", "4 INCH", "1")};
        const HeldDamage held{DamageStockRow{.itemGroup = "CONE", .itemName = "4 INCH", .qty = "10"}};
        const QList<MultiRowSave::Write> writes = returnWrites(header(), "SR2612/004", lines, held);
        QStringList sent;
        for (const MultiRowSave::Write &write : writes)
            sent << QString::fromLatin1(write.verb) + u' ' + write.path;
        // The slash in 5/8 INCH has to be sent as %2F, or it would split the item name into two
        // parts of the path.
        QCOMPARE(sent, (QStringList{"POST sales_returns", "POST sales_returns", "POST sales_returns", "POST sales_returns",
                                    "PUT damage/update/CONE/4%20INCH", "POST damage_entry",
                                    "PUT damage/update/CONE/5%2F8%20INCH", "POST damage_entry",
                                    "POST update_sales_salInvNo_Field"}));

        // This is the row of the second line: 2 packs make 500.00 plus 90.00 GST, so its total is
        // 590.00. The grand total is the header's 1180.00 as given, not the sum of these four
        // lines, which would be 2360.00.
        const QJsonObject row = QJsonDocument::fromJson(writes.at(1).body).object().value("dataToInsertSalesReturn").toObject();
        QCOMPARE(row.keys().size(), 17);
        QCOMPARE(row.value("salRetNo").toString(), QStringLiteral("SR2612/004"));
        QCOMPARE(row.value("saleInvNo").toString(), QStringLiteral("SR001"));
        QCOMPARE(row.value("grandtotal").toString(), QStringLiteral("1180.00"));
        QCOMPARE(row.value("salesQty").toString(), QString());
        QCOMPARE(row.value("total").toString(), QStringLiteral("590.00"));

        QCOMPARE(writes.at(4).contentType, QByteArray("application/json"));
        // The body carries the amount to add, 2, and not a new stock of 12. The bodies are
        // compared byte for byte, so spacing and key order count too; QJsonObject keeps its keys
        // sorted.
        QCOMPARE(writes.at(4).body, QByteArray(R"({"qtyIncrement":"2"})"));
        QCOMPARE(writes.at(5).body, QByteArray(R"({"dataToInsertdamage":{"itemGroup":"CONE","itemName":"5/8 INCH","qty":"2"}})"));
        QCOMPARE(writes.at(6).body, QByteArray(R"({"qtyIncrement":"3"})"));
        QCOMPARE(writes.at(8).body, QByteArray(R"({"invoiceNo":"IN2612/001","saleInvNo":""})"));
        // The row is the index of the line counted from 0, so the third line's booking carries 2.
        QCOMPARE(writes.at(6).row, 2);
        QCOMPARE(writes.at(6).part, bookingPart);
        QCOMPARE(writes.at(8).part, markPart);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
CONEDESK_TEST_GUILESS_MAIN(TestSalesReturnRules)
#include "test_sales_return_rules.moc"
