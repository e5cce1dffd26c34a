#include "purchasing/purchase_order_rules.h"

#include "platform/console.h"
#include "platform/formatting.h"
#include "kit/counted_number.h"
#include "records/record_keys.h"

#include <QRegularExpression>

namespace PurchaseOrderRules {

QString monthPrefix(const QDate &today)
{
    return CountedNumber::ofMonth(QStringLiteral("PO"), today, QString()).prefix;
}

QString firstNumber(const QDate &today)
{
    return CountedNumber::ofMonth(QStringLiteral("PO"), today).first();
}

std::optional<QString> nextNumber(const QString &last, const QDate &today)
{
    constexpr qsizetype counterAt = 7;
    return CountedNumber::ofMonth(QStringLiteral("PO"), today).after(last, counterAt, CountedNumber::Reading::DigitsOnly);
}

std::optional<QString> nextNumberAfter(const QList<QJsonObject> &records, const QDate &today)
{
    const QJsonValue last = records.isEmpty() ? QJsonValue() : records.last().value(RecordKeys::poNo);
    if (!last.isString())
        return firstNumber(today);
    return nextNumber(last.toString(), today);
}

QString productRefusal(const PurchasingRules::Product &picked, const QStringList &otherRowCodes,
                       const std::optional<PurchasingRules::Product> &lastAccepted)
{
    if (otherRowCodes.contains(picked.code))
        return QStringLiteral("Product with code %1 already selected in another row!").arg(picked.code);
    if (lastAccepted && PurchasingRules::isReel(lastAccepted->name) != PurchasingRules::isReel(picked.name))
        return QStringLiteral("Product name mismatched Please check!");
    return {};
}

QString saveRefusal(const PurchasingRules::Supplier &supplier, const QList<ItemRow> &rows)
{
    const QString supplierMessage = PurchasingRules::supplierRefusal(supplier);
    if (!supplierMessage.isEmpty())
        return supplierMessage;
    for (const ItemRow &row : rows) {
        if (row.prodCode.isEmpty() || row.prodName.isEmpty() || row.unit.isEmpty() || row.qty.isEmpty())
            return QStringLiteral("* Fill all fields in the table");
    }
    static const QRegularExpression whole(QStringLiteral("^[0-9]+$"));
    for (int i = 0; i < rows.size(); ++i) {
        if (!whole.match(rows.at(i).qty).hasMatch() || rows.at(i).qty.toLongLong() == 0)
            return QStringLiteral("* Quantity of row %1 must be a whole number above 0").arg(i + 1);
    }
    return {};
}

PurchaseOrderRow orderRow(const Order &order, const ItemRow &row)
{
    return PurchaseOrderRow{.deliveryDate = order.deliveryDate,
                            .prodCode = row.prodCode,
                            .prodName = row.prodName,
                            .unit = row.unit,
                            .qty = row.qty,
                            .date = Formatting::requestDateTime(order.date),
                            .poNo = order.poNo,
                            .supName = order.supName,
                            .supCode = order.supCode};
}

QString shownDeliveryDate(const QString &stored, bool asWritten)
{
    const QString text = stored.trimmed();
    if (text.isEmpty())
        return {};
    if (const std::optional<QDate> day = Formatting::parseDisplayDate(text))
        return Formatting::displayDate(*day);
    if (asWritten) {
        const std::optional<QDate> day = Formatting::parsedDay(text);
        return day ? Formatting::displayDate(*day) : QString();
    }
    if (const std::optional<QDateTime> when = Formatting::parseIsoDateTime(text))
        return Formatting::displayDate(when->date());
    return {};
}

QString unreadableDateLine(const QString &stored)
{
    return QStringLiteral("Error parsing date: FormatException: Invalid date format\n") + stored;
}

QString deliveryDateCell(const QString &stored, bool asWritten)
{
    const QString shown = shownDeliveryDate(stored, asWritten);
    if (shown.isEmpty() && !stored.trimmed().isEmpty())
        console(unreadableDateLine(stored));
    return shown;
}

} // namespace PurchaseOrderRules
