#pragma once

#include "records/record_keys.h"
#include "kit/list_document.h"
#include "kit/report_columns.h"

// How the production and stock documents write a value of a row, as their reports show it (ReportColumns).
namespace ProductionReportCells {

ListColumn listNull(const QString &heading, const QString &key, qreal share = 0);
ListColumn listDash(const QString &heading, const QString &key, qreal share = 0);
ListColumn listDay(const QString &heading, const QString &key, qreal share = 0);

} // namespace ProductionReportCells
