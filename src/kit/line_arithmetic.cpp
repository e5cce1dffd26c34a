#include "kit/line_arithmetic.h"

#include "platform/formatting.h"

#include <QStringList>

#include <cmath>

namespace LineArithmetic {

namespace {
// Above this many rupees an amount is no amount of this business, and its paise would not fit a whole number.
constexpr double largestAmount = 1e15;

double finite(double value)
{
    return std::isfinite(value) ? value : 0.0;
}
} // namespace

Paise paiseOf(double rupees)
{
    if (!std::isfinite(rupees) || std::fabs(rupees) >= largestAmount)
        return 0;
    // The printed text is the amount: its digits without the point are the paise.
    QString printed = Formatting::amount(rupees);
    printed.remove(QLatin1Char('.'));
    bool ok = false;
    const Paise paise = printed.toLongLong(&ok);
    return ok ? paise : 0;
}

Paise paiseOf(const QString &text)
{
    return paiseOf(exactOf(text));
}

Paise paiseOf(const QJsonValue &value)
{
    return paiseOf(exactOf(value));
}

QString amountText(Paise paise)
{
    const Paise size = paise < 0 ? -paise : paise;
    return QStringLiteral("%1%2.%3")
        .arg(paise < 0 ? QStringLiteral("-") : QString())
        .arg(size / 100)
        .arg(int(size % 100), 2, 10, QLatin1Char('0'));
}

double rupeesOf(Paise paise)
{
    return double(paise) / 100.0;
}

LineFigures lineFigures(double qty, double unit, double rate, double gstPercent)
{
    const double amount = finite(qty * unit * rate);
    const double gstAmount = finite(amount * (gstPercent / 100));
    LineFigures figures;
    figures.cones = finite(qty * unit);
    figures.amount = paiseOf(amount);
    figures.gstAmount = paiseOf(gstAmount);
    figures.total = paiseOf(finite(amount + gstAmount));
    return figures;
}

LineFigures lineFigures(const QString &qty, const QString &unit, const QString &rate, const QString &gstPercent)
{
    return lineFigures(Formatting::decimalOrZero(qty), Formatting::decimalOrZero(unit),
                       Formatting::decimalOrZero(rate), Formatting::decimalOrZero(gstPercent));
}

Paise sumOf(const QList<Paise> &amounts)
{
    Paise sum = 0;
    for (const Paise amount : amounts)
        sum += amount;
    return sum;
}

Paise sumOfTexts(const QStringList &amounts)
{
    Paise sum = 0;
    for (const QString &amount : amounts)
        sum += paiseOf(amount);
    return sum;
}

ExactAmount exactOf(const QString &text)
{
    return readExact(text).value_or(ExactAmount());
}

ExactAmount exactOf(const QJsonValue &value)
{
    return readExact(value).value_or(ExactAmount());
}

std::optional<ExactAmount> readExact(const QString &text)
{
    return ExactAmount::read(text.toLatin1());
}

std::optional<ExactAmount> readExact(const QJsonValue &value)
{
    if (value.isDouble())
        return std::isfinite(value.toDouble()) ? readExact(Formatting::shortestDouble(value.toDouble())) : std::nullopt;
    return value.isString() ? readExact(value.toString()) : std::nullopt;
}

std::optional<ExactAmount> exactSum(const QList<ExactAmount> &figures)
{
    ExactAmount sum;
    for (const ExactAmount &figure : figures) {
        if (!sum.add(figure))
            return std::nullopt;
    }
    return sum;
}

ExactAmount exactDifference(ExactAmount figure, const ExactAmount &taken)
{
    return figure.take(taken) ? figure : ExactAmount();
}

ExactAmount exactProduct(ExactAmount figure, const ExactAmount &factor)
{
    return figure.multiply(factor) ? figure : ExactAmount();
}

QString decimalText(const ExactAmount &figure)
{
    QString text = QString::fromLatin1(figure.text());
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QString amountText(const ExactAmount &figure)
{
    return QString::fromLatin1(figure.fixedText(2));
}

Paise paiseOf(const ExactAmount &figure)
{
    const std::optional<qint64> paise = figure.hundredths();
    return paise && std::abs(*paise) < qint64(largestAmount) * 100 ? *paise : 0;
}

qint64 wholeRupeesAsPrinted(double rupees)
{
    return paiseOf(rupees) / 100;
}

} // namespace LineArithmetic
