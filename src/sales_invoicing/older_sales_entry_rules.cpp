#include "sales_invoicing/older_sales_entry_rules.h"

#include "platform/formatting.h"
#include "records/customer_record.h"
#include "records/sales_invoice_line.h"
#include "kit/line_arithmetic.h"
#include "kit/list_helpers.h"
#include "records/record_keys.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace OlderSalesEntryRules {

namespace {
QString textOf(const QJsonObject &record, const QString &key)
{
    return jsonText(record.value(key));
}
} // namespace

OlderSaleRow withAmounts(OlderSaleRow row)
{
    const LineArithmetic::LineFigures figures = LineArithmetic::lineFigures(row.qty, row.unit, row.rate, row.gst);
    row.amount = LineArithmetic::amountText(figures.amount);
    row.gstAmount = LineArithmetic::amountText(figures.gstAmount);
    row.total = LineArithmetic::amountText(figures.total);
    return row;
}

QString grandTotal(const QList<OlderSaleRow> &rows)
{
    QStringList totals;
    for (const OlderSaleRow &row : rows)
        totals << row.total;
    return LineArithmetic::amountText(LineArithmetic::sumOfTexts(totals));
}

QString firstInvoiceNumber(const QDate &today)
{
    return CountedNumber::ofMonth(QStringLiteral("IN"), today).first();
}

std::optional<QString> lastInvoiceNumber(const QJsonArray &records)
{
    if (records.isEmpty())
        return std::nullopt;
    const QJsonValue number = records.last().toObject().value(QStringLiteral("invoiceNo"));
    if (number.isUndefined() || number.isNull())
        return std::nullopt;
    return jsonText(number);
}

NextNumber nextInvoiceNumber(const std::optional<QString> &lastNumber, const QDate &today)
{
    // Whatever the first seven characters hold, the counter follows them and runs on across months and years.
    return CountedNumber::ofMonth(QStringLiteral("IN"), today).nextAfter(lastNumber,
                                       QStringLiteral("invoice number"));
}

QStringList orderSuggestions(const QJsonArray &salesOrderRows, const QString &typed)
{
    if (typed.isEmpty())
        return {};
    QStringList out;
    for (const QString &number : distinctTexts(salesOrderRows, QStringLiteral("orderNo"))) {
        if (optionStartsWithFilter(number, typed))
            out << number;
    }
    return out;
}

std::optional<OlderSaleOrder> matchingOrder(const QJsonArray &salesOrderRows, const QString &orderNo)
{
    if (orderNo.isEmpty())
        return std::nullopt;
    std::optional<QJsonObject> found;
    for (const QJsonValue &value : salesOrderRows) {
        const QJsonObject row = value.toObject();
        const QString number = textOf(row, QStringLiteral("orderNo"));
        if (number == orderNo) {
            found = row;
            break;
        }
        // A number that only contains the text is the customer's only when no order carries the text itself.
        if (!found && number.contains(orderNo))
            found = row;
    }
    if (!found)
        return std::nullopt;
    return OlderSaleOrder{textOf(*found, RecordKeys::custName), textOf(*found, RecordKeys::custCode),
                          textOf(*found, QStringLiteral("deliveryType"))};
}

std::optional<OlderSaleCustomer> customerWithCode(const QJsonArray &customers, const QString &custCode)
{
    if (custCode.isEmpty())
        return std::nullopt;
    for (const QJsonValue &value : customers) {
        const CustomerRecord customer = CustomerRecord::fromRow(value.toObject());
        if (customer.custCode == custCode)
            return OlderSaleCustomer{customer.custMobile, customer.custAddress, customer.gstin};
    }
    return std::nullopt;
}

QStringList distinctTexts(const QJsonArray &records, const QString &key)
{
    QStringList out;
    QSet<QString> seen;
    for (const QJsonValue &value : records) {
        const QString text = textOf(value.toObject(), key);
        if (seen.contains(text))
            continue;
        seen.insert(text);
        out << text;
    }
    return out;
}

