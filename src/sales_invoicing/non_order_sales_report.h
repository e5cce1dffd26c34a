#pragma once

#include "kit/list_helpers.h"
#include "kit/report_frame.h"

#include <QList>
#include <QString>
#include <QStringList>

// The non-order bill list's own rule, apart from the screen.
namespace NonOrderSalesReportRules {
// "Total : ₹" and the sum of the grand totals with two decimals; a grand total that is no number counts as 0.
// Shown only while a customer is searched: "" for an empty search.
QString totalLine(const ShownTotal &shown, const QString &searchText);
} // namespace NonOrderSalesReportRules

// The non-order bills, one line per bill, newest first, with a date window, a customer search and the total of
// the bills searched; each line opens the bill's view.
class NonOrderSalesReport : public ReportScreen<NonOrderSalesReport>
{
    Q_OBJECT
public:
    static constexpr auto route = "non_sales_report";
    static constexpr int RowsPerPage = 25;
    static inline const QString viewAction = QStringLiteral("View");

    struct YourDataTableSource
    {
        static constexpr int ActionColumn = 5;
        static QList<RecordColumn> columns();
    };

    using ReportScreen::ReportScreen;

    static ReportDescription description();
};
