#include "sales_invoicing/invoice_numbering.h"

namespace InvoiceNumbering {

QString monthPrefix(const QString &letters, const QDate &today)
{
    return letters + QStringLiteral("%1%2/").arg(today.year() % 100).arg(today.month(), 2, 10, QLatin1Char('0'));
}

QString firstOfMonth(const QString &letters, const QDate &today)
{
    return monthPrefix(letters, today) + QStringLiteral("001");
}

NextNumber nextAfter(const QString &prefix, const std::optional<QString> &last, const QString &what)
{
    if (!last)
        return {};
    constexpr int prefixLength = 7;
    bool ok = false;
    const qlonglong counter = last->mid(prefixLength).toLongLong(&ok);
    if (last->size() <= prefixLength || !ok || counter < 0)
        return {QString(), QStringLiteral("the last %1 \"%2\" holds no counter").arg(what, *last)};
    return {prefix + QStringLiteral("%1").arg(counter + 1, 3, 10, QLatin1Char('0')), QString()};
}

} // namespace InvoiceNumbering
