/*
 * Describes the purchase return list as data for the shared report screen: where its rows come
 * from, which columns and search it has, and what its buttons open. The description holds small
 * functions that the screen calls later with a row or with the shown total, so they must not refer
 * to anything local to description(). A row's icons lead to the view or to the PDF document, both
 * given the row through PurchaseReturnRow::fromRow.
 */
#include "purchase_returns/purchase_return_report.h"

#include "kit/report_row_actions.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "purchase_returns/preturn_view.h"
#include "purchase_returns/purchase_return_document.h"
#include "purchase_returns/raw_material_documents.h"
#include "records/purchase_return_row.h"
#include "records/record_keys.h"

ReportDescription PurchaseReturnReport::description()
{
    namespace Keys = RecordKeys;
    ReportDescription report = ReportDescription::of(route, QStringLiteral("Purchase Return Report"), Icons::menu);
    report.registerList(QStringLiteral("get_preturn/"), QStringLiteral("the purchase returns"));
    report.searchOffering({Keys::supName});
    // The return number identifies a document. As each row of a return carries the whole return's
    // grand total, counting more than one row of it would inflate the total line.
    report.keys.documentKey = RecordKeys::preturnNo;
    report.keys.firstReceivedPerDocument = true;
    report.keys.amountKey = Keys::grandTotal;
    // The inner function copies the key because the column keeps it after this call has returned;
    // a captured reference would dangle.
    const auto textOrNull = [](const QString &key) {
        return [key](const Row &line) { return RawMaterialDocuments::textOrNull(line, key); };
    };
    const QColor blue(0x19, 0x76, 0xD2);
    report.columns = {
        RecordColumn::serial(QStringLiteral("    S.No")),
        RecordColumn::computed(QStringLiteral("       Date"), [](const Row &line) { return ReportRecords::dayCell(line); }),
        RecordColumn::computed(QStringLiteral("    Return Number"), textOrNull(RecordKeys::preturnNo)),
        RecordColumn::computed(QStringLiteral("   Supplier Code"), textOrNull(Keys::supCode)),
        RecordColumn::computed(QStringLiteral("  Supplier/Company Name"), textOrNull(Keys::supName)),
        RecordColumn::actionColumn(QStringLiteral("     Action"), Icons::view, viewAction, blue),
        RecordColumn::actionColumn(QString(), Icons::print, printAction, blue),
    };
    report.rowsPerPage = 25;
    report.tableWidth = 1200;
    report.minimumTableHeight = 560;
    report.dates = ReportDateRule::onDay(Keys::date);
    report.search = {TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress()};
    report.searchLabel = QStringLiteral("Supplier/Company Name");
    report.totalBesideHeading = true;
    // The shown returns' grand totals, each return once, as a double reads.
    report.totalLine = [](const ShownTotal &shown, const QString &search) {
        // Without a search text the total line stays blank.
        return search.isEmpty() ? QString()
                                : QStringLiteral("Total : ₹") + Formatting::shortestDouble(LineArithmetic::rupeesOf(shown.amount));
    };
    report.printColour = Qt::darkGreen;
    report.printWhenEmpty = true;
    // "Cancel" opens the home dashboard first and asks over it.
    report.cancelText = QStringLiteral("Cancel");
    report.homeBeforeCancelQuestion = true;
    report.printScreen = [](const QJsonArray &shown) { return new PreturnOverallReport(shown); };
    // The two action names must be the same as those given to the icon columns above, since they
    // are what links a pressed icon to its screen.
    report.rowAction = ReportRowActions::viewAndPrint<preturnView, PreturnIndividualReport>(
        viewAction, printAction, &PurchaseReturnRow::fromRow);
    return report;
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(PurchaseReturnReport)
