#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// A purchase invoice is its supplier's bill: two suppliers may number their bills alike, so a purchase, and what is
// returned or paid against it, is named by the bill's number and the supplier's code together. A bill stored, or
// asked for, without its supplier stands for the one supplier of its number, as it did before suppliers were named.
struct SupplierBill
{
    QString invoiceNo;
    QString supCode;
    QString supName;

    // The bill a row (a purchase row, a return row, an offered invoice) is of.
    static SupplierBill of(const QJsonObject &row);
    // Whether the row is of this bill: its number (letter case aside when `numberCase` says so), and its supplier
    // where both the row and the bill name one.
    bool holds(const QJsonObject &row, Qt::CaseSensitivity numberCase = Qt::CaseSensitive) const;
    // The query of a look-up of the bill's rows: "invoiceNo", then "supCode" where the bill names its supplier.
    QList<std::pair<QString, QString>> query() const;

    bool operator==(const SupplierBill &) const = default;
};

namespace SupplierBills {

// The bills of the rows, each once (number and supplier), in the order met; rows without a number name none.
QList<SupplierBill> of(const QJsonArray &rows);
QList<SupplierBill> of(const QList<QJsonObject> &rows);
// How a list offers a bill: its number alone while no other bill of `all` has that number, else the number with
// the supplier's name and code ("101 - ALPHA Traders (S001)", "101 (S001)" without a name).
QString suggestion(const SupplierBill &bill, const QList<SupplierBill> &all);
// The suggestions of `offered`, each made against `all`.
QStringList suggestions(const QList<SupplierBill> &offered, const QList<SupplierBill> &all);
// The bill of `all` a chosen suggestion names; none for a text no bill of `all` is offered as.
std::optional<SupplierBill> chosen(const QList<SupplierBill> &all, const QString &suggestionText);
// The rows of the supplier `supCode` and those that name no supplier; every row when `supCode` is empty.
QJsonArray ofSupplier(const QJsonArray &rows, const QString &supCode);
// The first bill of `all` of the number whose supplier is `supCode` (any supplier when empty).
std::optional<SupplierBill> find(const QList<SupplierBill> &all, const QString &invoiceNo, const QString &supCode = {});

} // namespace SupplierBills
