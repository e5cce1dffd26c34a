#include "challans/challan_documents.h"

#include "kit/line_arithmetic.h"

#include "challans/challan_rules.h"
#include "platform/formatting.h"
#include "platform/pdf_preview.h"
#include "platform/pdf_print.h"
#include "kit/document_parts.h"
#include "shell/navigation_actions.h"
#include "records/record_keys.h"
#include "kit/view_state.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

using ChallanDocuments::Kind;
using ListStyles::crimson;
using ListStyles::crimsonSemiBold;

const QString challanItemsPath = QStringLiteral("dc_item_view");
const QString handBillItemsPath = QStringLiteral("hand_dc_item_view");
const QString sharedFile = QStringLiteral("document.pdf");
// The room around a printed challan's item table.
constexpr qreal tableRoom = 8;

[[noreturn]] void refuseChallanBuild(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

// A figure of a row: a number, or text that reads as one. An empty or missing one counts 0 where `emptyIsZero`.
double figureOf(const QJsonObject &row, const QString &key, bool whole, bool emptyIsZero)
{
    const QJsonValue value = row.value(key);
    if ((value.isUndefined() || value.isNull() || (value.isString() && value.toString().trimmed().isEmpty()))
        && emptyIsZero)
        return 0;
    static const QRegularExpression wholeText(QStringLiteral("^\\s*-?\\d+\\s*$"));
    bool ok = false;
    double number = 0;
    if (value.isDouble()) {
        number = value.toDouble();
        ok = !whole || number == qint64(number);
    } else if (value.isString()) {
        number = value.toString().trimmed().toDouble(&ok);
        ok = ok && qIsFinite(number) && (!whole || wholeText.match(value.toString()).hasMatch());
    }
    if (!ok)
        refuseChallanBuild(QStringLiteral("The %1 \"%2\" of a row is no %3")
                   .arg(key, jsonText(value), whole ? QStringLiteral("whole number") : QStringLiteral("number")));
    return number;
}

// A row's amount (a rate, an amount, a GST amount), checked as figureOf checks it, as the decimal it is written as.
ExactAmount challanAmountOf(const QJsonObject &row, const QString &key, bool emptyIsZero)
{
    figureOf(row, key, false, emptyIsZero);
    return LineArithmetic::exactOf(row.value(key));
}

int challanPlaceOnPage(int serial)
{
    return (serial - 1) % 10 + 1;
}

QString challanDay(const ChallanValues &values, Kind kind)
{
    if (values.date.isEmpty() && kind == Kind::Report)
        return {};
    const std::optional<QDate> day = Formatting::parsedDay(values.date);
    if (!day)
        refuseChallanBuild(QStringLiteral("The challan date \"%1\" cannot be read").arg(values.date));
    return Formatting::displayDate(*day);
}

PdfBlock particularsOf(Kind kind, const ChallanValues &values)
{
    const bool report = kind == Kind::Report;
    const PdfTextStyle small = crimson(7, false, crimsonSemiBold);
    const PdfTextStyle heading = crimson(12, true);
    const QString numberLine = kind == Kind::Entry ? QStringLiteral("DC Number  :  ") : QStringLiteral("DC Number   :   ");
    const QString invoiceLine = report ? QStringLiteral("Invoice Number   :   ") : QStringLiteral("Invoice Number  :  ");
    QList<std::pair<QString, QString>> lines;
    if (report)
        lines.append({QStringLiteral("Customer Code"), values.custCode});
    lines << std::pair{QStringLiteral("Customer/Company Name"), values.custName}
          << std::pair{QStringLiteral("Customer Address"), values.custAddress}
          << std::pair{QStringLiteral("Pincode"), values.pincode}
          << std::pair{QStringLiteral("Place of supply"), values.supplyPlace}
          << std::pair{QStringLiteral("Customer Mobile"), QStringLiteral("+91 ") + values.custMobile};
    const PdfBlock numbers = PdfBlock::column({PdfBlock::text(challanDay(values, kind), small),
                                               PdfBlock::text(numberLine + values.dcNo, small),
                                               PdfBlock::text(invoiceLine + values.invoiceNo, small)},
                                              5);
    return PdfBlock::column({
        PdfBlock::row({PdfBlock::text(QStringLiteral("Customer Details"), heading), PdfBlock::space(report ? 185 : 180),
                       PdfBlock::space(report ? 70 : 80), numbers, PdfBlock::space(0).expanded()})
            .padded(QMarginsF(20, 10, 10, 5)),
        DocumentParts::particularsColumns(lines, crimson(9, false, crimsonSemiBold), -1, 3)
            .padded(QMarginsF(20, 0, 10, 0)),
        PdfBlock::text(QStringLiteral("Product Details"), heading).padded(QMarginsF(20, 10, 0, 10)),
        PdfBlock::space(0, tableRoom),
    });
}

PdfBlock totalsLineOf(Kind kind, const ChallanDocuments::Totals &totals)
{
    const PdfTextStyle style = crimson(9, false, crimsonSemiBold);
    const QStringList texts = ChallanDocuments::totalTexts(totals, kind);
    QList<qreal> widths;
    QList<Qt::Alignment> aligns;
    switch (kind) {
    case Kind::Entry:
        widths = {32, 98, 48, 57};
        aligns = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight};
        break;
    case Kind::Report:
        widths = {30, 100, 52, 58};
        aligns = {Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight};
        break;
    case Kind::HandBill:
        widths = {50, 50, 55, 50, 50};
        aligns = QList<Qt::Alignment>(5, Qt::AlignLeft);
        break;
    }
    QList<PdfBlock> parts{PdfBlock::space(0).expanded(), PdfBlock::text(QStringLiteral("Total"), style), PdfBlock::space(10)};
    for (qsizetype i = 0; i < texts.size(); ++i)
        parts << PdfBlock::text(texts.at(i), style.withAlign(aligns.at(i) | Qt::AlignVCenter)).padded(2).sized(widths.at(i), 13).framed(1);
    return PdfBlock::row(parts).padded(QMarginsF(0, tableRoom + 10, 22, 20));
}

