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

#include <optional>

// One line of the older sales entry's item table, every cell as the screen shows it.
struct OlderSaleRow
{
    QString itemGroup;
    QString itemName;
    QString rate;
    QString unit;
    QString qty;
    QString gst;
    QString amount;
    QString gstAmount;
    QString total;
    bool fromOrder = false; // loaded from the sales order, not a blank line added by hand
};

// The customer part of one invoice, as the screen holds it when SAVE is pressed.
struct OlderSaleHeader
{
    QString invoiceNo;
    QDateTime date;
    QString orderNo;
    QString custCode;
    QString custName;
    QString custMobile;
    QString custAddress;
    QString gstin;
    std::optional<QString> deliveryType;
    std::optional<QString> payType;
    QString grandTotal;
};

// What the customer fill takes from the customer register.
struct OlderSaleCustomer
{
    QString custMobile;
    QString custAddress;
    QString gstin;
};

// What the order filter takes from the first order that fits the typed number.
struct OlderSaleOrder
{
    QString custName;
    QString custCode;
    QString deliveryType;
};

// The rules of the older sales entry (one invoice against one sales order), apart from the screen.
namespace OlderSalesEntryRules {

inline const QString enterOrderMessage = QStringLiteral("* Enter Order Number ");
inline const QString mandatoryMessage = QStringLiteral("* All fields are mandatory");
inline const QString payTypeMessage = QStringLiteral("* Select a Paytype Type");
inline const QString gstinMandatoryMessage = QStringLiteral("* GSTIN is mandatory");
inline const QString invalidGstinMessage = QStringLiteral("* Invalid GSTIN");
inline const QString deliveryTypeMessage = QStringLiteral("* Select the deliveryType");
inline const QString noItemsMessage = QStringLiteral("* Enter a Sales items ");

// Amount = qty x unit x rate; GST amount = amount x GST / 100; total = amount + GST amount; two decimals each.
// 3 x 500 x 0.25 at 18 % gives 375.00, 67.50 and 442.50.
OlderSaleRow withAmounts(OlderSaleRow row);
// The sum of the rows' totals, with two decimals ("0.00" for none).
QString grandTotal(const QList<OlderSaleRow> &rows);

// "IN", the year modulo 100, the two-digit month and "/001": the number while none was read.
QString firstInvoiceNumber(const QDate &today);
// The last number of the list "get_invoice_no" answers: the "invoiceNo" of its last record, none when that record
// names none or the list is empty.
std::optional<QString> lastInvoiceNumber(const QJsonArray &records);
using NextNumber = CountedNumber::Next;
// This month's prefix and the counter of the last number (what follows its first seven characters) plus one, at
// least three digits: in May 2024, IN2405/017 gives IN2405/018 and IN2425/009 gives IN2405/010.
NextNumber nextInvoiceNumber(const std::optional<QString> &lastNumber, const QDate &today);

// The order numbers offered for the typed text: none for an empty text, else those that begin with it ignoring
// case, each once, in list order.
QStringList orderSuggestions(const QJsonArray &salesOrderRows, const QString &typed);
// The order whose customer fills the form: one whose number is exactly the text, else the first whose number
// contains it (letter case as typed); none for an empty text or no match.
std::optional<OlderSaleOrder> matchingOrder(const QJsonArray &salesOrderRows, const QString &orderNo);
// The first customer of the register with exactly this code; none for an empty code or no match. Values that are
// not texts are taken as their text.
std::optional<OlderSaleCustomer> customerWithCode(const QJsonArray &customers, const QString &custCode);
// The texts under the key, each once, in list order; a value that is not a text is taken as its text.
QStringList distinctTexts(const QJsonArray &records, const QString &key);
// The item groups or names that begin with the typed text, ignoring case (all of them for an empty text when
// `emptyOffersAll`).
QStringList startingWith(const QStringList &options, const QString &typed, bool emptyOffersAll);
// The table rows of an order's items, with their amounts.
QList<OlderSaleRow> orderRows(const QJsonArray &orderItems);

// The first check SAVE fails on the customer part, in the order the entry asks them; "" when all pass.
QString headerRefusal(const OlderSaleHeader &header);
// The first refusal of the table: nothing to invoice (no line names an item), or a line whose Qty is not a whole
// number of packs; "" when every line may be stored.
QString rowsRefusal(const QList<OlderSaleRow> &rows);
QString wholeQtyMessage(int rowNumber);
// The Qty as a whole number of packs; none when the text is not one (empty, "2.5", "3a").
std::optional<qlonglong> wholeQty(const QString &qty);

// The date of the stored rows: local "yyyy-MM-dd HH:mm:ss.zzz".
QString dateText(const QDateTime &date);
// The sales invoice row of one line: twenty texts, keys in the order the entry sends them.
JsonBody invoiceRecord(const OlderSaleHeader &header, const OlderSaleRow &row);
// The stock decrement of one stored line: item group, item name and the packs as whole-number text.
JsonBody stockDecrement(const OlderSaleRow &row);

} // namespace OlderSalesEntryRules
