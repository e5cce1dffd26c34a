#pragma once

#include "kit/list_document.h"
#include "kit/looked_up_document.h"

#include <QDateTime>

// The printed quotation: the letterhead on its first page, the customer's particulars with the day the document was
// opened, the items stored under the quotation's number 19 to a page (numbered from 1 on each page), and the terms
// on every page. The items are looked up again at every build.
class QuotationEntryPDF : public LookedUpDocument
{
    Q_OBJECT
public:
    static constexpr int RowsPerPage = 19;
    static inline const QString itemsPath = QStringLiteral("quto_item_view");

    QuotationEntryPDF(QString quotNo, QString custName, QString custMobile, QString custAddress, QString pincode,
                      QWidget *parent = nullptr);

    struct Particulars
    {
        QString quotNo;
        QString custName;
        QString custMobile;
        QString custAddress;
        QString pincode;
        QDateTime printedAt;
    };

    static QCoro::Task<QByteArray> _generatePdfWithCopies(PdfPageSetup setup, Particulars quotation);
    static ListLayout layoutFor(const Particulars &quotation);
};
