#pragma once

#include "records/delivery_challan.h"
#include "records/hand_bill_challan_row.h"
#include "kit/counted_number.h"
#include "kit/list_helpers.h"
#include "records/record_type.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of the two challan entries, as plain functions of their values: the numbers, the SAVE checks, the
// records they store, the look-ups that fill their fields and the hand-bill item lines.
namespace ChallanRules {

// The records of a list, as rows.
QList<Row> rowsOf(const QJsonArray &records);
// A list as the console shows it: its JSON on one line.
QString consoleText(const QJsonArray &records);

// Both kinds of challan are numbered "DC", the year modulo 100, the month, "/" and a counter that runs on from the
// last number each kind stored.
inline const QString numberLetters = QStringLiteral("DC");
// The month's first number: "DC2503/001" in March 2025.
QString firstNumber(const QDate &today);
// The `dcNo` of the last row of a number list; none when the list is empty or its last row has no number.
std::optional<QString> lastNumberOf(const QJsonArray &rows);
// The number after the last one the list holds (the first of the month when it holds none); "" with the problem
// when the last number holds no counter.
CountedNumber::Next nextNumber(const QJsonArray &rows, const QDate &today);

// Two capitals, one or two digits, one or two capitals, one to four digits: "AB12CD3456".
bool isTransportNumber(const QString &text);

// What the delivery challan entry holds when SAVE is pressed.
struct ChallanForm
{
    QString invoiceNo;
    QString orderNo;
    QString custCode;
    QString custName;
    QString custAddress;
    QString pincode;
    QString custMobile;
    QString transNo;
    QString supplyPlace;
    QString grandTotal;
    QDateTime date;
};
// The texts of the challan's form by the keys its fields name (the challan's own: its transport number is "transNo");
// the total and the date are the screen's.
RecordFields<ChallanForm> challanFormFields();
// The first failing check of the challan's SAVE, "" when all pass.
QString challanRefusal(const ChallanForm &form);
DeliveryChallan challanRecord(const ChallanForm &form, const QString &dcNo);

// The invoice numbers offered for the typed text: every invoice that starts with it, ignoring case, each once in
// the order of its first row; an invoice that already has a challan only when it is the field's whole text.
QStringList invoiceSuggestions(const QList<Row> &sales, const QList<Row> &saved, const QString &typed,
                               const QString &current);
// The stored challans newest first by their date; "" with the problem, and none, when a date cannot be read.
QList<Row> savedNewestFirst(const QJsonArray &records, QString *problem);
// Whether a stored challan names the invoice, ignoring case.
bool alreadySaved(const QList<Row> &saved, const QString &invoiceNo);
// The first sales row of the invoice, its number compared ignoring case; none for an empty number.
std::optional<Row> firstSalesRow(const QList<Row> &sales, const QString &invoiceNo);
// The first customer of the code, compared exactly; none for an empty code.
std::optional<Row> customerByCode(const QList<Row> &customers, const QString &code);

// The cells of one invoice item row in the challan entry's table (after its serial number): the item group ("N/A"
// when absent), the item name, the quantity, the rate and the GST amount (each empty when absent, the last two
// followed by two blanks), and the total with two decimals ("" when it is no number).
QStringList itemCells(const Row &row);

// What the hand-bill entry holds when SAVE is pressed.
struct HandBillForm
{
    QString invoiceNo;
    QString orderNo;
    QString custName;
    QString custAddress;
    QString pincode;
    QString custMobile;
    QString transNo;
    QString supplyPlace;
    QString grandTotal;
    QDateTime date;
};
// The texts of the hand bill's form by the keys its fields name, as the challan's.
RecordFields<HandBillForm> handBillFormFields();
// One item line of the hand-bill table.
struct ItemLine
{
    QString itemGroup;
    QString itemName;
    QString qty;
    QString rateperunit;
    QString amount;
    QString gstAmnt;
    QString totalAmnt;
    bool operator==(const ItemLine &) const = default;
};
QString handBillRefusal(const HandBillForm &form);
// One row per item line, each repeating the challan's header and grand total.
QList<HandBillChallanRow> handBillRows(const HandBillForm &form, const QList<ItemLine> &lines, const QString &dcNo);

// The customer names offered for the typed text: the names of the customers whose name or code holds it, ignoring
// case, each name once in the register's order; none for an empty text.
QStringList customerNames(const QList<Row> &customers, const QString &typed);
// A name as offered: the name and, in parentheses, the code of the first customer of that name.
QString customerShown(const QList<Row> &customers, const QString &name);
// The first customer of exactly that name; none for an empty name.
std::optional<Row> customerByName(const QList<Row> &customers, const QString &name);

// The distinct texts under `key`, sorted by character code; a value that is not a text is refused (the text
// names it).
QString distinctTexts(const QJsonArray &rows, const QString &key, QStringList &texts);
// The texts that start with the typed text, ignoring case (all of them for an empty text).
QStringList startingWith(const QStringList &texts, const QString &typed);

// A line's total: its amount and GST amount summed, each empty or unreadable one counting 0, written as the
// shortest decimal with ".0" on a whole number ("1180.0").
QString lineTotal(const QString &amount, const QString &gstAmount);
// The sum of the lines' totals, written as a line total is.
QString grandTotal(const QList<ItemLine> &lines);
// The add icon stands on the last line only, once it has an item group, an item name and a quantity.
bool addOffered(const QList<ItemLine> &lines, int line);
// Why the last line cannot be followed by a new one: "Already Exist the Products" when an earlier line has its
// item, "Quantity cannot be 0" for a quantity of "0"; "" when a line may be added.
QString addRefusal(const QList<ItemLine> &lines);
// The lines after a delete: the only line keeps its rate and amounts and loses its item and quantity; any other
// line goes.
QList<ItemLine> afterDelete(QList<ItemLine> lines, int line);

} // namespace ChallanRules
