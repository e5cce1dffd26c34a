#include "invoice_documents/tax_invoice.h"

#include "platform/console.h"
#include "platform/pdf_print.h"
#include "records/sales_invoice_line.h"

#include <QPointer>
#include <QWidget>

namespace {

QCoro::Task<> printTaxInvoice(Firm firm, InvoiceParty party, QPointer<QWidget> context)
{
    const QByteArray pdf = co_await generateTaxInvoice(firm, std::move(party));
    if (pdf == PdfDocument::pagelessPdf()) {
        console(QStringLiteral("The tax invoice has no pages: nothing to print"));
        co_return;
    }
    // Handed over: the dialog answers on its own, and the routine ends here.
    printPdf(pdf, context.data(), defaultPrintJobName);
}

// A coroutine nobody awaits ends here with its failure written out, so that nothing escapes it.
QCoro::Task<> runToConsole(Firm firm, InvoiceParty party, QPointer<QWidget> context)
{
    try {
        co_await printTaxInvoice(firm, std::move(party), context);
    } catch (const std::exception &e) {
        console(QString::fromUtf8(e.what()));
    }
}

} // namespace

QCoro::Task<QByteArray> generateTaxInvoice(Firm firm, InvoiceParty party)
{
    // The logos and the display face first: a document that cannot be printed properly reads nothing.
    const QString invoiceNo = party.invoiceNo;
    InvoiceDocumentJob job = prepareInvoiceDocument(InvoiceLayout::TaxInvoice, firm, std::move(party), {});
    job.content = co_await loadInvoiceContent(invoiceNo);
    co_return co_await buildInvoiceDocument(std::move(job));
}

QCoro::Task<> createInvoicePDF(InvoiceParty party, QWidget *context)
{
    return printTaxInvoice(Firm::First, std::move(party), QPointer<QWidget>(context));
}

QCoro::Task<> ZTcreateInvoicePDF(InvoiceParty party, QWidget *context)
{
    return printTaxInvoice(Firm::Second, std::move(party), QPointer<QWidget>(context));
}

InvoiceParty taxInvoicePartyOf(const Row &salesRow)
{
    const SalesInvoiceLine line = SalesInvoiceLine::fromRow(salesRow);
    return {line.custName, line.custAddress, line.pincode, line.custMobile,
            line.gstin,    line.invoiceNo,   line.date,    line.transportNo};
}

void startTaxInvoice(Firm firm, InvoiceParty party, QWidget *context)
{
    runToConsole(firm, std::move(party), QPointer<QWidget>(context));
}
