#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// An amount as its decimal text reads, summed without the binary noise of doubles: "0.1" and "0.2" add to "0.3",
// and 100000 is written "100000", never "1e+05". Held as a whole number of 10^-18 units, so that any amount of up to
// 18 digits before the point and 18 after it is held exactly.
class ExactAmount
{
public:
    ExactAmount() = default;

    // The amount `text` reads as, blanks around it aside: digits with an optional sign, point and fraction, and an
    // optional exponent ("40", " 12.5 ", "+2.5", ".5", "1e3", "-0.25E-1"); nothing for any other text (none, words,
    // "inf", more digits than the units hold).
    static std::optional<ExactAmount> read(QByteArrayView text);

    // false when the sum would leave what the units hold; the amount is then unchanged.
    bool add(const ExactAmount &other);
    // `other` taken away; false when the difference would leave what the units hold (the amount is then unchanged).
    bool take(const ExactAmount &other);
    bool isZero() const { return m_units == 0; }
    bool isAboveZero() const { return m_units > 0; }

    // The shortest text that reads back as the amount: whole amounts without a point, no trailing zeros of the
    // fraction, a sign only before an amount below zero ("40", "12.5", "0.3", "-3", "100000", "0").
    QByteArray text() const;

    friend bool operator==(const ExactAmount &a, const ExactAmount &b) { return a.m_units == b.m_units; }

private:
    __int128 m_units = 0;
};
