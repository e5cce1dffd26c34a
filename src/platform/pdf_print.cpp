#include "platform/pdf_print.h"

#include "platform/signal_or_gone.h"

#include <QBuffer>
#include <QCoroSignal>
#include <QSaveFile>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

namespace {
// Rendering at the printer's own resolution (often 1200 dpi) would need hundreds of megabytes per page.
constexpr qreal maxRenderDpi = 300;
} // namespace

bool renderPdfPages(QPdfDocument &document, QPrinter &printer)
{
    const int pageCount = document.pageCount();
    if (pageCount <= 0)
        return false;
    const int from = printer.fromPage() > 0 ? qBound(0, printer.fromPage() - 1, pageCount - 1) : 0;
    const int to = printer.toPage() > 0 ? qBound(from, printer.toPage() - 1, pageCount - 1) : pageCount - 1;
    printer.setFullPage(true);
    const qreal dpi = qMin<qreal>(printer.resolution(), maxRenderDpi);

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int page = from; page <= to; ++page) {
        if (page > from)
            printer.newPage();
        const QSizeF points = document.pagePointSize(page);
        const QImage image = document.render(page, (points * dpi / 72.0).toSize());
        const QRectF paper = painter.viewport();
        QSizeF target = points * printer.resolution() / 72.0;
        target.scale(paper.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(paper.topLeft(), target), image);
    }
    return painter.end();
}

bool printWritesTheDocument(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()
        && printer.printRange() == QPrinter::AllPages;
}

bool printPdfDocument(const QByteArray &pdf, QPdfDocument &document, QPrinter &printer)
{
    if (!printWritesTheDocument(printer))
        return renderPdfPages(document, printer);
    QSaveFile file(printer.outputFileName());
    return file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() && file.commit();
}

QCoro::Task<bool> printPdf(QByteArray pdf, QWidget *parent, QString documentName)
{
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.pageCount() <= 0)
        co_return false;

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    const QSizeF firstPage = document.pagePointSize(0);
    printer.setPageOrientation(firstPage.width() > firstPage.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    const QSizeF portrait = firstPage.width() > firstPage.height() ? firstPage.transposed() : firstPage;
    printer.setPageSize(QPageSize(portrait, QPageSize::Point));

    QPointer<QPrintDialog> dialog = new QPrintDialog(&printer, parent);
    dialog->setWindowTitle(QStringLiteral("Print"));
    dialog->setMinMax(1, document.pageCount());
    dialog->open();
    const std::optional<int> result = co_await signalOrGone<int>(dialog.data(), &QDialog::finished);
    if (!result || !dialog)
        co_return false;
    dialog->deleteLater();
    if (*result != QDialog::Accepted)
        co_return false;
    co_return printPdfDocument(pdf, document, printer);
}
