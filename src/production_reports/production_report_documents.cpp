/*
 * Builds the layouts that the print documents are drawn from. Each list function names its titles,
 * columns and file, then sends that partial layout through landscape() or portrait(), which fill
 * in the rows per page, footer, fonts and cell spacing. The result sits in a function-local
 * static: it is built on the first call and handed out by const reference from then on. A layout
 * holds no rows; each document brings its own records, and the columns read their values from a
 * row by key.
 */
#include "production_reports/production_report_documents.h"

#include "platform/pdf_print.h"
#include "production_reports/production_report_cells.h"
#include "records/record_keys.h"

namespace ProductionReportLooks {

namespace {
// Every cell of these lists: 8 points around its text inside a 1-point black border.
constexpr qreal cellMargin = 8;
constexpr qreal cellBorder = 1;
} // namespace

// Works on its own copy and sets only the look: titles, columns, file and job name pass through as
// the caller gave them. A look field set by the caller beforehand is overwritten, so an exception
// for one list has to be made on the returned layout.
ListLayout landscape(ListLayout layout, qreal tableSize)
{
    layout.alwaysA4Landscape = true;
    // These are fixed counts, not measured from the text. A larger tableSize, more padding or
    // other frame heights call for a look at both counts.
    layout.firstPageRows = 10;
    layout.laterPageRows = 12;
    layout.letterhead = LetterheadSize::Regular;
    layout.footer = FooterKind::Landscape;
    layout.needsCrimsonText = true;
    layout.titleStyle = ListStyles::crimson(14, true);
    layout.headingStyle = ListStyles::crimson(tableSize, true);
    layout.cellStyle = ListStyles::crimson(tableSize, false, ListStyles::crimsonSemiBold);
    // Half of the page's height between the margins, and 300 more on the first page, 440 on later ones.
    layout.frameFactor = 0.5;
    // The later frame is 440 - 300 = 140 higher than the first whatever the page height, and it
    // takes two rows more, 12 against 10.
    layout.firstPageAddend = 300;
    layout.laterPageAddend = 440;
    // The padding counts on both sides, so a cell is 2 x 8 = 16 points wider and higher than its
    // text, the border aside.
    layout.cellPadding = cellMargin;
    layout.cellBorder = cellBorder;
    return layout;
}

ListLayout portrait(ListLayout layout)
{
    // The base look has to come first: the lines below replace its row counts, footer and cell
    // spacing, and run the other way round it could undo them. The moved-from layout is assigned
    // again in the same statement, so it may be used afterwards.
    layout = ListLooks::crimsonRegular(std::move(layout));
    layout.firstPageRows = 18;
    layout.laterPageRows = 21;
    layout.footer = FooterKind::Portrait;
    layout.cellPadding = cellMargin;
    layout.cellBorder = cellBorder;
    return layout;
}

} // namespace ProductionReportLooks

namespace {
namespace Keys = RecordKeys;

// The columns of the printing and finishing lists: the day the entry was made, its week, the machine and its two
// persons.
QList<ListColumn> pressColumns(const QStringList &headings)
{
    // Headings are matched to keys by position, so a caller passes seven in this order; at() must
    // not be given an index past the end. An eighth heading would be ignored.
    return {ListColumn::serial(headings.at(0)),
            ProductionReportCells::listDay(headings.at(1), Keys::shiftdate),
            ProductionReportCells::listDay(headings.at(2), Keys::fromDate),
            ProductionReportCells::listDay(headings.at(3), Keys::toDate),
            ListColumn::text(headings.at(4), Keys::machName),
            ListColumn::text(headings.at(5), Keys::opOneName),
            ListColumn::text(headings.at(6), Keys::assOne)};
}
// Counts on the order of pressColumns(): S.No is 0, Shiftdate 1 and Fromdate 2. A column put in
// before Fromdate would hand the smaller size to another heading.
ListLayout withSmallerFromHeading(ListLayout layout)
{
    // at() gives read-only access, so headingSized() returns a changed column that has to be
    // stored back in its place.
    layout.columns[2] = layout.columns.at(2).headingSized(8);
    return layout;
}
} // namespace

