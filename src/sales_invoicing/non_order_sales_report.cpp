#include "sales_invoicing/non_order_sales_report.h"

#include "platform/icons.h"
#include "platform/formatting.h"
#include "sales_invoicing/non_order_sales_view.h"
#include "shell/navigation_actions.h"
#include "shell/record_keys.h"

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
            RecordColumn::computed(QStringLiteral("Date"), [](const Row &row) { return ReportRecords::dayCell(row); }),
            RecordColumn::key(QStringLiteral("Invoice No"), invoiceNoKey),
            RecordColumn::key(QStringLiteral("Customer/Company Name"), billNameKey),
            RecordColumn::key(QStringLiteral("Grand Total"), grandTotalKey),
            view};
}

ReportDescription NonOrderSalesReport::description()
{
    ReportDescription report;
    report.route = QString::fromLatin1(route);
    report.title = QStringLiteral("Non Order Sales Report");
    report.titleIcon = Icons::report;
    report.listPath = QStringLiteral("get_non_sales_order_entry/");
    report.listName = QStringLiteral("the non-order sales");
    report.keys.searchKeys = report.keys.suggestionKeys = {billNameKey};
    report.keys.documentKey = invoiceNoKey;
    report.keys.amountKey = grandTotalKey;
    // A bill's line is its first row as stored, whatever the dates of its later rows.
    report.keys.firstReceivedPerDocument = true;
    report.columns = YourDataTableSource::columns();
    report.rowsPerPage = RowsPerPage;
    report.searchPolicy = SearchPolicy::FromLoad;
    report.searchConsoleLines = QString();
    report.dates = ReportDateRule::onDay(QStringLiteral("date"));
    report.datesEndToday = true;
    // The total follows the customer searched.
    report.totalLine = NonOrderSalesReportRules::totalLine;
    report.freshScreen = []() { return new NonOrderSalesReport; };
    report.rowAction = [](QWidget *context, const Row &record, const QString &action) {
        if (action == viewAction)
            openView(context, record);
    };
    return report;
}

NonOrderSalesReport::NonOrderSalesReport(QWidget *parent)
    : ReportFrame(description(), parent)
{
}

// Opens by its class name from the route table and the side menu.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(NonOrderSalesReport)
