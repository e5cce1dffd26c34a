#pragma once

#include "kit/line_arithmetic.h"
#include "kit/record_view.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// What the view and the document of one sales return read: the return's rows, the rows of the invoice it was made
// against (the invoice of its first row), the customer, and the two totals. One loader serves both, so they read
// the same rows the same way.
namespace SalesReturnLoad {

struct Loaded
{
    QJsonArray returned;  // the return's rows, as stored
    QJsonArray sold;      // the invoice's rows
    QString invoiceNo;    // of the return's first row
    QJsonObject customer; // the register's record of the code asked for; else the invoice's first row
    LineArithmetic::Paise returnTotal = 0; // the rows' `total`
    LineArithmetic::Paise salesTotal = 0;
    QString failure;      // "" when everything came: "Failed to load unit entries: " and what went wrong

    bool ok() const { return failure.isEmpty(); }
};

// The sum of the rows' `total`, each a decimal number as text or as a number; none when one is not.
std::optional<LineArithmetic::Paise> totalOf(const QJsonArray &rows);

// The two look-ups of rows, as the view asks them and the loader below: the return's rows under `salRetNo` (none,
// or a `total` that is no number, is a failure), and an invoice's rows (none is no failure, a `total` that is no
// number is), the invoice asked for as the caller adds it under `invoiceNo`.
ViewLookUp returnRows(const QString &salRetNo);
ViewLookUp invoiceRows();

// Reads the return's rows (none is a failure: the invoice is taken from the first), then, when `custCode` is
// given, the customer of that code, then the invoice's rows (none is no failure).
QCoro::Task<Loaded> load(QString salRetNo, std::optional<QString> custCode);

} // namespace SalesReturnLoad
