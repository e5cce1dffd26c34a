/*
 * Checks the purchasing rules by calling them with fixed values and comparing the returned texts,
 * figures and JSON bodies exactly. Helpers at the top build a supplier, an invoice and lines that
 * pass the SAVE checks, and the tests then spoil parts of them to reach a given message. Qt Test
 * runs a slot ending in _data first, then the slot of the same name without the suffix once per
 * row, with QFETCH reading the columns by name. The class has no fields, so the slots share
 * nothing and may run alone. Dates are passed in, so results do not depend on the clock.
 */
#include "purchasing/purchase_order_rules.h"
#include "purchasing/purchase_rules.h"
#include "purchasing/purchasing_rules.h"

#include "platform/formatting.h"
#include "support/test_main.h"

#include <QJsonObject>
#include <QtTest>

using PurchasingRules::Product;
using PurchasingRules::Supplier;

namespace {

// Passes the supplier checks of both entries, with a pincode of six digits and a mobile of ten.
// The save tests change a field of their own copy; a bad value here would stop the later checks
// from being reached.
Supplier registered()
{
    // Designated initialisers have to follow the order in which the struct declares its fields, so
    // reordering the struct breaks this and the helpers below.
    return Supplier{.supName = "Reel House", .supCode = "S001", .supAddress = "Salem", .pincode = "636001",
                    .supMobile = "9123456789"};
}

// The purchase date and the opening time fall on different days, 5 and 6 March, so a test on a
// stored body can tell which of the two was written. The purchase date has the day first. The
// total is a fixed 125 and does not follow the lines used with it.
PurchaseRules::Invoice invoiceOf(const Supplier &supplier)
{
    return PurchaseRules::Invoice{.poNo = "", .purchaseDate = "05-03-2025", .invoiceNo = "INV-7",
                                  .supplier = supplier, .payType = "", .charges = {}, .gstAmount = "",
                                  .grandTotal = 125, .opened = QDateTime(QDate(2025, 3, 6), QTime(9, 30))};
}

// The amount is worked out while the line is built: "10" at 12.5 gives "125.00". A test that
// changes the measure or rate afterwards leaves the old amount standing, so the check under test
// has to look at the changed field itself.
PurchaseRules::Line itemLine(const QString &code, const QString &qty)
{
    return PurchaseRules::Line{.prodCode = code, .prodName = "CORE BOARD", .unit = "NOS", .sNo = "",
                               .measure = qty, .rate = "12.5", .amount = PurchaseRules::lineAmount(qty, "12.5")};
}

// Reel lines share the code AB-1 and differ in sNo, so only the two together tell one reel from
// another. The measure is a weight here and may have decimals: 152.5 at 80 gives "12200.00".
PurchaseRules::Line reelLine(const QString &sNo, const QString &weight = "152.5")
{
    return PurchaseRules::Line{.prodCode = "AB-1", .prodName = "GSM 120 X", .unit = "KG", .sNo = sNo,
                               .measure = weight, .rate = "80", .amount = PurchaseRules::lineAmount(weight, "80")};
}

} // namespace

