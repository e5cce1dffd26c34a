#include "invoice_documents/amount_in_words.h"

#include "kit/line_arithmetic.h"

#include <QStringList>

#include <cmath>

namespace {

const char *const ones[] = {"",        "one",     "two",       "three",    "four",     "five",    "six",
                            "seven",   "eight",   "nine",      "ten",      "eleven",   "twelve",  "thirteen",
                            "fourteen", "fifteen", "sixteen",  "seventeen", "eighteen", "nineteen"};
const char *const tens[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
const char *const scale[] = {"", "thousand", "million", "billion", "trillion", "quadrillion", "quintillion"};

// The words of a whole number of 0 or more, as an unsigned value so that the size of the most negative number
// fits too.
QString wordsOf(quint64 number)
{
    if (number == 0)
        return QStringLiteral("zero");
    QString words;
    int group = 0;
    while (number > 0) {
        const int part = int(number % 1000);
        if (part != 0)
            words = convertLessThanOneThousand(part) + QLatin1Char(' ') + QLatin1String(scale[group])
                    + QLatin1Char(' ') + words;
        number /= 1000;
        ++group;
    }
    // The lowest group's empty scale word leaves blanks at the end; words inside are always one blank apart.
    return words.simplified();
}

} // namespace

QString convertLessThanOneThousand(int number)
{
    if (number <= 0 || number > 999)
        return {};
    const int hundreds = number / 100;
    const int rest = number % 100;
    QString text;
    if (hundreds != 0) {
        text = QLatin1String(ones[hundreds]) + QStringLiteral(" hundred");
        if (rest != 0)
            text += QStringLiteral(" and ");
    }
    if (rest < 20)
        return text + QLatin1String(ones[rest]);
    text += QLatin1String(tens[rest / 10]);
    if (rest % 10 != 0)
        text += QLatin1Char(' ') + QLatin1String(ones[rest % 10]);
    return text;
}

QString numberToWords(qint64 number)
{
    if (number < 0)
        return QStringLiteral("minus ") + wordsOf(quint64(0) - quint64(number));
    return wordsOf(quint64(number));
}

QString amountInWords(double grandTotal)
{
    // The total is worded as it is printed, rounded to paise first: a sum that landed a hair under a whole rupee
    // (613.9999999999999) is printed 614.00 and worded 614.
    if (std::isfinite(grandTotal) && std::fabs(grandTotal) < 1e15) {
        QString words = numberToWords(LineArithmetic::wholeRupeesAsPrinted(grandTotal));
        words[0] = words.at(0).toUpper();
        return words;
    }
    // Beyond the range of a whole number (or not a number at all) there is nothing sensible to word: the invoice
    // then says zero rather than a wrong amount.
    const double whole = std::trunc(grandTotal);
    constexpr double limit = 9223372036854775807.0;
    const qint64 number = std::isfinite(whole) && std::fabs(whole) < limit ? qint64(whole) : 0;
    QString words = numberToWords(number);
    if (!words.isEmpty())
        words[0] = words.at(0).toUpper();
    return words;
}
