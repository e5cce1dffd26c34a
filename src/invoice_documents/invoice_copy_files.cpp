/*
 * Builds small PDF files of placeholder pages and saves them under fixed names.
 * `startInvoiceCopyFiles` starts one coroutine per copy; each takes the fonts on the calling
 * thread, builds the bytes on a pool thread, and comes back to write the file. Failures travel as
 * exceptions up to `generateToConsole`, which prints them.
 */
#include "invoice_documents/invoice_copy_files.h"

#include "platform/console.h"
#include "platform/pdf_document.h"
#include "shell/app_services.h"

#include <QCoroSignal>
#include <QFutureWatcher>
#include <QSaveFile>
#include <QtConcurrent>

#include <stdexcept>

namespace {

constexpr int linesPerPage = 20;
// At 20 lines a page this gives 20 body pages, 22 with header and footer.
constexpr int testLineCount = 400;

[[noreturn]] void failCopyFile(const QString &message)
{
    // The text is stored as UTF-8, so a catcher has to read `what()` back as UTF-8.
    throw std::runtime_error(message.toStdString());
}

PdfBlock centred(const QString &text, qreal size)
{
    PdfTextStyle style;
    style.size = size;
    style.align = Qt::AlignHCenter;
    return PdfBlock::text(text, style).aligned(Qt::AlignCenter);
}

// Catches here because the caller drops the task, and an exception left in a dropped task would go
// unnoticed.
QCoro::Task<> generateToConsole(int lineCount, int copyNumber)
{
    try {
        co_await generatePDF(lineCount, copyNumber);
    } catch (const std::exception &e) {
        console(QString::fromUtf8(e.what()));
    }
}

} // namespace

QString invoiceCopyFileName(int copyNumber)
{
    // Only these three names are ever written: a file name is never made from what a caller passes.
    static const QString names[] = {QStringLiteral("invoice_triplet_copy_1.pdf"),
                                    QStringLiteral("invoice_triplet_copy_2.pdf"),
                                    QStringLiteral("invoice_triplet_copy_3.pdf")};
    // The range test comes before the index: copy 3 reads `names[2]`, while 0 and 4 give the empty
    // name.
    return copyNumber >= 1 && copyNumber <= 3 ? names[copyNumber - 1] : QString();
}

QByteArray buildInvoiceCopy(int lineCount, int copyNumber, const PdfFontTable &fonts)
{
    PdfDocument doc(PdfPageSetup::a4(), fonts);
    const QRectF page(QPointF(0, 0), PdfPageSetup::a4().contentSize());
    const QString copy = QString::number(copyNumber);
    doc.place(centred(QStringLiteral("Page ") + copy + QStringLiteral(" Header"), 14), page);
    // The division is done in floating point so that a part-filled page counts: 41 lines give 2.05
    // and so three pages, 40 give two, and 0 gives none.
    for (int i = 0; i < lineCount / double(linesPerPage); ++i) {
        doc.newPage();
        doc.place(centred(QStringLiteral("Line ") + QString::number(i + 1) + QStringLiteral(" Content for Copy ") + copy,
                          12),
                  page);
    }
    doc.newPage();
    doc.place(centred(QStringLiteral("Page ") + copy + QStringLiteral(" Footer"), 14), page);
    return doc.toPdf();
}

QCoro::Task<> generatePDF(int lineCount, int copyNumber)
{
    const QString fileName = invoiceCopyFileName(copyNumber);
    if (fileName.isEmpty())
        failCopyFile(QStringLiteral("There is no invoice copy ") + QString::number(copyNumber));
    // Collected before the worker starts and copied into it, so the worker never calls the font
    // provider.
    const PdfFontTable fonts = PdfFontTable::from(fontProvider());
    QFutureWatcher<QByteArray> watcher;
    watcher.setFuture(QtConcurrent::run([lineCount, copyNumber, fonts] { return buildInvoiceCopy(lineCount, copyNumber, fonts); }));
    // Waits only while the build is pending; `result()` below then returns without blocking the
    // window.
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QFutureWatcher<QByteArray>::finished);
    const QByteArray pdf = watcher.result();
    if (pdf.isEmpty())
        failCopyFile(QStringLiteral("The invoice copy could not be built"));
    // A relative name: the file lies in the working directory, and a file of that name is replaced whole.
    QSaveFile file(fileName);
    // The order matters: `commit` puts the new file in place only after a complete write. If a
    // step fails, a file already there under that name is left as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        failCopyFile(file.errorString());
    console(QStringLiteral("PDF for copy ") + QString::number(copyNumber) + QStringLiteral(" created successfully"));
}

void startInvoiceCopyFiles()
{
    for (int copy = 1; copy <= 3; ++copy)
        generateToConsole(testLineCount, copy);
}