const ListLayout &windingListLayout()
{
    // The paper has one column more than the winding screen: the shift date, which is also the key
    // that screen is sorted by.
    static const ListLayout layout = ProductionReportLooks::landscape({
        .pageTitle = QStringLiteral("Winding Report"),
        .documentTitle = QStringLiteral("Winding Report"),
        // The blanks in the date headings widen their columns.
        .columns = {ListColumn::serial(QStringLiteral("S.No")),
                    ProductionReportCells::listDay(QStringLiteral("  Shift Date        "), Keys::shiftdate),
                    ProductionReportCells::listDay(QStringLiteral(" FromDate          "), Keys::fromDate),
                    ProductionReportCells::listDay(QStringLiteral("   ToDate         "), Keys::toDate),
                    ListColumn::text(QStringLiteral("Shift Type"), Keys::shiftType),
                    ListColumn::text(QStringLiteral("Machine Name"), Keys::machName),
                    ListColumn::text(QStringLiteral("Printing Status"), Keys::status),
                    ListColumn::text(QStringLiteral("Operator"), Keys::opOneName),
                    ListColumn::text(QStringLiteral("Assistant 1"), Keys::assOne),
                    ListColumn::text(QStringLiteral("Assistant 2"), Keys::asstwo)},
        .fileName = QStringLiteral("winding_report.pdf"),
        .jobName = defaultPrintJobName,
    });
    return layout;
}

// The smaller heading is set on what landscape() returns, before the static is initialized; after
// that the layout is const and can no longer be adjusted.
const ListLayout &printingListLayout()
{
    // "Fromdate" alone is headed in 8 points, the other headings in 9.
    static const ListLayout layout = withSmallerFromHeading(ProductionReportLooks::landscape({
        .pageTitle = QStringLiteral("Printing Report"),
        .documentTitle = QStringLiteral("Printing Report"),
        .columns = pressColumns({QStringLiteral("S.No"), QStringLiteral("Shiftdate"), QStringLiteral("Fromdate"),
                                 QStringLiteral("Todate"), QStringLiteral("Machine Name"), QStringLiteral("Person -1"),
                                 QStringLiteral("Person -2")}),
        .fileName = QStringLiteral("printing_report.pdf"),
        .jobName = defaultPrintJobName,
    }));
    return layout;
}

const ListLayout &finishingListLayout()
{
    // The same seven keys as the printing list, but with blanks that widen the date headings, as
    // in the winding list, and no heading with a size of its own.
    static const ListLayout layout = ProductionReportLooks::landscape({
        .pageTitle = QStringLiteral("Finishing Report"),
        .documentTitle = QStringLiteral("Finishing Report"),
        .columns = pressColumns({QStringLiteral("S.No"), QStringLiteral("  Shiftdate    "),
                                 QStringLiteral("  FromDate    "), QStringLiteral("  Todate"),
                                 QStringLiteral("Machine Name"), QStringLiteral("Person -1"),
                                 QStringLiteral("Person -2")}),
        .fileName = QStringLiteral("finishing_report.pdf"),
        .jobName = defaultPrintJobName,
    });
    return layout;
}

// The eleven given widths add up to 60 + 90 + 2 x 80 + 7 x 100 = 1010. Finished Weight leaves its
// share at the default 0, which is what makes it follow its texts. The closing 8 replaces the
// usual 9 points for the headings and cells of these twelve columns. The persons, finished reels
// and weight, and production quantity are printed here though the screen's table does not show
// them.
const ListLayout &dailyWorkStatusListLayout()
{
    // Every column but the finished weight has a width of its own; that one is as wide as its texts.
    static const ListLayout layout = ProductionReportLooks::landscape({
        .pageTitle = QStringLiteral("Daily Status Report"),
        .documentTitle = QStringLiteral("Daily Work Status"),
        .columns = {ListColumn::serial(QStringLiteral("S.No"), 60),
                    ProductionReportCells::listDay(QStringLiteral("Shift Date"), Keys::createDate, 90),
                    ProductionReportCells::listNull(QStringLiteral("Department Name"), Keys::machineType, 100),
                    ProductionReportCells::listNull(QStringLiteral("Shift Type"), Keys::shiftType, 80),
                    ProductionReportCells::listNull(QStringLiteral("Machine Name"), Keys::machineName, 100),
                    ListColumn::text(QStringLiteral("Operator"), Keys::person1, 100),
                    ListColumn::text(QStringLiteral("Assistant 1"), Keys::person2, 100),
                    ProductionReportCells::listDash(QStringLiteral("Assistant 2"), Keys::person3, 100),
                    ProductionReportCells::listDash(QStringLiteral("Finished Reels"), Keys::finish_reel, 80),
                    ProductionReportCells::listDash(QStringLiteral("Finished Weight"), Keys::finish_weight),
                    ListColumn::text(QStringLiteral("Production Qty"), Keys::productionQty, 100),
                    ProductionReportCells::listNull(QStringLiteral("Extra Production"), Keys::extraproduction, 100)},
        .fileName = QStringLiteral("daily_work_status_report.pdf"),
        .jobName = defaultPrintJobName,
    }, 8);
    return layout;
}

