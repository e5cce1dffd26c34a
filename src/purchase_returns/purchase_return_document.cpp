/*
 * Turns one purchase return into a PDF, starting from its stored row and two lookups. The
 * coroutine _generatePdfWithCopies fetches the return's rows, takes the invoice number and
 * supplier code from the first of them, and fetches that bill's purchase rows with these. It hands
 * both lists to build, which asks pagesOf how to split them, then draws a framed pair of tables
 * for each page. A failed lookup, logo, font, date or cell ends the build with a
 * std::runtime_error, so no partly filled document is returned.
 */
#include "purchase_returns/purchase_return_document.h"

#include "records/supplier_bill.h"

#include "platform/font_provider.h"
#include "platform/formatting.h"
#include "platform/pdf_document.h"
#include "platform/pdf_preview.h"
#include "platform/pdf_print.h"
#include "platform/pdf_table.h"
#include "purchase_returns/purchase_return_rules.h"
#include "shell/app_services.h"
#include "kit/document_parts.h"
#include "shell/letterhead.h"
#include "kit/list_document.h"
#include "kit/line_arithmetic.h"
#include "kit/list_helpers.h"
#include "records/record_keys.h"
#include "kit/view_state.h"

#include <stdexcept>

namespace {

using ListStyles::crimson;
using ListStyles::crimsonSemiBold;

// The grey of the rounded frame around a page's particulars and tables.
const QColor frameGrey(0x9E, 0x9E, 0x9E);

// Marked noreturn so that callers can use it as the last word of a check: code after an if that
// calls it may rely on the checked condition.
[[noreturn]] void failWith(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// The printed cells of a row; a value that is no text stops the build.
QStringList printedCells(const QJsonObject &row, int serial)
{
    namespace Keys = RecordKeys;
    // The serial plus the six keys below make seven cells, in the order of the seven columns and
    // header titles in rowsTable; a change to one needs the same change in the others.
    QStringList cells{QString::number(serial)};
    for (const QString &key : {Keys::prodCode, Keys::prodName, Keys::qty, Keys::rate, Keys::amtGST, Keys::total}) {
        // A missing key reads as an undefined value and a bare JSON number is no string either, so
        // both stop the build instead of printing an empty cell.
        const QJsonValue value = row.value(key);
        if (!value.isString())
            failWith(QStringLiteral("The row's \"%1\" is no text").arg(key));
        cells << value.toString();
    }
    return cells;
}

// Lays out the rows from index from up to from + count, numbered onward from firstSerial. The
// caller keeps that range inside the array, as pagesOf does. For example from 5, count 2 and
// firstSerial 36 print the sixth and seventh rows as 36 and 37.
PdfTable rowsTable(const QJsonArray &rows, int from, int count, int firstSerial)
{
    const PdfTextStyle cell = crimson(9, false, crimsonSemiBold).withAlign(Qt::AlignVCenter);
    PdfTable table;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    table.columns = {PdfColumn{PdfWidth::flex(0.6), Qt::AlignHCenter}, PdfColumn{PdfWidth::flex(1.2), Qt::AlignHCenter},
                     PdfColumn{PdfWidth::flex(1.6), Qt::AlignHCenter}, PdfColumn{PdfWidth::flex(1), Qt::AlignHCenter},
                     PdfColumn{PdfWidth::flex(1), Qt::AlignHCenter, right}, PdfColumn{PdfWidth::flex(1), Qt::AlignHCenter},
                     PdfColumn{PdfWidth::flex(1), Qt::AlignHCenter, right}};
    table.header = {{QStringLiteral("S.No"), QStringLiteral("Product Code"), QStringLiteral("Product Name"),
                     QStringLiteral("Quantity"), QStringLiteral("Rate per Unit"), QStringLiteral("GST"),
                     QStringLiteral("Total")}};
    for (int at = 0; at < count; ++at)
        table.rows << printedCells(rows.at(from + at).toObject(), firstSerial + at);
    table.headerStyle = crimson(9, true).withAlign(Qt::AlignVCenter);
    table.cellStyle = cell;
    table.padding = 5;
    return table;
}

PdfBlock rightLine(const QString &text)
{
    return PdfBlock::text(text, crimson(9, true).withAlign(Qt::AlignRight)).padded(QMarginsF(0, 3, 10, 3));
}

} // namespace

// The builder keeps its own copy of the return, so a later build does not depend on the caller's
// row still being there.
PreturnIndividualReport::PreturnIndividualReport(PurchaseReturnRow returned, QWidget *parent)
    : LookedUpDocument(QStringLiteral("Purchase Return PDF"), QStringLiteral("purchase_return.pdf"),
                       [returned](PdfPageSetup setup) { return _generatePdfWithCopies(setup, returned); }, parent)
{
    preview()->setDocumentName(defaultPrintJobName);
}

// With 7 return rows and 12 purchase rows, the first 5 return rows meet purchase runs of 5, 5 and
// 2, on pages starting at S.No 1, 11 and 21. The other 2 return rows then meet purchase runs of 8
// and 4, on pages starting at 28 and 38. That makes five pages, with the letterhead on the first
// and fourth.
QList<PreturnIndividualReport::Page> PreturnIndividualReport::pagesOf(int returnCount, int purchaseCount)
{
    QList<Page> pages;
    // With either list empty there is no pair of tables to print, and build answers the empty list
    // with a pageless PDF.
    if (returnCount <= 0 || purchaseCount <= 0)
        return pages;
    int serial = 1;
    for (int returnFrom = 0; returnFrom < returnCount;) {
        // The size is chosen by the return run and then used for the purchase rows too, so a page
        // holds at most 5 + 5 or 8 + 8 rows.
        const int runSize = returnFrom == 0 ? 5 : 8;
        const int returnRun = qMin(runSize, returnCount - returnFrom);
        for (int purchaseFrom = 0; purchaseFrom < purchaseCount; purchaseFrom += runSize) {
            const int purchaseRun = qMin(runSize, purchaseCount - purchaseFrom);
            pages << Page{purchaseFrom, purchaseRun, returnFrom, returnRun, serial, purchaseFrom == 0};
            // Return rows repeated beside the next purchase run are counted again, so the S.No
            // numbers printed lines and not distinct records.
            serial += purchaseRun + returnRun;
        }
        // returnRun is at least 1 while the loop's condition holds, so the loop always moves
        // forward and ends.
        returnFrom += returnRun;
    }
    return pages;
}

QByteArray PreturnIndividualReport::build(const PurchaseReturnRow &returned, const QJsonArray &returnRows,
                                          const QJsonArray &purchaseRows, const PdfPageSetup &setup,
                                          const QDateTime &printedAt)
{
    // Checked before the logos and the font are loaded, so a return without rows gives its
    // pageless PDF even where those assets are missing.
    const QList<Page> pages = pagesOf(int(returnRows.size()), int(purchaseRows.size()));
    if (pages.isEmpty())
        return PdfDocument::pagelessPdf();
    const LetterheadAssets assets = LetterheadAssets::load();
    if (assets.leftLogo.isNull() || assets.rightLogo.isNull())
        failWith(QStringLiteral("Unable to load asset: the letterhead's logos"));
    if (!fontProvider().resolve(FontProvider::crimsonText).loaded())
        failWith(QStringLiteral("Failed to load font: ") + FontProvider::crimsonText);
    // An empty date is allowed and leaves the date line blank; only a date that has text but
    // cannot be parsed stops the build.
    std::optional<QDateTime> dated;
    if (!returned.date.isEmpty()) {
        dated = Formatting::parseIsoDateTime(returned.date);
        if (!dated)
            failWith(QStringLiteral("Invalid date format: ") + returned.date);
    }

    // The purchase costs its invoice's grand total; the return's total is printed as it was stored.
    // As decimals: a difference of doubles would print its noise's rounding.
    const ExactAmount purchaseTotal = PurchaseReturnRules::purchaseTotal(purchaseRows);
    const std::optional<ExactAmount> returnTotal = LineArithmetic::readExact(returned.grandTotal);
    const QString purchaseText = LineArithmetic::amountText(purchaseTotal);
    const QString grandText = returnTotal ? PurchaseReturnRules::remainingText(purchaseTotal, *returnTotal)
                                          : LineArithmetic::amountText(ExactAmount());

    const PdfTextStyle particular = crimson(9, false, crimsonSemiBold);
    const PdfTextStyle heading = crimson(12, true);
    PdfTextStyle small = crimson(7, true).withAlign(Qt::AlignRight);
    // Without wrapping, the date and a long return number each stay on one line at the right edge
    // of the supplier line.
    small.wrap = false;
    const QList<std::pair<QString, QString>> supplier{
        {QStringLiteral("Supplier Code"), returned.supCode},     {QStringLiteral("Supplier Name"), returned.supName},
        {QStringLiteral("Supplier Address"), returned.supAddress}, {QStringLiteral("Supplier Pincode"), returned.pincode},
        {QStringLiteral("Supplier Mobile"), returned.supMobile},
    };
    const PdfBlock supplierLine = PdfBlock::row(
        {PdfBlock::text(QStringLiteral("Supplier Details"), heading), PdfBlock::space(0).expanded(),
         PdfBlock::column({PdfBlock::text(dated ? Formatting::displayDate(dated->toLocalTime()) : QString(), small),
                           PdfBlock::text(QStringLiteral("Return Number  :  ") + returned.preturnNo, small)},
                          3)});
    const auto totalsLine = [&particular](const QString &label, const QString &value) {
        return PdfBlock::text(label + QStringLiteral(": Rs.") + value, particular);
    };
    const PdfBlock totalsBox =
        PdfBlock::column({totalsLine(QStringLiteral("Purchase Total"), purchaseText),
                          totalsLine(QStringLiteral("Return Total"), returned.grandTotal),
                          totalsLine(QStringLiteral("Grand Total"), grandText)},
                         3)
            .padded(5)
            .sized(110)
            .framed(1);

    PdfDocument doc(setup, &fontProvider());
    doc.setTitle(QStringLiteral("Purchase Return Report"));
    const QRectF content(QPointF(0, 0), setup.contentSize());
    // The height between the top and bottom margins in points; the frame's share below is taken
    // from it.
    const qreal printable = setup.pageSizePoints().height() - setup.margins.top() - setup.margins.bottom();
    for (qsizetype at = 0; at < pages.size(); ++at) {
        const Page &page = pages.at(at);
        const PdfTable purchased = rowsTable(purchaseRows, page.purchaseFrom, page.purchaseCount, page.firstSerial);
        // The return table goes on counting where the purchase table of the same page ends, which
        // matches the way pagesOf advances its serial by both runs.
        const PdfTable returnedTable =
            rowsTable(returnRows, page.returnFrom, page.returnCount, page.firstSerial + page.purchaseCount);
        // Both tables set their rows as close as the first is set.
        const auto inside = [&](const PdfTable &fitted) {
            // The height helpers below vary only the purchase table they pass in. Copying its
            // vertical padding to the return table here means that the measured content has both
            // tables tightened alike, and so does the frame finally drawn.
            PdfTable second = returnedTable;
            second.verticalPadding = fitted.verticalPadding;
            return PdfBlock::column(
                       {supplierLine, DocumentParts::particularsColumns(supplier, particular, -1, 3),
                        PdfBlock::text(QStringLiteral("Product Details"), heading).padded(QMarginsF(0, 8, 0, 4)),
                        PdfBlock::table(fitted).sized(425), rightLine(QStringLiteral("Total ") + purchaseText),
                        PdfBlock::text(QStringLiteral("Product Return Details"), heading).padded(QMarginsF(0, 8, 0, 4)),
                        PdfBlock::table(second).sized(425), rightLine(QStringLiteral("Total ") + returned.grandTotal),
                        PdfBlock::row({PdfBlock::space(320), totalsBox})},
                       2)
                .padded(10);
        };
        QList<PdfBlock> blocks;
        // The letterhead with both logos set lower than the lists print them.
        if (page.letterhead)
            blocks << createHeader(assets, LetterheadSize::LoweredLogos);
        // These blocks must be complete before the room is measured: whatever is added to them
        // later would take height that the frame has already been given.
        blocks << PdfBlock::rule()
               << PdfBlock::text(QStringLiteral("Purchase Return Report"), crimson(14, true).withAlign(Qt::AlignHCenter))
                      .padded(5);
        const PdfBlock footer =
            _buildFooter(FooterKind::IndividualDocument, int(at) + 1, int(pages.size()), printedAt).aligned(Qt::AlignRight);
        // The frame's fixed height, within the room the page leaves between the title and the footer; the rows set
        // closer where they would run past its bottom.
        const qreal room = content.height() - PdfBlock::column(blocks).measure(doc.context(), content.width()).height()
                           - footer.measure(doc.context(), content.width()).height();
        // A page without the letterhead has more space, so its frame grows by 0.76 * 80 = 60.8
        // points. This is the wished height, which the next call holds against the measured room.
        const qreal fixed = 0.76 * (printable + (page.letterhead ? 0 : 80));
        const qreal frameHeight = boxHeightWithin(fixed, room, purchased, inside, content.width(), doc.context());
        // Fitted with the same inside function and the same width as the drawing below; measuring
        // with another layout would let the rows run past the frame.
        const PdfTable fitted = fittedToHeight(purchased, inside, frameHeight, content.width(), doc.context());
        blocks << inside(fitted).sized(-1, frameHeight).outlined(1, frameGrey, 10) << footer;
        // The first page is placed without asking for a new one, so the document does not open
        // with a blank page.
        if (at > 0)
            doc.newPage();
        doc.place(PdfBlock::column(blocks), content);
    }
    // An empty result is turned into a failure here, so a caller never takes zero bytes for a
    // finished document.
    const QByteArray pdf = doc.toPdf();
    if (pdf.isEmpty())
        failWith(QStringLiteral("The document could not be written"));
    return pdf;
}

// Both parameters are taken by value on purpose: a coroutine stores them in its frame, where they
// outlive each co_await, while a reference could dangle once the caller has gone on.
QCoro::Task<QByteArray> PreturnIndividualReport::_generatePdfWithCopies(PdfPageSetup setup, PurchaseReturnRow returned)
{
    const ViewEntries returnedRows = co_await fetchViewEntries(QStringLiteral("get_preturn_view"), RecordKeys::preturnNo,
                                                               returned.preturnNo, kUnitEntriesRefusal);
    if (!returnedRows.ok())
        failWith(returnedRows.failure);
    if (returnedRows.records.isEmpty())
        failWith(kUnitEntriesRefusal.failed + QStringLiteral("the return has no rows"));
    // The invoice is read from the looked-up rows, so the second lookup can only start after the
    // first has succeeded and has at least one row.
    const QJsonValue invoiceNo = returnedRows.records.first().toObject().value(RecordKeys::invoiceNo);
    if (!invoiceNo.isString())
        failWith(kUnitEntriesRefusal.failed + QStringLiteral("the return names no invoice"));
    // The purchase of the return's supplier: another supplier's bill may have the number.
    const SupplierBill bill{invoiceNo.toString(),
                            jsonText(returnedRows.records.first().toObject().value(RecordKeys::supCode)), {}};
    const ViewEntries purchaseRows = co_await fetchViewEntries(QStringLiteral("purchase_view"), bill.query(),
                                                               kUnitEntriesRefusal);
    if (!purchaseRows.ok())
        failWith(purchaseRows.failure);
    // Only rows carrying this return's own number are printed. If none remain, or the purchase has
    // no rows, build gives the pageless PDF.
    const QJsonArray kept = DocumentParts::rowsOf(returnedRows.records, RecordKeys::preturnNo, returned.preturnNo);
    co_return build(returned, kept, purchaseRows.records, setup);
}
