/*
 * Holds the decisions of the quotation entry as functions over the values passed in. No state is
 * kept: a changed line or list is returned as a new value for the caller to store, and a refusal
 * is returned as text, where empty text means accepted. The repeated item and zero rate are looked
 * for both when a line is added and again in submitRefusal, because a line can still change in
 * between.
 */
#include "sales_orders/quotation_rules.h"

#include <QRegularExpression>

namespace QuotationRules {

namespace {
// Looks one line up and no further: A, A is a repeat, while A, B, A is not. Two unset groups or
// names compare equal, so blank lines would count as repeats; submitRefusal therefore tests
// completeness first.
bool repeatsLineAbove(const QList<QuotationRow> &rows, int index)
{
    return index > 0 && index < rows.size() && rows.at(index).itemGroup == rows.at(index - 1).itemGroup
           && rows.at(index).itemName == rows.at(index - 1).itemName;
}
// keptRate leaves at most two digits before the point, so these are the zeros it can leave without
// a point.
bool isZeroRate(const QString &rate)
{
    return rate == QLatin1String("0") || rate == QLatin1String("00");
}
} // namespace

QString keptRate(const QString &typed)
{
    // Decimals come only after the point: "123" keeps "12".
    static const QRegularExpression leading(QStringLiteral("^\\d{0,2}(\\.\\d{0,2})?"));
    // Both parts of the pattern are optional, so it matches any text: "abc" gives "" and ".567"
    // gives ".56". The longest match is five characters, as in "12.45", so the cut at 10 takes
    // nothing off.
    return leading.match(typed).captured(0).left(10);
}

QString addRefusal(const QList<QuotationRow> &rows, int index)
{
    if (index < 0 || index >= rows.size())
        return {};
    if (repeatsLineAbove(rows, index))
        return repeatedItemAlert;
    if (rows.at(index).rate == QLatin1String("0"))
        return zeroRateAlert;
    return {};
}

QuotationRow chosen(QuotationRow line, int column, const QString &text)
{
    if (column == 0) {
        line.itemGroup = text;
        line.itemName.reset();
    } else {
        line.itemName = text;
    }
    // An empty rate makes the line incomplete, so offersAdd turns false until a rate is typed for
    // the new item.
    line.rate.clear();
    return line;
}

bool offersAdd(const QList<QuotationRow> &rows, int line)
{
    // For an empty list the last index is -1; testing line >= 0 first keeps at() from being
    // reached.
    return line >= 0 && line == int(rows.size()) - 1 && rows.at(line).isComplete();
}

QList<QuotationRow> withoutLine(QList<QuotationRow> rows, int index)
{
    if (index >= 0 && index < rows.size())
        rows.removeAt(index);
    return rows;
}

JsonBody record(const FormValues &values, const QuotationRow &line, const QString &quotNo, const QString &date)
{
    JsonBody record;
    record.add(QStringLiteral("quotNo"), quotNo)
        .add(QStringLiteral("custName"), values.value(nameLabel).trimmed())
        .add(QStringLiteral("custAddress"), values.value(addressLabel).trimmed())
        .add(QStringLiteral("custMobile"), values.value(mobileLabel).trimmed())
        .add(QStringLiteral("pincode"), values.value(pincodeLabel).trimmed())
        .add(QStringLiteral("unit"), QStringLiteral("500"))
        .add(QStringLiteral("itemGroup"), line.itemGroup.value_or(QString()))
        .add(QStringLiteral("itemName"), line.itemName.value_or(QString()))
        .add(QStringLiteral("rate"), line.rate)
        .add(QStringLiteral("date"), date);
    return record;
}

QString customerMessage(const FormValues &values)
{
    const QString name = values.value(nameLabel);
    const QString mobile = values.value(mobileLabel);
    const QString address = values.value(addressLabel);
    const QString pincode = values.value(pincodeLabel);
    // A name of blanks only would be stored as no name at all.
    if (name.trimmed().isEmpty())
        return QStringLiteral("* Enter a Customer/Company Name");
    // Emptiness is tested before length, so an empty field asks for the number instead of
    // complaining about its digits.
    if (mobile.isEmpty())
        return QStringLiteral("* Enter a Customer Mobile");
    if (mobile.size() != 10)
        return QStringLiteral("* Mobile number should be 10 digits");
    if (address.isEmpty())
        return QStringLiteral("* Enter a Customer Address ");
    if (pincode.isEmpty())
        return QStringLiteral("* Enter a pincode");
    if (pincode.size() != 6)
        return QStringLiteral("* Enter a valid pincode");
    return {};
}

SubmitRefusal submitRefusal(const FormValues &values, const QList<QuotationRow> &rows)
{
    const QString customer = customerMessage(values);
    if (!customer.isEmpty())
        return {customer, {}};
    if (rows.isEmpty())
        return {QStringLiteral("* Fill all fields in the table"), {}};
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows.at(i).isComplete())
            return {QStringLiteral("* Fill all fields in the table"), {}};
        if (repeatsLineAbove(rows, i))
            return {{}, repeatedItemAlert};
        if (isZeroRate(rows.at(i).rate))
            return {QStringLiteral("* Enter a quantity greater than 0"), zeroRateAlert};
    }
    return {};
}

} // namespace QuotationRules
