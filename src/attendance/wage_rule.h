#pragma once

#include "kit/line_arithmetic.h"
#include "kit/list_helpers.h"

#include <QList>
#include <optional>
#include <QString>
#include <QStringList>

// The wage of a list of attendance rows: the day salaries less a deduction for lateness, plus the extra
// production. Pure figures over the rows in the order the caller shows them; the amounts are exact decimals
// (0.1 + 0.2 of extra production is 0.3), the minutes doubles.
namespace WageRule {

enum class LateTotal {
    DaysShort, // the salary screen: the minutes of each day worked short of its requirement
    Net,       // the salary sheet: required less worked over the whole period, never below 0
};

// What the rule reads of one attendance row, read once: a list's rows are read when it arrives, and each total
// after that adds up the figures of the rows shown.
struct DayFigures
{
    ExactAmount salary;
    ExactAmount extraProduction;
    double required = 0;  // the required minutes, 0 where missing or no number
    double worked = 0;    // the worked minutes, likewise
    double short_ = 0;    // the minutes the day was worked short of its requirement, never below 0
    // The console line of a day whose required or worked minutes are no number: the screen's late total skips it.
    QString unread;
    qint8 bands = -1;     // the shift type's bands (bandsOf); -1: a shift type without bands
};
DayFigures figuresOf(const Row &row);
QList<DayFigures> figuresOf(const QList<Row> &rows);

// The same totals over the figures of the days at `shown` (places in `days`), in that order.
ExactAmount totalWorkSalary(const QList<DayFigures> &days, const QList<int> &shown);
ExactAmount totalExtraProduction(const QList<DayFigures> &days, const QList<int> &shown);
double totalRequired(const QList<DayFigures> &days, const QList<int> &shown);
double totalWorked(const QList<DayFigures> &days, const QList<int> &shown);
double totalLate(const QList<DayFigures> &days, const QList<int> &shown, LateTotal variant);
ExactAmount totalWorkingSalary(const QList<DayFigures> &days, const QList<int> &shown, LateTotal variant);

// All of those totals of the days at `shown`, summed in one pass over them, each in the same order as its own
// function sums it (the same doubles and amounts): what a screen showing several totals at once reads.
struct ShownTotals
{
    qsizetype days = 0;
    ExactAmount salaries;
    ExactAmount extraProduction;
    double required = 0;
    double worked = 0;
    double daysShort = 0;  // the late total of LateTotal::DaysShort
    int lastBanded = -1;   // the place in `days` of the last day shown of a banded shift type; -1: none
    QStringList unread;    // the console lines of the days shown whose minutes are no number, in order
};
ShownTotals shownTotalsOf(const QList<DayFigures> &days, const QList<int> &shown);
// The late total and the working salary of such totals, with the console lines their own functions write.
double lateOf(const ShownTotals &totals, LateTotal variant);
ExactAmount workingSalaryOf(const QList<DayFigures> &days, const ShownTotals &totals, LateTotal variant);

// The totals of the days last shown, kept: the same places shown again (a key that leaves the same records) are
// not summed again. For one list of days: a new list wants a new one.
class KeptShownTotals
{
public:
    const ShownTotals &of(const QList<DayFigures> &days, const QList<int> &shown);

private:
    bool m_held = false;
    QList<int> m_shown;
    ShownTotals m_totals;
};

ExactAmount calculateTotalWorkSalary(const QList<Row> &rows);
ExactAmount calculateTotalExtraProduction(const QList<Row> &rows);
// The screen's total skips a row whose required or worked minutes are no number, with a console line.
double calculateTotalLate(const QList<Row> &rows, LateTotal variant);

// What the late minutes of a shift type take off a day's `salary`: nothing, half a day's, one, one and a half or
// two days' salary; no figure for a shift type without bands. Past the last band two days' salary still goes.
std::optional<ExactAmount> deduction(const QString &shiftType, double lateMinutes, const ExactAmount &salary);

// S less the deduction the last row with a banded shift type chooses (with its salary), plus X; only X when no
// row has a banded shift type.
ExactAmount calculateTotalWorkingSalary(const QList<Row> &rows, LateTotal variant);

// The required and worked minutes summed ("0" where missing).
double totalOf(const QList<Row> &rows, const QString &key);

} // namespace WageRule
