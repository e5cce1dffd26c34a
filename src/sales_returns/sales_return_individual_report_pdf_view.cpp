/*
 * Builds the printed form of one sales return as a PDF, in a coroutine that first reads the return
 * and its invoice. The row counts of both lists are split into a page plan, and each planned page
 * then gets a header box and a main box with the customer, a slice of sold items, a slice of
 * returned items and the balance. The totals are worked out once before the pages and repeated on
 * each of them. A failed read or an unreadable date ends the build with an exception, and an
 * invoice without items gives a document without pages.
 */
#include "sales_returns/sales_return_individual_report_pdf_view.h"

#include "platform/console.h"
#include "platform/formatting.h"
#include "platform/pdf_document.h"
#include "platform/pdf_preview.h"
#include "platform/pdf_print.h"
#include "platform/pdf_table.h"
#include "shell/app_services.h"
#include "shell/letterhead.h"
#include "kit/list_document.h"
#include "kit/list_helpers.h"
#include "records/record_keys.h"

#include <stdexcept>

namespace {
using ListStyles::crimson;
using ListStyles::crimsonSemiBold;

// Makes the table for one slice of rows, starting at from and holding at most count. The cell
// texts come from the same itemLines as the screen's columns, so a change there shows in print
// too. A count of 0 leaves the header row alone. The eight columns must match the eight header
// texts and the eight cells of a line.
PdfTable returnItemTable(const QJsonArray &rows, int from, int count)
{
    PdfTable table;
    for (int column = 0; column < 8; ++column)
        table.columns << PdfColumn{.align = Qt::AlignCenter};
    table.header = {{"S.No", "Item Group", "Item Name", "Quantity", "Rate/Cone", "Amount", "GST", "Total"}};
    const QList<QStringList> lines = SalesReturnIndividualReport::itemLines(rows);
    for (int i = 0; i < count && from + i < lines.size(); ++i) {
        QStringList line = lines.at(from + i);
        line[0] = QString::number(i + 1); // each page counts its own rows from 1
        table.rows << line;
    }
    table.headerStyle = crimson(9, true);
    table.cellStyle = crimson(9, false, crimsonSemiBold);
    return table;
}

PdfBlock rightAligned(const PdfBlock &block)
{
    // The expanded empty block takes up the free width and so pushes the given block to the right
    // edge.
    return PdfBlock::row({PdfBlock::space(0).expanded(), block});
}

// The two boxes of a page: a light grey border with rounded corners.
const QColor boxBorder = QColor(0xC0, 0xC0, 0xC0);
constexpr qreal boxRadius = 10;
constexpr qreal boxPadding = 8;
// The balance box stands this far from the main box's left edge.
constexpr qreal summaryLeft = 325;
constexpr qreal summaryWidth = 110;
constexpr qreal tableWidth = 425;

PdfBlock linesOf(const QStringList &texts, const PdfTextStyle &style)
{
    QList<PdfBlock> lines;
    for (const QString &text : texts)
        lines << PdfBlock::text(text, style);
    return PdfBlock::column(lines);
}

// Labels, a column of ":" and the values beside them.
PdfBlock threeColumns(const QStringList &labels, const QStringList &values, const PdfTextStyle &style)
{
    // The three stacks are laid out independently and pair up only by position, so labels and
    // values must have the same length and order. The colon is repeated once per label for the
    // same reason.
    return PdfBlock::row({linesOf(labels, style), PdfBlock::space(6), linesOf(QStringList(labels.size(), QStringLiteral(":")), style),
                          PdfBlock::space(6), linesOf(values, style)});
}

// A table in its 425-point frame, in the middle of the box.
PdfBlock tableOf(const PdfTable &table)
{
    return PdfBlock::table(table).sized(tableWidth).aligned(Qt::AlignHCenter);
}
} // namespace

// The build lambda keeps its own copy of the line, so it does not depend on the caller's object
// staying alive.
SalesReturnIndividualReportPDFView::SalesReturnIndividualReportPDFView(SalesReturnLine line, QWidget *parent)
    : LookedUpDocument(QStringLiteral("Sales Return Report"), QStringLiteral("document.pdf"),
                       [line](PdfPageSetup setup) { return _generatePdfWithCopies(setup, line); }, parent)
{
    preview()->setDocumentName(defaultPrintJobName);
}

