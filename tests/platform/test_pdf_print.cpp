/*
 * Prints a small generated PDF both through the print dialog and straight to a QPrinter, and
 * judges the outcome by the returned flag and the file left on disk. The dialog tests start
 * printPdf in a coroutine without awaiting it, work the dialog from the test body, then wait for a
 * flag the coroutine sets last. The data-driven test skips the dialog: it sets up a printer,
 * checks which route printWritesTheDocument picks, and checks that printPdfDocument's output
 * matches that route.
 */
#include "platform/pdf_document.h"
#include "support/test_main.h"
#include "platform/pdf_print.h"
#include "support/pdf_probe.h"
#include "support/ui_helpers.h"

#include <QApplication>
#include <QBuffer>
#include <QPdfDocument>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Thirty rows in one column break over three pages. The page counts of 3 expected below rest on
// that, so a layout change that fits more rows to a page fails them.
QByteArray threePages()
{
    PdfDocument doc;
    PdfTable table;
    table.columns = {{PdfWidth::flex()}};
    for (int i = 0; i < 30; ++i)
        table.rows.append({QStringLiteral("Row %1").arg(i)});
    doc.table(table, {10, 10});
    return doc.toPdf();
}

} // namespace

class TestPdfPrint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void acceptedDialogPrintsEveryPage();
    void aPrintToAFileWritesTheDocumentItself_data();
    void aPrintToAFileWritesTheDocumentItself();
    void cancelledDialogPrintsNothing();
    void emptyBytesOpenNoDialog();
};

void TestPdfPrint::acceptedDialogPrintsEveryPage()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    bool done = false;
    bool printed = false;
    // The coroutine reaches its captures through the closure, so the lambda is kept in a named
    // variable rather than called as a temporary, which would be gone before the coroutine
    // resumes.
    auto run = [&]() -> QCoro::Task<> {
        printed = co_await printPdf(threePages(), nullptr, QStringLiteral("Customer Report"));
        done = true;
    };
    run();
    QPrintDialog *dialog = nullptr;
    // The macro runs the event loop between attempts, and the assignment inside the condition
    // keeps the pointer from the attempt that succeeded.
    QTRY_VERIFY((dialog = ui::openPrintDialog()) != nullptr);
    QCOMPARE(dialog->maxPage(), 3);
    // Without a print server the dialog offers printing to a file; its name field decides where.
    dialog->printer()->setOutputFileName(path);
    if (auto *fileName = dialog->findChild<QLineEdit *>(QStringLiteral("filename")))
        fileName->setText(path);
    dialog->accept();
    // The flag is set after the result, so once it is true the value of printed is final.
    QTRY_VERIFY(done);
    QVERIFY(printed);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const PdfProbe written(file.readAll());
    QCOMPARE(written.pageCount(), 3);
    // The file is the document, its text searchable, not pictures of its pages.
    QVERIFY2(written.contains(0, QStringLiteral("Row 0")), qPrintable(written.text(0)));
}

void TestPdfPrint::aPrintToAFileWritesTheDocumentItself_data()
{
    QTest::addColumn<bool>("toFile");
    QTest::addColumn<int>("fromPage");
    QTest::addColumn<int>("toPage");
    QTest::addColumn<bool>("theDocument");
    QTest::newRow("every page to a file") << true << 0 << 0 << true;
    // Pages 2 to 2 give 2 - 2 + 1 = 1 page in the output.
    QTest::newRow("a page range to a file") << true << 2 << 2 << false;
    QTest::newRow("to the printer") << false << 0 << 0 << false;
}

// A print to a PDF file of every page writes the document's own bytes; a range of its pages is painted from their
// pictures, as a printer takes them.
void TestPdfPrint::aPrintToAFileWritesTheDocumentItself()
{
    QFETCH(bool, toFile);
    QFETCH(int, fromPage);
    QFETCH(int, toPage);
    QFETCH(bool, theDocument);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(toFile ? QPrinter::PdfFormat : QPrinter::NativeFormat);
    if (toFile)
        printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    // A fromPage of 0 leaves the printer's range untouched, which means every page.
    if (fromPage > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(fromPage, toPage);
    }
    QCOMPARE(printWritesTheDocument(printer), theDocument);
    // The printer row ends after the decision, so the test sends nothing to a real printer.
    if (!toFile)
        return;

    const QByteArray pdf = threePages();
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    QVERIFY(printPdfDocument(pdf, document, printer));
    QFile file(printer.outputFileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QCOMPARE(written == pdf, theDocument);
    const PdfProbe probe(written);
    QCOMPARE(probe.pageCount(), theDocument ? 3 : toPage - fromPage + 1);
    QCOMPARE(probe.text(0).contains(QLatin1String("Row")), theDocument);
}

void TestPdfPrint::cancelledDialogPrintsNothing()
{
    bool done = false;
    // Starts as true so that the final false can only come from printPdf.
    bool printed = true;
    auto run = [&]() -> QCoro::Task<> {
        printed = co_await printPdf(threePages());
        done = true;
    };
    run();
    QPrintDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = ui::openPrintDialog()) != nullptr);
    dialog->reject();
    QTRY_VERIFY(done);
    QVERIFY(!printed);
}

void TestPdfPrint::emptyBytesOpenNoDialog()
{
    bool done = false;
    bool printed = true;
    auto run = [&]() -> QCoro::Task<> {
        printed = co_await printPdf(QByteArray());
        done = true;
    };
    run();
    // A plain check without waiting: empty bytes must finish the coroutine before run() returns,
    // with no suspension on a dialog.
    QVERIFY(done);
    QVERIFY(!printed);
    QVERIFY(!ui::openPrintDialog());
}

CONEDESK_TEST_MAIN(TestPdfPrint)
#include "test_pdf_print.moc"
