/*
 * Builds the printed report of one invoice: it fetches the item rows by invoice number, sums them,
 * describes the pages as a ListLayout and passes layout and rows to buildListDocument. The
 * customer block and the totals line are prepared once and repeated through callbacks on the
 * pages. Quantity, amount and tax are summed from the rows, while the grand total is printed as it
 * was handed in. Problems are raised as exceptions, so a build either yields a whole document or
 * none.
 */
#include "sales_invoicing/sales_invoice_report_pdf.h"

#include "platform/formatting.h"
#include "records/record_keys.h"
#include "kit/view_state.h"

#include <QJsonObject>

#include <cmath>
#include <stdexcept>
#include <utility>

using ListStyles::crimson;
using ListStyles::crimsonSemiBold;

namespace {

// Marked noreturn because callers carry on as if their check had passed, for example by using the
// parsed date straight after it.
[[noreturn]] void failInvoiceReport(const QString &reason)
{
    throw std::runtime_error(reason.toStdString());
}

// Label, ":" and value columns, 3 points between lines.
PdfBlock invoiceParticularsColumns(const QList<std::pair<QString, QString>> &lines, const PdfTextStyle &style)
{
    // The three lists grow together, one entry per line, and then stand side by side as columns.
    // That keeps the colons under one another whatever the length of the labels.
    QList<PdfBlock> labels, colons, values;
    for (const auto &[label, value] : lines) {
        labels.append(PdfBlock::text(label, style));
        colons.append(PdfBlock::text(QStringLiteral(":"), style));
        values.append(PdfBlock::text(value, style).sized(170));
    }
    return PdfBlock::row({PdfBlock::column(labels, 3), PdfBlock::space(4), PdfBlock::column(colons, 3),
                          PdfBlock::space(4), PdfBlock::column(values, 3)});
}

// One box of the totals line: its figure at the right after a 10 point gap.
PdfBlock totalBox(const QString &figure, qreal width)
{
    // The text is expanded to fill what the gap leaves of the box, so that right alignment puts
    // the figures of differing length against the same edge.
    PdfTextStyle style = crimson(9, false, crimsonSemiBold);
    style.align = Qt::AlignRight | Qt::AlignVCenter;
    return PdfBlock::row({PdfBlock::space(10), PdfBlock::text(figure, style).expanded()})
        .padded(2)
        .sized(width)
        .framed(1);
}

} // namespace

