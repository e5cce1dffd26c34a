#pragma once

#include "sales_returns/sales_return_individual_report.h"
#include "kit/report_frame.h"

// The stored sales returns, one line per return number (the first row the data server sent of it), newest first,
// searched by customer, code, invoice and return number. Generate searches the text over every date and follows it
// from then on; with both dates chosen in order it narrows the list to them, the To day whole. The total of the
// grand totals shown stands beside "Report Details" from the first Generate on, and before it while a search text
// is typed.
class SalesReturnsReports : public ReportScreen<SalesReturnsReports>
{
    Q_OBJECT
public:
    static constexpr auto route = "sales_return_reportss";
    static inline const QString missingDates = QStringLiteral("Enter any one Field");
    static inline const QString viewAction = QStringLiteral("View");
    static inline const QString printAction = QStringLiteral("Print");

    using ReportScreen::ReportScreen;

    static ReportDescription description();
    // "Total : ₹" and the grand totals shown with two decimals, once Generate was pressed or a search is typed.
    static QString totalLine(const ReportFrame &report);
    // What a line hands to the view and the document of its return.
    static SalesReturnLine lineOf(const Row &record);
};

// The damaged stock, one line per item group and item name, newest booking first, narrowed as the item name is
// typed; PRINT prints the lines shown, none too.
class DamageStockEntries : public ReportScreen<DamageStockEntries>
{
    Q_OBJECT
public:
    static constexpr auto route = "damage_stock";

    using ReportScreen::ReportScreen;

    static ReportDescription description();
};
