#include "sales_invoicing/non_order_sales_report.h"

#include "platform/icons.h"
#include "platform/formatting.h"
#include "platform/type_ahead_field.h"
#include "sales_invoicing/non_order_sales_view.h"
#include "shell/navigation_actions.h"
#include "shell/record_keys.h"

#include <QJsonValue>

namespace {
const QString invoiceNoKey = QStringLiteral("invoiceNo");
const QString nameKey = RecordKeys::custName;
const QString grandTotalKey = QStringLiteral("grandTotal");

void openView(QWidget *context, const Row &row)
{
    openScreen(context, new NonOrderSalesView(rowText(row, invoiceNoKey), rowText(row, nameKey),
                                              rowText(row, RecordKeys::custAddress),
                                              rowText(row, grandTotalKey), rowText(row, QStringLiteral("date")),
                                              ReportRecords::wholeNumber(row.value(RecordKeys::custMobile))));
}
} // namespace

namespace NonOrderSalesReportRules {

ReportKeys keys()
{
    ReportKeys keys;
    keys.searchKeys = {nameKey};
    keys.suggestionKeys = {nameKey};
    keys.documentKey = invoiceNoKey;
    // A bill's line is its first row as stored, whatever the dates of its later rows.
    keys.firstReceivedPerDocument = true;
    return keys;
}

QList<Row> bills(const QList<Row> &rows)
{
    return ReportRecords::documentLines(rows, keys());
}

QList<Row> filtered(const QList<Row> &bills, const QString &searchText)
{
    return ReportRecords::searched(bills, keys(), searchText);
}

QStringList suggestions(const QList<Row> &bills, const QString &typed)
{
    return ReportRecords::suggestions(bills, keys(), typed);
}

QString totalLine(const QList<Row> &shown, const QString &searchText)
{
    if (searchText.isEmpty())
        return QString();
    return QStringLiteral("Total : ₹") + Formatting::amount(ReportRecords::sumOf(shown, grandTotalKey));
}

QString dateCell(const Row &row)
{
    return ReportRecords::dayCell(row);
}

} // namespace NonOrderSalesReportRules

QList<RecordColumn> NonOrderSalesReport::YourDataTableSource::columns()
{
    RecordColumn view = RecordColumn::actionColumn(QStringLiteral("   Action"), Icons::view, viewAction,
                                                   Qt::blue);
    return {RecordColumn::serial(QStringLiteral("S.No")),
            RecordColumn::computed(QStringLiteral("Date"), NonOrderSalesReportRules::dateCell),
            RecordColumn::key(QStringLiteral("Invoice No"), invoiceNoKey),
            RecordColumn::key(QStringLiteral("Customer/Company Name"), nameKey),
            RecordColumn::key(QStringLiteral("Grand Total"), grandTotalKey),
            view};
}

ReportDescription NonOrderSalesReport::description(std::shared_ptr<QPointer<ReportFrame>> frame)
{
    ReportDescription report;
    report.route = QString::fromLatin1(route);
    report.title = QStringLiteral("Non Order Sales Report");
    report.titleIcon = Icons::report;
    report.listPath = QStringLiteral("get_non_sales_order_entry/");
    report.listName = QStringLiteral("the non-order sales");
    report.keys = NonOrderSalesReportRules::keys();
    report.columns = YourDataTableSource::columns();
    report.rowsPerPage = RowsPerPage;
    report.live = LiveSearch::FromLoad;
    report.searchConsoleLines = QString();
    report.dateRange = true;
    report.searchSpansAllDates = true;
    // The total follows the customer searched: the frame's search text, once the frame exists.
    report.totalLine = [frame](const QList<Row> &shown) {
        const ReportFrame *screen = frame ? frame->data() : nullptr;
        return NonOrderSalesReportRules::totalLine(shown, screen ? screen->searchField()->text() : QString());
    };
    report.freshScreen = []() { return new NonOrderSalesReport; };
    report.rowAction = [](QWidget *context, const Row &record, const QString &action) {
        if (action == viewAction)
            openView(context, record);
    };
    return report;
}

NonOrderSalesReport::NonOrderSalesReport(QWidget *parent)
    : NonOrderSalesReport(std::make_shared<QPointer<ReportFrame>>(), parent)
{
}

NonOrderSalesReport::NonOrderSalesReport(std::shared_ptr<QPointer<ReportFrame>> self, QWidget *parent)
    : ReportFrame(description(self), parent)
{
    *self = this;
}

// Opens by its class name from the route table and the side menu.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(NonOrderSalesReport)
