#pragma once

#include "core/operation.h"

#include <QDate>
#include <QString>

// What the shift assignments' routes lend to the subsystems that read the same week rows.

// The day a text names: "yyyy-MM-dd" alone or followed by a time after a blank or "T" (and a zone); an invalid
// date for any other text.
QDate shiftDayOf(const QString &text);
// The day of the parameter `name`; a missing or unreadable one is refused (400).
QDate requiredShiftDay(RequestContext &context, const QString &name);
// The persons of a shift in a period (?fromDate=&toDate=&shiftType=): `first_name` and `emp_code` of each.
HttpResponse personsOfShift(RequestContext &context);
