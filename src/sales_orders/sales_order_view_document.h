#pragma once

#include "platform/pdf_page_setup.h"
#include "platform/pdf_preview.h"
#include "sales_orders/sales_order_view.h"
#include "shell/list_document.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QWidget>

#include <functional>

// A document page whose rows are looked up again at every build (on opening, for another format, to print or to
// share): a centred title bar with a back button over the preview. A failed look-up shows its text instead of
// pages. The back button closes the page, unless `onBack` says what it does instead.
class LookedUpDocument : public QWidget
{
    Q_OBJECT
public:
    // The preview starts in `initial` (A4 unless the document says otherwise).
    LookedUpDocument(const QString &pageTitle, const QString &fileName, PdfPreview::AsyncBuild build,
                     QWidget *parent = nullptr, std::function<void()> onBack = {},
                     PdfPageSetup initial = PdfPageSetup::a4());

    PdfPreview *preview() const { return m_preview; }

private:
    PdfPreview *m_preview = nullptr;
};

// The printed sales order: the letterhead on its first page, the order's particulars, its items 19 on the first
// page and 23 on each later one, numbered on over the pages, and the whole order's total quantity on every page.
class CustomerOrderIndividualReport : public LookedUpDocument
{
    Q_OBJECT
public:
    explicit CustomerOrderIndividualReport(SalesOrderParticulars order, QWidget *parent = nullptr);

    // Looks the rows and the customer up and builds the document; throws the look-up's failure.
    static QCoro::Task<QByteArray> _generatePdfWithCopies(PdfPageSetup setup, SalesOrderParticulars order);

    // The order's total quantity: every row's "qty" read as a number, one that is not a number counting 0.
    static double totalQuantity(const QJsonArray &rows);
    // The layout of one build: the particulars block and the total belong to this order and its customer.
    static ListLayout layoutFor(const SalesOrderParticulars &order, const QJsonObject &customer, double total);
};
