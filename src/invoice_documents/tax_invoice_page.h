#pragma once

#include "invoice_documents/invoice_records.h"
#include "platform/pdf_context.h"
#include "platform/system_settings.h"
#include "shell/letterhead.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The pages of a sales invoice as the firms print it. One page builder serves both firms (their particulars and tax
// labels come from the settings) and both documents: the tax invoice, three copies ("Original Invoice",
// "Duplicate Invoice", "Triplicate Invoice") of 22-row pages with the rows of a page gathered by item group; and
// the one-copy preview of 20-row pages in the order saved, set smaller. Every page is one fixed A4 page: the
// letterhead, the firm's GSTIN, the framed party, invoice and reference lines with the item table, and on the last
// page of a copy the closing block with the amount in words, the bank, the terms, the tax and the signature.

// What the invoice prints of the sale; all texts as the sales entry saved them.
struct InvoiceParty
{
    QString custName;
    QString custAddress;
    QString pincode;
    QString custMobile;
    QString gstin;
    QString invoiceNo;
    QString date;  // year-month-day, optionally with a time: printed as "dd-MM-yyyy"
    QString transportNo;
};

enum class InvoiceLayout { TaxInvoice, Preview };

// The figures of one build, read and computed afresh each time.
struct InvoiceContent
{
    QList<Row> rows;
    QString referenceText;
    InvoiceRecords::InvoiceTotals totals;
    QString words;  // the amount in words, without " only"
};

// Reads the invoice's rows and references, sums them and words the grand total (the console lines of the totals
// and the references included). Throws InvoiceRecords::LoadFailure when a read fails.
QCoro::Task<InvoiceContent> loadInvoiceContent(QString invoiceNo);

// Everything one document needs, as values: it may be built in any thread.
struct InvoiceDocumentJob
{
    InvoiceLayout layout = InvoiceLayout::TaxInvoice;
    Firm firm = Firm::First;
    FirmParticulars particulars;
    CommonParticulars common;
    LetterheadAssets assets;
    PdfFontTable fonts;
    InvoiceParty party;
    InvoiceContent content;

    // The PDF; a document without rows has no pages. Throws std::runtime_error for a date that cannot be read.
    QByteArray build() const;
};

// Takes the firm's particulars, the logos and the display face on the window's thread; throws std::runtime_error
// ("Unable to load asset: " and the file) when a logo or the display face cannot be loaded.
InvoiceDocumentJob prepareInvoiceDocument(InvoiceLayout layout, Firm firm, InvoiceParty party, InvoiceContent content);

// Builds the job off the window's thread and hands back its bytes; rethrows the build's failure.
QCoro::Task<QByteArray> buildInvoiceDocument(InvoiceDocumentJob job);
