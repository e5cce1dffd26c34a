#include "routes/all_routes.h"

#include "core/route_registry.h"

// One line per subsystem. Each line X(Name) stands for the function declareNameRoutes(RouteRegistry &) that
// dataserver/routes/<subsystem>.cpp defines, declaring that subsystem's tables and then its paths.
#define CONEDESK_SUBSYSTEM_ROUTES(X) \
    X(MastersParties) \
    X(MastersGoods) \
    X(SalesOrders) \
    X(SalesOrdersDocuments) \
    X(SalesInvoicing) \
    X(SalesEntry) \
    X(NonOrderSales) \
    X(OlderSalesEntry) \
    X(Purchasing) \
    X(Employees) \
    X(PurchasingReports) \
    X(EmployeesOthers) \
    X(Shifts) \
    X(Attendance) \
    X(Production) \
    X(Balances) \
    X(Challans) \
    X(SalesReturns) \
    X(DailyWork) \
    X(PurchaseReturns) \
    X(ProductionReports) \
    /* a new subsystem's line goes above, ending in a backslash */

#define CONEDESK_DECLARE_PROTOTYPE(Name) void declare##Name##Routes(RouteRegistry &registry);
CONEDESK_SUBSYSTEM_ROUTES(CONEDESK_DECLARE_PROTOTYPE)
#undef CONEDESK_DECLARE_PROTOTYPE

void declareAllRoutes(RouteRegistry &registry)
{
#define CONEDESK_DECLARE_CALL(Name) declare##Name##Routes(registry);
    CONEDESK_SUBSYSTEM_ROUTES(CONEDESK_DECLARE_CALL)
#undef CONEDESK_DECLARE_CALL
    (void)registry;
}
