#include "records/shift_weeks.h"

namespace ShiftWeeks {

QDateTime nextSaturday(const QDateTime &now)
{
    int days = Qt::Saturday - now.date().dayOfWeek();
    if (days <= 0)
        days += 7;
    return now.addDays(days);
}

QDateTime nextMonday(const QDateTime &now)
{
    const int weekday = now.date().dayOfWeek();
    return now.addDays(weekday > Qt::Monday ? 8 - weekday : 0);
}

QDate weekEnd(const QDate &from)
{
    return from.addDays(6);
}

bool isSelectableMonday(const QDate &day)
{
    return day.dayOfWeek() == Qt::Monday;
}

bool isSelectableSaturday(const QDate &day)
{
    return day.dayOfWeek() == Qt::Saturday;
}

bool isGeneralWeek(const QString &shiftType)
{
    return shiftType == ShiftTypes::general;
}

} // namespace ShiftWeeks
