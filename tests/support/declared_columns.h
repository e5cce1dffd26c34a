#pragma once

#include "core/route_registry.h"
#include "routes/all_routes.h"

#include <QString>
#include <QStringList>

// The column names a table is declared with on the data server, in their order ({} for no such table): what a
// record type's keys are held against.
inline QStringList declaredColumns(const QString &tableName)
{
    RouteRegistry registry;
    declareAllRoutes(registry);
    QStringList names;
    if (const Table *table = registry.findTable(tableName))
        for (const Column &column : table->columns)
            names << column.name;
    return names;
}