namespace SalesInvoiceReportRules {

double amountOf(const QJsonValue &value)
{
    if (value.isDouble())
        return std::isfinite(value.toDouble()) ? value.toDouble() : 0;
    if (!value.isString())
        return 0;
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0;
}

Sums sums(const QJsonArray &rows)
{
    Sums sums;
    for (const QJsonValue &value : rows) {
        // A record that is not an object turns into an empty one here and adds 0 to the quantity.
        // Amount and tax are gathered as exact decimals, because adding many doubles could shift
        // the last printed digit; the quantity is rounded to a whole number anyway.
        const QJsonObject row = value.toObject();
        sums.tax.add(LineArithmetic::exactOf(row.value(RecordKeys::amtGST)));
        sums.amount.add(LineArithmetic::exactOf(row.value(RecordKeys::amt)));
        sums.quantity += amountOf(row.value(RecordKeys::qty));
    }
    return sums;
}

QString quantityText(double quantity)
{
    // std::round takes halves away from zero, so 14.5 prints as 15. A sum such as -0.4 rounds to
    // negative zero, which would print with a minus sign; it compares equal to 0 and is replaced
    // by plain 0.0.
    const double whole = std::round(quantity);
    return QString::number(whole == 0 ? 0.0 : whole, 'f', 0) + QStringLiteral("  ");
}

ListLayout layoutFor(const SalesInvoiceParticulars &invoice, const Sums &sums)
{
    if (invoice.invoiceNo.isEmpty())
        failInvoiceReport(QStringLiteral("The invoice has no number"));
    QString date;
    // An empty date is allowed and prints as a blank, while a date that is given but does not
    // parse stops the report. The day is taken in local time: a stamp of 20:00 UTC prints as the
    // following day in a zone five hours ahead.
    if (!invoice.date.isEmpty()) {
        const std::optional<QDateTime> when = Formatting::parseIsoDateTime(invoice.date);
        if (!when)
            failInvoiceReport(QStringLiteral("Invalid date format: ") + invoice.date);
        date = Formatting::displayDate(when->toLocalTime());
    }

    ListLayout layout{
        .pageTitle = QStringLiteral("Sales Report PDF"),
        .documentTitle = QStringLiteral("Sales Report"),
        .columns = {ListColumn::serial(QStringLiteral("S.No")),
                    ListColumn::text(QStringLiteral("Item Group"), RecordKeys::itemGroup),
                    ListColumn::text(QStringLiteral("Item Name"), RecordKeys::itemName),
                    ListColumn::text(QStringLiteral("Rate/Cone"), RecordKeys::rate),
                    ListColumn::text(QStringLiteral("Quantity"), RecordKeys::qty),
                    ListColumn::text(QStringLiteral("Amount"), RecordKeys::amt),
                    // The column is headed as the rate, but it has always shown each row's tax amount.
                    ListColumn::text(QStringLiteral("GST(%)"), RecordKeys::amtGST),
                    ListColumn::text(QStringLiteral("Total"), RecordKeys::total)},
        .firstPageRows = SalesIndividualReportPDFView::firstPageRows,
        .laterPageRows = SalesIndividualReportPDFView::laterPageRows,
        .letterhead = LetterheadSize::Regular,
        .footer = FooterKind::IndividualDocument,
        .needsCrimsonText = true,
        .titleStyle = crimson(12, true),
        .headingStyle = crimson(9, true),
        .cellStyle = crimson(9, false, crimsonSemiBold),
        .frameFactor = 0.8,
        .firstPageAddend = 0,
        .laterPageAddend = 80,
        .fileName = QStringLiteral("sales_invoice_report.pdf"),
    };

    const PdfTextStyle text = crimson(9, false, crimsonSemiBold);
    const PdfTextStyle small = crimson(7, false, crimsonSemiBold);
    const PdfTextStyle heading = crimson(12, true, crimsonSemiBold);
    const QList<std::pair<QString, QString>> customer{
        {QStringLiteral("Customer Code"), invoice.custCode},
        {QStringLiteral("Customer/Company Name"), invoice.custName},
        {QStringLiteral("Customer Address"), invoice.custAddress},
        {QStringLiteral("Customer Pincode"), invoice.pincode},
        {QStringLiteral("Customer Mobile"), invoice.custMobile},
        {QStringLiteral("Transport No"), invoice.transportNo},
    };
    const PdfBlock left = PdfBlock::column({
        PdfBlock::text(QStringLiteral("Customer Details"), heading).padded(QMarginsF(0, 10, 0, 10)),
        invoiceParticularsColumns(customer, text).padded(QMarginsF(20, 0, 0, 0)),
    });
    const PdfBlock right = PdfBlock::column(
        {PdfBlock::text(QStringLiteral("Date            ") + date, small),
         PdfBlock::text(QStringLiteral("Invoice No  ") + QLatin1Char(' ') + invoice.invoiceNo + QStringLiteral("     "), small),
         PdfBlock::text(QStringLiteral("OrderNo     ") + invoice.orderNo, small)},
        3);
    const PdfBlock particulars = PdfBlock::column({
        PdfBlock::row({left, PdfBlock::space(0).expanded(), right.padded(QMarginsF(0, 10, 10, 0))}),
        PdfBlock::text(QStringLiteral("Product Details"), heading).padded(QMarginsF(20, 10, 0, 10)),
    });
    // The block is captured by value because the layout is returned and its callbacks run after
    // the locals here are gone. The page argument is ignored, so the particulars do not vary from
    // page to page.
    layout.aboveTable = [particulars](const ListPage &) { return particulars; };

    // The whole invoice's figures on every page; the grand total as the report line holds it, not added up here.
    const PdfBlock totals =
        PdfBlock::row({PdfBlock::space(0).expanded(), PdfBlock::text(QStringLiteral("Total"), crimson(9, false)),
                       PdfBlock::space(10), totalBox(quantityText(sums.quantity), 50),
                       totalBox(LineArithmetic::amountText(sums.amount), 75), totalBox(LineArithmetic::amountText(sums.tax), 75),
                       totalBox(QStringLiteral("    ") + invoice.grandTotal, 85)})
            .padded(QMarginsF(0, 10, 21, 0));
    layout.belowTable = [totals](const ListPage &) { return totals; };
    return layout;
}

} // namespace SalesInvoiceReportRules

// The base is initialised before m_invoice, so the lambda takes its copy while the parameter still
// holds its values, and the move comes afterwards. Swapping the roles would leave the builder with
// an emptied invoice.
SalesIndividualReportPDFView::SalesIndividualReportPDFView(SalesInvoiceParticulars invoice, QWidget *parent)
    : LookedUpDocument(QStringLiteral("Sales Report PDF"), QStringLiteral("sales_invoice_report.pdf"),
                       [invoice](PdfPageSetup setup) { return _generatePdfWithCopies(setup, invoice); }, parent)
    , m_invoice(std::move(invoice))
{
}

// The parameters are taken by value so that the coroutine owns them while it is suspended in the
// look-up, even if the caller's objects are gone by then.
QCoro::Task<QByteArray> SalesIndividualReportPDFView::_generatePdfWithCopies(PdfPageSetup setup,
                                                                           SalesInvoiceParticulars invoice)
{
    // Checked ahead of the look-up, so no request goes out with an empty key. layoutFor makes the
    // same check for callers that reach it directly.
    if (invoice.invoiceNo.isEmpty())
        failInvoiceReport(QStringLiteral("The invoice has no number"));
    const ViewEntries rows =
        co_await fetchViewEntries(SalesInvoiceLookUps::rowsPath, SalesInvoiceLookUps::invoiceKey, invoice.invoiceNo,
                                  kUnitEntriesRefusal);
    // Thrown inside a coroutine, the exception is kept in the task and surfaces where the task is
    // awaited.
    if (!rows.ok())
        throw std::runtime_error(rows.failure.toStdString());
    // Totals and table are made from the same fetched records, so they agree with each other
    // within one build.
    const ListLayout layout = SalesInvoiceReportRules::layoutFor(invoice, SalesInvoiceReportRules::sums(rows.records));
    co_return buildListDocument(layout, rows.records, setup);
}
