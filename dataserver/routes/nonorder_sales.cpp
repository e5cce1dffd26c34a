#include "core/route_registry.h"

namespace {

// One row per product line of a cash bill raised without a sales order; a bill is the set of rows that share an
// invoice number and repeat its customer, date and grand total.
const QString nonsalesTable = QStringLiteral("nonsales");
const QString invoiceNoKey = QStringLiteral("invoiceNo");

} // namespace

void declareNonOrderSalesRoutes(RouteRegistry &registry)
{
    registry.table(nonsalesTable, {
                                      text(invoiceNoKey, QString()),
                                      dateTime(QStringLiteral("date")),
                                      text(QStringLiteral("custName"), QString()),
                                      text(QStringLiteral("custAddress"), QString()),
                                      integer(QStringLiteral("custMobile")),
                                      text(QStringLiteral("prodName"), QString()),
                                      text(QStringLiteral("rate"), QString()),
                                      text(QStringLiteral("qty"), QString()),
                                      text(QStringLiteral("total"), QString()),
                                      text(QStringLiteral("grandTotal"), QString()),
                                  },
                   {{invoiceNoKey}});

    // A bill carries no customer code: one whose number already holds another customer's rows is refused.
    registry.path("POST", QStringLiteral("nonsales_insert"),
                  Operation::insert(nonsalesTable, QStringLiteral("dataToInsertPurchaseReturnItem"))
                      .refusingTakenNumber(invoiceNoKey, QString(), QStringLiteral("custName")));
    // The bill numbers, each once, in the order the bills were first stored: the entry numbers its next bill from
    // the last one.
    registry.path("GET", QStringLiteral("get_Noninvoice_no"),
                  Operation::firstPerKey(nonsalesTable, invoiceNoKey).keeping({invoiceNoKey}).lastOnly());
    registry.path("GET", QStringLiteral("get_non_sales_order_entry/"), Operation::list(nonsalesTable));
    registry.path("GET", QStringLiteral("nonsales_item_view"), Operation::listBy(nonsalesTable, {invoiceNoKey}));
}
