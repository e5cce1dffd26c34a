#include "attendance/wage_rule.h"

#include "platform/console.h"
#include "platform/formatting.h"
#include "records/record_keys.h"

#include <array>
#include <numeric>

namespace WageRule {

namespace {

double valueOf(const Row &row, const QString &key)
{
    return Formatting::decimalOrZero(row.value(key));
}

ExactAmount wageAmountOf(const Row &row, const QString &key)
{
    return LineArithmetic::exactOf(row.value(key));
}

// The sum, exact; one past what the amounts hold leaves the sum as it was.
ExactAmount wagePlus(ExactAmount sum, const ExactAmount &amount)
{
    sum.add(amount);
    return sum;
}

ExactAmount wageMinus(ExactAmount sum, const ExactAmount &amount)
{
    sum.take(amount);
    return sum;
}

// The lower limits of the half-day, one-day, one-and-a-half-day and two-day bands, and the end of the last one,
// of the Morning, General and Night shifts.
using Bands = std::array<double, 5>;
constexpr std::array<Bands, 3> shiftBands{{
    {345, 690, 1035, 1380, 1725},
    {255, 510, 765, 1020, 1275},
    {360, 720, 1440, 1800, 2160},
}};

qint8 bandsOf(const QString &shiftType)
{
    if (shiftType == QLatin1String("Morning"))
        return 0;
    if (shiftType == QLatin1String("General"))
        return 1;
    if (shiftType == QLatin1String("Night"))
        return 2;
    return -1;
}

// v − v/2, v, 2.5·v − v and 3·v − v: half a day's salary, one, one and a half and two days'.
ExactAmount deductionOf(const Bands &limits, double lateMinutes, const ExactAmount &salary)
{
    const ExactAmount &v = salary;
    const auto times = [&v](const char *factor) { return LineArithmetic::exactProduct(v, *ExactAmount::read(factor)); };
    if (lateMinutes < limits[0])
        return ExactAmount();
    if (lateMinutes < limits[1])
        return wageMinus(v, times("0.5"));
    if (lateMinutes < limits[2])
        return v;
    if (lateMinutes < limits[3])
        return wageMinus(times("2.5"), v);
    return wageMinus(times("3"), v);
}

double wageMinutesOver(const QList<DayFigures> &days, const QList<int> &shown, double DayFigures::*figure)
{
    double total = 0;
    for (int day : shown)
        total += days.at(day).*figure;
    return total;
}

ExactAmount wageAmountsOver(const QList<DayFigures> &days, const QList<int> &shown, ExactAmount DayFigures::*figure)
{
    ExactAmount total;
    for (int day : shown)
        total.add(days.at(day).*figure);
    return total;
}

QList<int> everyPlace(qsizetype count)
{
    QList<int> places(count);
    std::iota(places.begin(), places.end(), 0);
    return places;
}

} // namespace

DayFigures figuresOf(const Row &row)
{
    DayFigures day;
    day.salary = wageAmountOf(row, RecordKeys::salary);
    day.extraProduction = wageAmountOf(row, RecordKeys::calculated_extraproduction);
    day.required = valueOf(row, RecordKeys::req_time);
    day.worked = valueOf(row, RecordKeys::act_time);
    const QString required = rowText(row, RecordKeys::req_time);
    const QString worked = rowText(row, RecordKeys::act_time);
    bool requiredRead = false;
    bool workedRead = false;
    const double requiredMinutes = (required.isEmpty() ? QStringLiteral("0") : required).toDouble(&requiredRead);
    const double workedMinutes = (worked.isEmpty() ? QStringLiteral("0") : worked).toDouble(&workedRead);
    if (!requiredRead || !workedRead)
        day.unread = QStringLiteral("Error parsing double: ") + (requiredRead ? worked : required)
                     + QStringLiteral(" is no number");
    else if (requiredMinutes >= workedMinutes)
        day.short_ = requiredMinutes - workedMinutes;
    day.bands = bandsOf(rowText(row, RecordKeys::shiftType));
    return day;
}

QList<DayFigures> figuresOf(const QList<Row> &rows)
{
    QList<DayFigures> days;
    days.reserve(rows.size());
    for (const Row &row : rows)
        days << figuresOf(row);
    return days;
}

ExactAmount totalWorkSalary(const QList<DayFigures> &days, const QList<int> &shown)
{
    return wageAmountsOver(days, shown, &DayFigures::salary);
}

ExactAmount totalExtraProduction(const QList<DayFigures> &days, const QList<int> &shown)
{
    return wageAmountsOver(days, shown, &DayFigures::extraProduction);
}

double totalRequired(const QList<DayFigures> &days, const QList<int> &shown)
{
    return wageMinutesOver(days, shown, &DayFigures::required);
}

double totalWorked(const QList<DayFigures> &days, const QList<int> &shown)
{
    return wageMinutesOver(days, shown, &DayFigures::worked);
}

double totalLate(const QList<DayFigures> &days, const QList<int> &shown, LateTotal variant)
{
    if (variant == LateTotal::Net) {
        const double net = totalRequired(days, shown) - totalWorked(days, shown);
        return net < 0 ? 0 : net;
    }
    double late = 0;
    for (int place : shown) {
        const DayFigures &day = days.at(place);
        if (!day.unread.isEmpty()) {
            console(day.unread);
            continue;
        }
        late += day.short_;
    }
    return late;
}

ExactAmount totalWorkingSalary(const QList<DayFigures> &days, const QList<int> &shown, LateTotal variant)
{
    return workingSalaryOf(days, shownTotalsOf(days, shown), variant);
}

ShownTotals shownTotalsOf(const QList<DayFigures> &days, const QList<int> &shown)
{
    ShownTotals totals;
    totals.days = shown.size();
    for (int place : shown) {
        const DayFigures &day = days.at(place);
        totals.salaries.add(day.salary);
        totals.extraProduction.add(day.extraProduction);
        totals.required += day.required;
        totals.worked += day.worked;
        if (day.unread.isEmpty())
            totals.daysShort += day.short_;
        else
            totals.unread << day.unread;
        if (day.bands >= 0)
            totals.lastBanded = place;
    }
    return totals;
}

double lateOf(const ShownTotals &totals, LateTotal variant)
{
    if (variant == LateTotal::Net) {
        const double net = totals.required - totals.worked;
        return net < 0 ? 0 : net;
    }
    for (const QString &line : totals.unread)
        console(line);
    return totals.daysShort;
}

ExactAmount workingSalaryOf(const QList<DayFigures> &days, const ShownTotals &totals, LateTotal variant)
{
    const double late = lateOf(totals, variant);
    console(QStringLiteral("totalSalary") + LineArithmetic::decimalText(totals.salaries));
    // The last day of a banded shift type chooses the deduction.
    ExactAmount working;
    if (totals.lastBanded >= 0) {
        const DayFigures &day = days.at(totals.lastBanded);
        working = wageMinus(totals.salaries, deductionOf(shiftBands.at(day.bands), late, day.salary));
    }
    return wagePlus(working, totals.extraProduction);
}

const ShownTotals &KeptShownTotals::of(const QList<DayFigures> &days, const QList<int> &shown)
{
    if (!m_held || m_shown != shown) {
        m_totals = shownTotalsOf(days, shown);
        m_shown = shown;
        m_held = true;
    }
    return m_totals;
}

ExactAmount calculateTotalWorkSalary(const QList<Row> &rows)
{
    ExactAmount total;
    for (const Row &row : rows)
        total.add(wageAmountOf(row, RecordKeys::salary));
    return total;
}

ExactAmount calculateTotalExtraProduction(const QList<Row> &rows)
{
    ExactAmount total;
    for (const Row &row : rows)
        total.add(wageAmountOf(row, RecordKeys::calculated_extraproduction));
    return total;
}

double totalOf(const QList<Row> &rows, const QString &key)
{
    double total = 0;
    for (const Row &row : rows)
        total += valueOf(row, key);
    return total;
}

double calculateTotalLate(const QList<Row> &rows, LateTotal variant)
{
    return totalLate(figuresOf(rows), everyPlace(rows.size()), variant);
}

std::optional<ExactAmount> deduction(const QString &shiftType, double lateMinutes, const ExactAmount &salary)
{
    const qint8 bands = bandsOf(shiftType);
    if (bands < 0)
        return std::nullopt;
    return deductionOf(shiftBands.at(bands), lateMinutes, salary);
}

ExactAmount calculateTotalWorkingSalary(const QList<Row> &rows, LateTotal variant)
{
    return totalWorkingSalary(figuresOf(rows), everyPlace(rows.size()), variant);
}

} // namespace WageRule
