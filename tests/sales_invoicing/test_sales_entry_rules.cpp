/*
 * Runs the sales entry's rule functions without any window or server and compares their results
 * with fixed expected values. Four builders supply the input: a JSON order line, the row loaded
 * from it, an invoice header and a form that passes SAVE's checks; a test then alters one of these
 * to reach a case. Most tests come as a pair of slots, where Qt Test calls the one ending in _data
 * first and then runs the other once for each row of that table. The tests share no state, since
 * each builder returns a fresh value, so they can run singly or in another order. Many expected
 * figures rest on the builders' defaults (10 packs of 500 at 0.45 with 18%), so changing a default
 * changes results throughout.
 */
#include "kit/counted_entry_parts.h"
#include "sales_invoicing/sales_entry_rules.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace SalesEntryRules;

namespace {
// An order line as the data server answers it.
QJsonObject orderLine(const QJsonValue &qty, const QJsonValue &rate = 0.45, const QJsonValue &gst = 18,
                      const QString &orderNo = QStringLiteral("SO001"), const QString &date = QStringLiteral("05-01-25"))
{
    // Unit and names are fixed, so a test varies only quantity, rate, GST, order number and date.
    // The parameters are JSON values rather than numbers so that text, null and fractions can be
    // passed as well.
    return QJsonObject{{"itemGroup", "7-70"}, {"itemName", "CONE A"}, {"qty", qty},       {"unit", 500},
                       {"rate", rate},        {"gst", gst},            {"orderNo", orderNo}, {"date", date}};
}

// The common starting row: 10 ordered, 5000 cones, amount 2250.00, GST 405.00, total 2655.00, and
// a pending cell that is still empty because nothing has been edited.
InvoiceRow loaded(const QJsonValue &qty = 10)
{
    return rowFromRecord(orderLine(qty));
}

// The order of the cells here must match the expected lists in the tables: total cones, amount,
// GST amount, total, pending. Swapping two cells would break every table that uses it.
QStringList derived(const InvoiceRow &row)
{
    return {row[SalesCell::TotalCone], row[SalesCell::Amount], row[SalesCell::GstAmount], row[SalesCell::Total],
            row[SalesCell::PendingQty]};
}

// The two modes fill different fields. Order mode sets only orderNoText; pending mode leaves that
// empty and sets the pending numbers together with the order numbers behind them in checkOrderNo.
// Tests use this to see which field a record or text is taken from.
InvoiceHeader header(bool orderMode = true)
{
    InvoiceHeader h;
    h.invoiceNo = "IN2425/002";
    // The 120 milliseconds are there so that the test of the invoice record can prove they are
    // written out.
    h.date = QDateTime(QDate(2025, 1, 6), QTime(10, 30, 5, 120));
    h.orderNoText = orderMode ? "SO001" : "";
    h.pendingOrderNoText = orderMode ? "" : "PO2412/001, PO2412/002";
    h.checkOrderNo = orderMode ? "" : "SO001, SO002";
    h.custCode = "C001";
    h.custName = "Kumar Traders";
    h.custAddress = "Salem";
    h.custMobile = "9876543210";
    h.gstin = "33ABCDE1234F1Z5";
    h.deliveryType = "Complete";
    h.payType = "Cash";
    h.grandTotal = "2655.00";
    h.pincode = "636001";
    h.transportNo = "TN01AB1234";
    h.pendingOrderNo = "PO2412/006";
    return h;
}

// Must be a form that saveRefusal accepts, because the tables break one or two fields of it and
// expect the message for just those. A default that failed a check itself would hide the checks
// after it.
SaveForm completeForm()
{
    SaveForm form;
    form.chosenOrderNos = {"SO001"};
    form.invoicedOrdersLoaded = true;
    // SO009 is already invoiced and differs from the chosen SO001, so the default form passes
    // while a test can choose SO009 to be refused.
    form.invoicedOrderNos = {"SO009"};
    form.custName = "Kumar Traders";
    form.custMobile = "9876543210";
    form.custAddress = "Salem";
    form.pincode = "636001";
    form.payType = "Cash";
    form.gstin = "33ABCDE1234F1Z5";
    form.deliveryType = "Partial";
    form.transportNo = "TN01AB1234";
    // Two rows, so that a fault can be put in the first or the second and the order of checks
    // across rows can be seen.
    form.rows = {loaded(), loaded()};
    return form;
}
} // namespace

// Lets QTest::addColumn and QFETCH carry a whole SaveForm. It has to stand at global scope,
// outside the unnamed namespace, and before the first use of the type as a column.
Q_DECLARE_METATYPE(SaveForm)

