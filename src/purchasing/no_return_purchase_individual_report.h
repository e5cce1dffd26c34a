#pragma once

#include "kit/line_arithmetic.h"

#include "platform/pdf_page_setup.h"
#include "records/purchase_row.h"
#include "kit/list_document.h"
#include "kit/looked_up_document.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QString>

// The printed purchase invoice of a purchase without returns, opened from a row of the purchase report: the
// letterhead on its first page, the supplier's particulars as the row gives them, the invoice's lines 19 on the
// first page and 23 on each later one (numbered on over the pages), and on every page one totals line over the
// whole invoice. Its lines are looked up again at every build.
class NoReturnPurchaseIndividualReport : public LookedUpDocument
{
    Q_OBJECT
public:
    // The invoice's particulars, as the purchase report's row holds them.
    explicit NoReturnPurchaseIndividualReport(PurchaseRow invoice, QWidget *parent = nullptr);

    static QCoro::Task<QByteArray> _generatePdfWithCopies(PdfPageSetup setup, PurchaseRow invoice);

    // The totals over the invoice's lines: quantities (a reel's weight where a line has no quantity), amounts,
    // and the invoice's GST amount, which every line repeats whole and so counts once. Throws std::runtime_error
    // for a line whose figure is no number. The quantities and the amounts are summed as the decimals they are
    // (0.1 + 0.2 is 0.3), and the GST amount is the decimal stored.
    struct Totals
    {
        ExactAmount quantity;
        ExactAmount amount;
        ExactAmount gst;
    };
    static Totals totalsOf(const QJsonArray &lines);
    // The quantity column: the line's quantity, or a reel's weight, " Kg - " and its serial number.
    static QString quantityCell(const QJsonObject &line);
    static ListLayout layoutFor(const PurchaseRow &invoice, const Totals &totals);
};
