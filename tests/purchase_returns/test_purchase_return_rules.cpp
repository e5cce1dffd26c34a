/*
 * Checks the purchase return rules as plain functions, with no screen or data server: JSON records
 * and ReturnLine values go in, and the texts, numbers or writes that come out are compared. Most
 * checks come as a pair, where Qt Test calls the _data slot first and then runs its namesake once
 * per row, fetching the columns by name. No state is shared between the checks, so they can run in
 * any order. Dates are fixed in the checks, which keeps the expected numbers and times the same on
 * any day.
 */
#include "purchase_returns/purchase_return_rules.h"

#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace PurchaseReturnRules;

// saveChecks carries a QList of ReturnLine in a data column, and Qt Test needs a column's type to
// be known to the meta-type system.
Q_DECLARE_METATYPE(PurchaseReturnRules::ReturnLine)

// The purchase return entry's rules as plain functions: its number, the invoices it offers, a row's arithmetic,
// SAVE's checks in their order and the writes of a checked return.
class TestPurchaseReturnRules : public QObject
{
    Q_OBJECT

    static ReturnLine filledLine(const QString &code, const QString &qty, const QString &reason = QStringLiteral("Damage"))
    {
        // The total stays 59.00 whatever quantity is passed, since nothing here computes it; the
        // sums further down rely on that. With 10.0 as the bought quantity, a qty up to 10 is
        // within the limit.
        return ReturnLine{.prodCode = code, .prodName = QStringLiteral("CORE BOARD"), .unit = QStringLiteral("NOS"),
                          .qty = qty, .rate = QStringLiteral("12.5"), .amt = {}, .gst = QStringLiteral("18"),
                          .amtGST = {}, .total = QStringLiteral("59.00"), .reason = reason, .purchased = 10.0};
    }

private Q_SLOTS:
    void returnNumbers_data()
    {
        QTest::addColumn<QJsonArray>("records");
        QTest::addColumn<QString>("next"); // "" when none can be made

        // Builds stored returns in the given order, which matters because the next number is taken
        // from the end of the list.
        const auto numbers = [](QStringList texts) {
            QJsonArray records;
            for (const QString &text : texts)
                records << QJsonObject{{"preturnNo", text}};
            return records;
        };
        // The counter and the prefix come from different places: 041 is the last stored counter
        // and gives 042, while PR2612 comes from the date passed in, December 2026. A new month
        // therefore does not restart the counter at 001.
        QTest::newRow("counter runs on, prefix of today") << numbers({"PR2611/040", "PR2611/041"}) << "PR2612/042";
        // Three digits are a minimum width, filled up with zeros, not a limit.
        QTest::newRow("999 gives 1000, never cut") << numbers({"PR2611/999"}) << "PR2612/1000";
        // 003 stands after 007, so the answer is 004: the order of the records counts, not the
        // highest counter.
        QTest::newRow("the last record decides") << numbers({"PR2612/007", "PR2612/003"}) << "PR2612/004";
        QTest::newRow("no return yet") << QJsonArray() << "PR2612/001";
        // A stored number without a counter is passed over, never stopping a save nor repeating a number.
        QTest::newRow("a last number without counter") << numbers({"PR2612/005", "PR2612/0A1"}) << "PR2612/006";
        // With no usable counter in the whole list, numbering starts as if nothing were stored.
        QTest::newRow("only numbers without counter") << numbers({"PR2612/0A1"}) << "PR2612/001";
        QJsonArray nullLast = numbers({"PR2612/005"});
        // The key is present but holds JSON null, which must be passed over like a text without a
        // counter, back to 005.
        nullLast << QJsonObject{{"preturnNo", QJsonValue::Null}};
        QTest::newRow("a last number of null") << nullLast << "PR2612/006";
        QTest::newRow("a null number alone") << QJsonArray{QJsonObject{{"preturnNo", QJsonValue::Null}}} << "PR2612/001";
    }
    void returnNumbers()
    {
        QFETCH(QJsonArray, records);
        QFETCH(QString, next);
        // The fixed date is what makes PR2612 the expected prefix.
        QCOMPARE(nextReturnNumber(records, QDate(2026, 12, 16)), next);
    }

    void invoiceSuggestions_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("fieldText");
        QTest::addColumn<QStringList>("offered");

