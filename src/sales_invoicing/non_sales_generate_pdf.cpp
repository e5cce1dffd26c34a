#include "sales_invoicing/non_sales_generate_pdf.h"

#include "platform/data_server.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "platform/pdf_document.h"
#include "platform/pdf_preview.h"
#include "platform/pdf_table.h"
#include "shell/app_services.h"
#include "kit/document_page.h"
#include "shell/navigation_actions.h"
#include "records/record_requests.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

PdfTextStyle style(qreal size, bool bold = false, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop)
{
    PdfTextStyle s;
    s.size = size;
    s.bold = bold;
    s.align = align;
    return s;
}

[[noreturn]] void fail(const QString &reason)
{
    throw std::runtime_error(reason.toStdString());
}

// A row value as printed: stored texts only, as they are.
QString textOf(const Row &row, const QString &key)
{
    const QJsonValue value = row.value(key);
    if (!value.isString())
        fail(QStringLiteral("The value \"%1\" of a bill row is not text").arg(key));
    return value.toString();
}

PdfBlock letterhead(const LetterheadAssets &assets)
{
    return createHeader(assets);
}

PdfBlock billBlock(const NonSalesBillHeading &heading, const QString &date, const PdfTable &table)
{
    const QString indent(13, QLatin1Char(' '));
    const PdfBlock dateAndNumber =
        PdfBlock::column({PdfBlock::text(date, style(6, true, Qt::AlignRight)),
                          PdfBlock::text(heading.invoiceNo, style(6, true, Qt::AlignRight))},
                         2);
    const PdfBlock customer = PdfBlock::column({
        PdfBlock::text(QStringLiteral("To"), style(10, true)),
        PdfBlock::text(indent + heading.custName + QLatin1Char(','), style(7)),
        PdfBlock::text(indent + heading.custAddress + QLatin1Char(','), style(7)),
        PdfBlock::text(indent + heading.custMobile + QLatin1Char('.'), style(7)),
    });
    const PdfBlock grandTotal = PdfBlock::row({PdfBlock::space(0).expanded(),
                                               PdfBlock::text(QStringLiteral("Grand Total"), style(8)),
                                               PdfBlock::space(10),
                                               PdfBlock::text(QStringLiteral("    ") + heading.grandTotal, style(8))
                                                   .padded(2)
                                                   .framed(0.5),
                                               PdfBlock::space(21)});
    return PdfBlock::column({dateAndNumber, customer, PdfBlock::space(0, 6), PdfBlock::table(table),
                             PdfBlock::space(0, 6), grandTotal},
                            2);
}

PdfTable itemTable(const QList<QStringList> &rows)
{
    PdfTable table;
    for (int column = 0; column < 5; ++column)
        table.columns << PdfColumn{PdfWidth::flex(column == 1 ? 2 : 1), Qt::AlignHCenter};
    table.header = {{QStringLiteral("  S.No  "), QStringLiteral("  Product Name "), QStringLiteral("Quantity"),
                     QStringLiteral("Rate"), QStringLiteral("Total")}};
    table.rows = rows;
    table.headerStyle = style(7, true);
    table.cellStyle = style(6);
    table.padding = 3;
    return table;
}

} // namespace

namespace NonSalesBill {

QByteArray build(const NonSalesBillHeading &heading, const QList<Row> &rows, const LetterheadAssets &assets,
                 const QDateTime &builtAt)
{
    const std::optional<QDateTime> saleDate = Formatting::parseIsoDateTime(heading.saleDate);
    if (!saleDate)
        fail(QStringLiteral("The sale date \"%1\" does not read as a date").arg(heading.saleDate));
    const QString date = saleDate->toLocalTime().toString(QStringLiteral("dd-MM-yyyy"));

    QList<QStringList> cells;
    for (const Row &row : rows)
        cells << QStringList{QString(), textOf(row, QStringLiteral("prodName")), textOf(row, QStringLiteral("qty")),
                             textOf(row, QStringLiteral("rate")), textOf(row, QStringLiteral("total"))};
    if (cells.isEmpty())
        fail(QStringLiteral("No rows are stored for the invoice %1").arg(heading.invoiceNo));

    // Whatever format the preview offers, the bill is A4 with 2 cm margins.
    PdfDocument document(PdfPageSetup::a4(), &fontProvider());
    document.setTitle(heading.invoiceNo);
    document.setFooter([](int page, int pages) {
        return PdfBlock::text(QStringLiteral("Page %1 of %2").arg(page).arg(pages), style(5, false, Qt::AlignRight))
            .padded(QMarginsF(0, 0, 7, 0));
    });
    const PdfBlock header = letterhead(assets);
    const PdfBlock notes = PdfBlock::column({
        PdfBlock::text(QStringLiteral("Once Product Sold,can't take return back."), style(7)),
        PdfBlock::text(QStringLiteral("Computer generated copy,Signature is not needed."), style(7)),
        PdfBlock::space(0, 20),
        PdfBlock::text(builtAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), style(5)),
    }).padded(QMarginsF(7, 0, 0, 0));

