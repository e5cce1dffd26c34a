#pragma once

#include "kit/list_document.h"

#include <QJsonArray>

#include <memory>

// The printed lists of sales returns and of damaged stock.
namespace SalesReturnDocuments {
// The returns as the returns report lists them: 18 on the first page and 21 on each later one, numbered on across
// pages, the total of every return's grand total under the table of every page.
const ListLayout &returnListLayout();
// The damaged stock as the damage report shows it: 18 on the first page and 22 on each later one, no total.
const ListLayout &damageListLayout();
} // namespace SalesReturnDocuments

// The printed list of the returns the sales returns report shows.
class SalesReturnReportPDF : public ListDocument
{
    Q_OBJECT
public:
    explicit SalesReturnReportPDF(QJsonArray returns, QWidget *parent = nullptr);
};

// The printed list of the damaged stock the damage report shows.
class DamageReportPdf : public ListDocument
{
    Q_OBJECT
public:
    explicit DamageReportPdf(QJsonArray rows, QWidget *parent = nullptr)
        : ListDocument(SalesReturnDocuments::damageListLayout(), std::move(rows), parent)
    {
    }
};