const ListLayout &stockListLayout()
{
    static const ListLayout layout = ProductionReportLooks::portrait({
        .pageTitle = QStringLiteral("Stock Report PDF"),
        .documentTitle = QStringLiteral("Stock Report"),
        .columns = {ListColumn::serial(QStringLiteral("S.No")),
                    ListColumn::text(QStringLiteral("Item Group"), Keys::itemGroup),
                    ListColumn::text(QStringLiteral("Item Name"), Keys::itemName),
                    ListColumn::custom(QStringLiteral("Total Cones"),
                                       [](const QJsonObject &row, int) {
                                           // The stock screen calls textOrZero() for this column
                                           // too; change both together, or the table and the paper
                                           // will differ for a row without a count.
                                           return ReportColumns::textOrZero(row, Keys::totalcones);
                                       }),
                    ListColumn::custom(QStringLiteral("Total Packs"),
                                       [](const QJsonObject &row, int) {
                                           // The packs are stored under qty, the key the machine
                                           // production list prints as Quantity.
                                           return ReportColumns::textOrZero(row, Keys::qty);
                                       })},
        .fileName = QStringLiteral("stock_report.pdf"),
        .jobName = defaultPrintJobName,
    });
    return layout;
}

const ListLayout &machineProductionListLayout()
{
    // Used by the Production Stock screen. Its value columns are plain text columns here, so a
    // missing value follows ListColumn::text() and not the nullOr() of the screen.
    static const ListLayout layout = ProductionReportLooks::portrait({
        .pageTitle = QStringLiteral("Production Report PDF"),
        .documentTitle = QStringLiteral("Machine Production Report"),
        .columns = {ListColumn::serial(QStringLiteral("S.No")),
                    ProductionReportCells::listDay(QStringLiteral("Date"), Keys::createDate),
                    ListColumn::text(QStringLiteral("Machine Name"), Keys::machineName),
                    ListColumn::text(QStringLiteral("Item Group"), Keys::itemGroup),
                    ListColumn::text(QStringLiteral("Item  Name"), Keys::itemName),
                    ListColumn::text(QStringLiteral("Quantity"), Keys::qty)},
        .fileName = QStringLiteral("machine_production_report.pdf"),
        .jobName = defaultPrintJobName,
    });
    return layout;
}

const ListLayout &printedConeListLayout()
{
    // Five of the screen's seven columns are printed. Item group and item name are left out, so
    // rows that differ only in those look alike on paper.
    static const ListLayout layout = ProductionReportLooks::portrait({
        .pageTitle = QStringLiteral("Winding Printing Production Report"),
        .documentTitle = QStringLiteral("Winding Printing Production Report"),
        .columns = {ListColumn::serial(QStringLiteral("S.No")),
                    ProductionReportCells::listDay(QStringLiteral("  Date    "), Keys::date),
                    ListColumn::text(QStringLiteral("  Gsm    "), Keys::gsm),
                    ListColumn::text(QStringLiteral("  No of Cones"), Keys::numofcones),
                    ListColumn::text(QStringLiteral("Status"), Keys::status)},
        .fileName = QStringLiteral("winding_printing_production_report.pdf"),
        .jobName = defaultPrintJobName,
    });
    return layout;
}
