#include "purchasing/purchase_individual_report.h"

#include "platform/console.h"
#include "platform/formatting.h"
#include "shell/app_services.h"
#include "kit/document_parts.h"
#include "shell/letterhead.h"
#include "kit/list_helpers.h"
#include "records/record_keys.h"
#include "kit/view_state.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

// The pieces of the page, in a namespace of their own: the folder's files compile in batches.
namespace ReturnsPrint {

const QString purchaseRowsPath = QStringLiteral("purchase_view");
const QString returnRowsPath = QStringLiteral("purchase_returnview");
// The document is set in the standard sans face of PDF.
const QString documentFamily = QStringLiteral("Helvetica");
const QColor frameGrey(0x9E, 0x9E, 0x9E);

[[noreturn]] void failWith(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

PdfTextStyle sans(qreal size, bool bold = false, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop)
{
    PdfTextStyle style;
    style.family = documentFamily;
    style.size = size;
    style.bold = bold;
    style.align = align;
    return style;
}

// One slice of a list: its rows numbered from 1 on the page.
PdfBlock itemsTable(const QJsonArray &rows, int from, const QStringList &headings, const QList<Qt::Alignment> &aligns,
                    const std::function<QStringList(const QJsonObject &)> &cells)
{
    // The names and the quantities (a reel's weight and serial number) take the room the short figures leave.
    static const QList<qreal> shares{0.6, 1, 1.5, 0.8, 0.8, 1.4, 1, 0.8, 1};
    PdfTable table;
    for (qsizetype column = 0; column < aligns.size(); ++column)
        table.columns.append(PdfColumn{.width = PdfWidth::flex(shares.value(column, 1)), .align = Qt::AlignHCenter,
                                       .cellAlign = aligns.at(column)});
    table.header = {headings};
    const int to = std::min<int>(from + PurchaseIndividualReport::rowsPerSlice, int(rows.size()));
    for (int at = from; at < to; ++at) {
        QStringList line{QString::number(at - from + 1)};
        line << cells(rows.at(at).toObject());
        table.rows.append(line);
    }
    table.headerStyle = sans(10);
    table.cellStyle = sans(10, false, Qt::AlignVCenter);
    table.padding = 3;
    table.borderWidth = 1;
    return PdfBlock::table(table).sized(425).aligned(Qt::AlignHCenter).padded(8);
}

PdfBlock rightLine(const QString &text)
{
    return PdfBlock::text(text, sans(10, false, Qt::AlignRight)).padded(QMarginsF(0, 0, 22, 0));
}

PdfBlock heading(const QString &text)
{
    return PdfBlock::text(text, sans(9, true)).padded(QMarginsF(20, 10, 0, 10));
}

QString cell(const QJsonObject &row, const QString &key)
{
    return jsonText(row.value(key));
}

// The columns of both tables; only the quantity's heading and cell differ.
QStringList headingsWith(const QString &quantity)
{
    return {QStringLiteral("S.No"), QStringLiteral("Product Code"), QStringLiteral("Product Name"),
            QStringLiteral("Unit"), QStringLiteral("Rate"),         quantity,
            QStringLiteral("Amount"), QStringLiteral("GST"),        QStringLiteral("Total")};
}

QStringList cellsWith(const QJsonObject &row, const QString &quantity)
{
    return {cell(row, RecordKeys::prodCode), cell(row, RecordKeys::prodName), cell(row, RecordKeys::unit),
            cell(row, RecordKeys::rate),     quantity,                        cell(row, RecordKeys::amt),
            cell(row, RecordKeys::amtGST),   cell(row, RecordKeys::total)};
}

bool hasQuantity(const QJsonObject &row)
{
    const QJsonValue qty = row.value(RecordKeys::qty);
    return !qty.isUndefined() && !qty.isNull();
}

} // namespace ReturnsPrint


PurchaseIndividualReport::PurchaseIndividualReport(PurchaseRow invoice, QWidget *parent)
    : LookedUpDocument(QStringLiteral("Purchase Report PDF"), QStringLiteral("purchase_invoice_returns.pdf"),
                       [invoice](PdfPageSetup setup) { return _generatePdfWithCopies(setup, invoice); }, parent,
                       {}, PdfPageSetup::startingHere())
{
}

QList<PurchaseIndividualReport::PageSlices> PurchaseIndividualReport::pagesOf(int purchaseRows, int returnRows)
{
    const auto slices = [](int rows) { return (rows + rowsPerSlice - 1) / rowsPerSlice; };
    QList<PageSlices> pages;
    for (int returned = 0; returned < slices(returnRows); ++returned)
        for (int bought = 0; bought < slices(purchaseRows); ++bought)
            pages.append({returned, bought});
    return pages;
}

ExactAmount PurchaseIndividualReport::returnTotalOf(const QJsonArray &returns)
{
    // As decimals: the sum of doubles would carry their noise.
    ExactAmount total;
    for (const QJsonValue &value : returns) {
        const std::optional<ExactAmount> figure = LineArithmetic::readExact(value.toObject().value(RecordKeys::total));
        if (!figure || !total.add(*figure))
            ReturnsPrint::failWith(QStringLiteral("Invalid double"));
    }
    return total;
}

ExactAmount PurchaseIndividualReport::netAmountOf(const QString &grandTotal, const ExactAmount &returnTotal)
{
    const std::optional<ExactAmount> grand = LineArithmetic::readExact(grandTotal);
    return grand ? LineArithmetic::exactDifference(*grand, returnTotal) : ExactAmount();
}

QString PurchaseIndividualReport::purchasedQuantity(const QJsonObject &row)
{
    if (ReturnsPrint::hasQuantity(row))
        return ReturnsPrint::cell(row, RecordKeys::qty);
    return ReturnsPrint::cell(row, RecordKeys::totalWeight) + QStringLiteral(" Kg - ") + ReturnsPrint::cell(row, RecordKeys::sNo);
}

QString PurchaseIndividualReport::returnedQuantity(const QJsonObject &row)
{
    if (ReturnsPrint::hasQuantity(row))
        return ReturnsPrint::cell(row, RecordKeys::qty);
    return ReturnsPrint::cell(row, RecordKeys::totalWeight) + QStringLiteral(" Kg");
}

QByteArray PurchaseIndividualReport::build(const PurchaseRow &invoice, const QJsonArray &purchases,
                                           const QJsonArray &returns, const PdfPageSetup &setup,
                                           const QDateTime &printedAt)
{
    std::optional<QDateTime> dated;
    if (!invoice.date.isEmpty()) {
        dated = Formatting::parseIsoDateTime(invoice.date);
        if (!dated)
            ReturnsPrint::failWith(QStringLiteral("Invalid date format: ") + invoice.date);
    }
    DocumentParts::requireTexts(purchases, {RecordKeys::prodCode, RecordKeys::prodName, RecordKeys::unit,
                                                  RecordKeys::rate, RecordKeys::amt, RecordKeys::amtGST, RecordKeys::total});
    DocumentParts::requireTexts(returns, {RecordKeys::prodCode, RecordKeys::prodName});
    const ExactAmount returnTotal = returnTotalOf(returns);
    const ExactAmount netAmount = netAmountOf(invoice.grandTotal, returnTotal);
    const QList<PageSlices> pages = pagesOf(int(purchases.size()), int(returns.size()));
    if (pages.isEmpty())
        return PdfDocument::pagelessPdf();
    for (qsizetype page = 0; page < pages.size(); ++page)
        console(QStringLiteral("Total Sales: ") + LineArithmetic::decimalText(netAmount));

    const LetterheadAssets assets = LetterheadAssets::load();
    if (assets.leftLogo.isNull() || assets.rightLogo.isNull())
        ReturnsPrint::failWith(QStringLiteral("Unable to load asset: the letterhead's logos"));

    // The parts every page repeats.
    const PdfTextStyle small = ReturnsPrint::sans(6, true);
    const PdfBlock supplierLine = PdfBlock::row(
        {PdfBlock::text(QStringLiteral("Supplier Details"), ReturnsPrint::sans(9, true)), PdfBlock::space(305),
         PdfBlock::column({PdfBlock::text(dated ? Formatting::displayDate(dated->toLocalTime()) : QString(), small),
                           PdfBlock::rule(0.5, ReturnsPrint::frameGrey), PdfBlock::text(QStringLiteral("Invoice Number"), small),
                           PdfBlock::space(0, 2), PdfBlock::text(invoice.invoiceNo, small)})
             .sized(50)});
    QList<std::pair<QString, QString>> particulars{{QStringLiteral("Supplier Code"), invoice.supCode},
                                                   {QStringLiteral("Supplier Name"), invoice.supName},
                                                   {QStringLiteral("Supplier Address"), invoice.supAddress},
                                                   {QStringLiteral("Pincode"), invoice.pincode}};
    if (!invoice.payType.isEmpty())
        particulars.append({QStringLiteral("Payment Type"), invoice.payType});
    particulars.append({QStringLiteral("Supplier Mobile"), QStringLiteral("+91 ") + invoice.supMobile});
    const PdfBlock supplierBlock = DocumentParts::particularsColumns(particulars, ReturnsPrint::sans(10), 1, 3);
    const PdfBlock charges = PdfBlock::column({
        ReturnsPrint::rightLine(QStringLiteral("Gst (%) :") + invoice.gst + u' '),
        ReturnsPrint::rightLine(QStringLiteral("Gst Amt :") + invoice.amtGST + u' '),
        ReturnsPrint::rightLine(QStringLiteral("Charge :") + invoice.extraCharge + u' '),
        ReturnsPrint::rightLine(QStringLiteral("Discount : ") + invoice.discount),
        ReturnsPrint::rightLine(QStringLiteral("Total : ") + invoice.grandTotal + u' '),
    });
    const PdfBlock returnTotalLine = ReturnsPrint::rightLine(QStringLiteral("Total : ") + QStringLiteral("          ")
                                               + LineArithmetic::amountText(returnTotal));
    const auto summaryColumn = [](const QStringList &texts, Qt::Alignment align) {
        QList<PdfBlock> lines;
        for (const QString &text : texts)
            lines.append(PdfBlock::text(text, ReturnsPrint::sans(10, false, align)));
        return PdfBlock::column(lines);
    };
    const PdfBlock summary =
        PdfBlock::row({PdfBlock::space(250),
                       PdfBlock::row({summaryColumn({QStringLiteral("Purchase Total "), QStringLiteral("Return Total "),
                                                     QStringLiteral("Grand Total ")},
                                                    Qt::AlignLeft),
                                      summaryColumn({QStringLiteral(": "), QStringLiteral(": "), QStringLiteral(": ")},
                                                    Qt::AlignLeft),
                                      summaryColumn({QStringLiteral("Rs."), QStringLiteral("Rs."), QStringLiteral("Rs.")},
                                                    Qt::AlignLeft),
                                      summaryColumn({invoice.grandTotal, LineArithmetic::amountText(returnTotal),
                                                     LineArithmetic::amountText(netAmount)},
                                                    Qt::AlignRight)
                                          .expanded()})
                           .padded(2)
                           .sized(180)
                           .framed(1)});

    const QList<Qt::Alignment> purchasedAligns{Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter,
                                               Qt::AlignHCenter, Qt::AlignRight,   Qt::AlignHCenter,
                                               Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignRight};
    const QList<Qt::Alignment> returnedAligns{Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter,
                                              Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignRight,
                                              Qt::AlignRight,   Qt::AlignRight,   Qt::AlignRight};
    const auto purchasedCells = [](const QJsonObject &row) { return ReturnsPrint::cellsWith(row, purchasedQuantity(row)); };
    const auto returnedCells = [](const QJsonObject &row) { return ReturnsPrint::cellsWith(row, returnedQuantity(row)); };

    PdfDocument doc(setup, &fontProvider());
    doc.setTitle(QStringLiteral("Purchase Report"));
    const QRectF content(QPointF(0, 0), setup.contentSize());
    constexpr qreal boxHeight = 500;
    for (qsizetype at = 0; at < pages.size(); ++at) {
        const PageSlices slices = pages.at(at);
        const PdfBlock inside = PdfBlock::column({
            supplierLine.padded(QMarginsF(20, 10, 0, 0)),
            supplierBlock.padded(QMarginsF(17, 3, 0, 0)),
            ReturnsPrint::heading(QStringLiteral("Product Details")),
            ReturnsPrint::itemsTable(purchases, slices.purchaseSlice * rowsPerSlice, ReturnsPrint::headingsWith(QStringLiteral("Quantity(Pack)")), purchasedAligns, purchasedCells),
            charges,
            PdfBlock::space(0, 20),
            ReturnsPrint::heading(QStringLiteral("Product Return Details")),
            ReturnsPrint::itemsTable(returns, slices.returnSlice * rowsPerSlice, ReturnsPrint::headingsWith(QStringLiteral("Quantity\n(pack)")), returnedAligns, returnedCells),
            returnTotalLine,
            PdfBlock::space(0, 5),
            summary,
        });
        // The box is 500 points high and grows with its rows rather than cut them off.
        const qreal needed = doc.measure(inside, content.width()).height();
        const PdfBlock box = inside.sized(-1, std::max(boxHeight, needed)).framed(1).padded(QMarginsF(0, 5, 0, 0));
        QList<PdfBlock> blocks;
        if (slices.purchaseSlice == 0)
            blocks << createHeader(assets, LetterheadSize::LoweredLogos);
        blocks << PdfBlock::space(0, 5)
               << PdfBlock::text(QStringLiteral("Purchase Report"), ReturnsPrint::sans(12, true, Qt::AlignHCenter)) << box
               << PdfBlock::space(0, 5)
               << _buildFooter(FooterKind::PurchaseWithReturns, int(at) + 1, int(pages.size()), printedAt)
                      .aligned(Qt::AlignRight)
               << PdfBlock::space(0, 20);
        PdfBlock page = PdfBlock::column(blocks);
        // A page taller than the paper is set smaller, never cut off.
        const qreal height = doc.measure(page, content.width()).height();
        if (height > content.height())
            page = page.scaled(content.height() / height);
        if (at > 0)
            doc.newPage();
        doc.place(page, content);
    }
    const QByteArray pdf = doc.toPdf();
    if (pdf.isEmpty())
        ReturnsPrint::failWith(QStringLiteral("The document could not be written"));
    return pdf;
}

QCoro::Task<QByteArray> PurchaseIndividualReport::_generatePdfWithCopies(PdfPageSetup setup, PurchaseRow invoice)
{
    if (invoice.invoiceNo.isEmpty())
        ReturnsPrint::failWith(kUnitEntriesRefusal.failed + QStringLiteral("the purchase has no invoice number"));
    // The supplier's bill alone, bought and returned: another supplier's bill may have the number.
    const QList<std::pair<QString, QString>> bill = invoice.bill().query();
    const ViewEntries returned = co_await fetchViewEntries(ReturnsPrint::returnRowsPath, bill, kUnitEntriesRefusal);
    if (!returned.ok())
        ReturnsPrint::failWith(returned.failure);
    console(QStringLiteral("check return value ") + QString::number(returned.records.size()));
    const ViewEntries bought = co_await fetchViewEntries(ReturnsPrint::purchaseRowsPath, bill, kUnitEntriesRefusal);
    if (!bought.ok())
        ReturnsPrint::failWith(bought.failure);
    co_return build(invoice, DocumentParts::rowsOf(bought.records, RecordKeys::invoiceNo, invoice.invoiceNo),
                    DocumentParts::rowsOf(returned.records, RecordKeys::invoiceNo, invoice.invoiceNo), setup);
}
