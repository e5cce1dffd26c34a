#pragma once

#include "shell/list_document.h"

#include <QJsonArray>

#include <memory>

// The printed list of the sales report: one line per invoice shown, the total of all their grand totals on every
// page. A grand total that is no number counts as 0 in the total and is printed as stored.
namespace SaleReportPdfRules {
double calculateTotal(const QJsonArray &rows);
ListLayout layoutFor(const QJsonArray &rows);
} // namespace SaleReportPdfRules

// The printed list of the rows the sales report shows, in the preview.
class SaleReportPDF : public ListDocument
{
    Q_OBJECT
public:
    explicit SaleReportPDF(QJsonArray rows, QWidget *parent = nullptr);

private:
    SaleReportPDF(std::unique_ptr<ListLayout> layout, QJsonArray rows, QWidget *parent);
    // The list's layout (its total line depends on the rows), kept for as long as the page lives.
    std::unique_ptr<ListLayout> m_ownLayout;
};
