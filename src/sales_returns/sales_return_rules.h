#pragma once

#include "records/damage_stock_row.h"
#include "records/sales_return_row.h"
#include "kit/counted_number.h"
#include "kit/multi_row_save.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of the sales return entry, apart from its widgets: the return number, the cells of an item line and
// their amounts, the customer of the invoice typed, the SAVE checks, and the writes a save is made of.
namespace SalesReturnRules {

// The cells of an item line, by position.
enum Cell {
    ItemGroup = 0,
    ItemName = 1,
    Rate = 2,       // price of one cone
    Unit = 3,       // cones in one pack
    Qty = 4,        // packs returned
    Gst = 5,        // per cent
    Amount = 6,
    GstAmount = 7,
    Total = 8,
    InvoiceQty = 9, // packs the invoice sold: the most that can come back
    CellCount = 10,
};
using Line = QStringList;

inline const QString prefix = QStringLiteral("SR");
inline const QString savedTitle = QStringLiteral("Sales return");
inline const QString savedText = QStringLiteral("saved successfully.");
inline const QString raisedTitle = QStringLiteral("Alert");
inline const QString raisedText = QStringLiteral("Return Items quantity not increase.");
inline const QString saleInvNoOfReturn = QStringLiteral("SR001");
// SAVE's refusal of an invoice returned already (by this desk's list, or by the data server at the save).
inline const QString alreadyReturnedText = QStringLiteral("* Invoice Number is already Returned");

// "SR", the year modulo 100, the month and "/001": the number of a return while none can be derived.
QString firstReturnNumber(const QDate &today);
// The last stored number of the `salRetNo_fetch` answer; none when it holds none.
std::optional<QString> lastReturnNumber(const QJsonArray &records);
// The number after the last one stored: this month's prefix and the last number's counter plus one.
CountedNumber::Next nextReturnNumber(const std::optional<QString> &last, const QDate &today);

// A line as the invoice's item row loads it, with its amounts.
Line loadedLine(const QJsonObject &item);
// The line's Amount, GST Amount and Total from its quantity, unit, rate and GST (a text that is no number counts 0),
// each with two decimals.
Line withAmounts(Line line);
// The sum of the lines' totals, with two decimals ("0.00" for none).
QString grandTotal(const QList<Line> &lines);

// A typed quantity: the line with it and its amounts. A quantity above what the invoice sold is refused: the line
// takes the invoice's quantity back, and its amounts with it.
struct QuantityEdit
{
    Line line;
    bool refused = false;
};
QuantityEdit quantityEdited(Line line, const QString &typed);
// A typed GST rate: the line with it and its amounts.
Line gstEdited(Line line, const QString &typed);
// Why a GST cell counts as 0 per cent in the amounts ("Invalid double: \"\""); "" when it holds a number.
QString gstProblem(const QString &gst);

// The sales row that gives the customer of the invoice field: the first whose number equals the text, letter case
// aside. None for an empty text or an unknown number (two numbers chosen match none).
std::optional<QJsonObject> customerRow(const QJsonArray &salesRows, const QString &invoiceText);

// The invoice suggestions of the typed text: the last piece after a comma, trimmed, starts the number (letter case
// aside); numbers already chosen are left out; each once, in descending order.
QStringList invoiceSuggestions(const QJsonArray &nameRows, const QString &typed, const QStringList &chosen);

// What SAVE checks, in its order; the first refusal is the error line's text, "" when the return may be saved.
struct SaveCheck
{
    QString invoiceText;
    QString custCode;
    QJsonArray returnedInvoices; // rows of `get_sales_return_invoice`
    QString grandTotal;
    QList<Line> lines;
};
QString saveRefusal(const SaveCheck &check);

// The return as SAVE stores it: the values read from the screen when it was pressed.
struct ReturnHeader
{
    QString date;      // the entry's opening moment, as the rows carry it
    QString invoiceNo; // as the sales rows hold it
    QString custCode;
    QString grandTotal;
    QString pincode;
};
// The moment an entry opened, to the microsecond: `at` holds it to the millisecond, `microseconds` what follows
// (0 to 999).
struct Moment
{
    QDateTime at;
    int microseconds = 0;

    static Moment now();
};
// A return row's date: "2024-12-14 10:05:09.123", and the microseconds after it when they are not zero
// ("2024-12-14 10:05:09.123456").
QString dateText(const Moment &opened);
SalesReturnRow returnRow(const ReturnHeader &header, const QString &salRetNo, const Line &line);

// The damaged stock held when SAVE was pressed: the item groups and names that have a row.
using HeldDamage = QList<DamageStockRow>;
// The writes of a return, in the order they are sent: one return row per line, then each line's booking onto its
// damaged stock (a PUT onto a row that exists, or that an earlier line of this return makes; a POST for a new
// item), then the mark on the invoice. A save stopped part way resumes with what it had not stored, so no quantity
// is booked twice.
QList<MultiRowSave::Write> returnWrites(const ReturnHeader &header, const QString &salRetNo, const QList<Line> &lines,
                                        const HeldDamage &held);
inline const QString bookingPart = QStringLiteral("the damage booking");
inline const QString markPart = QStringLiteral("the invoice mark");

} // namespace SalesReturnRules
