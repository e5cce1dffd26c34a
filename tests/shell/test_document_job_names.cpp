/*
 * Builds document widgets from a table of factories and compares the job name held by each one's
 * preview with the shared default. A second test follows one document further, through its
 * finished PDF to the printer of the print dialog. Both push the widget onto the navigator of the
 * screen fixture, which is started before each row and stopped after it. The name is thus checked
 * where the preview keeps it and where the printer receives it.
 */
#include "balances/balance_documents.h"
#include "challans/challan_documents.h"
#include "platform/pdf_preview.h"
#include "platform/pdf_print.h"
#include "production_reports/production_report_documents.h"
#include "purchase_returns/purchase_return_document.h"
#include "purchase_returns/raw_material_documents.h"
#include "sales_returns/sales_return_documents.h"
#include "sales_returns/sales_return_individual_report_pdf_view.h"
#include "kit/list_document.h"
#include "kit/looked_up_document.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPrintDialog>
#include <QPrinter>
#include <QtTest>

#include <functional>

namespace {

// The documents have one of two bases, each with its own preview(), so the casts are tried in
// turn. A widget of neither kind gives null, which the caller must check before using the result.
PdfPreview *previewOf(QWidget *document)
{
    if (auto *list = qobject_cast<ListDocument *>(document))
        return list->preview();
    if (auto *lookedUp = qobject_cast<LookedUpDocument *>(document))
        return lookedUp->preview();
    return nullptr;
}

using Make = std::function<QWidget *()>;

} // namespace

// Lets a factory travel through a QTest data column. The macro specialises a Qt template, so it
// stands at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Make)

// The documents of the purchase returns and raw material, the challans, the sales returns and damage, the balances
// and the production reports print under the print dialog's own job name, "Document", whatever their title.
class TestDocumentJobNames : public QObject, private ScreenFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY2(startScreens(), qPrintable(server->errorString())); }
    void cleanup()
    {
        // A check that fails midway returns before the test's own reject(), so a dialog still open
        // is closed here, before the screens stop.
        if (QPrintDialog *dialog = ui::openPrintDialog())
            dialog->reject();
        stopScreens();
    }

    void printedAsDocument_data()
    {
        QTest::addColumn<Make>("make");
        // The factories run after this function has returned, so they copy the array instead of
        // referring to it. Storing factories rather than widgets also means that a document is
        // built only once init() has started the screens for its row.
        const QJsonArray none;
        QTest::newRow("purchase returns") << Make([=] { return new PreturnOverallReport(none); });
        QTest::newRow("raw material issues") << Make([=] { return new RawMaterialEntriesReportPDF(none); });
        QTest::newRow("raw material stock") << Make([=] { return new RawMaterialReportPdf(none); });
        QTest::newRow("a purchase return") << Make([] { return new PreturnIndividualReport(PurchaseReturnRow{}); });
        QTest::newRow("delivery challans") << Make([=] { return new DcReportPDFView(none); });
        QTest::newRow("hand-bill challans") << Make([=] { return new HandbilldcReportPDF(none); });
        QTest::newRow("a delivery challan") << Make([] { return new dcIndividualPDFView(ChallanValues{}); });
        QTest::newRow("a delivery challan, from its report")
            << Make([] { return new dcIndividualReportPDFView(ChallanValues{}); });
        QTest::newRow("a hand-bill challan") << Make([] { return new HandbilldcIndividualPDFView(ChallanValues{}); });
        QTest::newRow("sales returns") << Make([=] { return new SalesReturnReportPDF(none); });
        QTest::newRow("damage") << Make([=] { return new DamageReportPdf(none); });
        QTest::newRow("a sales return") << Make([] { return new SalesReturnIndividualReportPDFView(SalesReturnLine{}); });
        QTest::newRow("sales balances") << Make([=] { return new BalanaceSheetPDF(none); });
        QTest::newRow("purchase balances") << Make([=] { return new purchaseBalanaceSheetPDF(none); });
        QTest::newRow("winding") << Make([=] { return new WindingReportPdf(none); });
        QTest::newRow("printing") << Make([=] { return new PrintingReportPdf(none); });
        QTest::newRow("finishing") << Make([=] { return new FinishingReportPdf(none); });
        QTest::newRow("daily work status") << Make([=] { return new Dailyworkstatus_pdf(none); });
        QTest::newRow("stock") << Make([=] { return new StockeportPDF(none); });
        QTest::newRow("machine production") << Make([=] { return new ProductionReportPdf(none); });
        QTest::newRow("printed and unprinted cones") << Make([=] { return new Winding_printing_pdf(none); });
    }
    void printedAsDocument()
    {
        QFETCH(Make, make);
        QWidget *document = make();
        navigator->push(document);
        PdfPreview *preview = previewOf(document);
        QVERIFY(preview);
        QCOMPARE(preview->documentName(), defaultPrintJobName);
    }

    // The name reaches the print dialog's job.
    void theDialogCarriesIt()
    {
        const QJsonArray damage{QJsonObject{{"itemGroup", "CONE"}, {"itemName", "TUBE"}, {"qty", "1"}}};
        auto *document = new DamageReportPdf(damage);
        navigator->push(document);
        // Building goes on while the event loop runs, so printing waits until it has ended and
        // there are bytes to print.
        QTRY_VERIFY(!document->preview()->isBuilding() && !document->preview()->pdf().isEmpty());
        document->preview()->print();
        QPrintDialog *dialog = nullptr;
        // The assignment sits inside the macro so that each retry looks for the dialog again and
        // keeps the pointer once it is found.
        QTRY_VERIFY((dialog = ui::openPrintDialog()) != nullptr);
        QCOMPARE(dialog->printer()->docName(), QStringLiteral("Document"));
        dialog->reject();
    }
};

CONEDESK_TEST_MAIN(TestDocumentJobNames)
#include "test_document_job_names.moc"
