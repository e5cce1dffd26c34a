#include "employees/next_identifier.h"

#include "kit/counted_number.h"

std::optional<QString> nextCountedId(const QString &prefix, const std::optional<QString> &last)
{
    const CountedNumber counted{prefix};
    if (!last)
        return counted.first();
    return counted.after(*last, prefix.size());
}
