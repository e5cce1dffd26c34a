#pragma once

#include "platform/pdf_page_setup.h"
#include "sales_invoicing/sales_invoice_view.h"
#include "kit/list_document.h"
#include "kit/looked_up_document.h"

#include "kit/line_arithmetic.h"

#include <QCoroTask>
#include <QJsonArray>

// The figures of an invoice's printed report, from its item rows.
namespace SalesInvoiceReportRules {
struct Sums
{
    double quantity = 0; // of "qty"
    ExactAmount amount;  // of "amt", summed as the decimals the rows hold
    ExactAmount tax;     // of "amtGST", likewise
};
// A value of a row as a number: a JSON number, or text that reads as one; anything else (absent, blank, "x")
// counts 0, so one malformed row does not keep the invoice from printing.
double amountOf(const QJsonValue &value);
// The sums of every row of the invoice, the same on every page.
Sums sums(const QJsonArray &rows);
// The quantity box: the sum without decimals, then two blanks ("15  ").
QString quantityText(double quantity);
// The layout of one build: the particulars and the totals line belong to this invoice. Throws when the invoice
// has no number or its date does not read.
ListLayout layoutFor(const SalesInvoiceParticulars &invoice, const Sums &sums);
} // namespace SalesInvoiceReportRules

// The printed report of one saved sales invoice: the customer's particulars, the invoice's date, number and order,
// its item rows 10 on the first page and 15 on each later one, numbered on over the pages, and the whole
// invoice's totals on every page. The rows are read from the data server at every build; it writes nothing.
class SalesIndividualReportPDFView : public LookedUpDocument
{
    Q_OBJECT
public:
    static constexpr int firstPageRows = 10;
    static constexpr int laterPageRows = 15;

    explicit SalesIndividualReportPDFView(SalesInvoiceParticulars invoice, QWidget *parent = nullptr);

    // Reads the rows and builds the document; throws the look-up's failure.
    static QCoro::Task<QByteArray> _generatePdfWithCopies(PdfPageSetup setup, SalesInvoiceParticulars invoice);

    const SalesInvoiceParticulars &invoice() const { return m_invoice; }

private:
    SalesInvoiceParticulars m_invoice;
};
