#include "sales_invoicing/non_order_sales_report.h"

#include "platform/icons.h"
#include "platform/formatting.h"
#include "sales_invoicing/non_order_sales_view.h"
#include "shell/navigation_actions.h"
#include "records/record_keys.h"
#include "kit/report_columns.h"

#include <QJsonValue>

namespace {
const QString invoiceNoKey = QStringLiteral("invoiceNo");
const QString billNameKey = RecordKeys::custName;
const QString grandTotalKey = QStringLiteral("grandTotal");

void openView(QWidget *context, const Row &row)
{
    openFresh<NonOrderSalesView>(context, rowText(row, invoiceNoKey), rowText(row, billNameKey),
                                 rowText(row, RecordKeys::custAddress),
                                 rowText(row, grandTotalKey), rowText(row, QStringLiteral("date")),
                                 ReportRecords::wholeNumber(row.value(RecordKeys::custMobile)));
}
} // namespace

namespace NonOrderSalesReportRules {

QString totalLine(const ShownTotal &shown, const QString &searchText)
{
    if (searchText.isEmpty())
        return QString();
    return QStringLiteral("Total : ₹") + Formatting::amount(LineArithmetic::rupeesOf(shown.amount));
}

} // namespace NonOrderSalesReportRules

QList<RecordColumn> NonOrderSalesReport::YourDataTableSource::columns()
{
    RecordColumn view = RecordColumn::actionColumn(QStringLiteral("   Action"), Icons::view, viewAction,
                                                   Qt::blue);
    return {RecordColumn::serial(QStringLiteral("S.No")),
            ReportColumns::day(QStringLiteral("Date")),
            RecordColumn::key(QStringLiteral("Invoice No"), invoiceNoKey),
            RecordColumn::key(QStringLiteral("Customer/Company Name"), billNameKey),
            RecordColumn::key(QStringLiteral("Grand Total"), grandTotalKey),
            view};
}

ReportDescription NonOrderSalesReport::description()
{
    ReportDescription report = ReportDescription::of(route, QStringLiteral("Non Order Sales Report"), Icons::report);
    report.registerList(QStringLiteral("get_non_sales_order_entry/"), QStringLiteral("the non-order sales"));
    report.keys.searchKeys = report.keys.suggestionKeys = {billNameKey};
    report.keys.documentKey = invoiceNoKey;
    report.keys.amountKey = grandTotalKey;
    // A bill's line is its first row as stored, whatever the dates of its later rows.
    report.keys.firstReceivedPerDocument = true;
    report.columns = YourDataTableSource::columns();
    report.rowsPerPage = RowsPerPage;
    report.search = {TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress()};
    report.searchConsoleLines = QString();
    report.dates = ReportDateRule::onDay(QStringLiteral("date"));
    report.datesEndToday = true;
    // The total follows the customer searched.
    report.totalLine = NonOrderSalesReportRules::totalLine;
    report.rowAction = [](QWidget *context, const Row &record, const QString &action) {
        if (action == viewAction)
            openView(context, record);
    };
    return report;
}

// Opens by its class name from the route table and the side menu.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(NonOrderSalesReport)
