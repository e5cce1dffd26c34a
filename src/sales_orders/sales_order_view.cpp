#include "sales_orders/sales_order_view.h"

#include "platform/icons.h"
#include "sales_orders/sales_order_rules.h"
#include "records/record_keys.h"

PurchaseView::PurchaseView(const SalesOrderParticulars &order, QWidget *parent)
    : RecordView(describe(order), parent)
{
}

RecordViewDescription PurchaseView::describe(const SalesOrderParticulars &order)
{
    namespace Keys = RecordKeys;
    enum { rows, customer };
    const auto shownDay = [](const QString &date, bool withTime) {
        return SalesOrderRules::shownDate(Row{{QStringLiteral("d"), date}}, QStringLiteral("d"), withTime);
    };
    return {
        .route = QString::fromLatin1(route),
        .title = {.text = QStringLiteral(" Sales Order Report "), .glyph = Icons::delivery, .points = 25},
        .date = shownDay(order.date, true),
        .numbers = {{QStringLiteral("Order Number"), order.orderNo}},
        .numberLook = {.fixedWidth = false, .datePoints = 13, .dateName = QStringLiteral("Order Date")},
        .lookUps = {ViewLookUp::by(SalesOrderLookUps::rowsPath, QStringLiteral("orderNo"), order.orderNo),
                    ViewLookUp::by(SalesOrderLookUps::customerPath, Keys::custCode, order.custCode)},
        .fieldsHeading = {QStringLiteral(" Customer Details"), 16},
        .fields = {{ViewField::given(QStringLiteral("Customer Code"), order.custCode),
                    ViewField::given(QStringLiteral("Customer/Company Name"), order.custName),
                    ViewField::looked(customer, customerLabels.at(0), Keys::custMobile),
                    ViewField::looked(customer, customerLabels.at(1), Keys::custAddress),
                    ViewField::looked(customer, customerLabels.at(2), Keys::pincode),
                    ViewField::looked(customer, customerLabels.at(3), Keys::gstin),
                    ViewField::given(QStringLiteral("Delivery Type"), order.deliveryType),
                    ViewField::given(QStringLiteral("Expected Delivery Date"), shownDay(order.deliveryDate, false))}},
        .lookedBoxWidth = 230,
        .lines = {{
            .heading = {QStringLiteral("Product Details"), 16},
            .lookUp = rows,
            .columns = {sized(RecordColumn::serial(QStringLiteral("S.No")), 52),
                        // A row stored without its group reads back with an empty one.
                        sized(RecordColumn::computed(QStringLiteral("Item Group"),
                                                     [](const Row &row) {
                                                         const QString stored = rowText(row, Keys::itemGroup);
                                                         return stored.isEmpty() ? QStringLiteral("N/A") : stored;
                                                     }),
                              300),
                        sized(RecordColumn::key(QStringLiteral("Item Name"), Keys::itemName), 300),
                        sized(RecordColumn::key(QStringLiteral("Quantity"), Keys::qty), 165)},
        }},
    };
}