// Over the frame of a printed challan: the rule (a challan for an invoice) or 5 points, and the title.
PdfBlock titleOverFrame(Kind kind)
{
    PdfTextStyle title = crimson(14, true);
    title.align = Qt::AlignHCenter;
    const QString text = kind == Kind::HandBill ? QStringLiteral("Handbill Delivery Challan ")
                                                : QStringLiteral("Delivery Challan Report ");
    return PdfBlock::column({kind == Kind::HandBill ? PdfBlock::space(0, 5) : PdfBlock::rule(0.5),
                             PdfBlock::text(text, title), PdfBlock::space(0, 5)});
}

QCoro::Task<QByteArray> buildFor(PdfPageSetup setup, ChallanValues values, Kind kind)
{
    if (kind == Kind::Report && values.invoiceNo.isEmpty())
        refuseChallanBuild(QStringLiteral("The challan names no invoice"));
    const bool handBill = kind == Kind::HandBill;
    const ViewEntries rows = co_await fetchViewEntries(handBill ? handBillItemsPath : challanItemsPath,
                                                       handBill ? RecordKeys::dcNo : RecordKeys::invoiceNo,
                                                       handBill ? values.dcNo : values.invoiceNo, kUnitEntriesRefusal);
    if (!rows.ok())
        refuseChallanBuild(rows.failure);
    ChallanDocuments::Totals totals = ChallanDocuments::totalsOf(rows.records, kind);
    // A challan raised for an invoice prints the invoice's grand total as it was saved with the challan.
    if (!handBill)
        totals.grandTotal = values.grandTotal;
    co_return buildListDocument(ChallanDocuments::layoutFor(kind, values, totals), rows.records, setup);
}

} // namespace

