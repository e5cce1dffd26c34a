/*
 * Describes the finished stock list and puts the cursor in its search field as the screen opens.
 * The rows are ordered by group and item, narrowed by the text as it is typed, and printed with
 * the same zero for a missing count as in the table.
 */
#include "production_reports/stock_report.h"

#include "platform/icons.h"
#include "platform/type_ahead_field.h"
#include "production_reports/production_report_cells.h"
#include "production_reports/production_report_documents.h"
#include "records/record_keys.h"

#include <QTimer>

ReportDescription StockReport::description()
{
    namespace Keys = RecordKeys;
    ReportDescription report = ReportDescription::of(route, QStringLiteral("Stock Report"), Icons::report);
    report.registerList(QStringLiteral("stock_get_report/"), QStringLiteral("the finished stock"));
    // The group decides first and the item name only within it: item Y of group A comes before
    // item X of group B.
    report.keys.order = ReportOrder::ascendingBy({Keys::itemGroup, Keys::itemName});
    // The keys are set directly, not through searchOffering() as in the other reports, since this
    // screen offers no suggestions.
    report.keys.searchKeys = {Keys::itemName, Keys::itemGroup};
    report.search = {TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress()};
    report.searchCase = SearchCase::AsTyped;
    report.offersSuggestions = false;
    report.hasGenerate = false;
    report.columns = {
        RecordColumn::serial(QStringLiteral("S.No")),
        RecordColumn::key(QStringLiteral("Item Group"), Keys::itemGroup),
        RecordColumn::key(QStringLiteral("Item Name"), Keys::itemName),
        RecordColumn::computed(QStringLiteral("Total Cones"),
                               [](const Row &row) { return ReportColumns::textOrZero(row, RecordKeys::totalcones); }),
        RecordColumn::computed(QStringLiteral("Total Packs"),
                               [](const Row &row) { return ReportColumns::textOrZero(row, RecordKeys::qty); }),
    };
    report.rowsPerPage = 25;
    report.tableWidth = 800;
    report.minimumTableHeight = 560;
    report.printScreen = [](const QJsonArray &shown) { return new StockeportPDF(shown); };
    return report;
}

// The zero timer puts off the focus until the constructor is done and the event loop runs again.
// The field is also the timer's context object: if it is destroyed first, the call is dropped and
// the captured pointer is never used.
StockReport::StockReport(QWidget *parent)
    : ReportScreen(parent)
{
    // The search is where the typing goes as the list arrives.
    QTimer::singleShot(0, searchField(), [field = searchField()]() { field->setFocus(Qt::OtherFocusReason); });
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(StockReport)
