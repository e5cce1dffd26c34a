#include "sales_orders/order_report_screen.h"

namespace {
// A heading over cells that stay empty: the page has no records.
RecordColumn emptyColumn(const QString &heading, int width)
{
    RecordColumn column = RecordColumn::computed(heading, [](const Row &) { return QString(); });
    column.width = width;
    return column;
}
} // namespace

ReportDescription OrderReport::description()
{
    ReportDescription report = ReportDescription::of(route, QStringLiteral("Order Report"));
    report.columns = {
        emptyColumn(QStringLiteral("S.no"), 90),           emptyColumn(QStringLiteral("Date"), 130),
        emptyColumn(QStringLiteral("Order Number"), 100),  emptyColumn(QStringLiteral("Customer Name"), 140),
        emptyColumn(QStringLiteral("Mobile Number"), 140), emptyColumn(QStringLiteral("Total Quantity"), 140),
        emptyColumn(QStringLiteral("Sub Total"), 140),     emptyColumn(QStringLiteral("Tax Value"), 100),
        emptyColumn(QStringLiteral("Discount%"), 90),      emptyColumn(QStringLiteral("Grant Total"), 140),
        emptyColumn(QStringLiteral("Action"), 140),
    };
    report.blankLines = 1;
    report.detailsHeading.clear();
    report.searchLabel = QStringLiteral("Search..");
    report.searchCase = SearchCase::AsTyped;
    report.offersSuggestions = false;
    report.searchConsoleLines.clear();
    report.generateText = QStringLiteral("Genarate");
    // The date part of the date-time's standard text form.
    report.oneChosenDay = ReportDescription::OneChosenDay{QStringLiteral("yyyy-MM-dd"), QDate(2100, 1, 1)};
    report.refreshAndBack = false;
    report.cancelText.clear();
    return report;
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(OrderReport)
