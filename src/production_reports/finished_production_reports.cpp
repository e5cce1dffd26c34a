/*
 * Describes two production lists for the shared report screen: the entries of finished cones, and
 * the cone stock with and without printing. Each description() registers the path its rows come
 * from, then sets order, search, dates, columns and print document. The two differ mainly in when
 * the search acts and in how a row meets the dates: by one saving day, or by a span that has to
 * overlap. Both screens are registered by class name at the end.
 */
#include "production_reports/finished_production_reports.h"

#include "platform/icons.h"
#include "production_reports/production_report_cells.h"
#include "production_reports/production_report_documents.h"
#include "records/record_keys.h"

ReportDescription OverallProduction::description()
{
    namespace Keys = RecordKeys;
    using namespace ReportColumns;
    ReportDescription report = ReportDescription::of(route, QStringLiteral("Production Stock"), Icons::tag);
    report.registerList(QStringLiteral("production_overall_get_report/"), QStringLiteral("the production entries"));
    report.keys.order = ReportOrder::newestBy(Keys::createDate);
    report.searchOffering({Keys::itemName, Keys::machineName, Keys::itemGroup},
                          {Keys::itemName, Keys::itemGroup, Keys::machineName});
    report.search = {TextSearchPart::firstOnEveryGenerate(), DateNarrowingPart::onGeneratePress()};
    // A row has a single day here, so createDate alone is held against From and To.
    report.dates = ReportDateRule::onDay(Keys::createDate);
    report.refusalFollowsDates = true;
    report.columns = {
        RecordColumn::serial(QStringLiteral("S.No")),
        day(QStringLiteral("    Date"), Keys::createDate),
        nullOr(QStringLiteral("Machine Name"), Keys::machineName),
        nullOr(QStringLiteral("Item Group"), Keys::itemGroup),
        nullOr(QStringLiteral("Item Name"), Keys::itemName),
        nullOr(QStringLiteral("Total Cones"), Keys::num_of_cones),
        nullOr(QStringLiteral("Damaged Cones"), Keys::damage),
        nullOr(QStringLiteral("Prodused Cones"), Keys::qty),
    };
    report.rowsPerPage = 25;
    report.tableWidth = 1500;
    report.minimumTableHeight = 560;
    report.printText = QStringLiteral("Print");
    report.cancelText = QStringLiteral("Cancel");
    // The printed list has the date, machine, group, item and quantity; the total and damaged
    // cones stay on the screen.
    report.printScreen = [](const QJsonArray &shown) { return new ProductionReportPdf(shown); };
    return report;
}

ReportDescription Winding_printing_production::description()
{
    namespace Keys = RecordKeys;
    using namespace ReportColumns;
    ReportDescription report =
        ReportDescription::of(route, QStringLiteral("Printing & Without Printing Report"), Icons::report);
    report.registerList(QStringLiteral("winding_printing_production_get_report"),
                        QStringLiteral("the printed-cone stock"));
    // The order and the overlap test use the row's span; the Date column shows the separate date
    // key.
    report.keys.order = ReportOrder::newestBy(Keys::fromDate);
    report.searchOffering({Keys::gsm, Keys::status});
    // Live typing also looks at the gsm, Generate at the status alone: a text found only in a gsm
    // lists rows while it is typed, but none by a Generate press.
    report.keys.generateKeys = {Keys::status};
    report.searchLabel = QString();
    report.searchCase = SearchCase::Upper;
    report.search = {TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress().listingOwnPressAsSent()};
    // With From on the 10th and To on the 12th, a row from the 8th to the 10th is kept and one
    // from the 5th to the 9th is not. A missing and a reversed pair of dates get the same message.
    report.dates = ReportDateRule::overlapping(Keys::fromDate, Keys::toDate).refusingAlike(kEnterFromAndToDate);
    report.columns = {
        RecordColumn::serial(QStringLiteral("     S.No")),
        day(QStringLiteral("    Date"), Keys::date),
        nullOr(QStringLiteral("  Gsm"), Keys::gsm),
        dashOr(QStringLiteral("Item Group"), Keys::itemGroup),
        dashOr(QStringLiteral("Item Name"), Keys::itemName),
        nullOr(QStringLiteral("No of Cones"), Keys::numofcones),
        nullOr(QStringLiteral("     Status"), Keys::status),
    };
    report.rowsPerPage = 25;
    report.minimumTableHeight = 560;
    report.printWhenEmpty = true;
    report.printScreen = [](const QJsonArray &shown) { return new Winding_printing_pdf(shown); };
    return report;
}

// Open by their class names from the route table.
#include "shell/screen_factory.h"
// The class name is the key the route table uses, so renaming a class means changing the table
// too.
CONEDESK_REGISTER_SCREEN(OverallProduction)
CONEDESK_REGISTER_SCREEN(Winding_printing_production)
