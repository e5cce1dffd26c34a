/*
 * Builds the PDF of one purchase invoice from freshly fetched lines and the particulars carried in
 * the PurchaseRow. A build checks the row, fetches the bill's lines, narrows them to the invoice
 * number, checks their texts and sums them, and then hands layout and lines to the list document
 * builder. An unreadable date, a failed fetch or a figure that is no number throws
 * std::runtime_error, which ends the build before a document is made.
 */
#include "purchasing/no_return_purchase_individual_report.h"

#include "platform/formatting.h"
#include "kit/document_parts.h"
#include "kit/list_helpers.h"
#include "records/record_keys.h"
#include "kit/view_state.h"

#include <cmath>
#include <stdexcept>

namespace {

using ListStyles::crimson;
using ListStyles::crimsonSemiBold;

const QString invoiceLinesPath = QStringLiteral("purchase_view");

// Accepts text only: "152.35" or " 12 " passes, while an empty text, a missing key or a bare JSON
// number leaves ok false and throws.
double invoiceFigure(const QJsonObject &line, const QString &key)
{
    const QJsonValue value = line.value(key);
    bool ok = false;
    const double number = value.isString() ? value.toString().trimmed().toDouble(&ok) : 0;
    if (!ok || !std::isfinite(number))
        throw std::runtime_error(QStringLiteral("A line's \"%1\" is no number").arg(key).toStdString());
    return number;
}

} // namespace

// The invoice is captured by value because the document calls this function again for later
// builds, when the constructor's argument is gone.
NoReturnPurchaseIndividualReport::NoReturnPurchaseIndividualReport(PurchaseRow invoice, QWidget *parent)
    : LookedUpDocument(QStringLiteral("Purchase Report PDF"), QStringLiteral("purchase_invoice.pdf"),
                       [invoice](PdfPageSetup setup) { return _generatePdfWithCopies(setup, invoice); }, parent)
{
}

// Lines with quantity "10" and with no quantity but weight "152.35", amounts "100" and "200" and
// GST "18" on both give quantity 162.35, amount 300 and GST 18.
NoReturnPurchaseIndividualReport::Totals NoReturnPurchaseIndividualReport::totalsOf(const QJsonArray &lines)
{
    Totals totals;
    bool first = true;
    for (const QJsonValue &value : lines) {
        const QJsonObject line = value.toObject();
        // Summed as decimals: reels of 152.35 and 150.45 weigh 302.8, where their doubles add to 302.79999999999995.
        for (const QString &key : {RecordKeys::qty, RecordKeys::totalWeight}) {
            // The quantity is tried before the weight, and the first one filled ends the loop, so
            // a line never counts twice. A line with neither adds nothing to the quantity.
            if (jsonText(line.value(key)).isEmpty())
                continue;
            // Called for its throw alone; the double it returns is dropped and the sum takes the
            // exact decimal from the same value.
            invoiceFigure(line, key);
            totals.quantity.add(LineArithmetic::exactOf(line.value(key)));
            break;
        }
        invoiceFigure(line, RecordKeys::amt);
        totals.amount.add(LineArithmetic::exactOf(line.value(RecordKeys::amt)));
        // A purchase saved with the charges panel closed has no GST amount.
        const bool withGst = !line.value(RecordKeys::amtGST).toString().isEmpty();
        // Later lines have their GST checked too, although only the first line's is taken into the
        // totals.
        if (withGst)
            invoiceFigure(line, RecordKeys::amtGST);
        if (first && withGst)
            totals.gst = LineArithmetic::exactOf(line.value(RecordKeys::amtGST));
        first = false;
    }
    return totals;
}

// A line with quantity "10" shows "10"; one without, of weight "152.35" and serial "7", shows
// "152.35 Kg - 7".
QString NoReturnPurchaseIndividualReport::quantityCell(const QJsonObject &line)
{
    const QString qty = jsonText(line.value(RecordKeys::qty));
    if (!qty.isEmpty())
        return qty;
    return jsonText(line.value(RecordKeys::totalWeight)) + QStringLiteral(" Kg - ") + jsonText(line.value(RecordKeys::sNo));
}

