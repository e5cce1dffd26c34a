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

double deductionOf(const Bands &limits, double lateMinutes, double salary)
{
    const double v = salary;
    if (lateMinutes < limits[0])
        return 0.0;
    if (lateMinutes < limits[1])
        return v - v / 2;
    if (lateMinutes < limits[2])
        return v;
    if (lateMinutes < limits[3])
        return 2.5 * v - v;
    return 3 * v - v;
}

template<typename Figure>
double sumOver(const QList<DayFigures> &days, const QList<int> &shown, Figure figure)
{
    double total = 0;
    for (int day : shown)
        total += days.at(day).*figure;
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
    day.salary = valueOf(row, RecordKeys::salary);
    day.extraProduction = valueOf(row, RecordKeys::calculated_extraproduction);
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

double totalWorkSalary(const QList<DayFigures> &days, const QList<int> &shown)
{
    return sumOver(days, shown, &DayFigures::salary);
}

double totalExtraProduction(const QList<DayFigures> &days, const QList<int> &shown)
{
    return sumOver(days, shown, &DayFigures::extraProduction);
}

double totalRequired(const QList<DayFigures> &days, const QList<int> &shown)
{
    return sumOver(days, shown, &DayFigures::required);
}

double totalWorked(const QList<DayFigures> &days, const QList<int> &shown)
{
    return sumOver(days, shown, &DayFigures::worked);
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

double totalWorkingSalary(const QList<DayFigures> &days, const QList<int> &shown, LateTotal variant)
{
    const double late = totalLate(days, shown, variant);
    const double salaries = totalWorkSalary(days, shown);
    console(QStringLiteral("totalSalary") + Formatting::shortestDouble(salaries));
    // The last day of a banded shift type chooses the deduction.
    double working = 0;
    for (auto place = shown.crbegin(); place != shown.crend(); ++place) {
        const DayFigures &day = days.at(*place);
        if (day.bands >= 0) {
            working = salaries - deductionOf(shiftBands.at(day.bands), late, day.salary);
            break;
        }
    }
    return working + totalExtraProduction(days, shown);
}

double calculateTotalWorkSalary(const QList<Row> &rows)
{
    double total = 0;
    for (const Row &row : rows)
        total += valueOf(row, RecordKeys::salary);
    return total;
}

double calculateTotalExtraProduction(const QList<Row> &rows)
{
    double total = 0;
    for (const Row &row : rows)
        total += valueOf(row, RecordKeys::calculated_extraproduction);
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

std::optional<double> deduction(const QString &shiftType, double lateMinutes, double salary)
{
    const qint8 bands = bandsOf(shiftType);
    if (bands < 0)
        return std::nullopt;
    return deductionOf(shiftBands.at(bands), lateMinutes, salary);
}

double calculateTotalWorkingSalary(const QList<Row> &rows, LateTotal variant)
{
    return totalWorkingSalary(figuresOf(rows), everyPlace(rows.size()), variant);
}

} // namespace WageRule
