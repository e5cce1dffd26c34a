/*
 * Sets up two raw material lists as searchable, printable tables by filling in ReportDescription
 * values for the shared report classes. Both reports name a list path, search keys, columns, a
 * date rule and callbacks for the total line and Print; the stock report adds a row action that
 * opens the edit page. Stock totals are read from the live frame, so its constructor shares a
 * QPointer holder with the description and fills it once the base exists. The issue total needs no
 * holder, because its callback receives the amount.
 */
#include "purchase_returns/raw_material_reports.h"

#include "platform/formatting.h"
#include "platform/icons.h"
#include "purchase_returns/edit_raw_material.h"
#include "purchase_returns/raw_material_documents.h"
#include "records/raw_material_stock.h"
#include "shell/navigation_actions.h"
#include "records/record_keys.h"
#include "kit/report_columns.h"

namespace {

// Goes from paise through a double to text, so it suits an amount already summed; the stock totals
// stay ExactAmount up to their text instead.
QString decimalShown(LineArithmetic::Paise paise)
{
    return Formatting::shortestDouble(LineArithmetic::rupeesOf(paise));
}

// The key is captured by value because the column's function runs long after this call has
// returned.
RecordColumn issueDashColumn(const QString &heading, const QString &key)
{
    return RecordColumn::computed(heading, [key](const Row &row) { return RawMaterialDocuments::textOrDash(row, key); });
}

} // namespace

namespace {
// What the total line sums: the quantities, then the reels' weights.
QStringList summedKeys()
{
    // The order is a contract: totalsOfSums reads position 0 as the quantities and position 1 as
    // the weights.
    return {RecordKeys::qty, RecordKeys::reelWeight};
}
} // namespace

QString RawMaterialStockEntries::totalsOf(const QList<Row> &rows)
{
    QList<ExactAmount> sums;
    for (const QString &key : summedKeys())
        sums << ReportRecords::sumOf(rows, key);
    return totalsOfSums(sums);
}

// QList::value gives a default ExactAmount for a missing position, so a list shorter than two
// cannot cause an out-of-range read.
QString RawMaterialStockEntries::totalsOfSums(const QList<ExactAmount> &sums)
{
    // As decimals: reels of 152.35 and 150.45 weigh 302.8, where their doubles add to 302.79999999999995.
    return QStringLiteral("Quantity: ") + LineArithmetic::decimalText(sums.value(0))
        + QStringLiteral("    GSM: ") + LineArithmetic::decimalText(sums.value(1));
}

ReportDescription RawMaterialStockEntries::description(std::shared_ptr<QPointer<ReportFrame>> shown)
{
    namespace Keys = RecordKeys;
    ReportDescription report = ReportDescription::of(route, QStringLiteral("Raw Material Stock"), Icons::tag);
    report.registerList(QStringLiteral("get_Raw_Material/"), QStringLiteral("the raw material stock"));
    report.searchOffering({Keys::prodName, Keys::prodCode});
    // The frame's sums are later read back by position, so this must stay the list that totalsOf
    // walks.
    report.keys.sumKeys = summedKeys();
    report.columns = {
        RecordColumn::serial(QStringLiteral("S.No")),
        ReportColumns::day(QStringLiteral("    Date"), Keys::date),
        RecordColumn::key(QStringLiteral("Product Code"), Keys::prodCode),
        RecordColumn::key(QStringLiteral("           Product Name"), Keys::prodName),
        issueDashColumn(QStringLiteral("S No"), Keys::sNo),
        issueDashColumn(QStringLiteral("Total Weight"), Keys::reelWeight),
        issueDashColumn(QStringLiteral("Available Quantity"), Keys::qty),
        ReportColumns::day(QStringLiteral("Modify Date"), Keys::modifyDate),
        RecordColumn::actionColumn(QStringLiteral("Action"), Icons::edit, editAction, QColor(0x19, 0x76, 0xD2)),
    };
    report.rowsPerPage = 25;
    report.tableWidth = 1300;
    report.minimumTableHeight = 560;
    report.dates = ReportDateRule::onDay(Keys::date);
    report.search = {TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress()};
    report.totalBesideHeading = true;
    // Capturing the holder by value keeps it alive as long as the callback. The inner pointer is
    // null until the constructor body has run and again once the frame is destroyed, and the
    // holder itself is null when description() is called without one; the line is then empty, as
    // it is without a search.
    report.totalLine = [shown](const ShownTotal &, const QString &search) {
        if (search.isEmpty() || !shown || !*shown)
            return QString();
        return totalsOfSums((*shown)->shownSums());
    };
    // "Print" stands with an empty list too (its document has no pages); "Cancel" only beside rows.
    report.printWhenEmpty = true;
    report.printText = QStringLiteral("Print");
    report.cancelText = QStringLiteral("Cancel");
    report.cancelWhenEmpty = false;
    report.printScreen = [](const QJsonArray &shown) { return new RawMaterialReportPdf(shown); };
    report.freshScreen = rawMaterialStockEntriesRouteBuilder;
    report.rowAction = [](QWidget *context, const Row &row, const QString &action) {
        if (action == editAction)
            openFresh<EditRawMaterial>(context, RawMaterialStock::fromRow(row));
    };
    return report;
}

RawMaterialStockEntries::RawMaterialStockEntries(QWidget *parent)
    : RawMaterialStockEntries(std::make_shared<QPointer<ReportFrame>>(), parent)
{
}

// The description is built before the base class exists, so it can only receive the empty holder.
// The body then points the holder at this frame; without that assignment the total line would stay
// empty through every search.
RawMaterialStockEntries::RawMaterialStockEntries(std::shared_ptr<QPointer<ReportFrame>> self, QWidget *parent)
    : ReportFrame(description(self), parent)
{
    *self = this;
}

QWidget *rawMaterialStockEntriesRouteBuilder()
{
    return new RawMaterialStockEntries;
}

ReportDescription RawMaterialEntriesReport::description()
{
    namespace Keys = RecordKeys;
    ReportDescription report = ReportDescription::of(route, QStringLiteral("Raw Material"), Icons::tag);
    report.registerList(QStringLiteral("get_Raw_Material_report/"), QStringLiteral("the raw material issues"));
    report.searchOffering({Keys::prodName, Keys::prodCode});
    // A single amount is summed here, so the total callback finds it in its ShownTotal argument
    // and no sum keys are set.
    report.keys.amountKey = Keys::qty;
    report.columns = {
        RecordColumn::serial(QStringLiteral("S.No")),
        ReportColumns::day(QStringLiteral("    Date"), Keys::date),
        RecordColumn::key(QStringLiteral("Product Code"), Keys::prodCode),
        RecordColumn::key(QStringLiteral("Product Name"), Keys::prodName),
        RecordColumn::key(QStringLiteral("Unit"), Keys::unit),
        RecordColumn::key(QStringLiteral("Quantity"), Keys::qty),
    };
    report.rowsPerPage = 25;
    report.minimumTableHeight = 560;
    report.dates = ReportDateRule::onDay(Keys::date);
    report.search = {TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress()};
    report.totalBesideHeading = true;
    report.totalLine = [](const ShownTotal &shown, const QString &search) {
        return search.isEmpty() ? QString() : QStringLiteral("Total : ") + decimalShown(shown.amount);
    };
    report.printScreen = [](const QJsonArray &shown) { return new RawMaterialEntriesReportPDF(shown); };
    return report;
}

// Open by their class names from the route table and the home dashboard.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(RawMaterialStockEntries)
CONEDESK_REGISTER_SCREEN(RawMaterialEntriesReport)
