#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QtGlobal>

// The arithmetic of an entry's lines and of the totals an invoice prints or stores. A line's figures are worked
// from the unrounded products and each rounded to two decimals on its own (half a paisa away from zero, from the
// exact value of the double, as the amounts are printed); totals are sums of those rounded figures in paise, whole
// numbers, so no printed or stored total depends on the order in which doubles add up.
namespace LineArithmetic {

using Paise = qint64;

// An amount as it is printed with two decimals, in paise. Not a number, infinite or beyond a sensible amount
// (a thousand trillion rupees) counts 0.
Paise paiseOf(double rupees);
// A typed or stored amount ("12.5", " 7 ", 12.5 as a JSON number): anything that does not read as a decimal
// counts 0.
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

} // namespace LineArithmetic
