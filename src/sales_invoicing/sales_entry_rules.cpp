/*
 * Turns loaded order records into invoice rows, recomputes them as cells are edited, decides
 * whether an invoice may be stored and builds the request bodies for storing it. Records enter
 * through rowsFromRecords, edits go through quantityEdit and priceEdit, and both rely on
 * computeRow to keep the derived cells in step. The totals and the bodies then read those cells,
 * so a row must be computed before it is summed or stored. saveRefusal belongs before the record
 * builders, as it tests the order dates that pendingRecord needs. The functions keep no state
 * between calls: all they need comes in as arguments.
 */
#include "sales_invoicing/sales_entry_rules.h"

#include "platform/data_server.h"
#include "platform/formatting.h"
#include "records/customer_record.h"
#include "records/sales_invoice_line.h"
#include "kit/line_arithmetic.h"
#include "kit/list_helpers.h"
#include "records/record_keys.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace SalesEntryRules {

namespace {
// Cells are compared with this text, not with a number, so that a zero and an empty cell can get
// different messages.
const QString zero = QStringLiteral("0");
const QString orderDatePattern = QStringLiteral("dd-MM-yy");

// An infinite or not-a-number result becomes 0, so that it never reaches a cell or a request body
// as text.
double finite(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

QString wholeText(double value)
{
    return Formatting::fixed(finite(value), 0);
}

QString orZero(const QString &text)
{
    return text.isEmpty() ? zero : text;
}

// The record keys of a loaded line, cell by cell; the derived cells have none.
struct LoadedKey
{
    SalesCell cell;
    const char *key;
};
// "qty" is read twice on purpose: a loaded line starts with its invoiced quantity equal to the
// ordered one, and OrderedQty then stays as the ceiling while Qty is edited.
constexpr LoadedKey loadedKeys[] = {
    {SalesCell::ItemGroup, "itemGroup"}, {SalesCell::ItemName, "itemName"}, {SalesCell::Qty, "qty"},
    {SalesCell::Unit, "unit"},           {SalesCell::Rate, "rate"},         {SalesCell::Gst, "gst"},
    {SalesCell::OrderedQty, "qty"},      {SalesCell::OrderNo, "orderNo"},   {SalesCell::OrderDate, "date"},
};

// The quantity, rate and GST rules of one row, in their order; "" when the row is complete.
QString firstRowProblem(const InvoiceRow &row)
{
    // Zero is tested before empty and quantity before rate before GST, so a row with several gaps
    // reports only the first of them. Both the sales order load and the save check use this order.
    if (row[SalesCell::Qty] == zero)
        return QStringLiteral("* Enter a Valid Qty");
    if (row[SalesCell::Qty].isEmpty())
        return QStringLiteral("* Enter a Qty");
    if (row[SalesCell::Rate] == zero)
        return QStringLiteral("* Enter a valid Rate");
    if (row[SalesCell::Rate].isEmpty())
        return QStringLiteral("* Enter a Rate");
    if (row[SalesCell::Gst] == zero)
        return QStringLiteral("* Enter a valid GST");
    if (row[SalesCell::Gst].isEmpty())
        return QStringLiteral("* Enter a GST(%)");
    return QString();
}

// The GST rule that overrides what the rate rule said.
std::optional<QString> gstProblem(const QString &gst)
{
    // Returns none, not "", when the GST is fine, so callers can tell that the earlier message
    // should stay.
    if (gst == zero)
        return QStringLiteral("* Enter a valid GST");
    if (gst.isEmpty())
        return QStringLiteral("* Enter a GST(%)");
    return std::nullopt;
}

// Blanks around a chosen number and differences of case do not matter, so a chosen " so7" is
// caught by an invoiced "SO7". One match among the chosen numbers is enough.
bool invoiced(const QStringList &invoicedNos, const QStringList &chosen)
{
    for (const QString &number : chosen) {
        for (const QString &done : invoicedNos) {
            if (done.compare(number.trimmed(), Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

// Lets a body carry JSON null for a value that was not chosen, instead of an empty text.
QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}
} // namespace


QString cellText(const QJsonValue &value)
{
    // Arrays and objects are written as compact JSON, each in its own case because QJsonDocument
    // takes one or the other as its root. Texts, numbers and booleans go through jsonText.
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QString();
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default:
        return jsonText(value);
    }
}

bool isWholeNumber(const QString &text)
{
    // The pattern needs at least one digit and takes no sign or decimal point: " 12 " passes,
    // while "", "-3" and "1.5" do not.
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    return digits.match(text.trimmed()).hasMatch();
}

void computeRow(InvoiceRow &row, bool withPending)
{
    // With 10 packs of 12 cones at a rate of 25 and 5 % GST this gives 120 cones, an amount of
    // 3000, GST of 150 and a total of 3150.
    const LineArithmetic::LineFigures figures = LineArithmetic::lineFigures(
        row[SalesCell::Qty], row[SalesCell::Unit], row[SalesCell::Rate], row[SalesCell::Gst]);
    row[SalesCell::TotalCone] = wholeText(figures.cones);
    row[SalesCell::Amount] = LineArithmetic::amountText(figures.amount);
    row[SalesCell::GstAmount] = LineArithmetic::amountText(figures.gstAmount);
    row[SalesCell::Total] = LineArithmetic::amountText(figures.total);
    // Here the difference is not held at 0 as in pendingQuantity. A quantity above the ordered one
    // gives a negative text for a moment, until quantityEdit resets the quantity and computes
    // again.
    if (withPending)
        row[SalesCell::PendingQty] =
            wholeText(Formatting::decimalOrZero(row[SalesCell::OrderedQty]) - Formatting::decimalOrZero(row[SalesCell::Qty]));
}

InvoiceRow rowFromRecord(const QJsonObject &record)
{
    InvoiceRow row;
    // A key the record lacks leaves an empty cell, so the row is still made and the gap is
    // reported later by the row checks.
    for (const LoadedKey &loaded : loadedKeys)
        row[loaded.cell] = cellText(record.value(QLatin1String(loaded.key)));
    computeRow(row, false);
    return row;
}

LoadedRows rowsFromRecords(const QJsonArray &records, bool wholeQuantities)
{
    LoadedRows loaded;
    for (int index = 0; index < records.size(); ++index) {
        const QJsonObject record = records.at(index).toObject();
        InvoiceRow row = rowFromRecord(record);
        // An entry that is not an object gives an empty record, whose empty quantity fails this
        // test as well.
        if (wholeQuantities && !isWholeNumber(row[SalesCell::Qty])) {
            // The rows gathered so far are dropped, so a caller sees either all the rows or a
            // problem, never both.
            loaded.rows.clear();
            loaded.problem = QStringLiteral("the quantity \"%1\" of %2 %3 is not a whole number of packs")
                                 .arg(row[SalesCell::Qty], row[SalesCell::ItemGroup], row[SalesCell::ItemName]);
            return loaded;
        }
        loaded.rows << row;
    }
    return loaded;
}

// The row is a copy, so the caller's row changes only when it takes over the one returned. With 10
// ordered, typing "7" leaves 3 pending; typing "12" is refused and returns "10" with nothing
// pending.
EditOutcome quantityEdit(InvoiceRow row, const QString &text, const QString &errorLine)
{
    row[SalesCell::Qty] = text;
    computeRow(row, true);
    const double ordered = Formatting::decimalOrZero(row[SalesCell::OrderedQty]);
    // The limit itself is allowed; only a greater quantity is refused. The row is computed a
    // second time because its amounts were already worked out from the refused quantity.
    if (Formatting::decimalOrZero(text) > ordered) {
        row[SalesCell::Qty] = wholeText(ordered);
        computeRow(row, true);
        return {row, true, errorLine};
    }
    // An accepted edit replaces the old error line, so a valid quantity clears it. An empty text
    // counts as 0 in the arithmetic but has its own message.
    QString line;
    if (text == zero)
        line = QStringLiteral("* Enter a valid Quantity");
    else if (text.isEmpty())
        line = QStringLiteral("* Enter a Quantity");
    return {row, false, line};
}

// The new rate or GST must be in the row before the call. The quantity is not checked here, and
// the error line comes back empty when both prices are filled in.
EditOutcome priceEdit(InvoiceRow row)
{
    computeRow(row, true);
    QString line;
    if (row[SalesCell::Rate] == zero)
        line = QStringLiteral("* Enter a valid Rate");
    else if (row[SalesCell::Rate].isEmpty())
        line = QStringLiteral("* Enter a Rate");
    // Tested after the rate and not as an alternative to it, so when both are wrong the GST
    // message is the one shown.
    if (const std::optional<QString> gst = gstProblem(row[SalesCell::Gst]))
        line = *gst;
    return {row, false, line};
}

QString errorLineAfterOrderLoad(const QList<InvoiceRow> &rows, const QString &previous)
{
    QString line = previous;
    // Each faulty row overwrites the message of the one before. If row 1 has no quantity, row 2
    // has rate "0" and row 3 is complete, the line asks for a valid rate.
    for (const InvoiceRow &row : rows) {
        const QString problem = firstRowProblem(row);
        if (!problem.isEmpty())
            line = problem;
    }
    return line;
}

QString errorLineAfterPendingLoad(const QList<InvoiceRow> &rows, const QString &previous)
{
    // Only a load without rows keeps the previous line; a complete last row clears it, unlike
    // after a sales order load.
    if (rows.isEmpty())
        return previous;
    const InvoiceRow &last = rows.last();
    QString line;
    if (last[SalesCell::Qty] == zero)
        line = QStringLiteral("* Enter a Valid Qty");
    else if (last[SalesCell::Qty].isEmpty())
        line = QStringLiteral("* Enter a Qty");
    else if (last[SalesCell::Rate] == zero)
        line = QStringLiteral("* Enter a valid Rate");
    else if (last[SalesCell::Rate].isEmpty())
        line = QStringLiteral("* Enter a Rate");
    if (const std::optional<QString> gst = gstProblem(last[SalesCell::Gst]))
        line = *gst;
    return line;
}

namespace {
QStringList cellsOf(const QList<InvoiceRow> &rows, SalesCell cell)
{
    QStringList cells;
    for (const InvoiceRow &row : rows)
        cells << row[cell];
    return cells;
}

// Adds up the texts written in the cells instead of multiplying again, so the result follows the
// amounts as shown on the lines. Amounts of "10.50" and "20.25" give 30.75.
double paiseSumOf(const QList<InvoiceRow> &rows, SalesCell cell)
{
    return LineArithmetic::rupeesOf(LineArithmetic::sumOfTexts(cellsOf(rows, cell)));
}
} // namespace

double totalQuantity(const QList<InvoiceRow> &rows)
{
    double sum = 0;
    for (const InvoiceRow &row : rows)
        sum += Formatting::decimalOrZero(row[SalesCell::Qty]);
    return finite(sum);
}

double valueOfGoods(const QList<InvoiceRow> &rows)
{
    return paiseSumOf(rows, SalesCell::Amount);
}

double taxValue(const QList<InvoiceRow> &rows)
{
    return paiseSumOf(rows, SalesCell::GstAmount);
}

// Sums the Total cells and does not add valueOfGoods to taxValue. Each cell is rounded on its own,
// so the two ways can differ slightly.
double grandTotal(const QList<InvoiceRow> &rows)
{
    return paiseSumOf(rows, SalesCell::Total);
}

// Takes the last record as it stands in the array, with no sorting, so the records must arrive in
// numbering order. None means that there are no records; a last record without the key gives ""
// instead and does not count as a fresh start.
std::optional<QString> lastNumberOf(const QJsonArray &records, const QString &key)
{
    if (records.isEmpty())
        return std::nullopt;
    return cellText(records.last().toObject().value(key));
}

namespace {

// Only a missing last number selects the first one. When a last number exists but cannot be
// continued, the problem in `next` is passed on, so that numbering does not silently start over.
NextNumber orFirst(NextNumber next, const std::optional<QString> &last, const QString &first)
{
    if (!last)
        return {first, QString()};
    return next;
}
} // namespace

NextNumber nextInvoiceNumber(const std::optional<QString> &last)
{
    return CountedNumber{QStringLiteral("IN2425/")}.nextAfter(last, QStringLiteral("invoice number"));
}

NextNumber nextPendingOrderNumber(const std::optional<QString> &last, const QDate &today)
{
    return CountedNumber::ofMonth(QStringLiteral("PO"), today).nextAfter(last, QStringLiteral("pending order number"));
}

QString firstInvoiceNumber(const QDate &today)
{
    return CountedNumber::ofMonth(QStringLiteral("IN"), today).first();
}

QString firstPendingOrderNumber(const QDate &today)
{
    return CountedNumber::ofMonth(QStringLiteral("PO"), today).first();
}

// The next number is worked out even when there is no last one; orFirst then discards it and
// returns the month's first.
NextNumber invoiceNumberToStore(const std::optional<QString> &last, const QDate &today)
{
    return orFirst(nextInvoiceNumber(last), last, firstInvoiceNumber(today));
}

NextNumber pendingOrderNumberToStore(const std::optional<QString> &last, const QDate &today)
{
    return orFirst(nextPendingOrderNumber(last, today), last, firstPendingOrderNumber(today));
}

QStringList numberSuggestions(const QJsonArray &records, const QString &key, const QString &typed,
                              const QStringList &chosen)
{
    // Only the part being typed counts: "SO1, so2" looks for numbers starting with "so2". With
    // nothing after the last comma the part is empty, and every number not yet chosen is offered.
    const QString part = typed.split(QLatin1Char(',')).last().trimmed().toLower();
    QStringList offered;
    QSet<QString> seen;
    for (const QJsonValue &value : records) {
        const QString number = cellText(value.toObject().value(key));
        if (number.isEmpty() || seen.contains(number) || chosen.contains(number))
            continue;
        if (!number.toLower().startsWith(part))
            continue;
        seen.insert(number);
        offered << number;
    }
    // The comparison is between texts, character by character, and not between numeric values.
    std::sort(offered.begin(), offered.end(), [](const QString &a, const QString &b) { return a > b; });
    return offered;
}

// The first match supplies code and name, and later matches are only compared with its code. A
// different name under the same code therefore does not count as a second customer. Without a
// match both texts stay empty and found() is false.
OrderCustomer customerOf(const QJsonArray &records, const QString &key, const QStringList &chosen)
{
    OrderCustomer customer;
    bool first = true;
    for (const QString &number : chosen) {
        for (const QJsonValue &value : records) {
            const QJsonObject record = value.toObject();
            if (cellText(record.value(key)) != number.trimmed())
                continue;
            const QString code = cellText(record.value(RecordKeys::custCode));
            const QString name = cellText(record.value(RecordKeys::custName));
            if (first) {
                customer.custCode = code;
                customer.custName = name;
                first = false;
            } else if (code != customer.custCode) {
                customer.twoCustomers = true;
            }
        }
    }
    return customer;
}

std::optional<CustomerParticulars> particularsOf(const QJsonArray &details, const QString &custCode)
{
    // Without this an empty code would match the first customer record that has no code and show
    // that customer's particulars.
    if (custCode.isEmpty())
        return std::nullopt;
    for (const QJsonValue &value : details) {
        const CustomerRecord customer = CustomerRecord::fromRow(value.toObject());
        if (customer.custCode != custCode)
            continue;
        return CustomerParticulars{customer.custMobile, customer.custAddress, customer.pincode, customer.gstin};
    }
    return std::nullopt;
}

// Encoding comes before joining, so the commas between numbers stay separators while special
// characters inside a number, such as the slash of "IN2425/7", are encoded.
QString encodedNumberList(const QStringList &numbers)
{
    QStringList encoded;
    for (const QString &number : numbers)
        encoded << DataServer::segment(number);
    return encoded.join(QLatin1Char(','));
}

// Two capitals, one or two digits, one or two capitals, then one to four digits, with nothing
// around them: "TN9A7" passes, "tn9a7" and " TN9A7" do not.
bool isValidTransportNumber(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Z]{2}\\d{1,2}[A-Z]{1,2}\\d{1,4}$"));
    return pattern.match(text).hasMatch();
}

QString rowRefusal(const InvoiceRow &row)
{
    return firstRowProblem(row);
}

QString saveRefusal(const SaveForm &form)
{
    // The guard against invoicing an order twice needs the list of invoiced orders.
    if (!form.invoicedOrdersLoaded)
        return invoicedListMissingMessage;
    // The chosen sales orders and the chosen pending orders are both looked up in the same list of
    // invoiced numbers; only the message differs.
    if (invoiced(form.invoicedOrderNos, form.chosenOrderNos))
        return orderInvoicedMessage;
    if (invoiced(form.invoicedOrderNos, form.chosenPendingOrderNos))
        return pendingOrderInvoicedMessage;
    if (form.custName.isEmpty() || form.custMobile.isEmpty() || form.custAddress.isEmpty() || form.pincode.isEmpty())
        return QStringLiteral("* All fields are mandatory");
    if (form.payType.isEmpty())
        return QStringLiteral("* Select a Payment Type");
    if (form.gstin.isEmpty())
        return QStringLiteral("* GSTIN is mandatory");
    if (!isValidGstin(form.gstin))
        return QStringLiteral("* Invalid GSTIN");
    if (form.deliveryType.isEmpty())
        return QStringLiteral("* Select the deliveryType");
    if (form.transportNo.isEmpty())
        return QStringLiteral("* Enter a Transport Number");
    if (!isValidTransportNumber(form.transportNo))
        return QStringLiteral("* Enter a Valid Transport number");
    // An empty invoice has two causes. If there are unavailable rows, the orders were loaded but
    // nothing is in stock; otherwise no order has been loaded.
    if (form.rows.isEmpty())
        return form.unavailableRows.isEmpty() ? noRowsMessage : noLineInStockMessage;
    // Every line is checked, not only the one edited last: a line with no quantity would store nothing sensible.
    for (const InvoiceRow &row : form.rows) {
        const QString problem = rowRefusal(row);
        if (!problem.isEmpty())
            return problem;
    }
    // Gathers the lines that will need a pending record: invoiced lines below their ordered
    // quantity, and all unavailable lines. pendingRecord returns none when the order date does not
    // read, so such a date is refused here. A fully invoiced line may have any date.
    QList<InvoiceRow> pending;
    for (const InvoiceRow &row : form.rows) {
        if (leavesPending(row))
            pending << row;
    }
    pending << form.unavailableRows;
    for (const InvoiceRow &row : pending) {
        if (!orderDate(row[SalesCell::OrderDate]))
            return QStringLiteral("* Error: ") + orderDateProblem(row[SalesCell::OrderDate]);
    }
    return QString();
}

QString dateText(const QDateTime &date)
{
    return Formatting::requestDateTime(date);
}

// Reading and writing use the same pattern, so " 05-03-25 " comes back as "05-03-25". Texts that
// merely look like dates, such as "31-02-25", give none.
std::optional<QString> orderDate(const QString &cell)
{
    const QDate date = QDate::fromString(cell.trimmed(), orderDatePattern);
    if (!date.isValid())
        return std::nullopt;
    return date.toString(orderDatePattern);
}

QString orderDateProblem(const QString &cell)
{
    return QStringLiteral("the order date \"%1\" is not a date of the form dd-MM-yy").arg(cell);
}

JsonBody invoiceRecord(const InvoiceHeader &header, const InvoiceRow &row)
{
    // Header values repeat on each line while the item values come from the row. The initializers
    // must follow the order in which SalesInvoiceLine declares its members, as C++ requires.
    const SalesInvoiceLine line{
        .invoiceNo = header.invoiceNo,
        .date = dateText(header.date),
        .orderNo = header.orderMode() ? header.orderNoText : header.pendingOrderNoText,
        .custCode = header.custCode,
        .custName = header.custName,
        .custAddress = header.custAddress,
        .custMobile = header.custMobile,
        .gstin = header.gstin,
        .deliveryType = header.deliveryType,
        .payType = header.payType,
        .unit = row[SalesCell::Unit],
        .itemGroup = row[SalesCell::ItemGroup],
        .itemName = row[SalesCell::ItemName],
        .totalCone = row[SalesCell::TotalCone],
        .rate = row[SalesCell::Rate],
        .gst = row[SalesCell::Gst],
        .qty = row[SalesCell::Qty],
        .amt = row[SalesCell::Amount],
        .amtGST = row[SalesCell::GstAmount],
        .total = row[SalesCell::Total],
        .grandTotal = header.grandTotal,
        .salesQty = row[SalesCell::OrderedQty],
        .pincode = header.pincode,
        .pendingQty = wholeText(pendingQuantity(row)),
        .checkOrderNo = header.checkOrderNo,
        .individualOrderNo = row[SalesCell::OrderNo],
        .orderDate = row[SalesCell::OrderDate],
        .noNdate = row[SalesCell::OrderNo] + QLatin1Char('/') + row[SalesCell::OrderDate],
        .transportNo = header.transportNo,
    };
    // The pending quantity was computed afresh above because the PendingQty cell is still empty on
    // a line that was never edited.
    return line.toBody();
}

// Fractions are cut off before the text is written, so a quantity of 2.7 is sent as "2" and not
// rounded up.
JsonBody stockDecrement(const InvoiceRow &row)
{
    JsonBody record;
    record.add(QStringLiteral("itemGroup"), row[SalesCell::ItemGroup])
        .add(QStringLiteral("itemName"), row[SalesCell::ItemName])
        .add(QStringLiteral("qty"), wholeText(std::trunc(Formatting::decimalOrZero(row[SalesCell::Qty]))))
        .add(QStringLiteral("totalcones"), wholeText(std::trunc(Formatting::decimalOrZero(row[SalesCell::TotalCone]))));
    return record;
}

JsonBody firmChoice(const QString &invoiceNo, const QString &admin)
{
    JsonBody record;
    record.add(QStringLiteral("invoiceNo"), invoiceNo).add(QStringLiteral("admin"), admin);
    return record;
}

// With 10 ordered and 7 invoiced this is 3. An empty cell counts as 0, so a line without an
// invoiced quantity leaves its whole order pending.
double pendingQuantity(const InvoiceRow &row)
{
    return std::max(0.0, Formatting::decimalOrZero(row[SalesCell::OrderedQty]) - Formatting::decimalOrZero(row[SalesCell::Qty]));
}

bool leavesPending(const InvoiceRow &row)
{
    return pendingQuantity(row) > 0;
}

std::optional<JsonBody> pendingRecord(const InvoiceHeader &header, const InvoiceRow &row, PendingSource source)
{
    // The date is settled first, so a line whose date does not read yields no record at all. The
    // caller has to handle the empty result.
    const std::optional<QString> date = orderDate(row[SalesCell::OrderDate]);
    if (!date)
        return std::nullopt;
    QString qty;
    // The source decides which cell holds the open quantity. For a line of 10 ordered and 7
    // invoiced, InvoiceRow gives "3" and RemovedRow "10"; OutOfStock takes the Qty cell as it
    // stands. An empty cell becomes "0" in the last two.
    switch (source) {
    case PendingSource::InvoiceRow:
        qty = wholeText(pendingQuantity(row));
        break;
    case PendingSource::OutOfStock:
        qty = orZero(row[SalesCell::Qty]);
        break;
    case PendingSource::RemovedRow:
        qty = orZero(row[SalesCell::OrderedQty]);
        break;
    }
    // In sales order mode both numbers are the line's own order, so each pending line points to a
    // single order even if several were chosen. In pending order mode they come from the header:
    // the chosen pending orders and the sales orders behind them.
    const QString orderNo = header.orderMode() ? row[SalesCell::OrderNo] : header.pendingOrderNoText;
    const QString checkOrderNo = header.orderMode() ? row[SalesCell::OrderNo] : header.checkOrderNo;
    JsonBody record;
    record.add(QStringLiteral("pendingOrderNo"), header.pendingOrderNo)
        .add(QStringLiteral("date"), dateText(header.date))
        .add(QStringLiteral("orderNo"), orderNo)
        .add(RecordKeys::custCode, header.custCode)
        .add(RecordKeys::custName, header.custName)
        .add(RecordKeys::custAddress, header.custAddress)
        .add(RecordKeys::custMobile, header.custMobile)
        .add(RecordKeys::pincode, header.pincode)
        .add(QStringLiteral("deliveryType"), textOrNull(header.deliveryType))
        .add(QStringLiteral("itemGroup"), row[SalesCell::ItemGroup])
        .add(QStringLiteral("itemName"), row[SalesCell::ItemName])
        .add(QStringLiteral("qty"), qty)
        .add(QStringLiteral("checkOrderNo"), checkOrderNo)
        .add(QStringLiteral("individualOrderNo"), row[SalesCell::OrderNo])
        .add(QStringLiteral("orderDate"), *date);
    return record;
}

namespace {
// The order number field is empty in pending order mode, so the dialogs then name the sales orders
// behind the pending ones.
QString orderNumbersOf(const InvoiceHeader &header)
{
    return header.orderNoText.isEmpty() ? header.checkOrderNo : header.orderNoText;
}
} // namespace

QString partiallyOrderedText(const InvoiceHeader &header)
{
    return orderNumbersOf(header) + QStringLiteral(" had partially ordered, Pending orderNumber is ") +
           header.pendingOrderNo;
}

QString partiallySoldOutText(const InvoiceHeader &header)
{
    return orderNumbersOf(header) + QStringLiteral(" had partially soldOut, Pending orderNumber is ") +
           header.pendingOrderNo;
}

} // namespace SalesEntryRules