// Plans the pages by pairing each slice of returned rows with a full run through the sold rows.
// Slices hold 5 rows while the first returned rows are shown and 8 after that. With 7 returned and
// 12 sold rows, returned rows 1 to 5 go with sold slices of 5, 5 and 2, then rows 6 and 7 with
// sold slices of 8 and 4, making five pages. The letterhead stands where a run through the sold
// rows begins, here on pages one and four.
QList<SalesReturnIndividualReportPDFView::Page> SalesReturnIndividualReportPDFView::pagesOf(int returnRows, int salesRows)
{
    QList<Page> pages;
    if (salesRows <= 0)
        return pages;
    // Counting at least one returned row lets the loop run once for a return without rows, so the
    // sold items are still printed beside an empty returned table.
    for (int returnFrom = 0; returnFrom < qMax(returnRows, 1);) {
        const int chunk = returnFrom == 0 ? 5 : 8;
        const int returnCount = qMin(chunk, returnRows - returnFrom);
        for (int salesFrom = 0; salesFrom < salesRows; salesFrom += chunk)
            pages << Page{returnFrom, qMax(returnCount, 0), salesFrom, qMin(chunk, salesRows - salesFrom), salesFrom == 0};
        returnFrom += chunk;
    }
    return pages;
}

QCoro::Task<QByteArray> SalesReturnIndividualReportPDFView::_generatePdfWithCopies(PdfPageSetup setup, SalesReturnLine line)
{
    // The line is a by-value parameter and so lives in the coroutine's frame, which keeps it valid
    // after this suspension.
    const SalesReturnLoad::Loaded read = co_await SalesReturnLoad::load(line.salRetNo, line.custCode);
    if (!read.ok())
        throw std::runtime_error(read.failure.toStdString());
    // The return's day as written; a date that does not read stops the build, none prints an empty line.
    QString returnDay;
    if (!line.date.isEmpty()) {
        const std::optional<QDate> day = Formatting::parsedDay(line.date);
        if (!day)
            throw std::runtime_error(QStringLiteral("Invalid date format: %1").arg(line.date).toStdString());
        returnDay = Formatting::displayDate(*day);
    }
    const QList<Page> pages = pagesOf(int(read.returned.size()), int(read.sold.size()));
    // The plan is empty only when the invoice has no sold rows; stopping here also spares loading
    // the letterhead.
    if (pages.isEmpty())
        co_return PdfDocument::pagelessPdf();

    const LetterheadAssets assets = LetterheadAssets::load();
    // A return total that is no number leaves the grand total at 0.
    bool returnedIsNumber = false;
    // Only the flag matters here; the figure itself is taken from the text again as an exact
    // amount.
    line.grandTotal.trimmed().toDouble(&returnedIsNumber);
    // As decimals: a difference of doubles would print its noise's rounding.
    ExactAmount grand = ExactAmount::ofHundredths(read.salesTotal);
    // The number test comes first, so exactOf is not called on text that failed it. Sales of
    // 1500.00 and a return total of 200.50 leave 1299.50; if the return total cannot be taken off,
    // the grand total starts over as 0 rather than showing the sales total.
    if (!returnedIsNumber || !grand.take(LineArithmetic::exactOf(line.grandTotal)))
        grand = ExactAmount();
    const QString salesText = LineArithmetic::amountText(read.salesTotal);
    const QString grandText = LineArithmetic::amountText(grand);

    console(QStringLiteral("Total Sales: ") + grandText);

    PdfDocument document(setup, &fontProvider());
    document.setFooter(footerOf(FooterKind::IndividualDocument));
    const PdfTextStyle small = crimson(9, false, crimsonSemiBold);
    const PdfTextStyle bold = crimson(12, true);
    const PdfTextStyle numbersStyle = crimson(7, true, crimsonSemiBold);
    const QSizeF content = setup.contentSize();
    const PdfBlock customer = threeColumns(
        {QStringLiteral("Customer Code"), QStringLiteral("Customer/Company Name"), QStringLiteral("Customer Address"),
         QStringLiteral("Customer Pincode"), QStringLiteral("Customer Mobile")},
        {line.custCode, line.custName, jsonText(read.customer.value(RecordKeys::custAddress)),
         jsonText(read.customer.value(RecordKeys::pincode)),
         read.customer.contains(RecordKeys::custMobile) ? jsonText(read.customer.value(RecordKeys::custMobile))
                                                        : QStringLiteral("null")},
        small);
    // The balance: three lines of label, ": ", "Rs." and the figure at the right, in a square box.
    const PdfBlock summary =
        PdfBlock::row({linesOf({QStringLiteral("Sales Total"), QStringLiteral("Return Total"), QStringLiteral("Grand Total")}, small),
                       linesOf(QStringList(3, QStringLiteral(": ")), small),
                       linesOf(QStringList(3, QStringLiteral("Rs.")), small),
                       linesOf({salesText, line.grandTotal, grandText}, small.withAlign(Qt::AlignRight)).expanded()})
            .padded(2)
            .sized(summaryWidth)
            .framed(0.5);
    for (qsizetype index = 0; index < pages.size(); ++index) {
        const Page &page = pages.at(index);
        if (index > 0)
            document.newPage();
        if (page.letterhead)
            document.add(createHeader(assets));
        document.space(2);
        const PdfBlock numbers = PdfBlock::column(
            {PdfBlock::text(returnDay, numbersStyle),
             PdfBlock::text(QStringLiteral("Sales Return No  :  ") + line.salRetNo, numbersStyle),
             PdfBlock::text(QStringLiteral("Sales Invoice No  :  ") + read.invoiceNo, numbersStyle)})
                                     .sized(90);
        document.add(PdfBlock::row({PdfBlock::text(QStringLiteral("Sales Return Report"), crimson(14, true)).expanded(),
                                    numbers})
                         .padded(6)
                         .outlined(0.5, boxBorder, boxRadius));
        document.space(5);

        const PdfTable soldTable = returnItemTable(read.sold, page.salesFrom, page.salesCount);
        // Pages that share a returnFrom carry the same returned rows again, next to the next slice
        // of sold rows.
        const PdfTable returnedTable = returnItemTable(read.returned, page.returnFrom, page.returnCount);
        // Both tables set their rows as close as the first is set.
        const auto inside = [&](const PdfTable &fitted) {
            // A copy is changed because the lambda runs for several trial fittings, each with its
            // own padding, and returnedTable must stay as it was built.
            PdfTable second = returnedTable;
            second.verticalPadding = fitted.verticalPadding;
            // The two totals and the balance cover the whole return and invoice, not the rows on
            // this page. The spacer before the balance is 325 less 8, because the padding around
            // the column already moves it in by 8.
            return PdfBlock::column(
                       {PdfBlock::text(QStringLiteral("Customer Details"), crimson(9, true)).aligned(Qt::AlignHCenter),
                        customer.aligned(Qt::AlignHCenter), PdfBlock::text(QStringLiteral("Product Details"), bold),
                        tableOf(fitted), rightAligned(PdfBlock::text(QStringLiteral("Total  ") + salesText, small)),
                        PdfBlock::text(QStringLiteral("Return Product Details"), bold), PdfBlock::space(0, 5),
                        tableOf(second), rightAligned(PdfBlock::text(QStringLiteral("Total  ") + line.grandTotal, small)),
                        PdfBlock::space(0, 10),
                        PdfBlock::row({PdfBlock::space(summaryLeft - boxPadding), summary, PdfBlock::space(0).expanded()})},
                       4)
                .padded(boxPadding);
        };
        // The box's fixed height, within the room the letterhead and the header box leave above the footer
        // (Letter's is less); the rows set closer where they would run past its bottom.
        const qreal fixed = 0.8 * (content.height() + (page.letterhead ? 0 : 80));
        // The remaining room is read only after the letterhead and header box have been added,
        // since they use part of it. The same lambda serves for fitting and for drawing, so a
        // block added to it is counted in the height as well.
        const qreal boxHeight =
            boxHeightWithin(fixed, document.remaining(), soldTable, inside, content.width(), document.context());
        const PdfTable fitted = fittedToHeight(soldTable, inside, boxHeight, content.width(), document.context());
        document.add(inside(fitted).sized(content.width(), boxHeight).outlined(0.5, boxBorder, boxRadius));
    }
    co_return document.toPdf();
}
