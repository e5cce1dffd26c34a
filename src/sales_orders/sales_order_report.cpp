/*
 * Describes the sales order report to the shared report frame: its source list, search keys,
 * columns, date rule and printed list. On top of the list it offers two actions per row, which
 * turn the pressed row into order particulars through orderParticularsOf and pass them on to the
 * view or print screen of that one order.
 */
#include "sales_orders/sales_order_report.h"

#include "kit/report_row_actions.h"
#include "platform/icons.h"
#include "sales_orders/sales_order_report_documents.h"
#include "sales_orders/sales_order_rules.h"
#include "sales_orders/sales_order_view.h"
#include "sales_orders/sales_order_view_document.h"
#include "records/record_keys.h"

namespace {
// The row actions' glyphs, in one place for the icon font.
const QString orderViewGlyph = Icons::view;
const QString printGlyph = Icons::print;

const QString reportOrderNoKey = QStringLiteral("orderNo");
const QString custCodeKey = RecordKeys::custCode;
const QString orderCustNameKey = RecordKeys::custName;

// Picks the order's number, dates, customer and delivery type out of a report row. No item fields
// are taken, because the row is just the first one received for its order and stands for the whole
// of it.
SalesOrderParticulars orderParticularsOf(const Row &record)
{
    SalesOrderParticulars order;
    order.orderNo = rowText(record, reportOrderNoKey);
    order.date = rowText(record, QStringLiteral("date"));
    order.custName = rowText(record, orderCustNameKey);
    order.custCode = rowText(record, custCodeKey);
    order.deliveryDate = rowText(record, QStringLiteral("deliveryDate"));
    order.deliveryType = rowText(record, QStringLiteral("deliveryType"));
    return order;
}
} // namespace

ReportDescription PurchaseOrderReport::description()
{
    ReportDescription report = ReportDescription::of(route, QStringLiteral("Sales Order Report"), Icons::menu);
    report.registerList(QStringLiteral("getpurchaseorder/"), QStringLiteral("the sales order list"));
    report.searchOffering({orderCustNameKey, custCodeKey, reportOrderNoKey});
    report.keys.documentKey = reportOrderNoKey;
    report.keys.firstReceivedPerDocument = true;
    // Built apart from the list below because its width and wrapping must be set before it is
    // copied in.
    RecordColumn name = RecordColumn::key(QStringLiteral("Customer/Company Name"), orderCustNameKey);
    name.width = 220;
    name.wraps = true;
    // The order is fixed by the header: counting from 0, the view icon must stand at ViewColumn
    // (5) and the print icon at PrintColumn (6), so a column put in before them means changing
    // both constants.
    report.columns = {
        RecordColumn::serial(QStringLiteral("   S.No")),
        RecordColumn::computed(QStringLiteral("   Date"),
                               [](const Row &record) { return SalesOrderRules::shownDate(record, QStringLiteral("date")); }),
        RecordColumn::key(QStringLiteral("        Order No"), reportOrderNoKey),
        RecordColumn::key(QStringLiteral("Customer Code"), custCodeKey),
        name,
        RecordColumn::actionColumn(QStringLiteral("   Action"), orderViewGlyph, viewAction, Qt::blue),
        RecordColumn::actionColumn(QString(), printGlyph, printAction, Qt::blue),
    };
    report.rowsPerPage = 25;
    report.minimumTableHeight = 640;
    report.dates = ReportDateRule::onDay(QStringLiteral("date"));
    report.search = {TextSearchPart::firstOnEveryGenerate(), DateNarrowingPart::onGeneratePress()};
    report.printWhenEmpty = true;
    report.printScreen = [](const QJsonArray &shown) { return new PurchaseReportPDFView(shown); };
    // The action names must be the ones given to the two icon columns above, as they tie a pressed
    // icon to its screen.
    report.rowAction = ReportRowActions::viewAndPrint<PurchaseView, CustomerOrderIndividualReport>(
        viewAction, printAction, &orderParticularsOf);
    return report;
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(PurchaseOrderReport)
