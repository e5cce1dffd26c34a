#pragma once

#include "platform/pdf_page_setup.h"
#include "records/purchase_return_row.h"
#include "kit/looked_up_document.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QJsonArray>
#include <QList>

// The printed purchase return: the supplier, the purchase's rows and the returned rows paged together, and the
// purchase, return and grand totals on every page. Both lists are looked up again at every build.
class PreturnIndividualReport : public LookedUpDocument
{
    Q_OBJECT
public:
    // The return as the report's row holds it (its grand total is the return's total).
    explicit PreturnIndividualReport(PurchaseReturnRow returned, QWidget *parent = nullptr);

    static QCoro::Task<QByteArray> _generatePdfWithCopies(PdfPageSetup setup, PurchaseReturnRow returned);

    // One page: a run of purchase rows beside a run of return rows, the first S.No on it, and whether it opens a run
    // of return rows (and so carries the letterhead).
    struct Page
    {
        int purchaseFrom = 0;
        int purchaseCount = 0;
        int returnFrom = 0;
        int returnCount = 0;
        int firstSerial = 1;
        bool letterhead = false;
        bool operator==(const Page &) const = default;
    };
    // The return rows in runs of 5, then 8; for each run the purchase rows in runs of that size, a page for each.
    // The S.No counts every row printed, the purchase rows of a page before its return rows. None without rows.
    static QList<Page> pagesOf(int returnCount, int purchaseCount);

    // The document of the rows looked up; throws std::runtime_error for an asset, a font, a date or a total that
    // cannot be read.
    static QByteArray build(const PurchaseReturnRow &returned, const QJsonArray &returnRows, const QJsonArray &purchaseRows,
                            const PdfPageSetup &setup, const QDateTime &printedAt = QDateTime::currentDateTime());
};
