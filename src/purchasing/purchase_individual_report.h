#pragma once

#include "platform/pdf_page_setup.h"
#include "records/purchase_row.h"
#include "kit/line_arithmetic.h"
#include "kit/looked_up_document.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QString>

// The printed purchase invoice with the returns made against it, opened from a line of the purchase report whose
// return total is not zero. Both lists are cut into slices of 19 rows and every return slice is printed with every
// purchase slice, one page each; the letterhead heads the pages of the first purchase slice. Every page ends with
// the return total of all the returns and the net amount. The rows are looked up again at every build.
class PurchaseIndividualReport : public LookedUpDocument
{
    Q_OBJECT
public:
    static constexpr int rowsPerSlice = 19;

    // The invoice's particulars, as the purchase report's line holds them.
    explicit PurchaseIndividualReport(PurchaseRow invoice, QWidget *parent = nullptr);

    static QCoro::Task<QByteArray> _generatePdfWithCopies(PdfPageSetup setup, PurchaseRow invoice);

    // Which slice of the returns and which of the purchases a page prints (from 0), in page order; none when
    // either list is empty.
    struct PageSlices
    {
        int returnSlice = 0;
        int purchaseSlice = 0;
        bool operator==(const PageSlices &) const = default;
    };
    static QList<PageSlices> pagesOf(int purchaseRows, int returnRows);
    // The sum of the returns' totals, as the decimals they are; throws std::runtime_error("Invalid double") for a
    // total that is no number.
    static ExactAmount returnTotalOf(const QJsonArray &returns);
    // The grand total less the returns, as decimals; 0 when the grand total is no number.
    static ExactAmount netAmountOf(const QString &grandTotal, const ExactAmount &returnTotal);
    // The quantity cell of a purchased row: its quantity, or a reel's "<totalWeight> Kg - <sNo>".
    static QString purchasedQuantity(const QJsonObject &row);
    // The quantity cell of a returned row: its quantity, or a reel's "<totalWeight> Kg".
    static QString returnedQuantity(const QJsonObject &row);

    // The document of these rows (already kept for the invoice).
    static QByteArray build(const PurchaseRow &invoice, const QJsonArray &purchases, const QJsonArray &returns,
                            const PdfPageSetup &setup, const QDateTime &printedAt = QDateTime::currentDateTime());
};
