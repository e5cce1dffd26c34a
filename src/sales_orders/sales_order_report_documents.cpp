/*
 * Defines the layouts of three printed lists: sales orders, quotations and pending orders. Each
 * function builds its layout on the first call and returns the same object from then on, so the
 * reference stays valid while the program runs and document views can share it. The columns name
 * the row keys they read, so a key must match the rows that the report hands over.
 */
#include "sales_orders/sales_order_report_documents.h"

#include "records/record_keys.h"

// The orders as the report lists them: one line per order with its customer and the day it is expected.
const ListLayout &salesOrderListLayout()
{
    // Built inside the function, so the shared key names from other files are read at the first
    // call and not during program start-up. With 18 rows on the first page and 22 on later ones,
    // 50 orders take three pages: 18, 22 and 10.
    static const ListLayout layout = ListLooks::crimsonRegular({
        .pageTitle = QStringLiteral("Customer Order PDF"),
        .documentTitle = QStringLiteral("Sale Order Report"),
        .columns = {ListColumn::serial(QStringLiteral("S.No")), ListColumn::date(QStringLiteral("Date"), QStringLiteral("date")),
                    ListColumn::text(QStringLiteral("Order Number"), QStringLiteral("orderNo")),
                    ListColumn::text(QStringLiteral("Customer Code"), RecordKeys::custCode),
                    ListColumn::text(QStringLiteral("Customer/Company Name"), RecordKeys::custName),
                    ListColumn::date(QStringLiteral("Expected\nDelivery Date"), QStringLiteral("deliveryDate"))},
        .firstPageRows = 18,
        .laterPageRows = 22,
        .footer = FooterKind::Portrait,
        .fileName = QStringLiteral("sales_order_report.pdf"),
    });
    return layout;
}

// The quotations in the builder's own type under a smaller letterhead, a line more on each page.
const ListLayout &quotationListLayout()
{
    // The extra line per page counts at the edges: 42 quotations fill exactly two pages (19 and
    // 23), where the sales order list, holding 40 on two, would need a third.
    static const ListLayout layout = ListLooks::builderSmaller({
        .pageTitle = QStringLiteral("Quotation Report"),
        .documentTitle = QStringLiteral("Quotation Report"),
        .columns = {ListColumn::serial(QStringLiteral("S.No")), ListColumn::date(QStringLiteral("Date"), QStringLiteral("date")),
                    ListColumn::text(QStringLiteral("Quotation Number"), QStringLiteral("quotNo")),
                    ListColumn::text(QStringLiteral("Customer/Company Name"), RecordKeys::custName),
                    ListColumn::text(QStringLiteral("Customer Mobile"), RecordKeys::custMobile)},
        .firstPageRows = 19,
        .laterPageRows = 23,
        .footer = FooterKind::Portrait,
        .fileName = QStringLiteral("quotation_report.pdf"),
    });
    return layout;
}

// The pending orders as the report lists them, laid out as the sales order list.
const ListLayout &pendingOrderListLayout()
{
    // The number is read from "pendingOrderNo", not "orderNo", and there is no delivery date
    // column.
    static const ListLayout layout = ListLooks::crimsonRegular({
        .pageTitle = QStringLiteral("Pending Report PDF"),
        .documentTitle = QStringLiteral("Pending Report"),
        .columns = {ListColumn::serial(QStringLiteral("S.No")), ListColumn::date(QStringLiteral("Date"), QStringLiteral("date")),
                    ListColumn::text(QStringLiteral("Pending Number"), QStringLiteral("pendingOrderNo")),
                    ListColumn::text(QStringLiteral("Customer Code"), RecordKeys::custCode),
                    ListColumn::text(QStringLiteral("Customer/Company Name"), RecordKeys::custName)},
        .firstPageRows = 18,
        .laterPageRows = 22,
        .footer = FooterKind::Portrait,
        .fileName = QStringLiteral("pending_report.pdf"),
    });
    return layout;
}