    for (int start = 0; start < cells.size(); start += rowsPerPage) {
        if (start > 0)
            document.newPage();
        QList<QStringList> page = cells.mid(start, rowsPerPage);
        // The numbers start at 1 on every page.
        for (int line = 0; line < page.size(); ++line)
            page[line][0] = QString::number(line + 1);
        document.add(header);
        document.add(PdfBlock::rule());
        document.space(6);
        document.add(billBlock(heading, date, itemTable(page)));
        document.space(20);
        document.add(notes);
    }
    const QByteArray pdf = document.toPdf();
    if (pdf.isEmpty())
        fail(QStringLiteral("The bill could not be written"));
    return pdf;
}

} // namespace NonSalesBill

NonSalesGeneratePDF::NonSalesGeneratePDF(QString invoiceNo, QString custName, QString custAddress,
                                         QString custMobile, QString saleDate, QString grandTotal, QWidget *parent)
    : QWidget(parent)
    , m_heading{std::move(invoiceNo), std::move(custName), std::move(custAddress),
                std::move(custMobile), std::move(saleDate), std::move(grandTotal)}
{
    PdfPreviewOptions options;
    options.allowLandscape = false;
    options.fileName = QStringLiteral("non_sales_bill.pdf");
    options.documentName = title;
    QPointer<NonSalesGeneratePDF> self = this;
    m_preview = new PdfPreview(PdfPreview::AsyncBuild([self](PdfPageSetup) -> QCoro::Task<QByteArray> {
                                   if (!self)
                                       co_return QByteArray();
                                   co_return co_await self->_generatePdfWithCopies();
                               }),
                               options);

    // The bill never goes back to the entry that raised it: a new, empty entry opens above it.
    fillDocumentPage(this, title, m_preview,
                     [this] { openRoute(this, QStringLiteral("non_order_entry_sales")); });
}

QCoro::Task<QList<Row>> NonSalesGeneratePDF::fetchUnitEntries(QString invoiceNo)
{
    const RequestQuery query(QStringLiteral("invoiceNo"), invoiceNo);
    const HttpReply reply = co_await Records::get(QStringLiteral("nonsales_item_view"), query);
    const QString failed = QStringLiteral("Failed to load unit entries: ");
    if (reply.status == 0)
        throw std::runtime_error((failed + reply.error).toStdString());
    if (!reply.ok())
        throw std::runtime_error(
            (failed + QStringLiteral("Error loading unit entries: ") + QString::number(reply.status)).toStdString());
    const QJsonDocument document = reply.json();
    if (!document.isArray())
        throw std::runtime_error((failed + QStringLiteral("the answer is not a list of records")).toStdString());
    QList<Row> rows;
    for (const QJsonValue &value : document.array()) {
        if (!value.isObject())
            throw std::runtime_error((failed + QStringLiteral("the answer is not a list of records")).toStdString());
        rows << value.toObject();
    }
    co_return rows;
}

QCoro::Task<QByteArray> NonSalesGeneratePDF::_generatePdfWithCopies()
{
    // Everything read from this screen is copied before the request: the page may close while it runs.
    const NonSalesBillHeading heading = m_heading;
    const LetterheadAssets assets = LetterheadAssets::load();
    const QList<Row> rows = co_await fetchUnitEntries(heading.invoiceNo);
    co_return NonSalesBill::build(heading, rows, assets);
}
