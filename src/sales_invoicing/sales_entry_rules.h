#pragma once

#include "platform/json_body.h"
#include "kit/counted_number.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The cells of one invoice line of the sales entry, in their column order. An out-of-stock line has the same cells.
enum class SalesCell {
    ItemGroup = 0,
    ItemName,
    Qty,        // packs invoiced; the user may only lower it
    Unit,       // cones per pack
    TotalCone,  // packs x cones per pack
    Rate,       // rupees per cone
    Gst,        // percent
    Amount,     // packs x cones x rate
    GstAmount,  // amount x GST / 100
    Total,      // amount + GST amount
    OrderedQty, // packs as ordered: the ceiling of Qty
    PendingQty, // ordered less invoiced; empty until the line is first edited
    OrderNo,    // the sales order the line comes from
    OrderDate,  // the order's date, "dd-MM-yy"
};
inline constexpr int salesCellCount = 14;

// One line of either row table: fourteen texts, numbers as the data server sent them or as the arithmetic wrote them.
struct InvoiceRow
{
    std::array<QString, salesCellCount> cells{};

    const QString &operator[](SalesCell cell) const { return cells[size_t(cell)]; }
    QString &operator[](SalesCell cell) { return cells[size_t(cell)]; }
    bool operator==(const InvoiceRow &) const = default;
};

// The invoice as SAVE writes it: the header fields every stored line repeats.
struct InvoiceHeader
{
    QString invoiceNo;
    QDateTime date;
    QString orderNoText;        // the Order Number field: the chosen sales orders joined by ", "
    QString pendingOrderNoText; // the Pending Order Number field
    QString custCode;
    QString custName;
    QString custAddress;
    QString custMobile;
    QString gstin;
    QString deliveryType; // "" while none is chosen
    QString payType;
    QString grandTotal;
    QString pincode;
    QString checkOrderNo; // the sales orders behind the chosen pending orders
    QString transportNo;
    QString pendingOrderNo;

    // Sales order mode: the Order Number field holds the chosen orders.
    bool orderMode() const { return !orderNoText.isEmpty(); }
};