// The sales entry's rules: row arithmetic, edits, numbering, SAVE's checks and the records it sends.
class TestSalesEntryRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadedRowArithmetic_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QStringList>("cells"); // total cones, amount, GST amount, total, pending
        QTest::newRow("ten packs of 500 at 0.45 with 18%")
            << orderLine(10) << QStringList{"5000", "2250.00", "405.00", "2655.00", ""};
        // A quantity sent as text is calculated like a number: 12 x 500 = 6000 cones, x 0.45 =
        // 2700.00, 18% of that is 486.00, together 3186.00.
        QTest::newRow("pending line qty as text") << orderLine("12") << QStringList{"6000", "2700.00", "486.00", "3186.00", ""};
        // QJsonValue() is JSON null. The row still loads and keeps its cone count; only the money
        // cells fall to 0.00.
        QTest::newRow("missing rate counts 0") << orderLine(10, QJsonValue()) << QStringList{"5000", "0.00", "0.00", "0.00", ""};
        QTest::newRow("text rate counts 0") << orderLine(10, "abc") << QStringList{"5000", "0.00", "0.00", "0.00", ""};
        // The unrounded amount carries into the GST: 3 x 500 x 0.333 = 499.5, GST 5% = 24.975.
        QTest::newRow("unrounded products")
            << orderLine(3, 0.333, 5) << QStringList{"1500", "499.50", "24.98", "524.48", ""};
    }
    void loadedRowArithmetic()
    {
        QFETCH(QJsonObject, record);
        QFETCH(QStringList, cells);
        const InvoiceRow row = rowFromRecord(record);
        QCOMPARE(derived(row), cells);
        // The load keeps the quantity twice. Qty can be edited later, while OrderedQty stays as
        // the base for what is left pending.
        QCOMPARE(row[SalesCell::OrderedQty], row[SalesCell::Qty]);
    }

    // Covers each kind of JSON value a record may hold except an object. A whole number must come
    // out without a decimal point, null and missing both as empty text, and a list as compact
    // JSON.
    void recordValuesBecomeText_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << QJsonValue("7-70") << "7-70";
        QTest::newRow("whole number") << QJsonValue(12) << "12";
        QTest::newRow("fraction") << QJsonValue(0.45) << "0.45";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "";
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "";
        QTest::newRow("true") << QJsonValue(true) << "true";
        QTest::newRow("list") << QJsonValue(QJsonArray{1, "a"}) << "[1,\"a\"]";
    }
    void recordValuesBecomeText()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, text);
        QCOMPARE(cellText(value), text);
        // An item group that is not a text still fills its cell.
        QJsonObject record = orderLine(10);
        // Inserting an undefined value removes the key from a QJsonObject, so the "missing" row
        // really tests a record without an item group.
        record.insert("itemGroup", value);
        QCOMPARE(rowFromRecord(record)[SalesCell::ItemGroup], text);
    }

    // The flag "whole" decides whether quantities are tested. With it, a single 12.5 or null
    // quantity discards the complete load, including the good lines before it; without it, the
    // same 12.5 gives a row.
    void loadsRefuseBrokenQuantities_data()
    {
        QTest::addColumn<QJsonArray>("records");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("failed");
        QTest::newRow("whole packs") << QJsonArray{orderLine(10), orderLine("4")} << true << 2 << false;
        QTest::newRow("a fraction fails the whole load") << QJsonArray{orderLine(10), orderLine(12.5)} << true << 0 << true;
        QTest::newRow("no quantity fails it") << QJsonArray{orderLine(QJsonValue())} << true << 0 << true;
        QTest::newRow("out of stock lines are not tested") << QJsonArray{orderLine(12.5)} << false << 1 << false;
        // An empty answer is a success with no rows, not a failure, so callers must look at the
        // problem text and not at the row count.
        QTest::newRow("empty answer") << QJsonArray{} << true << 0 << false;
    }
    void loadsRefuseBrokenQuantities()
    {
        QFETCH(QJsonArray, records);
        QFETCH(bool, whole);
        QFETCH(int, rows);
        QFETCH(bool, failed);
        const LoadedRows load = rowsFromRecords(records, whole);
        QCOMPARE(load.rows.size(), rows);
        QCOMPARE(!load.problem.isEmpty(), failed);
    }

    // Starts from a row with 10 ordered. An accepted quantity recalculates the cells and sets
    // pending to ordered minus typed: for 6 that is 3000 cones, 1350.00 + 243.00 = 1593.00 and 10
    // - 6 = 4 pending.
    void quantityEdits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shownQty");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("errorLine");
        QTest::newRow("lowered to 6") << "6" << "6" << QStringList{"3000", "1350.00", "243.00", "1593.00", "4"} << false << "";
        // More than was ordered is refused: the quantity shows 10 again, the figures belong to 10,
        // and the error line already on screen stays as it was.
        QTest::newRow("raised to 12") << "12" << "10" << QStringList{"5000", "2250.00", "405.00", "2655.00", "0"} << true
                                      << "previous";
        // Empty and zero are accepted edits, not refused ones. Both count as 0 and leave all 10
        // pending, but they give different messages, and the cell keeps what was typed.
        QTest::newRow("emptied") << "" << "" << QStringList{"0", "0.00", "0.00", "0.00", "10"} << false
                                 << "* Enter a Quantity";
        QTest::newRow("zero") << "0" << "0" << QStringList{"0", "0.00", "0.00", "0.00", "10"} << false
                              << "* Enter a valid Quantity";
        QTest::newRow("the ordered quantity itself") << "10" << "10"
                                                     << QStringList{"5000", "2250.00", "405.00", "2655.00", "0"} << false << "";
    }
    void quantityEdits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shownQty);
        QFETCH(QStringList, cells);
        QFETCH(bool, refused);
        QFETCH(QString, errorLine);
        // "previous" stands for an error line already shown. It must survive a refused edit and be
        // replaced, or cleared to empty, by an accepted one.
        const EditOutcome outcome = quantityEdit(loaded(), typed, "previous");
        QCOMPARE(outcome.row[SalesCell::Qty], shownQty);
        QCOMPARE(derived(outcome.row), cells);
        QCOMPARE(outcome.refused, refused);
        QCOMPARE(outcome.errorLine, errorLine);
        // An edit must never touch the ordered quantity. If it followed the typed one, a second
        // edit would work out the pending amount from the wrong base.
        QCOMPARE(outcome.row[SalesCell::OrderedQty], QStringLiteral("10"));
    }

    // At most one message is shown, and a GST fault takes precedence over a rate fault in the same
    // row. The row is calculated in any case, with an empty rate counting as 0.
    void priceEdits_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("gst");
        QTest::addColumn<QString>("errorLine");
        QTest::addColumn<QString>("total");
        QTest::newRow("complete") << "0.45" << "18" << "" << "2655.00";
        QTest::newRow("rate 0") << "0" << "18" << "* Enter a valid Rate" << "0.00";
        QTest::newRow("rate empty") << "" << "18" << "* Enter a Rate" << "0.00";
        QTest::newRow("GST 0 wins over the rate") << "0" << "0" << "* Enter a valid GST" << "0.00";
        QTest::newRow("GST empty wins") << "" << "" << "* Enter a GST(%)" << "0.00";
        // The zero check goes by the text: "0" is reported, "0.0" is not, though both give a total
        // of 0.00.
        QTest::newRow("rate 0.0 passes") << "0.0" << "12" << "" << "0.00";
        // 5000 cones x 0.5 = 2500.00, plus 5% GST of 125.00, gives 2625.00.
        QTest::newRow("no GST") << "0.5" << "5" << "" << "2625.00";
    }
    void priceEdits()
    {
        QFETCH(QString, rate);
        QFETCH(QString, gst);
        QFETCH(QString, errorLine);
        QFETCH(QString, total);
        InvoiceRow row = loaded();
        row[SalesCell::Rate] = rate;
        row[SalesCell::Gst] = gst;
        const EditOutcome outcome = priceEdit(row);
        QCOMPARE(outcome.errorLine, errorLine);
        QCOMPARE(outcome.row[SalesCell::Total], total);
        // A price edit of a line whose quantity was never touched leaves nothing pending.
        QCOMPARE(outcome.row[SalesCell::PendingQty], QStringLiteral("0"));
    }

    // The same rows are given to both functions to show how they differ. After an order load, a
    // fault in an earlier row stays reported and complete rows leave the old line alone; after a
    // pending load, a complete last row clears the line.
    void errorLineAfterLoads_data()
    {
        QTest::addColumn<QJsonArray>("records");
        QTest::addColumn<QString>("afterOrderLoad");
        QTest::addColumn<QString>("afterPendingLoad");
        QTest::newRow("complete rows keep or clear")
            << QJsonArray{orderLine(10)} << "previous" << "";
        QTest::newRow("first row without rate, second complete")
            << QJsonArray{orderLine(10, ""), orderLine(10)} << "* Enter a Rate" << "";
        QTest::newRow("last row without rate")
            << QJsonArray{orderLine(10), orderLine(10, "")} << "* Enter a Rate" << "* Enter a Rate";
        // One row with two faults, quantity 0 and empty GST: the order load reports the quantity,
        // the pending load the GST.
        QTest::newRow("zero quantity then GST empty")
            << QJsonArray{orderLine(0, 0.45, "")} << "* Enter a Valid Qty" << "* Enter a GST(%)";
        // Without rows there is nothing to judge, so both functions return the line they were
        // given.
        QTest::newRow("no rows") << QJsonArray{} << "previous" << "previous";
    }
    void errorLineAfterLoads()
    {
        QFETCH(QJsonArray, records);
        QFETCH(QString, afterOrderLoad);
        QFETCH(QString, afterPendingLoad);
        // Loaded with the quantity test off, so that the faulty rows reach the functions under
        // test.
        const QList<InvoiceRow> rows = rowsFromRecords(records, false).rows;
        QCOMPARE(errorLineAfterOrderLoad(rows, "previous"), afterOrderLoad);
        QCOMPARE(errorLineAfterPendingLoad(rows, "previous"), afterPendingLoad);
    }

    // Adds a full row, one lowered to 6 and one emptied, which adds nothing: quantity 10 + 6 = 16,
    // goods 2250 + 1350 = 3600, tax 405 + 243 = 648, and the grand total is goods plus tax, 4248.
    void totalsLeaveOutNothingButText()
    {
        InvoiceRow emptied = quantityEdit(loaded(), "", "").row;
        const QList<InvoiceRow> rows{loaded(), quantityEdit(loaded(), "6", "").row, emptied};
        QCOMPARE(totalQuantity(rows), 16.0);
        QCOMPARE(valueOfGoods(rows), 3600.0);
        QCOMPARE(taxValue(rows), 648.0);
        QCOMPARE(grandTotal(rows), 4248.0);
    }

    // The alert of a last stored number that holds no counter.
    void unreadableNumberAlert()
    {
        QCOMPARE(CountedEntryParts::unreadableNumberAlert("the last invoice number \"IN24\" holds no counter"),
                 QStringLiteral("An error occurred: the last invoice number \"IN24\" holds no counter"));
    }

    // Each stored list is checked for two results: "next", the number that follows the last one,
    // and "toStore", the number to be saved. They differ when nothing is stored yet: next is then
    // empty, while toStore is the first number of today's month.
    void numbers_data()
    {
        QTest::addColumn<QJsonArray>("stored");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("toStore");
        QTest::addColumn<bool>("problem");
        const QString inv = "invoiceNo";
        const QString po = "pendingOrderNo";
        const QDate december(2024, 12, 14);
        auto numbers = [](const QString &key, const QStringList &list) {
            QJsonArray records;
            for (const QString &n : list)
                records.append(QJsonObject{{key, n}});
            return records;
        };
        // The counter runs on although the part before the slash changes: 001 becomes 002.
        // nextInvoiceNumber is not given today's date, unlike its pending counterpart.
        QTest::newRow("invoice after IN2412/001") << numbers(inv, {"IN2412/001"}) << inv << december << "IN2425/002"
                                                  << "IN2425/002" << false;
        QTest::newRow("invoice after IN2425/041") << numbers(inv, {"IN2425/040", "IN2425/041"}) << inv << december
                                                  << "IN2425/042" << "IN2425/042" << false;
        QTest::newRow("no invoice yet") << QJsonArray{} << inv << december << "" << "IN2412/001" << false;
        // A last number that cannot be read is not replaced by the month's first.
        QTest::newRow("no counter") << numbers(inv, {"IN2425/ABC"}) << inv << december << "" << "" << true;
        // A pending number takes year and month from today, but its counter does not restart with
        // the month: PO2411/005 is followed by PO2412/006, and in the next year PO2412/009 by
        // PO2501/010.
        QTest::newRow("pending in December after November") << numbers(po, {"PO2411/005"}) << po << december
                                                            << "PO2412/006" << "PO2412/006" << false;
        QTest::newRow("pending next year") << numbers(po, {"PO2412/009"}) << po << QDate(2025, 1, 2) << "PO2501/010"
                                           << "PO2501/010" << false;
        QTest::newRow("no pending order yet") << QJsonArray{} << po << december << "" << "PO2412/001" << false;
    }
    void numbers()
    {
        QFETCH(QJsonArray, stored);
        QFETCH(QString, key);
        QFETCH(QDate, today);
        QFETCH(QString, next);
        QFETCH(QString, toStore);
        QFETCH(bool, problem);
        // The functions must tell an empty store from an unreadable last number. The first yields
        // a fresh 001; the second yields no number and a problem text, so that numbering cannot
        // start over by accident.
        const std::optional<QString> last = lastNumberOf(stored, key);
        const bool invoice = key == "invoiceNo";
        const NextNumber made = invoice ? nextInvoiceNumber(last) : nextPendingOrderNumber(last, today);
        const NextNumber stores = invoice ? invoiceNumberToStore(last, today) : pendingOrderNumberToStore(last, today);
        QCOMPARE(made.number, next);
        QCOMPARE(stores.number, toStore);
        // Only the number to store is checked for a problem text; for the next number an empty
        // result is the sign that there is none.
        QCOMPARE(!stores.problem.isEmpty(), problem);
    }

    // Offers come greatest first and without those already chosen. In a field with several numbers
    // only the part after the last comma is matched, ignoring case.
    void suggestions_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("empty field: all, greatest first") << "" << QStringList{} << QStringList{"SO010", "SO009", "SO002", "SO001"};
        // "so00" fits SO001, SO002 and SO009 but not SO010. SO001 is already chosen, which leaves
        // SO009 and SO002.
        QTest::newRow("after a chosen one") << "SO001, so00" << QStringList{"SO001"} << QStringList{"SO009", "SO002"};
        QTest::newRow("no match") << "WO" << QStringList{} << QStringList{};
    }
    void suggestions()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, offered);
        // The list is unsorted, holds SO009 twice and has a record without an order number. Offers
        // must therefore be sorted, free of duplicates and free of blanks.
        const QJsonArray records{QJsonObject{{"orderNo", "SO001"}}, QJsonObject{{"orderNo", "SO009"}},
                                 QJsonObject{{"orderNo", "SO010"}}, QJsonObject{{"orderNo", "SO002"}},
                                 QJsonObject{{"orderNo", "SO009"}}, QJsonObject{{"custCode", "C1"}}};
        QCOMPARE(numberSuggestions(records, "orderNo", typed, chosen), offered);
    }

    // Orders are looked up by their exact number. Several orders are fine as long as they share
    // one customer; otherwise twoCustomers is set and the code of the first one is still returned.
    void customerOfChosenOrders_data()
    {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("twoCustomers");
        QTest::newRow("one order") << QStringList{"SO002"} << "C2" << false;
        QTest::newRow("two orders of one customer") << QStringList{"SO001", "SO003"} << "C1" << false;
        QTest::newRow("orders of two customers") << QStringList{"SO001", "SO002"} << "C1" << true;
        // SO00 is part of every number but exactly none of them.
        QTest::newRow("no exact match") << QStringList{"SO00"} << "" << false;
        QTest::newRow("nothing chosen") << QStringList{} << "" << false;
    }
    void customerOfChosenOrders()
    {
        QFETCH(QStringList, chosen);
        QFETCH(QString, code);
        QFETCH(bool, twoCustomers);
        const QJsonArray records{
            QJsonObject{{"orderNo", "SO001"}, {"custCode", "C1"}, {"custName", "One"}},
            QJsonObject{{"orderNo", "SO002"}, {"custCode", "C2"}, {"custName", "Two"}},
            QJsonObject{{"orderNo", "SO003"}, {"custCode", "C1"}, {"custName", "One"}},
        };
        const OrderCustomer customer = customerOf(records, "orderNo", chosen);
        QCOMPARE(customer.custCode, code);
        QCOMPARE(customer.twoCustomers, twoCustomers);
    }

    void particulars()
    {
        // Mobile number and pincode are JSON numbers here and must come out as plain digits. The
        // mobile number does not fit into 32 bits, so a conversion through int would spoil it.
        const QJsonArray details{QJsonObject{{"custCode", "C1"}, {"custMobile", 9876543210LL}, {"custAddress", "Salem"},
                                             {"pincode", 636001}, {"gstin", "33ABCDE1234F1Z5"}},
                                 QJsonObject{{"custCode", "C10"}, {"custAddress", "Erode"}}};
        const std::optional<CustomerParticulars> found = particularsOf(details, "C1");
        // Ends the test if nothing was found, before the lines below read through the optional.
        QVERIFY(found);
        QCOMPARE(found->custMobile, QStringLiteral("9876543210"));
        QCOMPARE(found->pincode, QStringLiteral("636001"));
        // "C" is the beginning of both codes and must still find nobody; the same goes for an
        // empty code. A partial match would fill in another customer's address.
        QVERIFY(!particularsOf(details, "C").has_value());
        QVERIFY(!particularsOf(details, "").has_value());
        // A customer without a mobile number is still found, with that field empty.
        QCOMPARE(particularsOf(details, "C10")->custMobile, QString());
    }

    // Each number is percent-encoded on its own, so a slash, ampersand or blank inside it is
    // escaped while the commas between numbers stay plain and keep separating them.
    void numberListsAreEncodedOneByOne()
    {
        QCOMPARE(encodedNumberList({"PO2412/001", "PO2412/002"}), QStringLiteral("PO2412%2F001,PO2412%2F002"));
        QCOMPARE(encodedNumberList({"A&B", "C D"}), QStringLiteral("A%26B,C%20D"));
        QCOMPARE(encodedNumberList({}), QString());
    }

    // saveRefusal returns only the first failing check, or empty text when the form may be saved.
    // Rows that break two fields pin the order: "3 name" also clears the payment type and still
    // gets the message about mandatory fields, and "7 delivery" also clears the transport number.
    void saveChecksInOrder_data()
    {
        QTest::addColumn<SaveForm>("form");
        QTest::addColumn<QString>("refusal");
        // Gives each table row its own copy of the complete form, changed by the passed lambda, so
        // no row sees the changes of another.
        auto with = [](auto change) {
            SaveForm form = completeForm();
            change(form);
            return form;
        };
        QTest::newRow("complete") << completeForm() << "";
        // While the list of invoiced orders has not been loaded, nobody can tell whether an order
        // was invoiced before, so SAVE is refused with a message of its own.
        QTest::newRow("list of invoiced orders missing") << with([](SaveForm &f) { f.invoicedOrdersLoaded = false; })
                                                         << invoicedListMissingMessage;
        // One invoiced order among several is enough to refuse, and case is ignored: "so009"
        // matches the stored SO009.
        QTest::newRow("1 one of two orders invoiced")
            << with([](SaveForm &f) { f.chosenOrderNos = {"SO001", "so009"}; }) << "* This Order Number is Already invoiced";
        // Pending numbers are looked up in the same list of invoiced numbers as order numbers, but
        // have their own message.
        QTest::newRow("2 pending order invoiced")
            << with([](SaveForm &f) { f.chosenOrderNos = {}; f.chosenPendingOrderNos = {"PO2412/001"};
                                      f.invoicedOrderNos = {"PO2412/001"}; })
            << "* This Pending Order Number is Already invoiced";
        QTest::newRow("3 name") << with([](SaveForm &f) { f.custName.clear(); f.payType.clear(); }) << "* All fields are mandatory";
        QTest::newRow("3 pincode") << with([](SaveForm &f) { f.pincode.clear(); }) << "* All fields are mandatory";
        QTest::newRow("4 pay type") << with([](SaveForm &f) { f.payType.clear(); f.gstin.clear(); }) << "* Select a Payment Type";
        QTest::newRow("5 GSTIN empty") << with([](SaveForm &f) { f.gstin.clear(); }) << "* GSTIN is mandatory";
        // The accepted form has 15 characters with a Z in the 14th place. One character more is
        // refused, and so is an A in place of that Z.
        QTest::newRow("6 GSTIN of 16") << with([](SaveForm &f) { f.gstin = "33ABCDE1234F1Z5X"; }) << "* Invalid GSTIN";
        QTest::newRow("6 GSTIN without Z") << with([](SaveForm &f) { f.gstin = "33ABCDE1234F1A5"; }) << "* Invalid GSTIN";
        QTest::newRow("6 11AAAAA1111A1ZA passes") << with([](SaveForm &f) { f.gstin = "11AAAAA1111A1ZA"; }) << "";
        QTest::newRow("7 delivery") << with([](SaveForm &f) { f.deliveryType.clear(); f.transportNo.clear(); })
                                    << "* Select the deliveryType";
        QTest::newRow("8 transport empty") << with([](SaveForm &f) { f.transportNo.clear(); }) << "* Enter a Transport Number";
        QTest::newRow("9 TN0AB12345") << with([](SaveForm &f) { f.transportNo = "TN0AB12345"; })
                                      << "* Enter a Valid Transport number";
        QTest::newRow("9 a three-digit district") << with([](SaveForm &f) { f.transportNo = "TN380AB1234"; })
                                                  << "* Enter a Valid Transport number";
        // The shortest number tried here: one digit, one letter and two digits after the state
        // letters pass. Lower case does not, unlike with order numbers.
        QTest::newRow("9 KA5C12 passes") << with([](SaveForm &f) { f.transportNo = "KA5C12"; }) << "";
        QTest::newRow("9 lower case") << with([](SaveForm &f) { f.transportNo = "tn01ab1234"; })
                                      << "* Enter a Valid Transport number";
        QTest::newRow("no rows") << with([](SaveForm &f) { f.rows.clear(); }) << noRowsMessage;
        // The rows are copied before they are cleared. No rows at all and only unavailable rows
        // are told apart, so the user learns that the orders were loaded but nothing is in stock.
        QTest::newRow("no line of the loaded orders in stock")
            << with([](SaveForm &f) { f.unavailableRows = f.rows; f.rows.clear(); }) << noLineInStockMessage;
        // A quantity fault is reported ahead of a rate fault, here with the quantity in the first
        // row and the rate in the second.
        QTest::newRow("10 first row qty 0, second rate empty")
            << with([](SaveForm &f) { f.rows[0][SalesCell::Qty] = "0"; f.rows[1][SalesCell::Rate] = ""; })
            << "* Enter a Valid Qty";
        QTest::newRow("11 an earlier row without quantity")
            << with([](SaveForm &f) { f.rows[0][SalesCell::Qty] = ""; }) << "* Enter a Qty";
        QTest::newRow("12 rate 0") << with([](SaveForm &f) { f.rows[1][SalesCell::Rate] = "0"; }) << "* Enter a valid Rate";
        QTest::newRow("13 rate empty") << with([](SaveForm &f) { f.rows[1][SalesCell::Rate] = ""; }) << "* Enter a Rate";
        QTest::newRow("14 GST 0") << with([](SaveForm &f) { f.rows[0][SalesCell::Gst] = "0"; }) << "* Enter a valid GST";
        QTest::newRow("15 GST empty") << with([](SaveForm &f) { f.rows[1][SalesCell::Gst] = ""; }) << "* Enter a GST(%)";
        // As with price edits, zero is recognised by its text "0", so "00" and "0.0" get through.
        QTest::newRow("qty 00 and rate 0.0 pass")
            << with([](SaveForm &f) { f.rows[0][SalesCell::Qty] = "00"; f.rows[0][SalesCell::Rate] = "0.0"; }) << "";
    }
    void saveChecksInOrder()
    {
        QFETCH(SaveForm, form);
        QFETCH(QString, refusal);
        QCOMPARE(saveRefusal(form), refusal);
    }

    // Pins names, order and type of everything sent for an invoice line. A new, renamed or moved
    // key has to be changed here too.
    void invoiceRecordKeysInOrder()
    {
        InvoiceRow row = quantityEdit(loaded(), "6", "").row;
        const JsonBody record = invoiceRecord(header(), row);
        const QStringList keys{"invoiceNo", "date",    "orderNo",      "custCode",    "custName",  "custAddress",
                               "custMobile", "gstin",  "deliveryType", "payType",     "unit",      "itemGroup",
                               "itemName",  "totalCone", "rate",       "gst",         "qty",       "amt",
                               "amtGST",    "total",   "grandTotal",   "salesQty",    "pincode",   "pendingQty",
                               "checkOrderNo", "individualOrderNo", "orderDate", "noNdate", "transportNo"};
        // Order is compared on the JsonBody itself, because a QJsonObject sorts its keys and would
        // lose it.
        QCOMPARE(record.keys(), keys);
        const QJsonObject values = record.toObject();
        // Every value goes out as text, numbers included. A missing key fails here as well, since
        // an undefined value is not a string.
        for (const QString &key : keys)
            QVERIFY2(values.value(key).isString(), qPrintable(key));
        QCOMPARE(values.value("date").toString(), QStringLiteral("2025-01-06 10:30:05.120"));
        // noNdate joins the line's order number and order date with a slash.
        QCOMPARE(values.value("noNdate").toString(), QStringLiteral("SO001/05-01-25"));
        QCOMPARE(values.value("qty").toString(), QStringLiteral("6"));
        // salesQty carries the ordered quantity, while qty is the invoiced one: 6 invoiced of 10
        // ordered leaves 4 pending.
        QCOMPARE(values.value("salesQty").toString(), QStringLiteral("10"));
        QCOMPARE(values.value("pendingQty").toString(), QStringLiteral("4"));
        QCOMPARE(values.value("orderNo").toString(), QStringLiteral("SO001"));
        // In pending mode the field orderNo carries the pending order numbers instead.
        QCOMPARE(invoiceRecord(header(false), row).toObject().value("orderNo").toString(),
                 QStringLiteral("PO2412/001, PO2412/002"));
    }

    // Compared as bytes, so key order, the lower-case "totalcones" and the numbers sent as text
    // are all fixed: 10 packs x 500 = 5000 cones.
    void stockDecrementIsWholePacksAndCones()
    {
        const JsonBody record = stockDecrement(loaded());
        QCOMPARE(record.toJson(),
                 QByteArray("{\"itemGroup\":\"7-70\",\"itemName\":\"CONE A\",\"qty\":\"10\",\"totalcones\":\"5000\"}"));
    }

    // The source decides which quantity becomes pending. With 6 typed of 10 ordered, an invoice
    // row gives the rest, 4; an out of stock line gives its own quantity, 6; a removed line gives
    // everything ordered, 10. Typing 6 keeps the three results distinct.
    void pendingRecords_data()
    {
        QTest::addColumn<bool>("orderMode");
        // Kept as int, which needs no metatype declaration, and turned back into a PendingSource
        // at the call.
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("typedQty");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("orderNo");
        QTest::addColumn<QString>("checkOrderNo");
        QTest::newRow("invoiced 6 of 10") << true << int(PendingSource::InvoiceRow) << "6" << "4" << "SO001" << "SO001";
        QTest::newRow("out of stock line") << true << int(PendingSource::OutOfStock) << "6" << "6" << "SO001" << "SO001";
        QTest::newRow("removed line") << true << int(PendingSource::RemovedRow) << "6" << "10" << "SO001" << "SO001";
        QTest::newRow("pending mode") << false << int(PendingSource::InvoiceRow) << "6" << "4"
                                      << "PO2412/001, PO2412/002" << "SO001, SO002";
    }
    void pendingRecords()
    {
        QFETCH(bool, orderMode);
        QFETCH(int, source);
        QFETCH(QString, typedQty);
        QFETCH(QString, qty);
        QFETCH(QString, orderNo);
        QFETCH(QString, checkOrderNo);
        const InvoiceRow row = quantityEdit(loaded(), typedQty, "").row;
        const std::optional<JsonBody> record = pendingRecord(header(orderMode), row, PendingSource(source));
        QVERIFY(record);
        const QStringList keys{"pendingOrderNo", "date",     "orderNo", "custCode",     "custName",
                               "custAddress",    "custMobile", "pincode", "deliveryType", "itemGroup",
                               "itemName",       "qty",      "checkOrderNo", "individualOrderNo", "orderDate"};
        QCOMPARE(record->keys(), keys);
        const QJsonObject values = record->toObject();
        QCOMPARE(values.value("qty").toString(), qty);
        QCOMPARE(values.value("orderNo").toString(), orderNo);
        // In order mode the header's checkOrderNo is empty, yet the record carries SO001; in
        // pending mode it carries the header's list.
        QCOMPARE(values.value("checkOrderNo").toString(), checkOrderNo);
        // Comes from the line and not from the header, so it names the single order even when
        // orderNo lists several pending numbers.
        QCOMPARE(values.value("individualOrderNo").toString(), QStringLiteral("SO001"));
        QCOMPARE(values.value("orderDate").toString(), QStringLiteral("05-01-25"));
        QCOMPARE(values.value("pendingOrderNo").toString(), QStringLiteral("PO2412/006"));
    }

    // An emptied quantity leaves all 10 pending. A row that was loaded and never edited has an
    // empty pending cell and must count as nothing left.
    void pendingOnlyWhenSomethingIsLeft_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pending");
        QTest::newRow("lowered") << "6" << true;
        QTest::newRow("as ordered") << "10" << false;
        QTest::newRow("emptied: all of it") << "" << true;
    }
    void pendingOnlyWhenSomethingIsLeft()
    {
        QFETCH(QString, typed);
        QFETCH(bool, pending);
        QCOMPARE(leavesPending(quantityEdit(loaded(), typed, "").row), pending);
        QVERIFY(!leavesPending(loaded()));
    }

    // Only day-month-year with two digits each and a real calendar day is accepted; blanks around
    // it are cut off. Other cells give no date, which the test shows as empty text.
    void orderDates_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("written");
        QTest::newRow("as delivered") << "05-01-25" << "05-01-25";
        QTest::newRow("blanks around") << " 05-01-25 " << "05-01-25";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("long year") << "05-01-2025" << "";
        QTest::newRow("no such day") << "31-02-25" << "";
    }
    void orderDates()
    {
        QFETCH(QString, cell);
        QFETCH(QString, written);
        QCOMPARE(orderDate(cell).value_or(QString()), written);
        InvoiceRow row = loaded();
        row[SalesCell::OrderDate] = cell;
        // Without a readable order date no pending record is made at all, so callers must check
        // the optional before using it.
        QCOMPARE(pendingRecord(header(), row, PendingSource::RemovedRow).has_value(), !written.isEmpty());
    }

    void removedLineWithoutDeliveryTypeSendsNull()
    {
        InvoiceHeader h = header();
        h.deliveryType.clear();
        const QJsonObject values = pendingRecord(h, loaded(), PendingSource::RemovedRow)->toObject();
        // isNull is false for a missing key, so this proves that the key is sent with an explicit
        // null and neither left out nor sent as empty text.
        QVERIFY(values.value("deliveryType").isNull());
    }

    // In order mode the text names the chosen order; in pending mode the sold out text names the
    // orders from checkOrderNo, not the pending numbers they were chosen by. Both end with the new
    // pending number.
    void dialogTexts()
    {
        QCOMPARE(partiallyOrderedText(header()),
                 QStringLiteral("SO001 had partially ordered, Pending orderNumber is PO2412/006"));
        QCOMPARE(partiallySoldOutText(header(false)),
                 QStringLiteral("SO001, SO002 had partially soldOut, Pending orderNumber is PO2412/006"));
    }
};


CONEDESK_TEST_GUILESS_MAIN(TestSalesEntryRules)
#include "test_sales_entry_rules.moc"
