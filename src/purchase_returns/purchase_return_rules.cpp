/*
 * Holds the decisions behind a purchase return: its next number, the invoices offered, the
 * quantity allowed, the figures of a line, and the requests that save it. A bill's item becomes a
 * line through lineOfPurchase, is recalculated by afterFigureEdit after an edit, and is summed by
 * grandTotal. saveRefusal must give an empty text before returnWrites is used, because
 * returnWrites turns an unusable quantity into 0 and does not report it. The functions keep no
 * changing state; all they work on comes in as arguments.
 */
#include "purchase_returns/purchase_return_rules.h"

#include "platform/data_server.h"
#include "platform/formatting.h"
#include "kit/counted_number.h"
#include "kit/line_arithmetic.h"
#include "kit/list_helpers.h"
#include "records/record_keys.h"

#include <QRegularExpression>

#include <algorithm>

#include <cmath>

namespace PurchaseReturnRules {

QString numberPrefix(const QDate &today)
{
    return CountedNumber::ofMonth(QStringLiteral("PR"), today).prefix;
}

QString firstNumber(const QDate &today)
{
    return CountedNumber{numberPrefix(today)}.first();
}

// Looks at the last record alone: if that one has no text number the answer is empty, even where
// earlier records have one. nextReturnNumber is the one that searches backwards.
std::optional<QString> lastNumber(const QJsonArray &records)
{
    if (records.isEmpty())
        return std::nullopt;
    const QJsonValue last = records.last().toObject().value(RecordKeys::preturnNo);
    if (!last.isString())
        return std::nullopt;
    return last.toString();
}

// Takes the prefix from today and the counter from the last number, whose digits start at index 7.
// A text longer than 22 characters (7 + 15) is refused; a counter of up to 15 digits fits a 64-bit
// integer with room to add one.
std::optional<QString> nextNumber(const QString &last, const QDate &today)
{
    constexpr qsizetype counterAt = 7;
    constexpr qsizetype longestCounter = 15;
    // The sizes are signed, so a text shorter than 7 characters gives a negative length, passes
    // this test and is left to after() to judge.
    if (last.size() - counterAt > longestCounter)
        return std::nullopt;
    return CountedNumber{numberPrefix(today)}.after(last, counterAt, CountedNumber::Reading::DigitsOnly);
}

// Walks from the end and continues from the first number that can be counted on, so one damaged
// record at the end does not restart the numbering. This relies on the list having its newest
// number last. With no usable number at all it starts with the month's first.
QString nextReturnNumber(const QJsonArray &records, const QDate &today)
{
    for (qsizetype at = records.size() - 1; at >= 0; --at) {
        const QJsonValue number = records.at(at).toObject().value(RecordKeys::preturnNo);
        if (!number.isString())
            continue;
        if (const std::optional<QString> next = nextNumber(number.toString(), today))
            return *next;
    }
    return firstNumber(today);
}

bool isReturned(const QList<QJsonObject> &returnedInvoices, const QString &invoiceNo, const QString &supCode)
{
    const SupplierBill bill{invoiceNo, supCode, {}};
    return std::any_of(returnedInvoices.cbegin(), returnedInvoices.cend(),
                       [&bill](const QJsonObject &returned) { return bill.holds(returned, Qt::CaseInsensitive); });
}

// Works row by row and not bill by bill: a bill with one GSM row and one other row is still
// offered through the other row.
QStringList invoiceSuggestions(const QList<QJsonObject> &purchases, const QList<QJsonObject> &returnedInvoices,
                               const QString &typed, const QString &fieldText)
{
    if (typed.isEmpty())
        return {};
    const QString lowered = typed.toLower();
    QList<QJsonObject> offeredRows;
    for (const QJsonObject &purchase : purchases) {
        const QString invoiceNo = jsonText(purchase.value(RecordKeys::invoiceNo));
        if (!invoiceNo.toLower().startsWith(lowered)
            || jsonText(purchase.value(RecordKeys::prodName)).toLower().startsWith(QStringLiteral("gsm")))
            continue;
        // The number already standing in the field stays on offer even when its bill has been
        // returned; the comparison is exact, so other casing does not count as the same.
        if (invoiceNo != fieldText
            && isReturned(returnedInvoices, invoiceNo, jsonText(purchase.value(RecordKeys::supCode))))
            continue;
        offeredRows << purchase;
    }
    // A number is shown with its supplier when another supplier's bill has it, whether that one is offered or not.
    return SupplierBills::suggestions(SupplierBills::of(offeredRows), SupplierBills::of(purchases));
}

// Returns the first match in list order, with case respected. An empty supplier code matches any
// supplier, so where two suppliers share a number the earlier row wins.
std::optional<QJsonObject> purchaseOf(const QList<QJsonObject> &purchases, const QString &invoiceNo,
                                      const QString &supCode)
{
    for (const QJsonObject &purchase : purchases) {
        if (jsonText(purchase.value(RecordKeys::invoiceNo)) == invoiceNo
            && (supCode.isEmpty() || jsonText(purchase.value(RecordKeys::supCode)) == supCode))
            return purchase;
    }
    return std::nullopt;
}

// No supplier (nullopt) keeps every row, whereas an empty supplier text keeps only the rows whose
// own code reads as empty. This differs from purchaseOf, where empty means any.
QList<QJsonObject> billRows(const QJsonArray &records, const std::optional<QString> &supCode)
{
    QList<QJsonObject> rows;
    for (const QJsonValue &record : records) {
        if (!supCode || jsonText(record.toObject().value(RecordKeys::supCode)) == *supCode)
            rows << record.toObject();
    }
    return rows;
}

QStringList reasonSuggestions(const QString &typed)
{
    QStringList kept;
    for (const QString &reason : {QStringLiteral("Mismatch"), QStringLiteral("Damage")}) {
        // An empty text is contained in every string, so both reasons are offered before anything
        // is typed; "g" leaves only Damage.
        if (reason.contains(typed, Qt::CaseInsensitive))
            kept << reason;
    }
    return kept;
}

QString figureCell(const QString &typed)
{
    // Either part may be missing, so "", ".", "12." and ".5" are kept as typed, which lets a
    // figure be entered one character at a time. "-4" and "1.2.3" do not match and clear the cell.
    // A kept text is therefore not yet proved to be a number.
    static const QRegularExpression figure(QStringLiteral("^\\d*\\.?\\d*$"));
    return figure.match(typed).hasMatch() ? typed : QString();
}

bool isReelRow(const QString &prodName)
{
    // Case matters here: "GSM 120" is a reel row, "gsm 120" is not.
    return prodName.startsWith(QStringLiteral("GSM"));
}

// Copies the bill's item and keeps the bought quantity a second time in purchased. The qty text
// changes with each edit, while purchased stays as the limit that checkQuantity holds it to.
ReturnLine lineOfPurchase(const QJsonObject &item)
{
    namespace Keys = RecordKeys;
    const auto cell = [&item](const QString &key) { return jsonText(item.value(key)); };
    bool isNumber = false;
    const double bought = cell(Keys::qty).trimmed().toDouble(&isNumber);
    return ReturnLine{.prodCode = cell(Keys::prodCode), .prodName = cell(Keys::prodName), .unit = cell(Keys::unit),
                      .qty = cell(Keys::qty), .rate = cell(Keys::rate), .amt = cell(Keys::amt), .gst = cell(Keys::gst),
                      .amtGST = cell(Keys::amtGST), .total = cell(Keys::total), .reason = cell(RecordKeys::reason),
                      .purchased = isNumber && std::isfinite(bought) ? bought : 0.0};
}

// Gives back the quantity to keep and the message to show. With 10 bought, "10" stays as typed
// with no message, while "12" is cut to the bought quantity and the message names that limit.
QuantityCheck checkQuantity(const QString &qty, std::optional<double> purchased)
{
    // A row not loaded from an invoice has nothing to be returned against: its quantity stays as typed, and SAVE
    // refuses the row for its empty product.
    if (!purchased || Formatting::decimalOrZero(qty) <= *purchased)
        return {qty, {}};
    const QString bought = Formatting::shortestDouble(*purchased);
    return {bought, QStringLiteral("Quantity should be less than or equal to ") + bought};
}

// Works on its own copy of the line and returns it. The quantity is limited first, so the amounts
// come from the allowed quantity and not from the typed one.
ReturnLine afterFigureEdit(ReturnLine line, QString *refusal)
{
    const QuantityCheck checked = checkQuantity(line.qty, line.purchased);
    line.qty = checked.qty;
    // Written on success too, as an empty text, so a caller's earlier message does not linger.
    if (refusal)
        *refusal = checked.refusal;
    // A reel row keeps the amounts it already has; only its quantity has been checked and limited.
    if (isReelRow(line.prodName))
        return line;
    const LineArithmetic::LineFigures figures = LineArithmetic::lineFigures(line.qty, QStringLiteral("1"), line.rate, line.gst);
    line.amt = LineArithmetic::amountText(figures.amount);
    line.amtGST = LineArithmetic::amountText(figures.gstAmount);
    line.total = LineArithmetic::amountText(figures.total);
    return line;
}

QString grandTotal(const QList<ReturnLine> &lines)
{
    QList<QStringList> table;
    // The cells reach calculateTaxAmount as bare text, so their position is all that tells one
    // figure from another: total is at index 8, counted from 0. Keep this order when a field is
    // added.
    for (const ReturnLine &line : lines)
        table << QStringList{line.prodCode, line.prodName, line.unit, line.qty, line.rate, line.amt, line.gst,
                             line.amtGST, line.total, line.reason};
    return Formatting::amount(calculateTaxAmount(table));
}

// "3", "3.0" and "1e3" are whole, and so is "0"; "", "abc", "2.5" and "-1" are not.
std::optional<qint64> wholeQuantity(const QString &qty)
{
    bool isNumber = false;
    const double value = qty.trimmed().toDouble(&isNumber);
    if (!isNumber || !std::isfinite(value) || value < 0 || value != std::floor(value) || value > 1e15)
        return std::nullopt;
    return qint64(value);
}

JsonBody stockDecrease(const QString &prodCode, const QString &prodName, const QString &unit, qint64 qty,
                       const QDateTime &modified)
{
    namespace Keys = RecordKeys;
    return JsonBody()
        .add(Keys::prodCode, prodCode)
        .add(Keys::prodName, prodName)
        .add(Keys::unit, unit)
        .add(Keys::qty, qty)
        .add(Keys::modifyDate, Formatting::requestDateTime(modified));
}

// The row index ties the write to its line of the form, so its outcome can be traced to that line.
MultiRowSave::Write stockDecreaseWrite(const QString &prodCode, const QString &prodName, const QString &unit,
                                       qint64 qty, const QDateTime &modified, int row)
{
    MultiRowSave::Write write = MultiRowSave::rowPart(
        QStringLiteral("updateRawMaterial"), stockDecrease(prodCode, prodName, unit, qty, modified).toJson(),
        DataServer::jsonPlain, row, QStringLiteral("the stock decrease"),
        {QStringLiteral("Update successful"), QStringLiteral("Failed to update")});
    // Only the row insert claims the return number. A conflict answered to this write must not be
    // read as that number being taken.
    write.conflictMeansNumberTaken = false;
    return write;
}

// The first rule that fails gives the message, so the order decides what the user sees: a line
// without a reason is reported before a missing invoice number. An empty result means that the
// form may be saved.
QString saveRefusal(const ReturnForm &form, const QList<QJsonObject> &returnedInvoices)
{
    if (isReturned(returnedInvoices, form.invoiceNo, form.supCode))
        return alreadyReturnedText;
    for (const ReturnLine &line : form.lines) {
        if (line.qty.isEmpty() || line.reason.isEmpty())
            return QStringLiteral("* Please fill all fields ");
    }
    if (form.invoiceNo.isEmpty())
        return QStringLiteral("* Enter Invoice Number ");
    // An invoice whose rows did not load has nothing to return.
    if (form.lines.isEmpty())
        return QStringLiteral("* Invalid Invoice Number");
    // Catches lines typed by hand or left without a product, which have no purchased item behind
    // them.
    for (const ReturnLine &line : form.lines) {
        if (line.prodCode.isEmpty() || line.prodName.isEmpty() || line.qty.isEmpty())
            return QStringLiteral("* Invalid Invoice Number");
    }
    // The stock and the purchase count whole units: a part of one cannot be taken back.
    for (const ReturnLine &line : form.lines) {
        if (!wholeQuantity(line.qty))
            return QStringLiteral("* Quantity of ") + line.prodCode + QStringLiteral(" must be a whole number");
    }
    return {};
}

// Repeats the form's supplier, invoice and grand total on each line's row, so any single row is
// enough to head the document. The date is the time the form was opened, which gives all rows of
// one return the same stamp.
PurchaseReturnRow returnRow(const ReturnForm &form, const ReturnLine &line, const QString &number)
{
    return PurchaseReturnRow{.date = Formatting::requestDateTime(form.openedAt), .invoiceNo = form.invoiceNo,
                             .preturnNo = number, .supCode = form.supCode, .supName = form.supName,
                             .supAddress = form.supAddress, .supMobile = form.supMobile, .pincode = form.pincode,
                             .prodCode = line.prodCode, .prodName = line.prodName, .unit = line.unit, .qty = line.qty,
                             .rate = line.rate, .amt = line.amt, .gst = line.gst, .amtGST = line.amtGST,
                             .total = line.total, .reason = line.reason, .grandTotal = form.grandTotal};
}

// Each line gives three writes, in the order insert, stock decrease, returned quantity, and one
// write of the return total closes the list: a form of 2 lines gives 7 writes.
QList<MultiRowSave::Write> returnWrites(const ReturnForm &form, const QString &number)
{
    namespace Keys = RecordKeys;
    const WriteTexts updateTexts{QStringLiteral("Update successful"), QStringLiteral("Failed to update")};
    QList<MultiRowSave::Write> writes;
    for (int row = 0; row < form.lines.size(); ++row) {
        const ReturnLine &line = form.lines.at(row);
        // The fallback of 0 is not reached for a form that saveRefusal has passed, since that has
        // already refused lines without a whole quantity.
        const qint64 qty = wholeQuantity(line.qty).value_or(0);
        // The row first: its insert takes the number (a 409 when another desk took it, before anything changed).
        writes << MultiRowSave::rowInsert(QStringLiteral("purchase_ret_item"), returnRow(form, line, number).toBody(),
                                          QStringLiteral("dataToInsertPurchaseReturnItem"), row,
                                          WriteTexts{QStringLiteral("Data inserted successfully"),
                                                     QStringLiteral("Failed to insert data into the table")});
        writes << stockDecreaseWrite(line.prodCode, line.prodName, line.unit, qty, form.openedAt, row);
        // The supplier names the bill: two suppliers' bills may share a number.
        const JsonBody returned = JsonBody()
                                      .add(Keys::prodCode, line.prodCode)
                                      .add(Keys::prodName, line.prodName)
                                      .add(Keys::invoiceNo, form.invoiceNo)
                                      .add(Keys::supCode, form.supCode)
                                      .add(RecordKeys::returnQty, qty)
                                      .add(Keys::returnTotal, form.grandTotal)
                                      .add(Keys::modifyDate, Formatting::requestDateTime(form.openedAt));
        writes << MultiRowSave::rowPart(QStringLiteral("updateReturnQty"), returned.toJson(), DataServer::jsonPlain, row,
                                        QStringLiteral("the returned quantity"), updateTexts);
    }
    // Belongs to the whole return and so carries wholeDocument in place of a row index. The
    // invoice number becomes part of the path and goes through DataServer::segment, as a bare
    // slash in it would split the path.
    MultiRowSave::Write total = MultiRowSave::rowPart(
        QStringLiteral("returnTotal_update/") + DataServer::segment(form.invoiceNo),
        JsonBody().add(Keys::returnTotal, form.grandTotal).add(Keys::supCode, form.supCode).toJson(),
        DataServer::jsonPlain, MultiRowSave::wholeDocument,
        QStringLiteral("the return total"), {QStringLiteral("Data updated successfully"), QStringLiteral("Error updating data: ")});
    total.verb = "PUT";
    writes << total;
    return writes;
}

// Adds the rows' totals exactly, without doubles. No rows give a zero sum. A text that is no
// amount, or a sum that cannot take the next amount, gives nullopt.
std::optional<ExactAmount> summedTotals(const QJsonArray &rows, QString *bad)
{
    ExactAmount sum;
    for (const QJsonValue &value : rows) {
        const QString text = jsonText(value.toObject().value(RecordKeys::total));
        const std::optional<ExactAmount> total = LineArithmetic::readExact(text.trimmed());
        if (!total || !sum.add(*total)) {
            // Hands back the text as stored, before trimming, so a message can show what the
            // record really holds; on success bad is left untouched.
            if (bad)
                *bad = text;
            return std::nullopt;
        }
    }
    return sum;
}

ExactAmount purchaseTotal(const QJsonArray &purchaseRows)
{
    if (purchaseRows.isEmpty())
        return {};
    // Read from the first row and not summed: three rows that each carry an invoice total of 500
    // would add up to 1500.
    return LineArithmetic::exactOf(purchaseRows.first().toObject().value(RecordKeys::grandTotal));
}

QString returnTotalText(const ExactAmount &returned)
{
    return LineArithmetic::decimalText(returned);
}

// Subtracts exactly and formats only at the end: 1000.10 less 999.90 leaves 0.20. No floor at zero
// is applied here when more was returned than bought.
QString remainingText(const ExactAmount &purchased, const ExactAmount &returned)
{
    return LineArithmetic::amountText(LineArithmetic::exactDifference(purchased, returned));
}

// An unreadable date shows as an empty text here, whereas the printed document refuses to be built
// with one.
QString viewDate(const QString &date)
{
    const std::optional<QDate> day = Formatting::parsedDay(date);
    return day ? Formatting::displayDate(*day) : QString();
}

} // namespace PurchaseReturnRules
