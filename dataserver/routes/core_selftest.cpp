#include "routes/core_selftest.h"

#include "core/route_registry.h"

void declareCoreSelftestRoutes(RouteRegistry &r)
{
    r.table(QStringLiteral("selftest_entry"),
            {text(QStringLiteral("label")), integer(QStringLiteral("sequence")), dateTime(QStringLiteral("date"))});
    r.path("POST", QStringLiteral("selftestEntry"),
           Operation::insert(QStringLiteral("selftest_entry"), QStringLiteral("dataToInsert")));
    r.path("GET", QStringLiteral("selftestEntry"), Operation::list(QStringLiteral("selftest_entry")));
}
