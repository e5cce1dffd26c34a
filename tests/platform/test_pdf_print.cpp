#include "platform/pdf_document.h"
#include "support/test_main.h"
#include "platform/pdf_print.h"
#include "support/pdf_probe.h"
#include "support/ui_helpers.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

namespace {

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
    void cancelledDialogPrintsNothing();
    void emptyBytesOpenNoDialog();
};

void TestPdfPrint::acceptedDialogPrintsEveryPage()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    bool done = false;
    bool printed = false;
    auto run = [&]() -> QCoro::Task<> {
        printed = co_await printPdf(threePages(), nullptr, QStringLiteral("Customer Report"));
        done = true;
    };
    run();
    QPrintDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = ui::openPrintDialog()) != nullptr);
    QCOMPARE(dialog->maxPage(), 3);
    // Without a print server the dialog offers printing to a file; its name field decides where.
    dialog->printer()->setOutputFileName(path);
    if (auto *fileName = dialog->findChild<QLineEdit *>(QStringLiteral("filename")))
        fileName->setText(path);
    dialog->accept();
    QTRY_VERIFY(done);
    QVERIFY(printed);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(PdfProbe(file.readAll()).pageCount(), 3);
}

void TestPdfPrint::cancelledDialogPrintsNothing()
{
    bool done = false;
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
    QVERIFY(done);
    QVERIFY(!printed);
    QVERIFY(!ui::openPrintDialog());
}

CONEDESK_TEST_MAIN(TestPdfPrint)
#include "test_pdf_print.moc"
