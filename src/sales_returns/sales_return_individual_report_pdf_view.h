#pragma once

#include "platform/pdf_page_setup.h"
#include "sales_returns/sales_return_individual_report.h"
#include "sales_returns/sales_return_loader.h"
#include "kit/looked_up_document.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>

// The printed sales return: the invoice's items ("Product Details") beside the returned ones, the customer, and
// "Sales Total" less "Return Total" as "Grand Total", on every page. The rows are read again at every build.
class SalesReturnIndividualReportPDFView : public LookedUpDocument
{
    Q_OBJECT
public:
    explicit SalesReturnIndividualReportPDFView(SalesReturnLine line, QWidget *parent = nullptr);

    // One page: the rows [from, from + count) of the returned items and of the invoice's items.
    struct Page
    {
        int returnFrom = 0;
        int returnCount = 0;
        int salesFrom = 0;
        int salesCount = 0;
        bool letterhead = false; // the first page of its returned rows
    };
    // The returned rows cut 5, then 8 at a time; each cut printed with all the invoice's rows, cut at the same size,
    // a page each. No invoice rows, no pages.
    static QList<Page> pagesOf(int returnRows, int salesRows);

    // Looks the rows up and builds the document; throws the look-up's failure.
    static QCoro::Task<QByteArray> _generatePdfWithCopies(PdfPageSetup setup, SalesReturnLine line);
};