        // PI0007 has two purchase rows but is offered once. PI0008 is missing because both its
        // rows are reels, and PI0010 because it is already returned.
        QTest::newRow("prefix, letter case aside") << "pi" << "pi" << QStringList{"PI0007", "PI0009"};
        QTest::newRow("no match inside the number") << "0007" << "0007" << QStringList{};
        // One of its two products is written "gsm 120" in small letters and still counts as a reel
        // here, unlike in the row arithmetic, where letter case decides.
        QTest::newRow("an invoice of reels only is never offered") << "PI0008" << "PI0008" << QStringList{};
        // PI001 is a prefix of PI0010, yet the returned invoice stays hidden until the field holds
        // its whole number, as in the next row.
        QTest::newRow("a returned invoice only when it is the field's text") << "PI001" << "PI001" << QStringList{};
        QTest::newRow("the returned invoice as typed whole") << "PI0010" << "PI0010" << QStringList{"PI0010"};
        // An empty text is a prefix of every number, so it needs its own rule to offer nothing.
        QTest::newRow("nothing typed") << "" << "" << QStringList{};
    }
    void invoiceSuggestions()
    {
        QFETCH(QString, typed);
        QFETCH(QString, fieldText);
        QFETCH(QStringList, offered);
        const QList<QJsonObject> purchases{
            QJsonObject{{"invoiceNo", "PI0007"}, {"prodName", "CORE BOARD"}},
            QJsonObject{{"invoiceNo", "PI0007"}, {"prodName", "PASTE"}},
            QJsonObject{{"invoiceNo", "PI0008"}, {"prodName", "gsm 120"}},
            QJsonObject{{"invoiceNo", "PI0008"}, {"prodName", "GSM 140"}},
            QJsonObject{{"invoiceNo", "PI0009"}, {"prodName", "PASTE"}},
            QJsonObject{{"invoiceNo", "PI0010"}, {"prodName", "PASTE"}},
        };
        // Stored in small letters on purpose: a return must be matched to its invoice with letter
        // case aside, or PI0010 would be offered for PI001.
        const QList<QJsonObject> returned{QJsonObject{{"invoiceNo", "pi0010"}}};
        // The namespace is spelled out because this slot has the same name and would hide the
        // function under test.
        QCOMPARE(PurchaseReturnRules::invoiceSuggestions(purchases, returned, typed, fieldText), offered);
    }

    void reasons()
    {
        QCOMPARE(reasonSuggestions(""), (QStringList{"Mismatch", "Damage"}));
        // "MA" sits inside both words, misMAtch and daMAge, so reasons match anywhere in the word,
        // where invoice numbers match only from the start.
        QCOMPARE(reasonSuggestions("MA"), (QStringList{"Mismatch", "Damage"}));
        QCOMPARE(reasonSuggestions("dam"), (QStringList{"Damage"}));
        QCOMPARE(reasonSuggestions("x"), QStringList());
    }

    void rowArithmetic_data()
    {
        QTest::addColumn<QString>("prodName");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QStringList>("after"); // qty, amt, amtGST, total
        QTest::addColumn<QString>("refusal");

        // 4 x 12.5 = 50.00, 18% of that is 9.00, and together they make 59.00.
        QTest::newRow("4 x 12.5 at 18%") << "CORE BOARD" << "4" << "12.5" << QStringList{"4", "50.00", "9.00", "59.00"} << "";
        // An empty rate counts as 0, so the amounts become 0.00 rather than staying empty or
        // keeping their old values.
        QTest::newRow("no rate") << "CORE BOARD" << "4" << "" << QStringList{"4", "0.00", "0.00", "0.00"} << "";
        // The limit is applied before the arithmetic: 12 becomes 10.0, then 10 x 12.5 = 125.00,
        // plus 22.50 tax, gives 147.50. The other order would leave amounts for 12 beside a
        // quantity of 10.0.
        QTest::newRow("more than bought: set back to 10.0")
            << "CORE BOARD" << "12" << "12.5" << QStringList{"10.0", "125.00", "22.50", "147.50"}
            << "Quantity should be less than or equal to 10.0";
        // Equal to the bought quantity is allowed, and the text stays "10" as typed; only a
        // quantity set back is rewritten with a decimal.
        QTest::newRow("all that was bought") << "CORE BOARD" << "10" << "1" << QStringList{"10", "10.00", "1.80", "11.80"} << "";
        // The amounts 1, 2 and 3 come from the line itself and must survive the edit, even with a
        // rate of 99.
        QTest::newRow("a reel keeps its amounts, the check still holds")
            << "GSM 120" << "12" << "99" << QStringList{"10.0", "1", "2", "3"} << "Quantity should be less than or equal to 10.0";
        QTest::newRow("a small gsm is no reel") << "gsm 120" << "2" << "1" << QStringList{"2", "2.00", "0.36", "2.36"} << "";
    }
    void rowArithmetic()
    {
        QFETCH(QString, prodName);
        QFETCH(QString, qty);
        QFETCH(QString, rate);
        QFETCH(QStringList, after);
        QFETCH(QString, refusal);
        // The old amounts lack two decimals, so a computed amount can never be mistaken for one
        // left alone.
        const ReturnLine line{.prodCode = "CB7", .prodName = prodName, .qty = qty, .rate = rate, .amt = "1", .gst = "18",
                              .amtGST = "2", .total = "3", .purchased = 10.0};
        QString said;
        const ReturnLine edited = afterFigureEdit(line, &said);
        QCOMPARE((QStringList{edited.qty, edited.amt, edited.amtGST, edited.total}), after);
        QCOMPARE(said, refusal);
    }

    void boughtQuantityWrittenAsADouble()
    {
        QCOMPARE(checkQuantity("3", 2.5).refusal, QStringLiteral("Quantity should be less than or equal to 2.5"));
        // Without a known bought quantity there is no limit, and the typed text passes unchanged.
        QCOMPARE(checkQuantity("3", std::nullopt).qty, QStringLiteral("3"));
    }

    void figureCells_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("digits") << "12" << "12";
        QTest::newRow("one point") << "12.5" << "12.5";
        // The whole cell is emptied, not just the extra point dropped, so no figure the user did
        // not mean is kept.
        QTest::newRow("a second point empties") << "12.5." << "";
        QTest::newRow("a letter empties") << "12.5a" << "";
        QTest::newRow("a leading point") << ".5" << ".5";
    }
    void figureCells()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(figureCell(typed), kept);
    }

    void grandTotalIsTheRowsTotals()
    {
        QList<ReturnLine> lines{filledLine("A", "1"), filledLine("B", "1"), filledLine("C", "1")};
        // The sum is 59.00 + 100.5 + 0 = 159.50: a total that is no number counts as 0 here,
        // whereas summedTotals refuses it.
        lines[1].total = "100.5";
        lines[2].total = "x";
        QCOMPARE(grandTotal(lines), QStringLiteral("159.50"));
        QCOMPARE(grandTotal({}), QStringLiteral("0.00"));
    }

    // A return's view totals its rows and takes the total off the purchase's as the decimals they are: as doubles
    // 0.1 + 0.2 showed 0.30000000000000004 and 150.50 less 2.675 showed 147.82.
    void returnTotalsAreDecimals_data()
    {
        // The two results are written differently: the returned total keeps its own decimals, with
        // at least one, while the remaining amount is rounded to two.
        QTest::addColumn<QStringList>("totals");
        QTest::addColumn<QString>("purchased");
        QTest::addColumn<QString>("returned");
        QTest::addColumn<QString>("remaining");
        // 0.305 less 0.3 leaves exactly 0.005, which rounds up to 0.01; a slight error in a double
        // could tip it to 0.00.
        QTest::newRow("0.1 + 0.2") << QStringList{"0.1", "0.2"} << "0.305" << "0.3" << "0.01";
        // The exact difference is 147.825, a half that must round up to 147.83.
        QTest::newRow("150.50 less 2.675") << QStringList{"2.675"} << "150.50" << "2.675" << "147.83";
        QTest::newRow("0.1 three times") << QStringList{"0.1", "0.1", "0.1"} << "1" << "0.3" << "0.70";
        QTest::newRow("0.7 seven times") << QStringList{"0.7", "0.7", "0.7", "0.7", "0.7", "0.7", "0.7"} << "4.905"
                                          << "4.9" << "0.01";
        // Spaces around a stored total are ignored, so " 50 " adds 50 and the sum is 150.5.
        QTest::newRow("100.5 and 50") << QStringList{"100.5", " 50 "} << "500.25" << "150.5" << "349.75";
        // More returned than bought gives a negative remainder; it is not held at zero.
        QTest::newRow("whole, with a point") << QStringList{"150"} << "100" << "150.0" << "-50.00";
        QTest::newRow("a purchase total that is no number counts 0") << QStringList{"1.5"} << "n/a" << "1.5" << "-1.50";
    }
    void returnTotalsAreDecimals()
    {
        QFETCH(QStringList, totals);
        QFETCH(QString, purchased);
        QJsonArray rows;
        for (const QString &total : totals)
            rows << QJsonObject{{"total", total}};
        const std::optional<ExactAmount> returned = summedTotals(rows);
        QVERIFY(returned);
        QTEST(returnTotalText(*returned), "returned");
        // Only the first row's grandTotal may count. If the rows were summed or the last one
        // taken, the 999 would show in the remainder.
        const ExactAmount bought = purchaseTotal(QJsonArray{QJsonObject{{"grandTotal", purchased}},
                                                            QJsonObject{{"grandTotal", "999"}}});
        QTEST(remainingText(bought, *returned), "remaining");
    }

    void aReturnTotalThatIsNoNumberIsRefused()
    {
        QString bad;
        // One bad total refuses the whole sum, although the first row is fine, and the offending
        // text is handed back through the second argument.
        QVERIFY(!summedTotals(QJsonArray{QJsonObject{{"total", "1"}}, QJsonObject{{"total", "1,5"}}}, &bad));
        QCOMPARE(bad, QStringLiteral("1,5"));
        QVERIFY(!summedTotals(QJsonArray{QJsonObject{{"total", "inf"}}}));
        QVERIFY(!summedTotals(QJsonArray{QJsonObject{{"total", "1e20"}}, QJsonObject{{"total", "1e20"}}}));
        // No rows is a valid sum of zero, not a refusal, so the optional holds a value and may be
        // dereferenced.
        QCOMPARE(returnTotalText(*summedTotals(QJsonArray{})), QStringLiteral("0.0"));
        QCOMPARE(returnTotalText(purchaseTotal(QJsonArray{})), QStringLiteral("0.0"));
    }

    void wholeQuantities_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<qint64>("whole"); // -1: refused
        QTest::newRow("whole") << "10" << qint64(10);
        // checkQuantity writes a quantity it has set back as "10.0", so SAVE must take that form
        // as the whole number 10.
        QTest::newRow("as the check writes it") << "10.0" << qint64(10);
        QTest::newRow("fractional") << "2.5" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("a point alone") << "." << qint64(-1);
    }
    void wholeQuantities()
    {
        QFETCH(QString, qty);
        QFETCH(qint64, whole);
        // -1 stands for an empty optional and is not the whole quantity of any row here, so a
        // refusal cannot pass for a result.
        QCOMPARE(wholeQuantity(qty).value_or(-1), whole);
    }

    // The checks in their order: the first failing one is told, and each later one only once those before pass.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("invoiceNo");
        QTest::addColumn<QList<ReturnLine>>("lines");
        QTest::addColumn<QString>("refusal");

        // Each of these lines has one thing wrong, so the refusal told points to one check.
        ReturnLine noReason = filledLine("CB7", "2", "");
        ReturnLine noCode = filledLine("", "2");
        ReturnLine part = filledLine("CB7", "2.5");
        // The line also lacks a reason, which shows that the returned invoice is looked at first.
        QTest::newRow("returned invoice before anything else")
            << "PI0010" << QList<ReturnLine>{noReason} << "* Invoice Number already exists";
        QTest::newRow("a quantity without reason") << "PI0007" << QList<ReturnLine>{filledLine("CB7", "1"), noReason}
                                                   << "* Please fill all fields ";
        // Both the number and the rows are missing, and the number is told first; with a number
        // given, the same empty list is an invalid invoice, as below.
        QTest::newRow("an empty invoice without rows") << "" << QList<ReturnLine>{} << "* Enter Invoice Number ";
        QTest::newRow("a row without product") << "PI0007" << QList<ReturnLine>{noCode} << "* Invalid Invoice Number";
        QTest::newRow("an invoice without rows") << "PI0007" << QList<ReturnLine>{} << "* Invalid Invoice Number";
        QTest::newRow("a part of a unit") << "PI0007" << QList<ReturnLine>{part}
                                          << "* Quantity of CB7 must be a whole number";
        // The line's amt and amtGST are empty and the form names no supplier, so neither holds up
        // a save.
        QTest::newRow("all filled") << "PI0007" << QList<ReturnLine>{filledLine("CB7", "10.0")} << "";
    }
    void saveChecks()
    {
        QFETCH(QString, invoiceNo);
        QFETCH(QList<ReturnLine>, lines);
        QFETCH(QString, refusal);
        const QList<QJsonObject> returned{QJsonObject{{"invoiceNo", "PI0010"}}};
        QCOMPARE(saveRefusal(ReturnForm{.invoiceNo = invoiceNo, .lines = lines}, returned), refusal);
    }

    // The rows read by a bill number that are the shown supplier's bill; all of them while no supplier is known.
    void billRowsOfTheSupplier_data()
    {
        QTest::addColumn<QVariant>("supCode"); // a QString, or nothing
        QTest::addColumn<QStringList>("products");
        QTest::newRow("the first supplier's") << QVariant(QStringLiteral("S001")) << QStringList{"CB7", "PX"};
        QTest::newRow("the second supplier's") << QVariant(QStringLiteral("S002")) << QStringList{"CB9"};
        // A known supplier without rows gets none; falling back to all rows is kept for when no
        // supplier is known.
        QTest::newRow("a supplier without rows") << QVariant(QStringLiteral("S003")) << QStringList{};
        QTest::newRow("no supplier known") << QVariant() << QStringList{"CB7", "CB9", "PX"};
    }
    void billRowsOfTheSupplier()
    {
        QFETCH(QVariant, supCode);
        QFETCH(QStringList, products);
        // The second supplier's row lies between the first one's two, so the filter must look past
        // it and keep the order read.
        const QJsonArray read{QJsonObject{{"supCode", "S001"}, {"prodCode", "CB7"}},
                              QJsonObject{{"supCode", "S002"}, {"prodCode", "CB9"}},
                              QJsonObject{{"supCode", "S001"}, {"prodCode", "PX"}}};
        QStringList kept;
        // An invalid QVariant in the column stands for "no supplier known", which is different
        // from a supplier code that is empty.
        const std::optional<QString> code = supCode.isValid() ? std::optional<QString>(supCode.toString()) : std::nullopt;
        for (const QJsonObject &row : billRows(read, code))
            kept << row.value("prodCode").toString();
        QCOMPARE(kept, products);
    }

    // Two rows: for each the return row (the first takes the number before any stock moves), the stock decrease and
    // the returned quantity, then the return total: seven writes, the quantity as a whole number, the return's own
    // total in every one, the supplier naming the bill in both purchase updates.
    void writesOfATwoRowReturn()
    {
        // The slash and the space in the invoice number are there to test the path, where they
        // must become %2F and %20; a bare slash would split the number into two path segments. The
        // grand total is that of two filled lines, 2 x 59.00 = 118.00.
        const ReturnForm form{.invoiceNo = "PI/7 A", .supCode = "S001", .supName = "Reel House", .supAddress = "Salem",
                              .supMobile = "9123456789", .pincode = "636001", .grandTotal = "118.00",
                              .lines = {filledLine("CB7", "10.0"), filledLine("PX", "2")},
                              .openedAt = QDateTime(QDate(2026, 12, 16), QTime(9, 30, 5, 120))};
        const QList<MultiRowSave::Write> writes = returnWrites(form, "PR2612/042");
        QStringList paths;
        for (const MultiRowSave::Write &write : writes)
            paths << QString::fromLatin1(write.verb) + QLatin1Char(' ') + write.path;
        // The order fixes the indexes used below: 0 to 2 belong to the first row, 3 to 5 to the
        // second, and 6 is the return total.
        QCOMPARE(paths, (QStringList{"POST purchase_ret_item", "POST updateRawMaterial", "POST updateReturnQty",
                                     "POST purchase_ret_item", "POST updateRawMaterial", "POST updateReturnQty",
                                     "PUT returnTotal_update/PI%2F7%20A"}));
        const QJsonObject decrease = QJsonDocument::fromJson(writes.at(1).body).object();
        // The stock decrease carries the JSON number 10, while the return row below keeps the text
        // "10.0" of the same line.
        QCOMPARE(decrease.value("qty"), QJsonValue(10));
        // The time is the form's openedAt, down to the milliseconds, not the moment of saving.
        QCOMPARE(decrease.value("modifyDate"), QJsonValue("2026-12-16 09:30:05.120"));
        const QJsonObject row = QJsonDocument::fromJson(writes.at(0).body).object().value("dataToInsertPurchaseReturnItem").toObject();
        QCOMPARE(row.value("preturnNo"), QJsonValue("PR2612/042"));
        QCOMPARE(row.value("qty"), QJsonValue("10.0"));
        QCOMPARE(row.value("grandTotal"), QJsonValue("118.00"));
        // A field added to or dropped from the return row changes this count, so such a change has
        // to be made here too.
        QCOMPARE(row.keys().size(), 19);
        const QJsonObject returned = QJsonDocument::fromJson(writes.at(5).body).object();
        QCOMPARE(returned.value("returnQty"), QJsonValue(2));
        QCOMPARE(returned.value("returnTotal"), QJsonValue("118.00"));
        QCOMPARE(returned.value("supCode"), QJsonValue("S001"));
        // The whole body is compared, so an additional field fails as well as a missing one.
        QCOMPARE(QJsonDocument::fromJson(writes.at(6).body).object(),
                 (QJsonObject{{"returnTotal", "118.00"}, {"supCode", "S001"}}));
    }
};

// The moc file is included after it because a class with Q_OBJECT that is declared in a .cpp file
// needs its generated code in the same translation unit.
CONEDESK_TEST_GUILESS_MAIN(TestPurchaseReturnRules)
#include "test_purchase_return_rules.moc"
