#pragma once

#include "sales_orders/sales_order_view.h"
#include "kit/list_document.h"
#include "kit/looked_up_document.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QWidget>

#include <functional>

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