// The rules of the sales entry against sales orders and pending orders, apart from the screen.
namespace SalesEntryRules {

inline const QString quantityRaisedAlert = QStringLiteral("Quantity can only be decreased, not increased.");
inline const QString twoCustomersMessage = QStringLiteral("* The chosen orders belong to different customers");
inline const QString noRowsMessage = QStringLiteral("* Load the rows of an order first");
// The orders were loaded, but the finished stock covers none of their lines: every line is out of stock.
inline const QString noLineInStockMessage = QStringLiteral("* None of the lines of the chosen orders is in stock");
// SAVE's refusal of an order invoiced already (by this desk's list, or by the data server at the save).
inline const QString orderInvoicedMessage = QStringLiteral("* This Order Number is Already invoiced");
inline const QString pendingOrderInvoicedMessage = QStringLiteral("* This Pending Order Number is Already invoiced");
inline const QString invoicedListMissingMessage =
    QStringLiteral("* The invoiced orders could not be read: open the Sales Entry again");

// A value of a loaded record as a cell's text: texts as they are, numbers as sent (12, 0.45), true/false, and a
// missing or null value as "". Nothing a record carries stops a fill.
QString cellText(const QJsonValue &value);
// Whether the text is a whole number of packs (digits, optionally with surrounding blanks).
bool isWholeNumber(const QString &text);

// Writes the derived cells from quantity, cones per pack, rate and GST: total cones (no decimals), amount, GST
// amount and total (two decimals, each from the unrounded products); with `withPending` also the pending quantity
// (ordered less invoiced, no decimals).
void computeRow(InvoiceRow &row, bool withPending);
// A loaded order line (or pending order line) as an invoice row, its derived cells computed; pending left empty.
InvoiceRow rowFromRecord(const QJsonObject &record);

struct LoadedRows
{
    QList<InvoiceRow> rows;
    QString problem; // "" when every record made a row
};
// The rows of a load. With `wholeQuantities` a record whose quantity is not a whole number of packs fails the whole
// load: the screen then shows no rows at all rather than part of the orders.
LoadedRows rowsFromRecords(const QJsonArray &records, bool wholeQuantities);

// What an edit did to its row.
struct EditOutcome
{
    InvoiceRow row;
    bool refused = false;   // a quantity above the ordered one: the ordered quantity is back in the cell
    QString errorLine;      // the red line after the edit (unchanged by a refused edit)
};
// The user typed `text` into the quantity cell.
EditOutcome quantityEdit(InvoiceRow row, const QString &text, const QString &errorLine);
// The user changed the rate or the GST cell (already in the row).
EditOutcome priceEdit(InvoiceRow row);

// The red line after a sales order load: the last row with a missing or zero quantity, rate or GST names it; a
// load of complete rows leaves the line as it was.
QString errorLineAfterOrderLoad(const QList<InvoiceRow> &rows, const QString &previous);
// After a pending order load the last row decides the line alone.
QString errorLineAfterPendingLoad(const QList<InvoiceRow> &rows, const QString &previous);

// Totals of the invoice rows (out-of-stock rows never count).
double totalQuantity(const QList<InvoiceRow> &rows);
double valueOfGoods(const QList<InvoiceRow> &rows);
double taxValue(const QList<InvoiceRow> &rows);
double grandTotal(const QList<InvoiceRow> &rows);

// Numbering. The invoice number runs on under the fixed prefix "IN2425/" from the last one stored; the pending
// order number takes this month's prefix and runs on from the last pending order number.
using NextNumber = CountedNumber::Next;
std::optional<QString> lastNumberOf(const QJsonArray &records, const QString &key);
NextNumber nextInvoiceNumber(const std::optional<QString> &last);
NextNumber nextPendingOrderNumber(const std::optional<QString> &last, const QDate &today);
// The first numbers of a month, when none is stored yet.
QString firstInvoiceNumber(const QDate &today);
QString firstPendingOrderNumber(const QDate &today);
// The number SAVE stores under: the next one, or the month's first when none is stored; empty with a problem when
// the last one cannot be read.
NextNumber invoiceNumberToStore(const std::optional<QString> &last, const QDate &today);
NextNumber pendingOrderNumberToStore(const std::optional<QString> &last, const QDate &today);

// The suggestions of an order number field: the numbers under `key` that start (ignoring case) with the part after
// the last comma, not chosen yet, each once, greatest first.
QStringList numberSuggestions(const QJsonArray &records, const QString &key, const QString &typed,
                              const QStringList &chosen);

// The customer of the chosen orders: the records whose number under `key` is exactly one of the chosen ones.
struct OrderCustomer
{
    QString custCode;
    QString custName;
    bool twoCustomers = false; // the chosen orders name more than one customer
    bool found() const { return !custCode.isEmpty() || !custName.isEmpty(); }
};
OrderCustomer customerOf(const QJsonArray &records, const QString &key, const QStringList &chosen);

// The particulars shown for a customer code: the first record with exactly that code; none for an empty code.
struct CustomerParticulars
{
    QString custMobile;
    QString custAddress;
    QString pincode;
    QString gstin;
};
std::optional<CustomerParticulars> particularsOf(const QJsonArray &details, const QString &custCode);

// A query value that is a list of numbers: each number percent-encoded on its own, joined by "," (no blank).
QString encodedNumberList(const QStringList &numbers);

// SAVE's checks, in order; the first failing one's text, "" when the invoice may be stored. After the checks of
// every line come the order dates of the lines that leave something pending: a pending order line needs one.
struct SaveForm
{
    QStringList chosenOrderNos;        // sales order mode
    QStringList chosenPendingOrderNos; // pending order mode
    bool invoicedOrdersLoaded = false;
    QStringList invoicedOrderNos;
    QString custName;
    QString custMobile;
    QString custAddress;
    QString pincode;
    QString payType;
    QString gstin;
    QString deliveryType;
    QString transportNo;
    QList<InvoiceRow> rows;
    QList<InvoiceRow> unavailableRows;
};
QString saveRefusal(const SaveForm &form);
bool isValidTransportNumber(const QString &text);
// The quantity, rate and GST of one row, checks 10 to 15: "" when they pass.
QString rowRefusal(const InvoiceRow &row);

// The date text of request bodies: "yyyy-MM-dd HH:mm:ss.zzz", local time.
QString dateText(const QDateTime &date);
// An order date read as "dd-MM-yy" (blanks around it dropped) and written again so; none when it does not read.
std::optional<QString> orderDate(const QString &cell);
QString orderDateProblem(const QString &cell);

// The stored line of an invoice, its 29 keys in order.
JsonBody invoiceRecord(const InvoiceHeader &header, const InvoiceRow &row);
// What the finished stock loses for a stored line: its packs and its cones as whole numbers.
JsonBody stockDecrement(const InvoiceRow &row);
// The firm's tag of an invoice.
JsonBody firmChoice(const QString &invoiceNo, const QString &admin);

// The pending order lines of an invoice.
enum class PendingSource {
    InvoiceRow,   // a line invoiced below its ordered quantity: the rest stays pending
    OutOfStock,   // a line the stock cannot cover: all of it stays pending
    RemovedRow,   // a line taken off the invoice: its ordered quantity stays pending
};
// The pending quantity of a line: ordered less invoiced, never below 0.
double pendingQuantity(const InvoiceRow &row);
// Whether an invoiced line leaves anything pending.
bool leavesPending(const InvoiceRow &row);
// The pending order line, keys in order; none when the line's order date does not read ("dd-MM-yy").
std::optional<JsonBody> pendingRecord(const InvoiceHeader &header, const InvoiceRow &row, PendingSource source);

// The text of the dialogs after a save that left orders pending.
QString partiallyOrderedText(const InvoiceHeader &header);
QString partiallySoldOutText(const InvoiceHeader &header);

} // namespace SalesEntryRules
