#include "records/supplier_bill.h"

#include "records/record_keys.h"
#include "records/row_values.h"

#include <QHash>
#include <QSet>

#include <algorithm>

SupplierBill SupplierBill::of(const QJsonObject &row)
{
    return SupplierBill{jsonText(row.value(RecordKeys::invoiceNo)), jsonText(row.value(RecordKeys::supCode)),
                        jsonText(row.value(RecordKeys::supName))};
}

bool SupplierBill::holds(const QJsonObject &row, Qt::CaseSensitivity numberCase) const
{
    const SupplierBill other = of(row);
    if (other.invoiceNo.compare(invoiceNo, numberCase) != 0)
        return false;
    return supCode.isEmpty() || other.supCode.isEmpty() || other.supCode == supCode;
}

QList<std::pair<QString, QString>> SupplierBill::query() const
{
    QList<std::pair<QString, QString>> asked{{RecordKeys::invoiceNo, invoiceNo}};
    if (!supCode.isEmpty())
        asked.append({RecordKeys::supCode, supCode});
    return asked;
}

namespace SupplierBills {

namespace {

template <typename Rows>
QList<SupplierBill> billsOfRows(const Rows &rows)
{
    QList<SupplierBill> bills;
    QSet<QString> met;
    for (const auto &value : rows) {
        SupplierBill bill = SupplierBill::of(QJsonValue(value).toObject());
        if (bill.invoiceNo.isEmpty())
            continue;
        const QString named = bill.invoiceNo + QChar(0x1f) + bill.supCode;
        if (met.contains(named))
            continue;
        met.insert(named);
        bills << std::move(bill);
    }
    return bills;
}

} // namespace

QList<SupplierBill> of(const QJsonArray &rows)
{
    return billsOfRows(rows);
}

QList<SupplierBill> of(const QList<QJsonObject> &rows)
{
    return billsOfRows(rows);
}

namespace {

// The numbers of `all` that more than one supplier's bill has.
QSet<QString> numbersOfSeveralSuppliers(const QList<SupplierBill> &all)
{
    QHash<QString, QString> firstSupplier;
    QSet<QString> shared;
    for (const SupplierBill &bill : all) {
        const auto known = firstSupplier.constFind(bill.invoiceNo);
        if (known == firstSupplier.constEnd())
            firstSupplier.insert(bill.invoiceNo, bill.supCode);
        else if (*known != bill.supCode)
            shared.insert(bill.invoiceNo);
    }
    return shared;
}

QString billShownAs(const SupplierBill &bill, const QSet<QString> &shared)
{
    if (!shared.contains(bill.invoiceNo))
        return bill.invoiceNo;
    const QString supplier = bill.supName.isEmpty() ? QString() : QStringLiteral(" - ") + bill.supName;
    return bill.invoiceNo + supplier + QStringLiteral(" (") + bill.supCode + QLatin1Char(')');
}

} // namespace

QString suggestion(const SupplierBill &bill, const QList<SupplierBill> &all)
{
    return billShownAs(bill, numbersOfSeveralSuppliers(all));
}

QStringList suggestions(const QList<SupplierBill> &offered, const QList<SupplierBill> &all)
{
    const QSet<QString> shared = numbersOfSeveralSuppliers(all);
    QStringList texts;
    for (const SupplierBill &bill : offered)
        texts << billShownAs(bill, shared);
    return texts;
}

std::optional<SupplierBill> chosen(const QList<SupplierBill> &all, const QString &suggestionText)
{
    const QSet<QString> shared = numbersOfSeveralSuppliers(all);
    for (const SupplierBill &bill : all) {
        if (suggestionText.startsWith(bill.invoiceNo) && billShownAs(bill, shared) == suggestionText)
            return bill;
    }
    return std::nullopt;
}

QJsonArray ofSupplier(const QJsonArray &rows, const QString &supCode)
{
    if (supCode.isEmpty())
        return rows;
    QJsonArray kept;
    for (const QJsonValue &row : rows) {
        const QString named = jsonText(row.toObject().value(RecordKeys::supCode));
        if (named.isEmpty() || named == supCode)
            kept.append(row);
    }
    return kept;
}

std::optional<SupplierBill> find(const QList<SupplierBill> &all, const QString &invoiceNo, const QString &supCode)
{
    for (const SupplierBill &bill : all) {
        if (bill.invoiceNo == invoiceNo && (supCode.isEmpty() || bill.supCode == supCode))
            return bill;
    }
    return std::nullopt;
}

} // namespace SupplierBills
