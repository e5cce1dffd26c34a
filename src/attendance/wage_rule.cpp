#include "attendance/wage_rule.h"

#include "platform/console.h"
#include "platform/formatting.h"
#include "shell/record_keys.h"

#include <array>

namespace WageRule {

namespace {

double valueOf(const Row &row, const QString &key)
{
    return Formatting::decimalOrZero(row.value(key));
}

// The lower limits of the half-day, one-day, one-and-a-half-day and two-day bands, and the end of the last one.
struct Bands
{
    std::array<double, 5> limits;
};

std::optional<Bands> bandsOf(const QString &shiftType)
{
    if (shiftType == QLatin1String("Morning"))
        return Bands{{345, 690, 1035, 1380, 1725}};
    if (shiftType == QLatin1String("General"))
        return Bands{{255, 510, 765, 1020, 1275}};
    if (shiftType == QLatin1String("Night"))
        return Bands{{360, 720, 1440, 1800, 2160}};
    return std::nullopt;
}

} // namespace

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
    if (variant == LateTotal::Net) {
        const double net = totalOf(rows, RecordKeys::req_time) - totalOf(rows, RecordKeys::act_time);
        return net < 0 ? 0 : net;
    }
    double late = 0;
    for (const Row &row : rows) {
        const QString required = rowText(row, RecordKeys::req_time);
        const QString worked = rowText(row, RecordKeys::act_time);
        bool requiredRead = false;
        bool workedRead = false;
        const double requiredMinutes = (required.isEmpty() ? QStringLiteral("0") : required).toDouble(&requiredRead);
        const double workedMinutes = (worked.isEmpty() ? QStringLiteral("0") : worked).toDouble(&workedRead);
        if (!requiredRead || !workedRead) {
            console(QStringLiteral("Error parsing double: ") + (requiredRead ? worked : required)
                    + QStringLiteral(" is no number"));
            continue;
        }
        if (requiredMinutes >= workedMinutes)
            late += requiredMinutes - workedMinutes;
    }
    return late;
}

std::optional<double> deduction(const QString &shiftType, double lateMinutes, double salary)
{
    const std::optional<Bands> bands = bandsOf(shiftType);
    if (!bands)
        return std::nullopt;
    const double v = salary;
    const auto &limits = bands->limits;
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

double calculateTotalWorkingSalary(const QList<Row> &rows, LateTotal variant)
{
    const double late = calculateTotalLate(rows, variant);
    const double salaries = calculateTotalWorkSalary(rows);
    console(QStringLiteral("totalSalary") + Formatting::shortestDouble(salaries));
    double working = 0;
    for (const Row &row : rows) {
        const std::optional<double> deducted =
            deduction(rowText(row, RecordKeys::shiftType), late, valueOf(row, RecordKeys::salary));
        if (deducted)
            working = salaries - *deducted;
    }
    return working + calculateTotalExtraProduction(rows);
}

} // namespace WageRule
