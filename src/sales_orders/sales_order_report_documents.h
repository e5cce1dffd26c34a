#pragma once

#include "kit/list_document.h"

// The printed lists of the sales order, quotation and pending order reports, as layouts of the shared list
// document. Each is given the lines its report shows when PRINT is pressed, keeps them in that order and numbers
// them 1, 2, 3 ... over its pages on every build; closing it returns to the report.

const ListLayout &salesOrderListLayout();
const ListLayout &quotationListLayout();
const ListLayout &pendingOrderListLayout();

class PurchaseReportPDFView : public ListDocument
{
    Q_OBJECT
public:
    explicit PurchaseReportPDFView(QJsonArray records, QWidget *parent = nullptr)
        : ListDocument(salesOrderListLayout(), std::move(records), parent)
    {
    }
};

class QuotationReportPDFView : public ListDocument
{
    Q_OBJECT
public:
    explicit QuotationReportPDFView(QJsonArray records, QWidget *parent = nullptr)
        : ListDocument(quotationListLayout(), std::move(records), parent)
    {
    }
};

class PendingReportPDF : public ListDocument
{
    Q_OBJECT
public:
    explicit PendingReportPDF(QJsonArray records, QWidget *parent = nullptr)
        : ListDocument(pendingOrderListLayout(), std::move(records), parent)
    {
    }
};
