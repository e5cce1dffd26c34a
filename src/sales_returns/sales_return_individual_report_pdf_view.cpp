#include "sales_returns/sales_return_individual_report_pdf_view.h"

#include "platform/formatting.h"
#include "platform/pdf_document.h"
#include "platform/pdf_table.h"
#include "shell/app_services.h"
#include "shell/letterhead.h"
#include "shell/list_document.h"
#include "shell/list_helpers.h"
#include "shell/record_keys.h"
#include "shell/report_records.h"

#include <stdexcept>

namespace {
using ListStyles::crimson;
using ListStyles::crimsonSemiBold;

PdfTable itemTable(const QJsonArray &rows, int from, int count)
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
    return PdfBlock::row({PdfBlock::space(0).expanded(), block});
}
} // namespace

SalesReturnIndividualReportPDFView::SalesReturnIndividualReportPDFView(SalesReturnLine line, QWidget *parent)
    : LookedUpDocument(QStringLiteral("Sales Return Report"), QStringLiteral("document.pdf"),
                       [line](PdfPageSetup setup) { return _generatePdfWithCopies(setup, line); }, parent)
{
}

QList<SalesReturnIndividualReportPDFView::Page> SalesReturnIndividualReportPDFView::pagesOf(int returnRows, int salesRows)
{
    QList<Page> pages;
    if (salesRows <= 0)
        return pages;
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
    const SalesReturnLoad::Loaded read = co_await SalesReturnLoad::load(line.salRetNo, line.custCode);
    if (!read.ok())
        throw std::runtime_error(read.failure.toStdString());
    const QList<Page> pages = pagesOf(int(read.returned.size()), int(read.sold.size()));
    if (pages.isEmpty())
        co_return PdfDocument::pagelessPdf();

    const LetterheadAssets assets = LetterheadAssets::load();
    // A return total that is no number leaves the grand total at 0.
    bool returnedIsNumber = false;
    const double returned = line.grandTotal.trimmed().toDouble(&returnedIsNumber);
    const double sales = LineArithmetic::rupeesOf(read.salesTotal);
    const QString salesText = Formatting::amount(sales);
    const QString grandText = Formatting::amount(returnedIsNumber ? sales - returned : 0);

    PdfDocument document(setup, &fontProvider());
    document.setFooter(footerOf(FooterKind::IndividualDocument));
    const PdfTextStyle small = crimson(9, false, crimsonSemiBold);
    const PdfTextStyle bold = crimson(12, true);
    const QSizeF content = setup.contentSize();
    for (qsizetype index = 0; index < pages.size(); ++index) {
        const Page &page = pages.at(index);
        if (index > 0)
            document.newPage();
        if (page.letterhead)
            document.add(createHeader(assets));
        document.space(2);
        const PdfBlock numbers = PdfBlock::column(
            {PdfBlock::text(ReportRecords::dayCell(Row{{RecordKeys::date, line.date}}), crimson(7, true, crimsonSemiBold)),
             PdfBlock::text(QStringLiteral("Sales Return No  :  ") + line.salRetNo, crimson(7, true, crimsonSemiBold)),
             PdfBlock::text(QStringLiteral("Sales Invoice No  :  ") + read.invoiceNo, crimson(7, true, crimsonSemiBold))})
                                     .sized(90);
        document.add(PdfBlock::row({PdfBlock::text(QStringLiteral("Sales Return Report"), crimson(14, true)).expanded(),
                                    numbers})
                         .padded(6)
                         .framed(0.5, Qt::transparent));
        document.space(5);

        const auto labelled = [&](const QString &label, const QString &value) {
            return PdfBlock::row({PdfBlock::text(label, small).sized(130), PdfBlock::text(QStringLiteral(":"), small).sized(12),
                                  PdfBlock::text(value, small).expanded()});
        };
        const QString mobile = read.customer.contains(RecordKeys::custMobile)
            ? jsonText(read.customer.value(RecordKeys::custMobile))
            : QStringLiteral("null");
        const qreal boxHeight = 0.8 * (content.height() + (page.letterhead ? 0 : 80));
        const PdfBlock summary = PdfBlock::column(
            {labelled(QStringLiteral("Sales Total"), QStringLiteral("Rs. ") + salesText),
             labelled(QStringLiteral("Return Total"), QStringLiteral("Rs. ") + line.grandTotal),
             labelled(QStringLiteral("Grand Total"), QStringLiteral("Rs. ") + grandText)})
                                     .padded(3)
                                     .framed(0.5)
                                     .sized(200);
        const PdfBlock box = PdfBlock::column(
            {PdfBlock::text(QStringLiteral("Customer Details"), crimson(9, true)).aligned(Qt::AlignHCenter),
             labelled(QStringLiteral("Customer Code"), line.custCode),
             labelled(QStringLiteral("Customer/Company Name"), line.custName),
             labelled(QStringLiteral("Customer Address"), jsonText(read.customer.value(RecordKeys::custAddress))),
             labelled(QStringLiteral("Customer Pincode"), jsonText(read.customer.value(RecordKeys::pincode))),
             labelled(QStringLiteral("Customer Mobile"), mobile),
             PdfBlock::text(QStringLiteral("Product Details"), bold),
             PdfBlock::table(itemTable(read.sold, page.salesFrom, page.salesCount)),
             rightAligned(PdfBlock::text(QStringLiteral("Total  ") + salesText, small)),
             PdfBlock::text(QStringLiteral("Return Product Details"), bold),
             PdfBlock::table(itemTable(read.returned, page.returnFrom, page.returnCount)),
             rightAligned(PdfBlock::text(QStringLiteral("Total  ") + line.grandTotal, small)),
             PdfBlock::space(0, 10), rightAligned(summary)},
            4)
                                 .padded(8)
                                 .sized(content.width(), boxHeight)
                                 .framed(0.5);
        document.add(box);
    }
    co_return document.toPdf();
}
