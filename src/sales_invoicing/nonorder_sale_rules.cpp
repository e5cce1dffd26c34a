#include "sales_invoicing/nonorder_sale_rules.h"

#include "platform/formatting.h"
#include "kit/line_arithmetic.h"
#include "records/record_keys.h"

#include <cmath>

namespace NonOrderSaleRules {

QString lineTotal(const QString &qty, const QString &rate)
{
    return LineArithmetic::amountText(LineArithmetic::lineFigures(qty, QStringLiteral("1"), rate, QString()).total);
}

QString grandTotal(const QList<NonOrderProductRow> &rows)
{
    QStringList totals;
    for (const NonOrderProductRow &row : rows)
        totals << row.total;
    return LineArithmetic::amountText(LineArithmetic::sumOfTexts(totals));
}

QString billPrefix(const QDate &today)
{
    return CountedNumber::ofMonth(QStringLiteral("IN"), today).prefix;
}

QString firstBillNumber(const QDate &today)
{
    return CountedNumber::ofMonth(QStringLiteral("IN"), today).first();
}

NextNumber nextBillNumber(const std::optional<QString> &lastNumber, const QDate &today)
{
    // The counter is what follows "INyyMM/"; the prefix only follows the calendar.
    return CountedNumber{billPrefix(today)}.nextAfter(lastNumber, QStringLiteral("invoice number"));
}

std::optional<QString> lastBillNumber(const QStringList &numbersAsListed)
{
    if (numbersAsListed.isEmpty())
        return std::nullopt;
    return numbersAsListed.last();
}

QString emptyProductMessage(int rowNumber)
{
    return QStringLiteral("* Enter a Product Name in row %1").arg(rowNumber);
}

QString saveRefusal(const NonOrderBill &bill, const QList<NonOrderProductRow> &rows)
{
    if (bill.custName.isEmpty() || bill.custMobile.isEmpty() || bill.custAddress.isEmpty())
        return mandatoryMessage;
    if (bill.grandTotal == QStringLiteral("0.0") || bill.grandTotal == QStringLiteral("0.00"))
        return noItemsMessage;
    for (int row = 0; row < rows.size(); ++row) {
        if (rows.at(row).prodName.trimmed().isEmpty())
            return emptyProductMessage(row + 1);
    }
    return QString();
}

QString dateText(const QDateTime &date)
{
    return Formatting::requestDateTime(date);
}

JsonBody saleRecord(const NonOrderBill &bill, const NonOrderProductRow &row)
{
    JsonBody record;
    record.add(QStringLiteral("invoiceNo"), bill.invoiceNo)
        .add(QStringLiteral("date"), dateText(bill.date))
        .add(RecordKeys::custName, bill.custName)
        .add(RecordKeys::custAddress, bill.custAddress)
        .add(RecordKeys::custMobile, bill.custMobile)
        .add(QStringLiteral("prodName"), row.prodName)
        .add(QStringLiteral("rate"), row.rate)
        .add(QStringLiteral("qty"), row.qty)
        .add(QStringLiteral("total"), row.total)
        .add(QStringLiteral("grandTotal"), bill.grandTotal);
    return record;
}

} // namespace NonOrderSaleRules
