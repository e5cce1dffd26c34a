#include "common/exact_amount.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace {

constexpr int fractionDigits = 18;
constexpr int wholeDigits = 18;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

using Units = unsigned __int128;

constexpr Units tenToThe(int power)
{
    Units value = 1;
    for (int i = 0; i < power; ++i)
        value *= 10;
    return value;
}

constexpr Units oneUnit = tenToThe(fractionDigits); // the units of 1
constexpr Units largestUnits = ~Units(0) >> 1;       // what a signed __int128 holds

Units sizeOf(__int128 units)
{
    return units < 0 ? 0 - static_cast<Units>(units) : static_cast<Units>(units);
}

// `size` divided by `by`, the rest rounded half away from zero.
Units roundedQuotient(Units size, Units by)
{
    const Units quotient = size / by;
    return size % by >= by - by / 2 ? quotient + 1 : quotient;
}

} // namespace

ExactAmount ExactAmount::ofHundredths(qint64 hundredths)
{
    ExactAmount amount;
    amount.m_units = static_cast<__int128>(hundredths) * static_cast<__int128>(tenToThe(fractionDigits - 2));
    return amount;
}

std::optional<ExactAmount> ExactAmount::read(QByteArrayView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlank(text.at(from)))
        ++from;
    while (to > from && isBlank(text.at(to - 1)))
        --to;
    qsizetype at = from;
    bool negative = false;
    if (at < to && (text.at(at) == '+' || text.at(at) == '-'))
        negative = text.at(at++) == '-';
    // The digits without the point, and where the point stood among them.
    QByteArray digits;
    int pointAt = -1;
    for (; at < to; ++at) {
        const char c = text.at(at);
        if (isDigit(c))
            digits += c;
        else if (c == '.' && pointAt < 0)
            pointAt = int(digits.size());
        else
            break;
    }
    if (digits.isEmpty())
        return std::nullopt;
    int exponent = 0;
    if (at < to && (text.at(at) == 'e' || text.at(at) == 'E')) {
        ++at;
        bool below = false;
        if (at < to && (text.at(at) == '+' || text.at(at) == '-'))
            below = text.at(at++) == '-';
        if (at == to)
            return std::nullopt;
        for (; at < to && isDigit(text.at(at)); ++at) {
            exponent = exponent * 10 + (text.at(at) - '0');
            if (exponent > 1000)
                return std::nullopt;
        }
        if (below)
            exponent = -exponent;
    }
    if (at != to)
        return std::nullopt;
    if (pointAt < 0)
        pointAt = int(digits.size());
    // The digits as whole units: the point moves by the exponent, then 18 places for the units.
    const int wholeCount = pointAt + exponent; // digits before the point once the exponent has moved it
    const int shift = fractionDigits - (int(digits.size()) - wholeCount);
    const qsizetype firstSignificant = std::find_if(digits.cbegin(), digits.cend(), [](char c) { return c != '0'; })
        - digits.cbegin();
    if (firstSignificant == digits.size())
        return ExactAmount();
    if (wholeCount - firstSignificant > wholeDigits)
        return std::nullopt;
    // Digits past the units' last place must all be zeros, or the amount is not held exactly.
    qsizetype used = digits.size();
    if (shift < 0) {
        used = digits.size() + shift;
        for (qsizetype i = std::max<qsizetype>(used, 0); i < digits.size(); ++i) {
            if (digits.at(i) != '0')
                return std::nullopt;
        }
    }
    __int128 units = 0;
    for (qsizetype i = firstSignificant; i < used; ++i)
        units = units * 10 + (digits.at(i) - '0');
    for (int i = 0; i < shift; ++i)
        units *= 10;
    ExactAmount amount;
    amount.m_units = negative ? -units : units;
    return amount;
}

bool ExactAmount::add(const ExactAmount &other)
{
    __int128 sum = 0;
    if (__builtin_add_overflow(m_units, other.m_units, &sum))
        return false;
    m_units = sum;
    return true;
}

bool ExactAmount::take(const ExactAmount &other)
{
    __int128 difference = 0;
    if (__builtin_sub_overflow(m_units, other.m_units, &difference))
        return false;
    m_units = difference;
    return true;
}

bool ExactAmount::multiply(const ExactAmount &factor)
{
    // a × b / 10^18 from the whole and fraction parts of each, so that no step needs more than 128 bits:
    // (ah·S + al)(bh·S + bl) / S = ah·bh·S + ah·bl + al·bh + al·bl / S.
    const Units a = sizeOf(m_units);
    const Units b = sizeOf(factor.m_units);
    const Units ah = a / oneUnit, al = a % oneUnit, bh = b / oneUnit, bl = b % oneUnit;
    Units size = roundedQuotient(al * bl, oneUnit);
    for (const auto &[x, y, scale] : {std::tuple{ah, bh, oneUnit}, std::tuple{ah, bl, Units(1)}, std::tuple{al, bh, Units(1)}}) {
        Units part = 0;
        if (__builtin_mul_overflow(x, y, &part) || __builtin_mul_overflow(part, scale, &part)
            || __builtin_add_overflow(size, part, &size))
            return false;
    }
    if (size > largestUnits)
        return false;
    const bool below = (m_units < 0) != (factor.m_units < 0);
    m_units = below ? -static_cast<__int128>(size) : static_cast<__int128>(size);
    return true;
}

std::optional<qint64> ExactAmount::hundredths() const
{
    const Units size = roundedQuotient(sizeOf(m_units), tenToThe(fractionDigits - 2));
    if (size > Units(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return m_units < 0 ? -qint64(size) : qint64(size);
}

QByteArray ExactAmount::fixedText(int decimals) const
{
    decimals = std::clamp(decimals, 0, fractionDigits);
    const Units scale = tenToThe(fractionDigits - decimals);
    Units rest = roundedQuotient(sizeOf(m_units), scale);
    const bool below = m_units < 0 && rest != 0;
    QByteArray digits;
    while (rest != 0 || digits.size() <= decimals) {
        digits.prepend(char('0' + int(rest % 10)));
        rest /= 10;
    }
    if (decimals > 0)
        digits.insert(digits.size() - decimals, '.');
    return below ? '-' + digits : digits;
}

QByteArray ExactAmount::text() const
{
    if (m_units == 0)
        return QByteArrayLiteral("0");
    // Written from the last digit back, never through the most negative value's own negation.
    unsigned __int128 rest = m_units < 0 ? 0 - static_cast<unsigned __int128>(m_units) : static_cast<unsigned __int128>(m_units);
    char digits[48];
    int count = 0;
    while (rest != 0 || count <= fractionDigits) {
        digits[count++] = char('0' + int(rest % 10));
        rest /= 10;
    }
    // digits[0 .. 17] are the fraction, from its last place; trailing zeros go.
    int last = 0;
    while (last < fractionDigits && digits[last] == '0')
        ++last;
    QByteArray text;
    if (m_units < 0)
        text += '-';
    for (int i = count - 1; i >= fractionDigits; --i)
        text += digits[i];
    if (last < fractionDigits) {
        text += '.';
        for (int i = fractionDigits - 1; i >= last; --i)
            text += digits[i];
    }
    return text;
}
