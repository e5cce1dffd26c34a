/*
 * Describes the pending order report as data: where its list comes from, how lines are keyed,
 * searched and dated, and which columns they fill. The report frame takes that description and
 * runs the screen; the one piece of behaviour supplied here is the row action, which carries a
 * line's texts over to a new POPendingView.
 */
#include "purchasing/po_pending_report.h"

#include "platform/icons.h"
#include "purchasing/po_documents.h"
#include "shell/navigation_actions.h"
#include "records/record_keys.h"

namespace {
const QString pendingOrderNoKey = QStringLiteral("pendingOrderNo");
} // namespace

ReportDescription POPendingReport::description()
{
    ReportDescription report = ReportDescription::of(route, QStringLiteral("Pending PO Report"), Icons::report);
    report.registerList(QStringLiteral("get_po_pending_report/"), QStringLiteral("the pending purchase orders"));
    report.searchOffering({RecordKeys::supName});
    // Lines are told apart by the pending order number, so further lines with the same number do
    // not get a row of their own.
    report.keys.documentKey = pendingOrderNoKey;
    report.keys.firstReceivedPerDocument = true;
    // The position of a column counts: the header's ViewColumn is 6, and counting from S.No as 0
    // the action column is the seventh, at 6. A column added before it moves that number.
    report.columns = {
        RecordColumn::serial(QStringLiteral("  S.No")),
        RecordColumn::computed(QStringLiteral("     Date"), [](const Row &line) { return ReportRecords::dayCell(line); }),
        RecordColumn::key(QStringLiteral("Pending PO No"), pendingOrderNoKey),
        RecordColumn::key(QStringLiteral("   Invoice No"), RecordKeys::invoiceNo),
        RecordColumn::key(QStringLiteral("Supplier Code"), RecordKeys::supCode),
        RecordColumn::key(QStringLiteral("Supplier/Company Name"), RecordKeys::supName),
        RecordColumn::actionColumn(QStringLiteral("Action"), Icons::view, viewAction, Qt::blue),
    };
    report.rowsPerPage = 25;
    report.tableWidth = 1200;
    report.minimumTableHeight = 640;
    report.dates = ReportDateRule::onDay(RecordKeys::date);
    report.datesEndToday = true;
    report.search = {TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress()};
    report.searchLabel = QStringLiteral("Supplier/Company Name");
    report.searchWidth = 220;
    report.cancelText = QString();  // the pending report closes by its back arrow alone
    // The members of Pending are filled by position, with the supplier's name before the code. All
    // five are texts, so a swapped pair would still compile and show under the wrong label. An
    // action other than View does nothing.
    report.rowAction = [](QWidget *context, const Row &line, const QString &action) {
        if (action == viewAction)
            openFresh<POPendingView>(context,
                                     POPendingView::Pending{rowText(line, pendingOrderNoKey),
                                                            rowText(line, RecordKeys::date),
                                                            rowText(line, RecordKeys::supName),
                                                            rowText(line, RecordKeys::supCode),
                                                            rowText(line, RecordKeys::invoiceNo)});
    };
    return report;
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(POPendingReport)
