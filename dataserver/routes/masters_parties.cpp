#include "core/route_registry.h"

void declareMastersPartiesRoutes(RouteRegistry &registry)
{
    Q_UNUSED(registry);
}
