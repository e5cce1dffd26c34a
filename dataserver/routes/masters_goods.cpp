#include "core/route_registry.h"

void declareMastersGoodsRoutes(RouteRegistry &registry)
{
    Q_UNUSED(registry);
}
