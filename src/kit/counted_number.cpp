#include "kit/counted_number.h"

#include <limits>

CountedNumber CountedNumber::ofMonth(const QString &letters, const QDate &today, const QString &separator)
{
    return {letters + QStringLiteral("%1%2").arg(today.year() % 100).arg(today.month(), 2, 10, QLatin1Char('0'))
                + separator};
}

std::optional<qlonglong> CountedNumber::counterIn(QStringView text, qsizetype counterAt, Reading reading)
{
    const QStringView digits = text.mid(std::min(counterAt, text.size()));
    if (reading == Reading::DigitsOnly) {
        if (digits.isEmpty())
            return std::nullopt;
        for (QChar c : digits) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
        }
    }
    bool ok = false;
    const qlonglong counter = digits.toLongLong(&ok);
    if (!ok || counter < 0 || counter == std::numeric_limits<qlonglong>::max())
        return std::nullopt;
    return counter;
}

QString CountedNumber::numbered(qlonglong counter) const
{
    return prefix + QStringLiteral("%1").arg(counter, width, 10, QLatin1Char('0'));
}

std::optional<QString> CountedNumber::after(QStringView last, qsizetype counterAt, Reading reading) const
{
    const std::optional<qlonglong> counter = counterIn(last, counterAt, reading);
    if (!counter)
        return std::nullopt;
    return numbered(*counter + 1);
}

CountedNumber::Next CountedNumber::nextAfter(const std::optional<QString> &last, const QString &what) const
{
    if (!last)
        return {};
    constexpr qsizetype counterAt = 7;
    if (const std::optional<QString> next = after(*last, counterAt))
        return {*next, QString()};
    return {QString(), QStringLiteral("the last %1 \"%2\" holds no counter").arg(what, *last)};
}
