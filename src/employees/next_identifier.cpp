#include "employees/next_identifier.h"

std::optional<QString> nextCountedId(const QString &prefix, const std::optional<QString> &last)
{
    if (!last)
        return prefix + QStringLiteral("001");
    bool counted = false;
    const QString digits = last->mid(prefix.size());
    const qlonglong counter = digits.toLongLong(&counted);
    if (!counted || digits.isEmpty() || counter < 0)
        return std::nullopt;
    return prefix + QStringLiteral("%1").arg(counter + 1, 3, 10, QLatin1Char('0'));
}
