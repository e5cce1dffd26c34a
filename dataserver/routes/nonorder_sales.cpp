#include "core/route_registry.h"
#include "core/storage.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

namespace {

// One row per product line of a cash bill raised without a sales order; a bill is the set of rows that share an
// invoice number and repeat its customer, date and grand total.
const QString nonsalesTable = QStringLiteral("nonsales");
const QString invoiceNoKey = QStringLiteral("invoiceNo");

// The bill numbers, each once, in the order the bills were first stored: the entry numbers its next bill from the
// last one.
HttpResponse billNumbers(RequestContext &context)
{
    const Table *table = context.registry.findTable(nonsalesTable);
    if (!table)
        throw RequestError{500, QStringLiteral("Table %1 is not declared").arg(nonsalesTable)};
    const QJsonArray rows = context.storage.select(*table);
    QJsonArray answer;
    QSet<QString> seen;
    for (const QJsonValue &value : rows) {
        const QString number = value.toObject().value(invoiceNoKey).toString();
        if (number.isEmpty() || seen.contains(number))
            continue;
        seen.insert(number);
        answer.append(QJsonObject{{invoiceNoKey, number}});
    }
    return HttpResponse::json(answer);
}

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

    registry.path("POST", QStringLiteral("nonsales_insert"),
                  Operation::insert(nonsalesTable, QStringLiteral("dataToInsertPurchaseReturnItem")));
    registry.path("GET", QStringLiteral("get_Noninvoice_no"), Operation::custom(billNumbers));
    registry.path("GET", QStringLiteral("get_non_sales_order_entry/"), Operation::list(nonsalesTable));
    registry.path("GET", QStringLiteral("nonsales_item_view"), Operation::listBy(nonsalesTable, {invoiceNoKey}));
}