ChallanValues ChallanValues::of(const DeliveryChallan &challan)
{
    return ChallanValues{.dcNo = challan.dcNo, .invoiceNo = challan.invoiceNo, .custCode = challan.custCode,
                         .custMobile = challan.custMobile, .date = challan.date, .custName = challan.custName,
                         .custAddress = challan.custAddress, .pincode = challan.pincode,
                         .grandTotal = challan.grandTotal, .supplyPlace = challan.supplyPlace};
}

ChallanValues ChallanValues::of(const HandBillChallanRow &row)
{
    return ChallanValues{.dcNo = row.dcNo, .invoiceNo = row.invoiceNo, .custCode = QString(),
                         .custMobile = row.custMobile, .date = row.date, .custName = row.custName,
                         .custAddress = row.custAddress, .pincode = row.pincode, .grandTotal = row.grandTotal,
                         .supplyPlace = row.supplyPlace};
}

ChallanValues ChallanValues::fromRow(const Row &row)
{
    return of(DeliveryChallan::fromRow(row));
}

namespace ChallanDocuments {

Totals totalsOf(const QJsonArray &rows, Kind kind)
{
    Totals totals;
    const bool handBill = kind == Kind::HandBill;
    for (const QJsonValue &value : rows) {
        const QJsonObject row = value.toObject();
        for (const QString &key : {RecordKeys::itemGroup, RecordKeys::itemName}) {
            const QJsonValue item = row.value(key);
            if (!item.isString() && !(handBill && (item.isNull() || item.isUndefined())))
                refuseChallanBuild(QStringLiteral("The %1 of a row is no text").arg(key));
        }
        if (handBill) {
            totals.qty += figureOf(row, RecordKeys::qty, true, true);
            totals.rate.add(challanAmountOf(row, RecordKeys::rateperunit, true));
            totals.amount.add(challanAmountOf(row, RecordKeys::amount, true));
            totals.gst.add(challanAmountOf(row, RecordKeys::gstAmnt, true));
            figureOf(row, RecordKeys::totalAmnt, false, true);
        } else {
            totals.gst.add(challanAmountOf(row, RecordKeys::amtGST, false));
            totals.qty += figureOf(row, RecordKeys::qty, kind == Kind::Report, false);
            totals.rate.add(challanAmountOf(row, RecordKeys::rate, false));
        }
    }
    if (!rows.isEmpty())
        totals.grandTotal = jsonText(rows.first().toObject().value(RecordKeys::grandTotal));
    return totals;
}

QStringList totalTexts(const Totals &totals, Kind kind)
{
    const QString rate = LineArithmetic::amountText(totals.rate);
    const QString gst = LineArithmetic::amountText(totals.gst);
    switch (kind) {
    case Kind::Entry:
        return {rate, Formatting::shortestDouble(totals.qty), gst, totals.grandTotal};
    case Kind::Report:
        return {rate, QString::number(qint64(totals.qty)), gst, totals.grandTotal};
    case Kind::HandBill:
        break;
    }
    return {rate, QString::number(qint64(totals.qty)), LineArithmetic::amountText(totals.amount), gst, totals.grandTotal};
}

ListLayout layoutFor(Kind kind, const ChallanValues &values, const Totals &totals)
{
    const bool handBill = kind == Kind::HandBill;
    const bool report = kind == Kind::Report;
    const PdfTextStyle cell = crimson(9, false, crimsonSemiBold);
    ListColumn serial = report || handBill ? ListColumn::serial(QStringLiteral("S.No"))
                                           : ListColumn::custom(QStringLiteral("S.No"), [](const QJsonObject &, int serial) {
                                                 return QString::number(challanPlaceOnPage(serial));
                                             });
    QList<ListColumn> columns{serial, ListColumn::text(QStringLiteral("Item Group"), RecordKeys::itemGroup),
                              ListColumn::text(QStringLiteral("Item Name"), RecordKeys::itemName)};
    if (handBill) {
        columns << ListColumn::text(QStringLiteral("Rate"), RecordKeys::rateperunit)
                << ListColumn::text(QStringLiteral("Quantity(Pack)"), RecordKeys::qty)
                << ListColumn::text(QStringLiteral("Amount"), RecordKeys::amount).alignedCells(Qt::AlignRight)
                << ListColumn::text(QStringLiteral("GST"), RecordKeys::gstAmnt).alignedCells(Qt::AlignRight)
                << ListColumn::text(QStringLiteral("Total"), RecordKeys::totalAmnt);
    } else {
        columns << ListColumn::text(QStringLiteral("Rate"), RecordKeys::rate)
                << ListColumn::text(QStringLiteral("Quantity(Pack)"), RecordKeys::qty)
                << ListColumn::text(QStringLiteral("GST"), RecordKeys::amtGST).alignedCells(Qt::AlignRight)
                << ListColumn::text(QStringLiteral("Total"), RecordKeys::total).alignedCells(Qt::AlignRight);
    }
    const QString title = handBill ? QStringLiteral("Hand bill Delivery Challan") : QStringLiteral("Delivery Challan PDF");
    ListLayout layout{
        .pageTitle = title,
        .documentTitle = handBill ? QStringLiteral("Handbill Delivery Challan ") : QStringLiteral("Delivery Challan Report "),
        .columns = columns,
        .firstPageRows = report ? 18 : 10,
        .laterPageRows = report ? 21 : 10,
        .letterhead = report ? LetterheadSize::Regular : LetterheadSize::LoweredLogos,
        .footer = report ? FooterKind::Portrait : handBill ? FooterKind::IndividualDocument : FooterKind::PageNumberOnly,
        .needsCrimsonText = true,
        .titleStyle = crimson(14, true),
        .headingStyle = crimson(9, true),
        .cellStyle = cell,
        .frameFactor = report ? 0.8 : handBill ? 0.79 : 0.78,
        .firstPageAddend = 0,
        .laterPageAddend = report ? 90 / 0.8 : 0,
        .fileName = sharedFile,
        .jobName = defaultPrintJobName,
    };
    const PdfBlock particulars = particularsOf(kind, values);
    const PdfBlock totalsLine = totalsLineOf(kind, totals);
    const PdfBlock overFrame = titleOverFrame(kind);
    layout.aboveTable = [particulars](const ListPage &) { return particulars; };
    layout.belowTable = [totalsLine](const ListPage &) { return totalsLine; };
    // The title over a thin light grey frame with rounded corners; the item table 425 points wide in its middle.
    layout.aboveFrame = [overFrame](const ListPage &) { return overFrame; };
    layout.titleInFrame = false;
    layout.frameBorder = 0.5;
    layout.frameColour = QColor(0xC0, 0xC0, 0xC0);
    layout.frameRadius = 10;
    layout.framePadding = 0;
    layout.tableWidth = 425;
    layout.cellBorder = 1;
    layout.footerInset = 7;
    return layout;
}

QCoro::Task<QByteArray> build(PdfPageSetup setup, ChallanValues values, Kind kind)
{
    return buildFor(setup, std::move(values), kind);
}

namespace {

// The total of every line shown, under the table of every page, in its box; the table 16 points in from the frame's
// sides, the title 5 points below its top.
ListLayout withTotalBelow(ListLayout layout, const PdfTextStyle &style, qreal boxWidth, qreal rightPadding)
{
    layout.totals = ListTotals{.columns = {RecordKeys::grandTotal}, .perPage = false, .grand = false};
    layout.belowTable = [style, boxWidth, rightPadding](const ListPage &page) {
        const ExactAmount sum = page.grandTotals.isEmpty() ? ExactAmount() : page.grandTotals.first();
        return ListStyles::totalBelowTable(LineArithmetic::amountText(sum), style, boxWidth, rightPadding);
    };
    layout.framePadding = 0;
    layout.tableMargins = QMarginsF(16, 0, 16, 10);
    layout.cellBorder = 1;
    return layout;
}

} // namespace

const ListLayout &challanListLayout()
{
    static const ListLayout layout = withTotalBelow(ListLooks::crimsonRegular({
        .pageTitle = QStringLiteral("Delivery Challan PDF"),
        .documentTitle = QStringLiteral("Delivery Challan Report"),
        .columns = {ListColumn::serial(QStringLiteral("S.No"), 50),
                    ListColumn::writtenDate(QStringLiteral("Date   "), RecordKeys::date, 85),
                    ListColumn::text(QStringLiteral("DC No"), RecordKeys::dcNo, 90),
                    ListColumn::text(QStringLiteral("Invoice No"), RecordKeys::invoiceNo, 90),
                    ListColumn::text(QStringLiteral("Customer\nCode"), RecordKeys::custCode, 80),
                    ListColumn::text(QStringLiteral("Customer/\nCompany Name"), RecordKeys::custName, 90),
                    ListColumn::text(QStringLiteral("Place of supply"), RecordKeys::supplyPlace, 80),
                    ListColumn::text(QStringLiteral("Total"), RecordKeys::grandTotal, 70)},
        .firstPageRows = 18,
        .laterPageRows = 21,
        .footer = FooterKind::Portrait,
        .fileName = sharedFile,
        .jobName = defaultPrintJobName,
    }), crimson(8, true), 50, 3);
    return layout;
}

const ListLayout &handBillListLayout()
{
    static const ListLayout layout = [] {
        ListLayout list = withTotalBelow(ListLooks::crimsonRegular({
            .pageTitle = QStringLiteral("Delivery Challan PDF"),
            .documentTitle = QStringLiteral("Delivery Challan Report"),
            .columns = {ListColumn::serial(QStringLiteral("S.No")),
                        ListColumn::writtenDate(QStringLiteral("Date   "), RecordKeys::date),
                        ListColumn::text(QStringLiteral("DC No"), RecordKeys::dcNo),
                        ListColumn::text(QStringLiteral("Invoice No"), RecordKeys::invoiceNo),
                        ListColumn::text(QStringLiteral("Customer Code"), RecordKeys::custCode),
                        ListColumn::text(QStringLiteral("Customer/ \n Company Name"), RecordKeys::custName),
                        ListColumn::text(QStringLiteral("Place of supply"), RecordKeys::supplyPlace),
                        ListColumn::text(QStringLiteral("Transport No"), RecordKeys::transNo),
                        ListColumn::text(QStringLiteral("Total"), RecordKeys::grandTotal)},
            .firstPageRows = 10,
            .laterPageRows = 12,
            .alwaysA4Landscape = true,
            .footer = FooterKind::Landscape,
            .fileName = sharedFile,
            .jobName = defaultPrintJobName,
        }), crimson(8, false, crimsonSemiBold), 55, 8);
        list.frameFactor = 0.5;
        list.firstPageAddend = 300;
        list.laterPageAddend = 440;
        return list;
    }();
    return layout;
}

} // namespace ChallanDocuments

