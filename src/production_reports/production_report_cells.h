#pragma once

#include "shell/record_keys.h"
#include "shell/list_document.h"
#include "shell/record_table_model.h"

// How the production and stock reports write a value of a row, on the screen and in the documents alike.
namespace ProductionReportCells {

// The value as text; "null" when the row lacks it (the production rows are written by other screens, and a
// missing value is shown as such rather than as an empty cell).
QString textOrNull(const Row &row, const QString &key);
// The value as text; "-" when it is missing or empty.
QString textOrDash(const Row &row, const QString &key);
// The value as text; "0" when it is missing (a stock row without cones or packs).
QString textOrZero(const Row &row, const QString &key);
// The stored date-time as its day, "dd-MM-yyyy" in local time; empty when it is missing or cannot be read, so a
// row of an unreadable date is still shown and printed with the rest.
QString day(const Row &row, const QString &key);

RecordColumn nullColumn(const QString &heading, const QString &key);
RecordColumn dashColumn(const QString &heading, const QString &key);
RecordColumn dayColumn(const QString &heading, const QString &key);

ListColumn listNull(const QString &heading, const QString &key, qreal share = 0);
ListColumn listDash(const QString &heading, const QString &key, qreal share = 0);
ListColumn listDay(const QString &heading, const QString &key, qreal share = 0);

} // namespace ProductionReportCells