// The purchasing rules without a window: numbers and codes, the products a row takes, the SAVE checks of both
// entries in their order, the totals, and the rows and stock writes a purchase stores.
class TestPurchasingRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The digits before the slash come from today's date, not from the last number; only the
    // counter is carried on. It is padded to three digits but may grow wider.
    void orderNumbers_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("next"); // "-" for no number
        QTest::newRow("same month") << "PO2612/041" << QDate(2026, 12, 16) << "PO2612/042";
        QTest::newRow("the counter goes on into a new year") << "PO2612/041" << QDate(2027, 1, 2) << "PO2701/042";
        QTest::newRow("999 is followed by 1000") << "PO2612/999" << QDate(2026, 12, 16) << "PO2612/1000";
        QTest::newRow("a year before 2010 has one digit") << "PO0512/007" << QDate(2005, 12, 1) << "PO512/008";
        // "0x1" is three characters long and would read as 1 if the base were guessed from the
        // prefix, so the counter has to be read as plain decimal digits.
        QTest::newRow("counter that is no number") << "PO2612/0x1" << QDate(2026, 12, 16) << "-";
        QTest::newRow("too short") << "PO2612/" << QDate(2026, 12, 16) << "-";
    }
    void orderNumbers()
    {
        QFETCH(QString, last);
        QFETCH(QDate, today);
        QFETCH(QString, next);
        // A missing number becomes "-", which lets refused and accepted cases share one column.
        QCOMPARE(PurchaseOrderRules::nextNumber(last, today).value_or("-"), next);
    }

    // Only the last record of the list counts, even when an earlier one has a higher counter; none, or a null
    // number, is the month's first.
    void orderNumberFromTheLastRecord()
    {
        const QDate today(2026, 12, 16);
        QCOMPARE(PurchaseOrderRules::nextNumberAfter({}, today), std::optional<QString>("PO2612/001"));
        // The order of the list matters: 050 followed by 007 gives 008, so a caller that sorts the
        // records differently gets another number.
        QCOMPARE(PurchaseOrderRules::nextNumberAfter({QJsonObject{{"poNo", "PO2612/050"}}, QJsonObject{{"poNo", "PO2612/007"}}},
                                                     today),
                 std::optional<QString>("PO2612/008"));
        QCOMPARE(PurchaseOrderRules::nextNumberAfter({QJsonObject{{"poNo", QJsonValue::Null}}}, today),
                 std::optional<QString>("PO2612/001"));
    }

    // A code counts only as a capital S with exactly three digits. The next one is the largest
    // plus one, and gaps are not filled: S001, S002 and S010 give S011, not S003.
    void supplierCodes_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("next");
        QTest::newRow("none") << QStringList{} << "S001";
        QTest::newRow("the largest, not the last") << QStringList{"S012", "S007"} << "S013";
        QTest::newRow("other forms do not count") << QStringList{"S1", "S0001", "SX12", "s009", "S01"} << "S001";
        QTest::newRow("S010 after S001 and S002") << QStringList{"S001", "S002", "S010"} << "S011";
    }
    void supplierCodes()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, next);
        QCOMPARE(PurchasingRules::nextSupplierCode(codes), next);
    }

    // A new supplier keeps its code unless another desk registered that code meanwhile.
    void codeToRegister()
    {
        QCOMPARE(PurchasingRules::codeToRegister("S004", {"S001", "S003"}), QStringLiteral("S004"));
        // With S004 taken the result is one above the largest code in the list, the same as
        // nextSupplierCode gives for it.
        QCOMPARE(PurchasingRules::codeToRegister("S004", {"S001", "S004"}), QStringLiteral("S005"));
    }

    // The separator is a hyphen with a space on each side, which is why the code AB-1 keeps its
    // own hyphen and "AB-1-GSM" yields no product.
    void suggestions_data()
    {
        QTest::addColumn<QString>("suggestion");
        QTest::addColumn<QString>("code"); // "-" for no product
        QTest::addColumn<QString>("name");
        QTest::newRow("split at the first separator") << "AB-1 - GSM 120 X" << "AB-1" << "GSM 120 X";
        QTest::newRow("the rest is the name") << "C1 - A - B" << "C1" << "A - B";
        QTest::newRow("no separator") << "AB-1-GSM" << "-" << "";
    }
    void suggestions()
    {
        QFETCH(QString, suggestion);
        QFETCH(QString, code);
        QFETCH(QString, name);
        const std::optional<Product> product = PurchasingRules::productOfSuggestion(suggestion);
        QCOMPARE(product ? product->code : QStringLiteral("-"), code);
        // Without a product there is no name to compare, and reading through an empty optional is
        // undefined behaviour.
        if (product)
            QCOMPARE(product->name, name);
    }

    // The picked product has the code P1 in every row, so the code refusal appears only where
    // otherCodes holds P1. The name decides the kind: GSM in capitals marks a reel, and reels do
    // not mix with other products in one order.
    void productRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("otherCodes");
        QTest::addColumn<QString>("lastName"); // "" for nothing accepted yet
        QTest::addColumn<QString>("refusal");
        QTest::newRow("first pick") << "GSM 120" << QStringList{} << "" << "";
        QTest::newRow("code in another row") << "CORE" << QStringList{"P1"} << ""
                                             << "Product with code P1 already selected in another row!";
        QTest::newRow("a reel after another product") << "GSM 120" << QStringList{} << "CORE"
                                                     << "Product name mismatched Please check!";
        QTest::newRow("another product after a reel") << "CORE" << QStringList{} << "GSM 90"
                                                      << "Product name mismatched Please check!";
        QTest::newRow("small gsm is no reel") << "gsm paste" << QStringList{} << "CORE" << "";
        QTest::newRow("two reels") << "GSM 120" << QStringList{"P2"} << "GSM 90" << "";
    }
    void productRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, otherCodes);
        QFETCH(QString, lastName);
        QFETCH(QString, refusal);
        // With nothing accepted yet there is no kind to match. The code P0 differs from the picked
        // P1, so the last product can cause a refusal only through its name.
        const std::optional<Product> last =
            lastName.isEmpty() ? std::nullopt : std::optional<Product>(Product{"P0", lastName});
        QCOMPARE(PurchaseOrderRules::productRefusal(Product{"P1", name}, otherCodes, last), refusal);
    }

    // The order's SAVE checks, the first failing one shown.
    void orderSaveChecks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("message");
        QTest::newRow("all pass") << "" << "" << "40" << "";
        // The quantity is empty here and in the address case too, so two checks fail at once and
        // the supplier's message has to win over the table's.
        QTest::newRow("name") << "supName" << "" << "" << "* Enter a Supplier/Company Name";
        QTest::newRow("address before the table") << "supAddress" << "" << "" << "* Enter a Supplier Address";
        QTest::newRow("pincode empty") << "pincode" << "" << "40" << "* Enter a Supplier pincode";
        QTest::newRow("pincode of five") << "pincode" << "63600" << "40" << "* Enter a valid pincode";
        QTest::newRow("mobile empty") << "supMobile" << "" << "40" << "* Enter a Supplier Mobile";
        QTest::newRow("mobile of nine") << "supMobile" << "912345678" << "40" << "* Mobile number should be 10 digits";
        QTest::newRow("mobile of fifteen") << "supMobile" << "912345678901234" << "40"
                                           << "* Mobile number should be 10 digits";
        // The length is right, so counting characters is not enough; they have to be digits.
        QTest::newRow("ten letters are no mobile") << "supMobile" << "abcdefghij" << "40"
                                                   << "* Mobile number should be 10 digits";
        // An empty quantity is reported as an unfilled cell, and only a filled one reaches the
        // number check. Messages count rows from 1, so the second item is row 2.
        QTest::newRow("an empty cell") << "" << "" << "" << "* Fill all fields in the table";
        QTest::newRow("a quantity of 0") << "" << "" << "0" << "* Quantity of row 2 must be a whole number above 0";
    }
    void orderSaveChecks()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, qty);
        QFETCH(QString, message);
        Supplier supplier = registered();
        // An empty field name matches no branch and leaves the supplier valid, so only the
        // quantity can fail.
        if (field == "supName")
            supplier.supName = value;
        else if (field == "supAddress")
            supplier.supAddress = value;
        else if (field == "pincode")
            supplier.pincode = value;
        else if (field == "supMobile")
            supplier.supMobile = value;
        const QList<PurchaseOrderRules::ItemRow> rows{{"P1", "CORE", "NOS", "5"}, {"P2", "TUBE", "NOS", qty}};
        QCOMPARE(PurchaseOrderRules::saveRefusal(supplier, rows), message);
    }

    void orderRowsCarryTheOrder()
    {
        const PurchaseOrderRules::Order order{.poNo = "PO2612/001", .date = QDateTime(QDate(2026, 12, 16), QTime(9, 5)),
                                              .supName = "Reel House", .supCode = "S001", .deliveryDate = ""};
        const PurchaseOrderRow row = PurchaseOrderRules::orderRow(order, {"P1", "CORE", "NOS", "40"});
        // Comparing the text fixes the key order and the types as well: qty is the string "40",
        // and an empty delivery date is sent as "". A QJsonObject would sort its keys, so the body
        // has to keep its own order.
        QCOMPARE(row.toBody().toJson(),
                 QByteArray(R"({"deliveryDate":"","prodCode":"P1","prodName":"CORE","unit":"NOS","qty":"40",)"
                            R"("date":"2026-12-16 09:05:00.000","poNo":"PO2612/001","supName":"Reel House",)"
                            R"("supCode":"S001"})"));
    }

    // The purchase's SAVE checks in their order; the line checks look at every line before anything is sent.
    void purchaseSaveChecks_data()
    {
        // The mode is cast to PurchaseRules::Mode in the test; 3 goes with reel lines and 1 with
        // item lines. The change names the one part to spoil, and an empty change spoils nothing.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        // This passes although the lines add up to 125.00 + 50.00 = 175.00 and the invoice says
        // 125, so the check is not expected to compare the total with the lines.
        QTest::newRow("items pass") << 1 << "" << "";
        QTest::newRow("reels pass") << 3 << "" << "";
        QTest::newRow("purchase date") << 1 << "purchaseDate" << "* Enter a Purchase Date";
        QTest::newRow("invoice number") << 1 << "invoiceNo" << "* Enter a Invoice Number";
        QTest::newRow("supplier name") << 1 << "supName" << "* Enter a Supplier/Company Name";
        QTest::newRow("pincode of five") << 1 << "pincode" << "* Enter a valid pincode";
        QTest::newRow("mobile of eleven") << 1 << "supMobile" << "* Mobile number should be 10 digits";
        QTest::newRow("a line without rate") << 1 << "rate" << "* Fill all fields in the table";
        QTest::newRow("a reel without weight") << 3 << "weight" << "* Fill all fields in the table";
        // Whole quantities are asked of items only; a reel's measure of 152.5 passes above.
        QTest::newRow("a part quantity") << 1 << "partQty" << "* Quantity of row 2 must be a whole number";
        QTest::newRow("a weight that is no number") << 3 << "badWeight" << "* Weight of row 2 must be a number";
        QTest::newRow("a rate that is no number") << 1 << "badRate" << "* Rate of row 2 must be a number";
        QTest::newRow("a GST that is no number") << 1 << "badGst" << "* GST (%) must be a number";
        QTest::newRow("a charge that is no number") << 1 << "badCharge" << "* charge must be a number";
        QTest::newRow("a Dis that is no number") << 1 << "badDis" << "* Dis must be a number";
        QTest::newRow("a reel twice") << 3 << "twice" << "* Reel 101 of AB-1 is twice in the table";
        QTest::newRow("a reel in stock") << 3 << "inStock" << "* Reel 102 of AB-1 is already in stock";
    }
    void purchaseSaveChecks()
    {
        QFETCH(int, mode);
        QFETCH(QString, change);
        QFETCH(QString, message);
        Supplier supplier = registered();
        if (change == "supName")
            supplier.supName.clear();
        if (change == "pincode")
            supplier.pincode = "63600";
        if (change == "supMobile")
            supplier.supMobile = "91234567890";
        PurchaseRules::Invoice invoice = invoiceOf(supplier);
        if (change == "purchaseDate")
            invoice.purchaseDate.clear();
        if (change == "invoiceNo")
            invoice.invoiceNo.clear();
        if (change == "badGst")
            invoice.charges.gst = "18%";
        if (change == "badCharge")
            invoice.charges.charge = "ten";
        // "1.2.3", like the rate "." below, has only characters that a number may contain, so the
        // text must be read as a whole. An empty charge is no error.
        if (change == "badDis")
            invoice.charges.discount = "1.2.3";
        const bool reels = mode == 3;
        QList<PurchaseRules::Line> lines = reels ? QList{reelLine("101"), reelLine("102")}
                                                 : QList{itemLine("P1", "10"), itemLine("P2", "4")};
        if (change == "rate")
            lines[1].rate.clear();
        if (change == "weight")
            lines[1].measure.clear();
        if (change == "partQty")
            lines[1].measure = "2.5";
        if (change == "badWeight")
            lines[1].measure = "15x";
        if (change == "badRate")
            lines[1].rate = ".";
        // The stock holds reel 900 in this case, so only the comparison between the lines can
        // refuse it.
        if (change == "twice")
            lines[1].sNo = "101";
        // A stocked reel of AB-1 is passed in every case. Number 900 matches neither line, which
        // shows that an equal product code alone must not refuse a reel.
        const QList<QJsonObject> inStock{QJsonObject{{"prodCode", "AB-1"}, {"sNo", change == "inStock" ? "102" : "900"}}};
        QCOMPARE(PurchaseRules::saveRefusal(invoice, lines, PurchaseRules::Mode(mode), inStock), message);
    }

    // GST is taken on the sum of the amounts. The charge is added afterwards without GST, and Dis
    // is subtracted as an amount, not a percentage: 100 + 18 + 10 - 8 = 120.00.
    void totals_data()
    {
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("gst");
        QTest::addColumn<QString>("charge");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("gstAmount");
        QTest::addColumn<QString>("grandTotal");
        QTest::newRow("no charges") << QStringList{"125.00"} << "" << "" << "" << "" << "125.00";
        QTest::newRow("GST 18 on 100") << QStringList{"100.00"} << "18" << "" << "" << "18.0" << "118.00";
        QTest::newRow("and a charge of 10") << QStringList{"100.00"} << "18" << "10" << "" << "18.0" << "128.00";
        QTest::newRow("and Dis 8") << QStringList{"100.00"} << "18" << "10" << "8" << "18.0" << "120.00";
        // 12.5 × 5 / 100 = 0.625 keeps its three decimals, and the total 13.125 is shown as 13.13.
        // Rounding the GST first would store a different figure.
        QTest::newRow("GST that is no whole amount") << QStringList{"12.5"} << "5" << "" << "" << "0.625" << "13.13";
        // GST text that cannot be read gives "0.0", while an empty GST gives "" as in the first
        // row, so the two have to be kept apart.
        QTest::newRow("text that is no number counts 0") << QStringList{"40.00", "x"} << "y" << "" << "" << "0.0"
                                                          << "40.00";
        // As doubles 0.30 × 18 / 100 is 0.053999999999999996.
        QTest::newRow("GST of tenths, every decimal and no noise") << QStringList{"0.10", "0.20"} << "18" << "0.1" << ""
                                                                   << "0.054" << "0.45";
    }
    void totals()
    {
        QFETCH(QStringList, amounts);
        QFETCH(QString, gst);
        QFETCH(QString, charge);
        QFETCH(QString, discount);
        QFETCH(QString, gstAmount);
        QFETCH(QString, grandTotal);
        const PurchaseRules::Totals figures = PurchaseRules::totals(amounts, {gst, charge, discount});
        QCOMPARE(figures.gstAmount, gstAmount);
        // The total is compared as it is displayed, with two decimals, while the GST above is
        // already text and has to match in every digit.
        QCOMPARE(Formatting::amount(figures.grandTotal), grandTotal);
    }

    void lineAmounts()
    {
        QCOMPARE(PurchaseRules::lineAmount("10", "12.5"), QStringLiteral("125.00"));
        QCOMPARE(PurchaseRules::lineAmount("152.5", "80"), QStringLiteral("12200.00"));
        // An empty measure counts as 0 here, so a half-filled line still has an amount; refusing
        // such a line is left to the SAVE check.
        QCOMPARE(PurchaseRules::lineAmount("", "80"), QStringLiteral("0.00"));
    }

    // Numbers that start with the text, suiting the mode, once each, without the invoiced ones but the held one;
    // five at most.
    void poNumbersOffered_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QStringList>("offered");
        // 001 is ordered on two lines but offered once, 002 is left out as invoiced, and 007 would
        // be the sixth.
        QTest::newRow("items, letter case aside") << 1 << "po26" << "" << QStringList{"PO2612/001", "PO2612/003",
                                                                                      "PO2612/004", "PO2612/005",
                                                                                      "PO2612/006"};
        QTest::newRow("the invoiced one when held") << 1 << "PO2612/002" << "PO2612/002" << QStringList{"PO2612/002"};
        // The held text is only the beginning of 002 here. It has to equal the whole number before
        // an invoiced one is offered again.
        QTest::newRow("the invoiced one otherwise") << 1 << "PO2612/002" << "PO2612/00" << QStringList{};
        // 011 is missing because its product is "gsm 90" in small letters, which is no reel, just
        // as in the order's product check.
        QTest::newRow("reels") << 3 << "PO" << "" << QStringList{"PO2612/010"};
        QTest::newRow("nothing typed") << 1 << "" << "" << QStringList{};
    }
    void poNumbersOffered()
    {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(QString, held);
        QFETCH(QStringList, offered);
        QList<QJsonObject> lines;
        for (const char *number : {"PO2612/001", "PO2612/001", "PO2612/002", "PO2612/003", "PO2612/004",
                                   "PO2612/005", "PO2612/006", "PO2612/007"})
            lines << QJsonObject{{"poNo", number}, {"prodName", "CORE"}};
        lines << QJsonObject{{"poNo", "PO2612/010"}, {"prodName", "GSM 120"}}
              << QJsonObject{{"poNo", "PO2612/011"}, {"prodName", "gsm 90"}};
        // The purchase has its number in small letters and still marks PO2612/002 as invoiced, so
        // this comparison has to ignore letter case.
        const QList<QJsonObject> purchases{QJsonObject{{"poNo", "po2612/002"}}};
        QCOMPARE(PurchaseRules::poSuggestions(lines, purchases, typed, PurchaseRules::Mode(mode), held), offered);
    }

    // What the save stores: the item line in its keys and types; the stock once per product, quantities added,
    // added to a product in stock and made for another.
    void purchaseRowsAndStock()
    {
        PurchaseRules::Invoice invoice = invoiceOf(registered());
        invoice.grandTotal = 1180;
        const PurchaseRow row = PurchaseRules::purchaseRow(invoice, itemLine("P1", "10"), PurchaseRules::Mode::Items);
        const JsonBody body = row.itemBody();
        QCOMPARE(body.value("purchaseDate"), QJsonValue("2025-03-05"));
        QCOMPARE(body.value("date"), QJsonValue("2025-03-06 09:30:00.000"));
        // The grand total is stored as a JSON number, while the return total below is the text
        // "0.00".
        QCOMPARE(body.value("grandTotal"), QJsonValue(1180.0));
        // An empty payType is stored as null, but an empty gst stays an empty string, so empty
        // fields cannot all be treated alike.
        QVERIFY(body.value("payType").isNull());
        QCOMPARE(body.value("returnTotal"), QJsonValue("0.00"));
        QCOMPARE(body.value("gst"), QJsonValue(""));

        // P1 is named in the last argument as already in stock. Its lines of 10 and 15 become one
        // addition of 25, and P2 becomes a new stock entry of 4.
        const QList<PurchaseRules::StockWrite> writes = PurchaseRules::itemStockWrites(
            invoice, {itemLine("P1", "10"), itemLine("P2", "4"), itemLine("P1", "15")}, {"P1"});
        // A failing QCOMPARE leaves the slot, so the at() calls below are not reached with too
        // short a list.
        QCOMPARE(writes.size(), 2);
        QVERIFY(writes.at(0).addition);
        // The addition carries qty as a number, whereas the new stock body below carries it as the
        // text "4".
        QCOMPARE(writes.at(0).stock.additionBody().value("qty"), QJsonValue(25));
        // The row is the index, counted from 0, of the product's first line: 0 for P1 although it
        // appears again at 2.
        QCOMPARE(writes.at(0).row, 0);
        QVERIFY(!writes.at(1).addition);
        QCOMPARE(writes.at(1).stock.newStockBody().toJson(),
                 QByteArray(R"({"date":"2025-03-06 09:30:00.000","prodCode":"P2","prodName":"CORE BOARD",)"
                            R"("unit":"NOS","qty":"4"})"));
        QCOMPARE(writes.at(1).row, 1);

        const PurchaseRow reel = PurchaseRules::purchaseRow(invoice, reelLine("101"), PurchaseRules::Mode::Reels);
        QCOMPARE(reel.reelBody().value("totalWeight"), QJsonValue("152.5"));
        // The key is "totalweight" in the stock body but "totalWeight" in the purchase body above;
        // the spelling must not be unified on one side alone.
        QCOMPARE(PurchaseRules::reelStock(invoice, reelLine("101")).reelBody().value("totalweight"), QJsonValue("152.5"));
    }
};

// A Q_OBJECT class defined in a .cpp file needs its moc output included after the class, or the
// build fails at linking.
CONEDESK_TEST_GUILESS_MAIN(TestPurchasingRules)
#include "test_purchasing_rules.moc"
