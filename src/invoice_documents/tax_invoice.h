#pragma once

#include "invoice_documents/tax_invoice_page.h"

#include <QByteArray>
#include <QCoroTask>

class QWidget;

// The GST tax invoice of a saved sales invoice, in Original, Duplicate and Triplicate copies, straight to the print
// dialog. It reads the invoice from the data server afresh on every call, shows nothing on screen and writes
// nothing to the server.

// Reads the invoice, sums and words it and lays out the firm's three copies: the PDF. Throws
// InvoiceRecords::LoadFailure when a read fails, std::runtime_error for a missing asset or an unreadable date.
QCoro::Task<QByteArray> generateTaxInvoice(Firm firm, InvoiceParty party);

// The first firm's and the second firm's invoice: generates it and opens the print dialog (job "Document", A4)
// over the context, without waiting for the dialog's answer. An invoice without rows has no pages: no dialog
// opens and the console says so. Throws as generateTaxInvoice does.
QCoro::Task<> createInvoicePDF(InvoiceParty party, QWidget *context = nullptr);
QCoro::Task<> ZTcreateInvoicePDF(InvoiceParty party, QWidget *context = nullptr);

// The values a sales report row gives the tax invoice: its fields of the same names, each in its text form (the
// mobile number the server answers as a number included).
InvoiceParty taxInvoicePartyOf(const Row &salesRow);

// How the preview's print icon and the sales report's tax invoice action start the firm's routine: at once, without
// waiting for it; a failure only reaches the console. The sales report always prints the first firm's invoice.
void startTaxInvoice(Firm firm, InvoiceParty party, QWidget *context = nullptr);