ListLayout NoReturnPurchaseIndividualReport::layoutFor(const PurchaseRow &invoice, const Totals &totals)
{
    const PdfTextStyle cell = crimson(9, false, crimsonSemiBold);
    ListLayout layout{
        .pageTitle = QStringLiteral("Purchase Report PDF"),
        .documentTitle = QStringLiteral("Purchase Report"),
        .columns = {ListColumn::serial(QStringLiteral("S.No")),
                    ListColumn::text(QStringLiteral("Product Code"), RecordKeys::prodCode),
                    ListColumn::text(QStringLiteral("Product Name"), RecordKeys::prodName),
                    ListColumn::text(QStringLiteral("Unit"), RecordKeys::unit),
                    ListColumn::text(QStringLiteral("Rate"), RecordKeys::rate),
                    ListColumn::custom(QStringLiteral("Quantity/S.No"),
                                       [](const QJsonObject &line, int) { return quantityCell(line); }),
                    ListColumn::text(QStringLiteral("Amount"), RecordKeys::amt).alignedCells(Qt::AlignRight),
                    ListColumn::text(QStringLiteral("GST"), RecordKeys::amtGST).alignedCells(Qt::AlignRight),
                    ListColumn::text(QStringLiteral("Total"), RecordKeys::total).alignedCells(Qt::AlignRight)},
        .firstPageRows = 19,
        .laterPageRows = 23,
        .letterhead = LetterheadSize::Regular,
        .footer = FooterKind::PurchaseInvoice,
        .needsCrimsonText = true,
        .titleStyle = crimson(14, true),
        .headingStyle = crimson(9, true),
        .cellStyle = cell,
        .frameFactor = 0.81,
        .firstPageAddend = 0,
        .laterPageAddend = 90,
        .fileName = QStringLiteral("purchase_invoice.pdf"),
    };
    // A row without a date prints a blank here; a date that is present but unreadable was already
    // refused in _generatePdfWithCopies.
    const std::optional<QDateTime> dated = Formatting::parseIsoDateTime(invoice.date);
    const PdfTextStyle small = crimson(7, true);
    const PdfTextStyle heading = crimson(11, true, crimsonSemiBold);
    const QList<std::pair<QString, QString>> lines{
        {QStringLiteral("Supplier Code"), invoice.supCode},
        {QStringLiteral("Supplier Name"), invoice.supName},
        {QStringLiteral("Supplier Address"), invoice.supAddress},
        {QStringLiteral("Pincode"), invoice.pincode},
        {QStringLiteral("Payment Type"), invoice.payType},
        {QStringLiteral("Supplier Mobile"), QStringLiteral("+91 ") + invoice.supMobile},
    };
    const PdfBlock particulars = PdfBlock::column({
        PdfBlock::row({PdfBlock::text(QStringLiteral("Supplier Details"), heading), PdfBlock::space(280),
                       PdfBlock::column({PdfBlock::text(dated ? Formatting::displayDate(*dated) : QString(), small),
                                         PdfBlock::text(QStringLiteral("Invoice Number :") + invoice.invoiceNo, small)},
                                        5)})
            .padded(QMarginsF(20, 10, 10, 5)),
        DocumentParts::particularsColumns(lines, cell, 1).padded(QMarginsF(20, 0, 10, 0)),
        PdfBlock::text(QStringLiteral("Product Details"), heading).padded(QMarginsF(20, 10, 0, 10)),
    });
    // The finished block is captured by value, since the layout is used after this function has
    // returned. The same holds for the totals line below the table.
    layout.aboveTable = [particulars](const ListPage &) { return particulars; };

    PdfTextStyle boxed = cell;
    boxed.align = Qt::AlignCenter;
    const auto box = [boxed](const QString &text, qreal width) {
        return PdfBlock::text(text, boxed).sized(width, 13).framed(0.5);
    };
    // The three summed boxes come from the lines, but the last one prints the grand total held in
    // the purchase row and is not recomputed. The expanded space at the start pushes the figures
    // to the right edge.
    const PdfBlock totalLine =
        PdfBlock::row({PdfBlock::space(0).expanded(), PdfBlock::text(QStringLiteral("Grand Total"), cell),
                       PdfBlock::space(10), box(LineArithmetic::decimalText(totals.quantity), 45),
                       box(LineArithmetic::decimalText(totals.amount), 45), box(LineArithmetic::amountText(totals.gst), 34),
                       box(invoice.grandTotal, 41)})
            .padded(QMarginsF(0, 6, 10, 0));
    layout.belowTable = [totalLine](const ListPage &) { return totalLine; };
    return layout;
}

// Both parameters are taken by value because the coroutine still needs them after it has been
// suspended for the fetch.
QCoro::Task<QByteArray> NoReturnPurchaseIndividualReport::_generatePdfWithCopies(PdfPageSetup setup, PurchaseRow invoice)
{
    // Both checks stand before the fetch, so a row that cannot be printed costs no request. An
    // empty date passes; a filled one must parse.
    if (invoice.invoiceNo.isEmpty())
        throw std::runtime_error("Failed to load unit entries: the purchase has no invoice number");
    if (!invoice.date.isEmpty() && !Formatting::parseIsoDateTime(invoice.date))
        throw std::runtime_error(("The purchase date \"" + invoice.date + "\" cannot be read").toStdString());
    // The supplier's bill alone: another supplier's bill may have the number.
    const ViewEntries rows = co_await fetchViewEntries(invoiceLinesPath, invoice.bill().query(), kUnitEntriesRefusal);
    if (!rows.ok())
        throw std::runtime_error(rows.failure.toStdString());
    const QJsonArray kept = DocumentParts::rowsOf(rows.records, RecordKeys::invoiceNo, invoice.invoiceNo);
    // Runs ahead of totalsOf, which checks the figures in its turn.
    DocumentParts::requireTexts(kept, {RecordKeys::prodCode, RecordKeys::prodName, RecordKeys::unit,
                                             RecordKeys::rate, RecordKeys::amt, RecordKeys::amtGST, RecordKeys::total});
    const Totals totals = totalsOf(kept);
    co_return buildListDocument(layoutFor(invoice, totals), kept, setup);
}
