#include "sales_orders/pending_order_report.h"

#include "platform/icons.h"
#include "sales_orders/pending_order_view.h"
#include "sales_orders/sales_order_report_documents.h"
#include "sales_orders/sales_order_rules.h"
#include "shell/navigation_actions.h"
#include "records/record_keys.h"

namespace {
// The row action's glyph, in one place for the icon font.
const QString viewGlyph = Icons::view;

const QString pendingCustNameKey = RecordKeys::custName;

PendingOrderParticulars pendingParticularsOf(const Row &record)
{
    PendingOrderParticulars order;
    order.pendingOrderNo = rowText(record, QStringLiteral("pendingOrderNo"));
    order.custMobile = rowText(record, RecordKeys::custMobile);
    order.date = rowText(record, QStringLiteral("date"));
    order.custName = rowText(record, pendingCustNameKey);
    order.custCode = rowText(record, RecordKeys::custCode);
    order.custAddress = rowText(record, RecordKeys::custAddress);
    order.deliveryType = rowText(record, QStringLiteral("deliveryType"));
    order.orderNo = PendingReport::orderNumberOf(record);
    return order;
}
} // namespace

QString PendingReport::orderNumberOf(const Row &record)
{
    const QString check = rowText(record, QStringLiteral("checkOrderNo"));
    return check.isEmpty() ? rowText(record, QStringLiteral("orderNo")) : check;
}

ReportDescription PendingReport::description()
{
    ReportDescription report = ReportDescription::of(route, QStringLiteral("Pending Sales Report"), Icons::menu);
    report.registerList(QStringLiteral("get_pending_report/"), QStringLiteral("the pending order list"));
    report.searchOffering({pendingCustNameKey});
    report.keys.documentKey = QStringLiteral("pendingOrderNo");
    report.keys.firstReceivedPerDocument = true;
    RecordColumn orderNo = RecordColumn::computed(QStringLiteral("Order No"), &PendingReport::orderNumberOf);
    report.columns = {
        RecordColumn::serial(QStringLiteral("S.No")),
        RecordColumn::computed(QStringLiteral("     Date"),
                               [](const Row &record) { return SalesOrderRules::shownDate(record, QStringLiteral("date")); }),
        RecordColumn::key(QStringLiteral("Pending OrderNo"), QStringLiteral("pendingOrderNo")),
        orderNo,
        RecordColumn::key(QStringLiteral("Customer Code"), RecordKeys::custCode),
        RecordColumn::key(QStringLiteral("Customer/Company Name"), pendingCustNameKey),
        RecordColumn::actionColumn(QStringLiteral("Action"), viewGlyph, viewAction, Qt::blue),
    };
    report.rowsPerPage = 25;
    report.tableWidth = 1200;
    report.minimumTableHeight = 640;
    report.dates = ReportDateRule::onDay(QStringLiteral("date"));
    report.datesEndToday = true;
    report.search = {TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress()};
    report.searchLabel = QStringLiteral("Customer/Company Name");
    report.searchWidth = 220;
    report.printScreen = [](const QJsonArray &shown) { return new PendingReportPDF(shown); };
    report.rowAction = [](QWidget *context, const Row &record, const QString &action) {
        if (action == viewAction)
            openFresh<PendingSaleView>(context, pendingParticularsOf(record));
    };
    return report;
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(PendingReport)
