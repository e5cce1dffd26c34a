#include "core/route_registry.h"

void declareSalesOrdersRoutes(RouteRegistry &registry)
{
    Q_UNUSED(registry);
}