QStringList startingWith(const QStringList &options, const QString &typed, bool emptyOffersAll)
{
    if (typed.isEmpty() && !emptyOffersAll)
        return {};
    QStringList out;
    for (const QString &option : options) {
        if (optionStartsWithFilter(option, typed))
            out << option;
    }
    return out;
}

QList<OlderSaleRow> orderRows(const QJsonArray &orderItems)
{
    QList<OlderSaleRow> rows;
    for (const QJsonValue &value : orderItems) {
        const QJsonObject item = value.toObject();
        OlderSaleRow row;
        row.itemGroup = textOf(item, QStringLiteral("itemGroup"));
        row.itemName = textOf(item, QStringLiteral("itemName"));
        row.rate = textOf(item, QStringLiteral("rate"));
        row.unit = textOf(item, QStringLiteral("unit"));
        row.qty = textOf(item, QStringLiteral("qty"));
        row.gst = textOf(item, QStringLiteral("gst"));
        row.fromOrder = true;
        rows << withAmounts(row);
    }
    return rows;
}

QString headerRefusal(const OlderSaleHeader &header)
{
    if (header.orderNo.isEmpty())
        return enterOrderMessage;
    if (header.custCode.isEmpty() || header.custName.isEmpty() || header.custMobile.isEmpty()
        || header.custAddress.isEmpty())
        return mandatoryMessage;
    if (!header.payType)
        return payTypeMessage;
    if (header.gstin.isEmpty())
        return gstinMandatoryMessage;
    if (!isValidGstin(header.gstin))
        return invalidGstinMessage;
    // A delivery type taken from an order is a choice, even an empty one.
    if (!header.deliveryType)
        return deliveryTypeMessage;
    return QString();
}

QString wholeQtyMessage(int rowNumber)
{
    return QStringLiteral("* Enter a whole Qty in row %1").arg(rowNumber);
}

std::optional<qlonglong> wholeQty(const QString &qty)
{
    bool ok = false;
    const qlonglong packs = qty.toLongLong(&ok);
    // A count of packs: a minus would put cones back into the stock.
    return ok && packs >= 0 ? std::optional<qlonglong>(packs) : std::nullopt;
}

QString rowsRefusal(const QList<OlderSaleRow> &rows)
{
    const bool namesAnItem = std::any_of(rows.cbegin(), rows.cend(), [](const OlderSaleRow &row) {
        return !row.itemName.trimmed().isEmpty();
    });
    if (!namesAnItem)
        return noItemsMessage;
    for (int row = 0; row < rows.size(); ++row) {
        if (!wholeQty(rows.at(row).qty))
            return wholeQtyMessage(row + 1);
    }
    return QString();
}

QString dateText(const QDateTime &date)
{
    return Formatting::requestDateTime(date);
}

JsonBody invoiceRecord(const OlderSaleHeader &header, const OlderSaleRow &row)
{
    const SalesInvoiceLine line{
        .invoiceNo = header.invoiceNo,
        .date = dateText(header.date),
        .orderNo = header.orderNo,
        .custCode = header.custCode,
        .custName = header.custName,
        .custAddress = header.custAddress,
        .custMobile = header.custMobile,
        .gstin = header.gstin,
        .deliveryType = header.deliveryType.value_or(QString()),
        .payType = header.payType.value_or(QString()),
        .unit = row.unit,
        .itemGroup = row.itemGroup,
        .itemName = row.itemName,
        .rate = row.rate,
        .qty = row.qty,
        .amt = row.amount,
        .amtGST = row.gstAmount,
        .total = row.total,
        .grandTotal = header.grandTotal,
        .salesQty = row.qty,
    };
    return line.olderEntryBody();
}

JsonBody stockDecrement(const OlderSaleRow &row)
{
    JsonBody body;
    body.add(QStringLiteral("itemGroup"), row.itemGroup)
        .add(QStringLiteral("itemName"), row.itemName)
        .add(QStringLiteral("qty"), QString::number(wholeQty(row.qty).value_or(0)));
    return body;
}

} // namespace OlderSalesEntryRules
