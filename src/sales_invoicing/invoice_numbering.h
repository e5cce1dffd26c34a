#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The numbers the invoicing entries store under (invoices, cash bills, pending orders) run on from the last one
// stored: a prefix of seven characters, then a counter of at least three digits.
namespace InvoiceNumbering {

struct NextNumber
{
    QString number;  // "" when there is none (nothing stored yet, or a last number without a counter)
    QString problem; // why the last number could not be read; "" when it could
};

// The letters, the year modulo 100 without leading zeros, the two-digit month and "/": "IN2406/", "PO2412/", and
// "IN503/" in March 2105.
QString monthPrefix(const QString &letters, const QDate &today);
// A month's first number, while none is stored: its prefix and "001".
QString firstOfMonth(const QString &letters, const QDate &today);
// The prefix and the last number's counter plus one, at least three digits. The counter is what follows the last
// number's first seven characters, whatever those hold, so it runs on across months, years and prefixes. None when
// nothing is stored yet; a problem naming `what` ("the last invoice number \"IN24\" holds no counter") when the last
// number is too short or holds no whole number there.
NextNumber nextAfter(const QString &prefix, const std::optional<QString> &last, const QString &what);

} // namespace InvoiceNumbering
