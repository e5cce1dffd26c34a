#pragma once

#include "platform/json_body.h"
#include "kit/entry_form.h"

#include <QList>
#include <QString>

#include <optional>

// One quoted item of the quotation entry: the item group and name are set only by choosing a suggestion.
struct QuotationRow
{
    std::optional<QString> itemGroup;
    std::optional<QString> itemName;
    QString rate;

    bool isComplete() const { return itemGroup && itemName && !rate.isEmpty(); }
};

// The rules of the quotation entry, apart from the screen.
namespace QuotationRules {

inline const QString nameLabel = QStringLiteral("Customer/Company Name");
inline const QString mobileLabel = QStringLiteral("Customer Mobile");
inline const QString addressLabel = QStringLiteral("Customer Address");
inline const QString pincodeLabel = QStringLiteral("Pincode");

inline const QString repeatedItemAlert = QStringLiteral("Already Exist the Products");
inline const QString zeroRateAlert = QStringLiteral("Quantity cannot be 0");

// What a typed rate keeps: the leading part that reads as at most two digits, then a point and at most two
// decimals, and no more than 10 characters ("123" keeps "12", "12.456" keeps "12.45").
QString keptRate(const QString &typed);

// Why the add icon of a line adds no line: the item of the line above again, or a rate of "0"; "" when a line may
// be added.
QString addRefusal(const QList<QuotationRow> &rows, int index);

// A chosen suggestion in the group (column 0) or name cell: a group starts the line's name again, and either
// empties the rate, which belongs to the item.
QuotationRow chosen(QuotationRow line, int column, const QString &text);
// Whether a line offers the add icon: the last line, once complete. Every line offers remove.
bool offersAdd(const QList<QuotationRow> &rows, int line);
// The lines once the line at `index` is deleted; the only line goes too, leaving the headings alone. An index
// outside the lines changes nothing.
QList<QuotationRow> withoutLine(QList<QuotationRow> rows, int index);

// The quotation row a line is stored as, keys in the order the register writes them: the customer's particulars
// as checked (trimmed), the unit of 500 cones, the line's item and rate and the moment the entry opened.
JsonBody record(const FormValues &values, const QuotationRow &line, const QString &quotNo, const QString &date);

// Why SUBMIT sends nothing: the red error line and, for a line it stops at, the alert raised with it. Every check
// runs before anything is sent, so a quotation is stored whole or not at all.
struct SubmitRefusal
{
    QString error;
    QString alert;
    bool refused() const { return !error.isEmpty() || !alert.isEmpty(); }
};
// The customer's particulars, in the order the line shows them; "" when they pass.
QString customerMessage(const FormValues &values);
// The customer first, then each line in order: a line without its group, name or rate, the item of the line just
// above again, a rate of "0" or "00". No lines is refused too (there is nothing to quote).
SubmitRefusal submitRefusal(const FormValues &values, const QList<QuotationRow> &rows);

} // namespace QuotationRules
