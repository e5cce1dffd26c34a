/*
 * Produces the PDF of one quotation by joining two sources: customer particulars handed over when
 * the document is constructed, and item rows read from the server under the quotation number. The
 * constructor stores the particulars inside the generator it gives to LookedUpDocument, and that
 * generator passes them with the page setup to _generatePdfWithCopies. There the rows are awaited
 * first, then layoutFor turns the particulars into a ListLayout and buildListDocument combines
 * layout, rows and setup. Both static methods work from their arguments alone, so neither depends
 * on the widget's state.
 */
#include "sales_orders/quotation_document.h"

#include "platform/formatting.h"
#include "kit/view_state.h"

#include <stdexcept>
#include <utility>

namespace {

PdfTextStyle quotationStyle(qreal size, bool bold = false)
{
    PdfTextStyle style;
    style.size = size;
    style.bold = bold;
    return style;
}

// Builds three parallel columns instead of one row per pair, so that the colons line up whatever
// the length of the labels. Each pass adds one entry to all three lists, which keeps the n-th
// label, colon and value at the same position. The shared style and the equal second argument of
// the columns matter for the same reason: a difference in one column would let its lines drift
// from the others.
PdfBlock labelledColumns(const QList<std::pair<QString, QString>> &lines, const PdfTextStyle &style)
{
    QList<PdfBlock> labels, colons, values;
    for (const auto &[label, value] : lines) {
        labels.append(PdfBlock::text(label, style));
        colons.append(PdfBlock::text(QStringLiteral(":"), style));
        values.append(PdfBlock::text(value, style));
    }
    return PdfBlock::row({PdfBlock::column(labels, 3), PdfBlock::space(6), PdfBlock::column(colons, 3),
                          PdfBlock::space(6), PdfBlock::column(values, 3).expanded()});
}

} // namespace

// The time is taken once, here, and stored with the particulars, so a PDF built again later still
// carries the moment of opening. The generator captures the particulars by value and does not
// capture the widget.
QuotationEntryPDF::QuotationEntryPDF(QString quotNo, QString custName, QString custMobile, QString custAddress,
                                     QString pincode, QWidget *parent)
    : LookedUpDocument(QStringLiteral("Quotation Item Report"), QStringLiteral("quotation.pdf"),
                       [quotation = Particulars{std::move(quotNo), std::move(custName), std::move(custMobile),
                                                std::move(custAddress), std::move(pincode),
                                                QDateTime::currentDateTime()}](PdfPageSetup setup) {
                           return _generatePdfWithCopies(setup, quotation);
                       },
                       parent)
{
}

ListLayout QuotationEntryPDF::layoutFor(const Particulars &quotation)
{
    ListLayout layout{
        .pageTitle = QStringLiteral("Quotation Item Report"),
        .documentTitle = QStringLiteral("Quotation"),
        .columns = {ListColumn::custom(QStringLiteral("S.No"),
                                       // Each page numbers its own lines from 1.
                                       [](const QJsonObject &, int serial) {
                                           // Serials run on across pages and the remainder
                                           // restarts them: serial 19 gives 18 % 19 + 1 = 19, and
                                           // serial 20 gives 19 % 19 + 1 = 1. This holds only
                                           // while the first and the later pages take the same
                                           // number of rows, so firstPageRows and laterPageRows
                                           // must change together with this formula.
                                           return QString::number((serial - 1) % RowsPerPage + 1);
                                       }),
                    ListColumn::text(QStringLiteral("Item Group"), QStringLiteral("itemGroup")),
                    ListColumn::text(QStringLiteral("Item Name"), QStringLiteral("itemName")),
                    ListColumn::text(QStringLiteral("Unit"), QStringLiteral("unit")),
                    ListColumn::text(QStringLiteral("Rate per \nUnit"), QStringLiteral("rate"))},
        .firstPageRows = RowsPerPage,
        .laterPageRows = RowsPerPage,
        .letterhead = LetterheadSize::Regular,
        .footer = FooterKind::IndividualDocument,
        .titleStyle = quotationStyle(15, true),
        .headingStyle = quotationStyle(10),
        .cellStyle = quotationStyle(10),
        .frameFactor = 0.81,
        .firstPageAddend = 0,
        .laterPageAddend = 90,
        .fileName = QStringLiteral("quotation.pdf"),
    };
    const PdfTextStyle small = quotationStyle(6, true);
    const PdfBlock particulars = PdfBlock::column({
        PdfBlock::row({PdfBlock::text(QStringLiteral("Customer Details"), quotationStyle(12, true)),
                       PdfBlock::space(270).expanded(),
                       PdfBlock::column({PdfBlock::text(Formatting::displayDate(quotation.printedAt), small),
                                         PdfBlock::rule(0.5, Qt::gray),
                                         PdfBlock::text(QStringLiteral("Quotation Number"), small),
                                         PdfBlock::space(0, 2), PdfBlock::text(quotation.quotNo, small)})
                           .sized(60)})
            .padded(QMarginsF(20, 5, 10, 0)),
        PdfBlock::space(0, 20),
        labelledColumns({{QStringLiteral("Customer Name"), quotation.custName},
                         {QStringLiteral("Customer Address"), quotation.custAddress},
                         {QStringLiteral("Pincode"), quotation.pincode},
                         {QStringLiteral("Customer Mobile"), QStringLiteral("+91 ") + quotation.custMobile}},
                        quotationStyle(10))
            .padded(QMarginsF(20, 0, 10, 0)),
        PdfBlock::text(QStringLiteral("Product Details"), quotationStyle(12, true)).padded(QMarginsF(8, 10, 0, 10)),
    });
    // The finished block is captured by value because the layout outlives this call and its
    // reference to the quotation. The page argument is ignored, so the same particulars stand
    // above the table on whichever page asks for them.
    layout.aboveTable = [particulars](const ListPage &) { return particulars; };
    // The validity period is fixed wording. No end date is calculated from printedAt, so a change
    // of the period is a change of this text only.
    const PdfBlock terms = PdfBlock::column({
        PdfBlock::space(0, 40),
        PdfBlock::text(QStringLiteral("Terms & Conditions"), quotationStyle(5)),
        PdfBlock::space(0, 10),
        PdfBlock::column({PdfBlock::text(QStringLiteral("*  This Quotation is valid for 45 days from the date of quotation. "), quotationStyle(4)),
                          PdfBlock::text(QStringLiteral("*  Payment is due upon receipt of invoice, unless otherwise agreed in writing."), quotationStyle(4)),
                          PdfBlock::text(QStringLiteral("*  Delivery dates are estimates; delays do not constitute a breach of contract."), quotationStyle(4))},
                         5),
    }).padded(QMarginsF(8, 0, 8, 0));
    layout.belowTable = [terms](const ListPage &) { return terms; };
    return layout;
}

// Both parameters are taken by value on purpose: they are copied into the coroutine's frame and
// stay valid while the read is awaited, even if the caller's objects are gone by then.
QCoro::Task<QByteArray> QuotationEntryPDF::_generatePdfWithCopies(PdfPageSetup setup, Particulars quotation)
{
    const ViewEntries rows = co_await fetchViewEntries(itemsPath, QStringLiteral("quotNo"), quotation.quotNo,
                                                       kUnitEntriesRefusal);
    // A failed read becomes an exception carrying the failure text, so whoever awaits the task can
    // tell it from a document. A successful read without records does not stop here and goes on to
    // buildListDocument with an empty list.
    if (!rows.ok())
        throw std::runtime_error(rows.failure.toStdString());
    co_return buildListDocument(layoutFor(quotation), rows.records, setup);
}
