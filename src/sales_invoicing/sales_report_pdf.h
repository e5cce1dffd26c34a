#pragma once

#include "kit/list_document.h"

#include "kit/line_arithmetic.h"

#include <QJsonArray>


// The printed list of the sales report: one line per invoice shown, the total of all their grand totals on every
// page. A grand total that is no number counts as 0 in the total and is printed as stored.
namespace SaleReportPdfRules {
// The total of the grand totals, in paise (each as it reads, to the paisa).
LineArithmetic::Paise calculateTotal(const QJsonArray &rows);
// The list's layout; its total line is worked out from the rows as the document is built.
const ListLayout &listLayout();
} // namespace SaleReportPdfRules

// The printed list of the rows the sales report shows, in the preview.
class SaleReportPDF : public ListDocument
{
    Q_OBJECT
public:
    explicit SaleReportPDF(QJsonArray rows, QWidget *parent = nullptr);
};
