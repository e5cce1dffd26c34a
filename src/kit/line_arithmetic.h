#pragma once

#include "common/exact_amount.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The arithmetic of an entry's lines and of the totals an invoice prints or stores. A line's figures are worked
// from the unrounded products and each rounded to two decimals on its own (half a paisa away from zero, from the
// exact value of the double, as the amounts are printed); totals are sums of those rounded figures in paise, whole
// numbers, so no printed or stored total depends on the order in which doubles add up.
namespace LineArithmetic {

using Paise = qint64;

// An amount as it is printed with two decimals, in paise. Not a number, infinite or beyond a sensible amount
// (a thousand trillion rupees) counts 0.
Paise paiseOf(double rupees);
// A typed or stored amount ("12.5", " 7 ", 12.5 as a JSON number), read as the decimal it is written as and
// rounded half a paisa away from zero ("2.675" is 268 paise, where the double nearest it prints 2.67): anything that
// does not read as a decimal counts 0.
Paise paiseOf(const QString &text);
Paise paiseOf(const QJsonValue &value);
// The amount's two-decimal text: "614.00", "-0.50".
QString amountText(Paise paise);
double rupeesOf(Paise paise);

// The figures of one line: cones = qty × unit (no decimals), amount = qty × unit × rate, GST amount = amount × GST
// / 100 and total = amount + GST amount, each from the unrounded products. A line without cones per pack (a
// non-order bill) takes unit 1; one without GST takes 0.
struct LineFigures
{
    double cones = 0;
    Paise amount = 0;
    Paise gstAmount = 0;
    Paise total = 0;
};
LineFigures lineFigures(double qty, double unit, double rate, double gstPercent);
// The same from the texts of the cells; a text that is no number counts 0.
LineFigures lineFigures(const QString &qty, const QString &unit, const QString &rate, const QString &gstPercent);

// The sum of amounts (texts of cells, each read as its printed paise).
Paise sumOf(const QList<Paise> &amounts);
Paise sumOfTexts(const QStringList &amounts);

// The whole rupees of an amount as printed: 613.9999999999999 is printed 614.00 and counts 614; the paise are
// dropped toward zero (1180.99 counts 1180).
qint64 wholeRupeesAsPrinted(double rupees);

// Figures a rule keeps with all their decimals (a rate per cone times the cones and 18 % of it, a day's extra
// production summed) are exact decimals, never doubles: 3 × 0.1 is 0.3 and 0.1 + 0.2 is 0.3.
// A typed or stored figure ("12.5", " 7 ", 12.5 as a JSON number, whose shortest text is read); anything that does
// not read as a decimal counts 0.
ExactAmount exactOf(const QString &text);
ExactAmount exactOf(const QJsonValue &value);
// The same, or nothing for a text or value that does not read as a decimal (none, words, "inf", a list), where a
// figure that is no number is told apart from 0.
std::optional<ExactAmount> readExact(const QString &text);
std::optional<ExactAmount> readExact(const QJsonValue &value);
// The sum of the figures; nothing when it would leave what the exact amount holds.
std::optional<ExactAmount> exactSum(const QList<ExactAmount> &figures);
// `figure` less `taken`; 0 past what the exact amount holds.
ExactAmount exactDifference(ExactAmount figure, const ExactAmount &taken);
// The product; 0 past what the exact amount holds.
ExactAmount exactProduct(ExactAmount figure, const ExactAmount &factor);
// The shortest text that reads back as the figure, with a point and a zero after a whole one: "250.0", "0.054".
QString decimalText(const ExactAmount &figure);
// Two decimals, half a paisa away from zero, as an amount is shown: "0.35", "295.00".
QString amountText(const ExactAmount &figure);
// The figure in paise, half a paisa away from zero; 0 past a sensible amount.
Paise paiseOf(const ExactAmount &figure);

} // namespace LineArithmetic
