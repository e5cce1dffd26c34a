#include "purchasing/purchase_order_rules.h"

#include "platform/formatting.h"
#include "shell/record_keys.h"

#include <QRegularExpression>

namespace PurchaseOrderRules {

QString monthPrefix(const QDate &today)
{
    return QStringLiteral("PO%1%2").arg(today.year() % 100).arg(today.month(), 2, 10, QLatin1Char('0'));
}

QString firstNumber(const QDate &today)
{
    return monthPrefix(today) + QStringLiteral("/001");
}

std::optional<QString> nextNumber(const QString &last, const QDate &today)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString counter = last.mid(7);
    if (last.size() < 8 || !digits.match(counter).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong next = counter.toLongLong(&ok) + 1;
    if (!ok)
        return std::nullopt;
    return monthPrefix(today) + QLatin1Char('/') + QStringLiteral("%1").arg(next, 3, 10, QLatin1Char('0'));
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

} // namespace PurchaseOrderRules
