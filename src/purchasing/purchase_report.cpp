#include "purchasing/purchase_report.h"

#include "platform/formatting.h"
#include "platform/icons.h"
#include "platform/type_ahead_field.h"
#include "purchasing/no_return_purchase_individual_report.h"
#include "purchasing/purchase_individual_report.h"
#include "purchasing/purchase_view.h"
#include "records/purchase_row.h"
#include "kit/list_helpers.h"
#include "shell/navigation_actions.h"
#include "records/record_keys.h"
#include "kit/report_records.h"

#include <optional>

namespace {

// What a line's amount is: its grand total less what was returned of it.
ReportKeys netAmountKeys()
{
    ReportKeys keys;
    keys.amountKey = RecordKeys::grandTotal;
    keys.lessKey = RecordKeys::returnTotal;
    return keys;
}

} // namespace

namespace PurchaseReportRules {

QString netGrandTotal(const QJsonObject &line)
{
    const std::optional<ExactAmount> grand = LineArithmetic::readExact(line.value(RecordKeys::grandTotal));
    const std::optional<ExactAmount> returned = LineArithmetic::readExact(line.value(RecordKeys::returnTotal));
    if (!grand || !returned)
        return jsonText(line.value(RecordKeys::grandTotal));
    // As decimals: a difference of doubles would print its noise's rounding.
    return LineArithmetic::amountText(LineArithmetic::exactDifference(*grand, *returned));
}

LineArithmetic::Paise netTotal(const QJsonArray &lines)
{
    // In paise, as the screen's total line sums the same figures.
    const ReportKeys keys = netAmountKeys();
    LineArithmetic::Paise sum = 0;
    for (const QJsonValue &value : lines)
        sum += ReportRecords::amountOf(value.toObject(), keys);
    return sum;
}

bool hasReturns(const QJsonObject &line)
{
    const std::optional<ExactAmount> returned = LineArithmetic::readExact(line.value(RecordKeys::returnTotal));
    return returned && !returned->isZero();
}

const ListLayout &listLayout()
{
    static const QString cellFont = ListStyles::crimsonSemiBold;
    static const ListLayout layout = [] {
        ListLayout layout{
            .pageTitle = QStringLiteral("Purchase Report PDF"),
            .documentTitle = QStringLiteral("Purchase Report"),
            .columns = {ListColumn::serial(QStringLiteral("      S.No")),
                        ListColumn::date(QStringLiteral("Date"), RecordKeys::date),
                        ListColumn::text(QStringLiteral("Invoice Number"), RecordKeys::invoiceNo),
                        ListColumn::text(QStringLiteral("Supplier Code"), RecordKeys::supCode),
                        ListColumn::text(QStringLiteral("Supplier/Company Name"), RecordKeys::supName),
                        ListColumn::custom(QStringLiteral("Grand Total"),
                                           [](const QJsonObject &line, int) { return netGrandTotal(line); })
                            .alignedCells(Qt::AlignRight)},
            .firstPageRows = 18,
            .laterPageRows = 22,
            .letterhead = LetterheadSize::Regular,
            .footer = FooterKind::Portrait,
            .needsCrimsonText = true,
            .titleStyle = ListStyles::crimson(14, true),
            .headingStyle = ListStyles::crimson(8, true, cellFont),
            .cellStyle = ListStyles::crimson(8, false, cellFont),
            .frameFactor = 0.6,
            .firstPageAddend = 280,
            .laterPageAddend = 395,
            .fileName = QStringLiteral("purchase_report.pdf"),
        };
        layout.startsByRegion = true;
        // The same total, of every line listed, stands on every page; it is worked out in the build's thread.
        layout.ofRecords =
            ListStyles::totalOnEveryPage([](const QJsonArray &lines) { return LineArithmetic::amountText(netTotal(lines)); },
                                         ListStyles::crimson(8, true));
        return layout;
    }();
    return layout;
}

} // namespace PurchaseReportRules

ReportDescription PurchaseReport::description()
{
    ReportDescription report = ReportDescription::of(route, QStringLiteral("Purchase Report"), Icons::cart);
    report.registerList(QStringLiteral("filter_purchase_report/"), QStringLiteral("the purchases"));
    report.searchOffering({RecordKeys::supName, RecordKeys::supCode, RecordKeys::invoiceNo});
    // A line per supplier's bill: two suppliers' bills may share a number.
    report.keys.documentKey = RecordKeys::invoiceNo;
    report.keys.documentKeys = {RecordKeys::supCode};
    report.keys.firstReceivedPerDocument = true;
    // The screen's total is net of the returns, as the Grand Total column and the printed list show it.
    report.keys.amountKey = netAmountKeys().amountKey;
    report.keys.lessKey = netAmountKeys().lessKey;
    RecordColumn grand = RecordColumn::computed(QStringLiteral("Grand Total"), [](const Row &line) {
        return PurchaseReportRules::netGrandTotal(line);
    });
    const QColor blue(0x19, 0x76, 0xD2);
    report.columns = {
        RecordColumn::serial(QStringLiteral("  S.No")),
        RecordColumn::computed(QStringLiteral("      Date"), [](const Row &line) { return ReportRecords::dayCell(line); }),
        RecordColumn::key(QStringLiteral("    Invoice No"), RecordKeys::invoiceNo),
        RecordColumn::key(QStringLiteral("Supplier Code"), RecordKeys::supCode),
        RecordColumn::key(QStringLiteral("Supplier/Company Name"), RecordKeys::supName),
        grand,
        RecordColumn::actionColumn(QStringLiteral("     Action"), Icons::view, viewAction, blue),
        RecordColumn::actionColumn(QString(), Icons::print, printAction, blue),
    };
    report.rowsPerPage = 25;
    report.tableWidth = 1200;
    report.minimumTableHeight = 560;
    report.dates = ReportDateRule::between(RecordKeys::date).refusingOnlyMissing(missingDates);
    report.datesEndToday = true;
    // A search text lets Generate go on without dates; a day picked before the other date is checked against the
    // moment the report opened.
    report.search = {TextSearchPart::firstOnEveryGenerate(),
                     DateNarrowingPart::withinChosenDates().withTextForDates().withUnpickedAtOpening()};
    report.fromPickRefusal = fromAfterTo;
    report.toPickRefusal = toBeforeFrom;
    report.totalBesideHeading = true;
    report.summaryLine = [](const ReportFrame &frame) {
        if (!frame.datesApplied() && frame.searchField()->text().isEmpty())
            return QString();
        return QStringLiteral("Total : ₹") + LineArithmetic::amountText(frame.shownTotal().amount);
    };
    report.printColour = Qt::darkGreen;
    report.printText = QStringLiteral("Print");
    report.cancelText = QStringLiteral("Cancel");
    report.printScreen = [](const QJsonArray &shown) { return new PurchaseOverallReport(shown); };
    report.rowAction = [](QWidget *context, const Row &line, const QString &action) {
        const PurchaseRow invoice = PurchaseRow::fromRow(line);
        if (action == viewAction)
            openFresh<purchaseView>(context, invoice);
        else if (action == printAction && PurchaseReportRules::hasReturns(line))
            openFresh<PurchaseIndividualReport>(context, invoice);
        else if (action == printAction)
            openFresh<NoReturnPurchaseIndividualReport>(context, invoice);
    };
    return report;
}

PurchaseOverallReport::PurchaseOverallReport(QJsonArray lines, QWidget *parent)
    : ListDocument(PurchaseReportRules::listLayout(), std::move(lines), parent)
{
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(PurchaseReport)
