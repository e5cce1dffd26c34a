#pragma once

#include <algorithm>
#include <cstddef>

// The middle of the values (the mean of the two middle ones for an even count); 0 for none.
template <typename Values>
double median(Values values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = std::size_t(values.size()) / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
