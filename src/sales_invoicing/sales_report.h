#pragma once

#include "platform/system_settings.h"
#include "kit/list_helpers.h"
#include "kit/report_frame.h"

#include <QList>
#include <QString>
#include <QStringList>

// The sales invoice list's own rules, apart from the screen.
namespace SalesReportRules {
// "Total : ₹" and the sum of the grand totals shown (each read to the paisa) in its shortest form ("300.5",
// "1500.0"); a grand total that is no number counts as 0. Shown only while something is searched: "" for an
// empty search.
QString totalLine(const ShownTotal &shown, const QString &searchText);
// The firm an invoice was raised for, from the tag the firm choice recorded: "ZTcones" is the second firm, any
// other tag (or none, for invoices raised before the firm was recorded) the first.
Firm firmOf(const Row &row);
} // namespace SalesReportRules

// The sales invoices, one line per invoice, newest first, with a date window, a search over customer and invoice
// and the total of the invoices searched; each line opens the invoice's view, its printed report or its edit,
// reprints its tax invoice under the firm that raised it, or writes the test copies of the invoice document.
class SalesReport : public ReportScreen<SalesReport>
{
    Q_OBJECT
public:
    static constexpr auto route = "sales_report";
    static constexpr int RowsPerPage = 25;
    static inline const QString viewAction = QStringLiteral("View");
    static inline const QString printAction = QStringLiteral("Print");
    static inline const QString taxInvoiceAction = QStringLiteral("Tax Invoice");
    static inline const QString editAction = QStringLiteral("Edit");
    static inline const QString copyFilesAction = QStringLiteral("Copy Files");

    struct YourDataTableSource
    {
        static constexpr int ViewColumn = 4;
        static constexpr int PrintColumn = 5;
        static constexpr int TaxInvoiceColumn = 6;
        static constexpr int EditColumn = 7;
        static constexpr int CopyFilesColumn = 8;
        static QList<RecordColumn> columns();
    };

    using ReportScreen::ReportScreen;

    static ReportDescription description();
};