dcIndividualPDFView::dcIndividualPDFView(ChallanValues values, QWidget *parent)
    : LookedUpDocument(
          QStringLiteral("Delivery Challan PDF"), sharedFile,
          [values](PdfPageSetup setup) { return ChallanDocuments::build(setup, values, Kind::Entry); }, parent,
          [this] { openRoute(this, QStringLiteral("dc")); })
{
    preview()->setDocumentName(defaultPrintJobName);
}

dcIndividualReportPDFView::dcIndividualReportPDFView(ChallanValues values, QWidget *parent)
    : LookedUpDocument(
          QStringLiteral("Delivery Challan PDF"), sharedFile,
          [values](PdfPageSetup setup) { return ChallanDocuments::build(setup, values, Kind::Report); }, parent)
{
    preview()->setDocumentName(defaultPrintJobName);
}

HandbilldcIndividualPDFView::HandbilldcIndividualPDFView(ChallanValues values, QWidget *parent)
    : LookedUpDocument(
          QStringLiteral("Hand bill Delivery Challan"), sharedFile,
          [values](PdfPageSetup setup) { return ChallanDocuments::build(setup, values, Kind::HandBill); }, parent,
          [this] { openRoute(this, QStringLiteral("sampledc")); })
{
    preview()->setDocumentName(defaultPrintJobName);
}
