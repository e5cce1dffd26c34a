#pragma once

#include "shell/list_helpers.h"

#include <QList>
#include <optional>
#include <QString>

// The wage of a list of attendance rows: the day salaries less a deduction for lateness, plus the extra
// production. Pure figures over the rows in the order the caller shows them.
namespace WageRule {

enum class LateTotal {
    DaysShort, // the salary screen: the minutes of each day worked short of its requirement
    Net,       // the salary sheet: required less worked over the whole period, never below 0
};

double calculateTotalWorkSalary(const QList<Row> &rows);
double calculateTotalExtraProduction(const QList<Row> &rows);
// The screen's total skips a row whose required or worked minutes are no number, with a console line.
double calculateTotalLate(const QList<Row> &rows, LateTotal variant);

// What the late minutes of a shift type take off a day's `salary`: nothing, half a day's, one, one and a half or
// two days' salary; no figure for a shift type without bands. Past the last band two days' salary still goes.
std::optional<double> deduction(const QString &shiftType, double lateMinutes, double salary);

// S less the deduction the last row with a banded shift type chooses (with its salary), plus X; only X when no
// row has a banded shift type.
double calculateTotalWorkingSalary(const QList<Row> &rows, LateTotal variant);

// The required and worked minutes summed ("0" where missing).
double totalOf(const QList<Row> &rows, const QString &key);

} // namespace WageRule
