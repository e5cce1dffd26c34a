/*
 * Holds the rules of both challan entries as plain functions over rows, forms and item lines, with
 * no page or server access of their own. Loaded rows feed the suggestions and look-ups, a filled
 * form passes its refusal check, and the record functions then combine the form with the number it
 * is stored under. Checks return the text to show, an empty one meaning that nothing is wrong, and
 * single look-ups return the first match or nothing. Line sums are added in paise and turned into
 * text at the end. nextNumber serves both the number shown at opening and the one read again at
 * SAVE, so the two follow the same rule.
 */
#include "challans/challan_rules.h"

#include "platform/formatting.h"
#include "kit/line_arithmetic.h"
#include "records/record_keys.h"
#include "kit/report_records.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace ChallanRules {

namespace {

bool sameIgnoringCase(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString written(LineArithmetic::Paise paise)
{
    return Formatting::shortestDouble(LineArithmetic::rupeesOf(paise));
}

} // namespace

// An element that is no object becomes an empty row instead of being dropped, so positions still
// match those in the array.
QList<Row> rowsOf(const QJsonArray &records)
{
    QList<Row> rows;
    for (const QJsonValue &record : records)
        rows << record.toObject();
    return rows;
}

QString consoleText(const QJsonArray &records)
{
    return QString::fromUtf8(QJsonDocument(records).toJson(QJsonDocument::Compact));
}

QString firstNumber(const QDate &today)
{
    return CountedNumber::ofMonth(numberLetters, today).first();
}

// Takes the last row by position, not the highest number, so the result depends on the order of
// the list. A last row whose number is absent or not text counts the same as an empty list.
std::optional<QString> lastNumberOf(const QJsonArray &rows)
{
    if (rows.isEmpty())
        return std::nullopt;
    const QJsonValue last = rows.last().toObject().value(RecordKeys::dcNo);
    if (!last.isString())
        return std::nullopt;
    return last.toString();
}

// Without a last number the month's first one is given. A last number that is text but cannot be
// counted on from is not replaced by the first: nextAfter reports it, and callers recognise that
// by the empty number.
CountedNumber::Next nextNumber(const QJsonArray &rows, const QDate &today)
{
    const std::optional<QString> last = lastNumberOf(rows);
    if (!last)
        return {firstNumber(today), QString()};
    return CountedNumber::ofMonth(numberLetters, today).nextAfter(last,
                                       QStringLiteral("DC number"));
}

bool isTransportNumber(const QString &text)
{
    // Two capitals, one or two digits, one or two capitals, then one to four digits: "TN38AB1234"
    // and "MH1A5" match, while "tn38ab1234" and "TN 38 AB 1234" do not. Being static, the pattern
    // is built once.
    static const QRegularExpression pattern(QStringLiteral("^[A-Z]{2}\\d{1,2}[A-Z]{1,2}\\d{1,4}$"));
    return pattern.match(text).hasMatch();
}

// The first failing check is the one told, so the order of the tests is the order in which the
// user is led through the form. An invoice number without an order number is reported as an
// invalid invoice number.
QString challanRefusal(const ChallanForm &form)
{
    if (form.invoiceNo.isEmpty())
        return QStringLiteral("* Enter a Invoice Number ");
    if (form.orderNo.isEmpty())
        return QStringLiteral("* Enter a valid Invoice Number");
    // The pattern would refuse an empty number too; testing for it first gives a missing number
    // its own message.
    if (form.transNo.isEmpty())
        return QStringLiteral("* Enter a Transport Number");
    if (!isTransportNumber(form.transNo))
        return QStringLiteral("* Enter a Valid Transport number");
    if (form.supplyPlace.isEmpty())
        return QStringLiteral("* Enter a Place of supply");
    return {};
}

// Pairs each record key with the form member it fills. The date and the grand total are not in the
// table, so code that walks it has to handle them separately.
RecordFields<ChallanForm> challanFormFields()
{
    return {{RecordKeys::invoiceNo, &ChallanForm::invoiceNo},     {RecordKeys::orderNo, &ChallanForm::orderNo},
            {RecordKeys::custCode, &ChallanForm::custCode},       {RecordKeys::custName, &ChallanForm::custName},
            {RecordKeys::custAddress, &ChallanForm::custAddress}, {RecordKeys::pincode, &ChallanForm::pincode},
            {RecordKeys::custMobile, &ChallanForm::custMobile},   {RecordKeys::transNo, &ChallanForm::transNo},
            {RecordKeys::supplyPlace, &ChallanForm::supplyPlace}};
}

// The same pairing for a hand bill, which has no customer code entry.
RecordFields<HandBillForm> handBillFormFields()
{
    return {{RecordKeys::invoiceNo, &HandBillForm::invoiceNo},     {RecordKeys::orderNo, &HandBillForm::orderNo},
            {RecordKeys::custName, &HandBillForm::custName},       {RecordKeys::custAddress, &HandBillForm::custAddress},
            {RecordKeys::pincode, &HandBillForm::pincode},         {RecordKeys::custMobile, &HandBillForm::custMobile},
            {RecordKeys::transNo, &HandBillForm::transNo},         {RecordKeys::supplyPlace, &HandBillForm::supplyPlace}};
}

DeliveryChallan challanRecord(const ChallanForm &form, const QString &dcNo)
{
    return DeliveryChallan{.dcNo = dcNo,
                           .invoiceNo = form.invoiceNo,
                           .date = Formatting::requestDateTime(form.date),
                           .orderNo = form.orderNo,
                           .custCode = form.custCode,
                           .custName = form.custName,
                           .custMobile = form.custMobile,
                           .custAddress = form.custAddress,
                           .pincode = form.pincode,
                           .supplyPlace = form.supplyPlace,
                           .transNo = form.transNo,
                           .grandTotal = form.grandTotal};
}

// All or nothing: a single row whose date cannot be read empties the whole result, and the first
// such date is quoted in the problem. On success *problem is left untouched, so callers must start
// with an empty text, and the pointer must not be null.
QList<Row> savedNewestFirst(const QJsonArray &records, QString *problem)
{
    QList<Row> undated;
    const QList<Row> ordered = ReportRecords::ordered(rowsOf(records), ReportOrder::newestBy(RecordKeys::date), &undated);
    if (undated.isEmpty())
        return ordered;
    *problem = QStringLiteral("the date \"%1\" of a saved challan cannot be read")
                   .arg(jsonText(undated.first().value(RecordKeys::date)));
    return {};
}

// Letter case is ignored, so a saved "inv/12" also counts for "INV/12".
bool alreadySaved(const QList<Row> &saved, const QString &invoiceNo)
{
    return std::any_of(saved.begin(), saved.end(),
                       [&](const Row &row) { return sameIgnoringCase(rowText(row, RecordKeys::invoiceNo), invoiceNo); });
}

// Offers each matching invoice number once, in the order of the sales rows, although an invoice
// with several items has several rows. Numbers that already have a challan are left out, except
// `current`, which stays on offer even when it is among the saved ones.
QStringList invoiceSuggestions(const QList<Row> &sales, const QList<Row> &saved, const QString &typed,
                               const QString &current)
{
    if (typed.isEmpty())
        return {};
    QStringList offered;
    QSet<QString> seen;
    for (const Row &row : sales) {
        if (!row.value(RecordKeys::invoiceNo).isString() || !invoiceNoStartsWithFilter(row, typed))
            continue;
        const QString number = rowText(row, RecordKeys::invoiceNo);
        if (seen.contains(number))
            continue;
        // Marked as seen before the saved test, so the further rows of an invoice that is left out
        // are skipped without searching the saved challans again.
        seen.insert(number);
        if (number != current && alreadySaved(saved, number))
            continue;
        offered << number;
    }
    return offered;
}

std::optional<Row> firstSalesRow(const QList<Row> &sales, const QString &invoiceNo)
{
    // Without this test an empty number would match the first row whose own number text is empty.
    if (invoiceNo.isEmpty())
        return std::nullopt;
    for (const Row &row : sales) {
        if (sameIgnoringCase(rowText(row, RecordKeys::invoiceNo), invoiceNo))
            return row;
    }
    return std::nullopt;
}

std::optional<Row> customerByCode(const QList<Row> &customers, const QString &code)
{
    if (code.isEmpty())
        return std::nullopt;
    for (const Row &row : customers) {
        if (custCodeEqualsTest(row, code))
            return row;
    }
    return std::nullopt;
}

QStringList itemCells(const Row &row)
{
    const auto shown = [&row](const QString &key) { return jsonText(row.value(key)); };
    const QJsonValue group = row.value(RecordKeys::itemGroup);
    // The total as the decimal it is stored as: a stored 2.675 shows 2.68, where its double shows 2.67.
    const std::optional<ExactAmount> total = LineArithmetic::readExact(row.value(RecordKeys::total));
    // Only an absent or null group becomes "N/A"; a group stored as empty text does not. A total
    // that cannot be read as a decimal leaves its cell empty instead of showing a zero.
    return {group.isUndefined() || group.isNull() ? QStringLiteral("N/A") : jsonText(group),
            shown(RecordKeys::itemName),
            shown(RecordKeys::qty),
            shown(RecordKeys::rate) + QStringLiteral("  "),
            shown(RecordKeys::amtGST) + QStringLiteral("  "),
            total ? LineArithmetic::amountText(*total) : QString()};
}

// Works like challanRefusal, but asks for the customer's name and a mobile number of ten
// characters, and lets an empty order number pass.
QString handBillRefusal(const HandBillForm &form)
{
    if (form.invoiceNo.isEmpty())
        return QStringLiteral("* Enter a Invoice Number ");
    if (form.custName.isEmpty())
        return QStringLiteral("* Enter a Customer/Company Name");
    if (form.custMobile.isEmpty())
        return QStringLiteral("* Enter a Customer Mobile Number ");
    if (form.custMobile.size() != 10)
        return QStringLiteral("* Enter a Valid Mobile Number ");
    if (form.transNo.isEmpty())
        return QStringLiteral("* Enter a Transport Number");
    if (!isTransportNumber(form.transNo))
        return QStringLiteral("* Enter a Valid Transport number");
    if (form.supplyPlace.isEmpty())
        return QStringLiteral("* Enter a Place of supply");
    return {};
}

// Makes one row per item line, each repeating the customer details and the grand total of the
// whole bill. Three lines of a bill over 300 give three rows that each hold 300, so the grand
// total must not be summed over the rows. No lines give no rows.
QList<HandBillChallanRow> handBillRows(const HandBillForm &form, const QList<ItemLine> &lines, const QString &dcNo)
{
    QList<HandBillChallanRow> rows;
    for (const ItemLine &line : lines)
        rows << HandBillChallanRow{.dcNo = dcNo,
                                   .invoiceNo = form.invoiceNo,
                                   .date = Formatting::requestDateTime(form.date),
                                   .orderNo = form.orderNo,
                                   .custName = form.custName,
                                   .custMobile = form.custMobile,
                                   .custAddress = form.custAddress,
                                   .pincode = form.pincode,
                                   .supplyPlace = form.supplyPlace,
                                   .transNo = form.transNo,
                                   .itemGroup = line.itemGroup,
                                   .itemName = line.itemName,
                                   .qty = line.qty,
                                   .rateperunit = line.rateperunit,
                                   .amount = line.amount,
                                   .gstAmnt = line.gstAmnt,
                                   .totalAmnt = line.totalAmnt,
                                   .grandTotal = form.grandTotal};
    return rows;
}

// The typed text may stand anywhere in the name or the code, in either case. A match on the code
// still offers the name, and customers who share a name appear as one entry.
QStringList customerNames(const QList<Row> &customers, const QString &typed)
{
    if (typed.isEmpty())
        return {};
    const QString wanted = typed.toLower();
    QStringList names;
    for (const Row &row : customers) {
        const QString name = rowText(row, RecordKeys::custName);
        const bool holds = name.toLower().contains(wanted) || rowText(row, RecordKeys::custCode).toLower().contains(wanted);
        if (holds && !names.contains(name))
            names << name;
    }
    return names;
}

// For a name several customers share, the code shown is that of the first in the list, the same
// row customerByName returns. An unknown name is shown with empty brackets.
QString customerShown(const QList<Row> &customers, const QString &name)
{
    const std::optional<Row> first = customerByName(customers, name);
    return name + QStringLiteral(" (") + (first ? rowText(*first, RecordKeys::custCode) : QString()) + QLatin1Char(')');
}

// The name must match exactly, letter case included, unlike the loose search in customerNames; it
// suits a name picked from that list.
std::optional<Row> customerByName(const QList<Row> &customers, const QString &name)
{
    if (name.isEmpty())
        return std::nullopt;
    for (const Row &row : customers) {
        if (rowText(row, RecordKeys::custName) == name)
            return row;
    }
    return std::nullopt;
}

// Returns the problem, empty on success, and gives the texts through `texts`. One value that is
// absent or not text fails the whole call, and `texts` then keeps its former content because it is
// assigned only at the end. Sorting compares character codes, so "Zinc" comes before "bolt".
QString distinctTexts(const QJsonArray &rows, const QString &key, QStringList &texts)
{
    QStringList found;
    for (const QJsonValue &row : rows) {
        const QJsonValue value = row.toObject().value(key);
        if (!value.isString())
            return QStringLiteral("the \"%1\" of a row is no text").arg(key);
        if (!found.contains(value.toString()))
            found << value.toString();
    }
    std::sort(found.begin(), found.end());
    texts = found;
    return {};
}

QStringList startingWith(const QStringList &texts, const QString &typed)
{
    QStringList offered;
    for (const QString &text : texts) {
        if (optionStartsWithFilter(text, typed))
            offered << text;
    }
    return offered;
}

// Both figures are turned into paise before they are added, which keeps the binary error of rupee
// fractions out of the sum: 0.1 and 0.2 add up to 0.30000000000000004 as doubles, but to 10 + 20 =
// 30 as paise.
QString lineTotal(const QString &amount, const QString &gstAmount)
{
    return written(LineArithmetic::paiseOf(Formatting::decimalOrZero(amount))
                   + LineArithmetic::paiseOf(Formatting::decimalOrZero(gstAmount)));
}

// Adds the totals already written in the lines, not their amounts and GST again, so each line's
// totalAmnt must be up to date before this is called.
QString grandTotal(const QList<ItemLine> &lines)
{
    LineArithmetic::Paise sum = 0;
    for (const ItemLine &line : lines)
        sum += LineArithmetic::paiseOf(Formatting::decimalOrZero(line.totalAmnt));
    return written(sum);
}

// Only the last line can offer the add control: with three lines that is index 2. A quantity of
// "0" passes here, as it is not empty, and is refused by addRefusal instead.
bool addOffered(const QList<ItemLine> &lines, int line)
{
    if (line != lines.size() - 1)
        return false;
    const ItemLine &last = lines.at(line);
    return !last.itemGroup.isEmpty() && !last.itemName.isEmpty() && !last.qty.isEmpty();
}

QString addRefusal(const QList<ItemLine> &lines)
{
    if (lines.isEmpty())
        return {};
    const ItemLine &last = lines.last();
    // Compares the last line with each one before it; i + 1 < size stops short of the last, which
    // would otherwise match itself. Group and name must both be equal, so the same item name under
    // another group is allowed. A duplicate is told before a zero quantity.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines.at(i).itemGroup == last.itemGroup && lines.at(i).itemName == last.itemName)
            return QStringLiteral("Already Exist the Products");
    }
    if (last.qty == QStringLiteral("0"))
        return QStringLiteral("Quantity cannot be 0");
    return {};
}

// Works on its own copy and returns it, so the caller has to take over the result. An index
// outside the list changes nothing.
QList<ItemLine> afterDelete(QList<ItemLine> lines, int line)
{
    if (line < 0 || line >= lines.size())
        return lines;
    // The only line is cleared instead of removed, which keeps one line on the form to type into.
    // With its group, name and quantity empty, addOffered is false for it until they are filled
    // again.
    if (lines.size() == 1) {
        lines[0].itemGroup.clear();
        lines[0].itemName.clear();
        lines[0].qty.clear();
        return lines;
    }
    lines.removeAt(line);
    return lines;
}

} // namespace ChallanRules
