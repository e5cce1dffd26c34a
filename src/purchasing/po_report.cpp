/*
 * Describes the saved order report for the report frame and turns its lines into orders. The
 * description sets the list's source, its search and its columns, while orderOf is the single
 * route from a line to the order view or the reprint, so both start from the same texts. Printing
 * the whole list goes another way, through PoOverallReport.
 */
#include "purchasing/po_report.h"

#include "kit/report_row_actions.h"
#include "platform/console.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "purchasing/po_documents.h"
#include "purchasing/purchase_order_rules.h"
#include "records/record_keys.h"

namespace {
const QString orderDateKey = QStringLiteral("date");
const QString orderDeliveryKey = QStringLiteral("deliveryDate");
} // namespace

// Filled by position: number, date, supplier name, supplier code, delivery date. The dates are
// passed on as received, not as the cells show them, because the view and the document format or
// parse them themselves.
PoentryPDF::Order PoReport::orderOf(const Row &record)
{
    return PoentryPDF::Order{rowText(record, RecordKeys::poNo), rowText(record, orderDateKey),
                             rowText(record, RecordKeys::supName), rowText(record, RecordKeys::supCode),
                             rowText(record, orderDeliveryKey)};
}

ReportDescription PoReport::description()
{
    ReportDescription report = ReportDescription::of(route, QStringLiteral("Purchase Order Report"), Icons::report);
    report.registerList(QStringLiteral("filter_po/"), QStringLiteral("the purchase order list"));
    report.searchOffering({RecordKeys::supName, RecordKeys::supCode, RecordKeys::poNo});
    report.keys.documentKey = RecordKeys::poNo;
    report.keys.firstReceivedPerDocument = true;
    // Built apart from the others because it needs a width and wrapping; it joins the list below
    // at position 4.
    RecordColumn name = RecordColumn::key(QStringLiteral("Supplier/Company Name"), RecordKeys::supName);
    name.width = 220;
    name.wraps = true;
    // Counting from 0, the view action stands at 6 and the print action at 7, which the header
    // repeats as ViewColumn and PrintColumn. Inserting a column before them means changing both.
    report.columns = {
        RecordColumn::serial(QStringLiteral("S.No")),
        RecordColumn::computed(QStringLiteral("    Date"),
                               [](const Row &record) { return ReportRecords::dayCell(record, orderDateKey); }),
        RecordColumn::key(QStringLiteral("PO Number"), RecordKeys::poNo),
        RecordColumn::key(QStringLiteral("Supplier Code"), RecordKeys::supCode),
        name,
        RecordColumn::computed(QStringLiteral("Delivery Date"),
                               [](const Row &record) { return PurchaseOrderRules::deliveryDateCell(rowText(record, orderDeliveryKey)); }),
        RecordColumn::actionColumn(QStringLiteral("     Action"), Icons::view, viewAction, Qt::blue),
        RecordColumn::actionColumn(QString(), Icons::print, printAction, Qt::blue),
    };
    report.rowsPerPage = 25;
    report.minimumTableHeight = 640;
    report.dates = ReportDateRule::onDay(orderDateKey);
    report.datesEndToday = true;
    report.search = {TextSearchPart::firstOnEveryGenerate(), DateNarrowingPart::onGeneratePress()};
    // Prints the records it is handed, and creates the document without a parent, so the caller
    // has to take care of its ownership.
    report.printScreen = [](const QJsonArray &shown) { return new PoOverallReport(shown); };
    report.rowAction = ReportRowActions::viewAndPrint<PoView, PoPdfReport>(viewAction, printAction, &orderOf);
    return report;
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(PoReport)
