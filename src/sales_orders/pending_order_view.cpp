#include "sales_orders/pending_order_view.h"

#include "platform/icons.h"
#include "sales_orders/sales_order_rules.h"

PendingSaleView::PendingSaleView(const PendingOrderParticulars &order, QWidget *parent)
    : RecordView(describe(order), parent)
{
}

RecordViewDescription PendingSaleView::describe(const PendingOrderParticulars &order)
{
    const auto field = [](const QString &label, const QString &value, const QString &prefix = {}) {
        return ViewField{.label = label, .value = value, .prefix = prefix, .width = 200};
    };
    return {
        .route = QString::fromLatin1(route),
        .title = {.text = QStringLiteral("Pending sale Report"), .glyph = Icons::cart},
        .date = SalesOrderRules::shownDate(Row{{QStringLiteral("date"), order.date}}, QStringLiteral("date"), true),
        .numbers = {{QStringLiteral("Pending Order Number"), order.pendingOrderNo},
                    {QStringLiteral("Order Number"), order.orderNo}},
        .numberLook = {.width = 95, .fixedWidth = false, .datePoints = 13},
        .lookUps = {ViewLookUp::by(itemsPath, QStringLiteral("pendingOrderNo"), order.pendingOrderNo)},
        .fieldsHeading = {QStringLiteral("Customer Details")},
        .fields = {{field(QStringLiteral("Customer Code"), order.custCode),
                    field(QStringLiteral("Customer Name"), order.custName),
                    field(QStringLiteral("Customer Address"), order.custAddress),
                    field(QStringLiteral("Customer Mobile"), order.custMobile, QStringLiteral("+91")),
                    field(QStringLiteral("Delivery Type"), order.deliveryType)}},
        .lines = {{
            .heading = {QStringLiteral("Product Details")},
            .columns = {sized(RecordColumn::serial(QStringLiteral("S.No")), 200),
                        sized(RecordColumn::key(QStringLiteral("Item Group"), QStringLiteral("itemGroup")), 200),
                        sized(RecordColumn::key(QStringLiteral("Item Name"), QStringLiteral("itemName")), 200),
                        sized(RecordColumn::key(QStringLiteral("Quantity"), QStringLiteral("qty")), 150)},
            .minimumHeight = 150,
            // The lines take the room the page leaves, so BACK stays in view at the window's smallest size.
            .stretch = 1,
            .statusEmptyText = QStringLiteral("No data available."),
            .statusName = QStringLiteral("Item status"),
        }},
    };
}
