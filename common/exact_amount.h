#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <QtGlobal>

#include <compare>
#include <optional>

// An amount as its decimal text reads, summed without the binary noise of doubles: "0.1" and "0.2" add to "0.3",
// and 100000 is written "100000", never "1e+05". Held as a whole number of 10^-18 units, so that any amount of up to
// 18 digits before the point and 18 after it is held exactly. The data server sums stored texts with it, and the
// client's kit works its figures of more than two decimals with it (kit/line_arithmetic.h).
class ExactAmount
{
public:
    ExactAmount() = default;

    // A whole number of hundredths (paise): 1250 is 12.5.
    static ExactAmount ofHundredths(qint64 hundredths);

    // The amount `text` reads as, blanks around it aside: digits with an optional sign, point and fraction, and an
    // optional exponent ("40", " 12.5 ", "+2.5", ".5", "1e3", "-0.25E-1"); nothing for any other text (none, words,
    // "inf", more digits than the units hold).
    static std::optional<ExactAmount> read(QByteArrayView text);

    // false when the sum would leave what the units hold; the amount is then unchanged.
    bool add(const ExactAmount &other);
    // `other` taken away; false when the difference would leave what the units hold (the amount is then unchanged).
    bool take(const ExactAmount &other);
    // Multiplied by `factor`, exact to the last of the 18 places (a finer part is rounded, half away from zero):
    // 3 × 0.1 is 0.3, 0.3 × 0.18 is 0.054. false when the product would leave what the units hold (the amount is
    // then unchanged).
    bool multiply(const ExactAmount &factor);
    bool isZero() const { return m_units == 0; }
    bool isAboveZero() const { return m_units > 0; }

    // Rounded to whole hundredths, half away from zero (12.345 is 1235, -0.005 is -1); nothing past what a
    // qint64 holds.
    std::optional<qint64> hundredths() const;

    // The shortest text that reads back as the amount: whole amounts without a point, no trailing zeros of the
    // fraction, a sign only before an amount below zero ("40", "12.5", "0.3", "-3", "100000", "0").
    QByteArray text() const;

    // With `decimals` places (at most 18), rounded half away from zero; no sign before a result that rounds to zero
    // ("2.675" with two is "2.68", "-0.001" is "0.00").
    QByteArray fixedText(int decimals) const;

    friend bool operator==(const ExactAmount &a, const ExactAmount &b) { return a.m_units == b.m_units; }
    friend std::strong_ordering operator<=>(const ExactAmount &a, const ExactAmount &b) { return a.m_units <=> b.m_units; }

private:
    __int128 m_units = 0;
};
