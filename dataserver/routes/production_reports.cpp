#include "core/operation.h"
#include "core/route_registry.h"

// The lists the production and stock reports read that no entry reads: the daily work rows and the production
// entries under the reports' own paths, and the printed-cone stock changes with the week a report's Generate
// reads. The tables are the daily work status's; nothing here writes.

namespace {

const QString dailyWorkTable = QStringLiteral("daily_work_status");
const QString productionTable = QStringLiteral("production_entry");
const QString coneChangeTable = QStringLiteral("winding_printing_production");
const QString dateKey = QStringLiteral("date");
const QString fromDateKey = QStringLiteral("fromDate");
const QString toDateKey = QStringLiteral("toDate");

} // namespace

void declareProductionReportsRoutes(RouteRegistry &r)
{
    r.path("GET", QStringLiteral("get_daily_work_status/"), Operation::list(dailyWorkTable));
    r.path("GET", QStringLiteral("production_overall_get_report/"), Operation::list(productionTable));
    // No stock change carries a week: each is its own day's, from that day's midnight to the same, so a report that
    // keeps the weeks meeting its From/To days keeps the changes of those days.
    r.path("GET", QStringLiteral("winding_printing_production_get_report"),
           Operation::list(coneChangeTable).addingDayStart(dateKey, fromDateKey).addingDayStart(dateKey, toDateKey));
}
