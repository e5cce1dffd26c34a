#pragma once

#include "kit/line_arithmetic.h"
#include "kit/list_document.h"
#include "kit/report_frame.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

// The rules of the purchase report and its printed list: an invoice's grand total net of its returns, and the
// total of the lines listed.
namespace PurchaseReportRules {
// The Grand Total a line shows: its grand total less its return total with two decimals, when both read as
// numbers; the grand total as stored otherwise.
QString netGrandTotal(const QJsonObject &line);
// The sum of the lines' grand totals less their returns in paise, each line's net rounded as its cell shows it; a
// figure that is no number counts 0.
LineArithmetic::Paise netTotal(const QJsonArray &lines);
// Whether a line's print icon opens the invoice with its returns: its return total reads as a number other than 0.
bool hasReturns(const QJsonObject &line);
// The layout of the printed list of these lines: 18 on the first page and 22 on each later one, the total of all of
// them on every page.
const ListLayout &listLayout();
} // namespace PurchaseReportRules

// The purchases, one line per invoice number (the first row the data server holds of it), newest first. Every
// Generate searches the text and the search follows it from then on, within the days strictly between the picked
// dates (neither midnight counts) whenever both are picked; without dates Generate needs a search text. The total
// of the shown lines, net of their returns, stands beside "Report Details" once a Generate went on or while a
// search text is typed. A line opens the invoice's view, or prints the invoice, with its returns when it has any.
class PurchaseReport : public ReportScreen<PurchaseReport>
{
    Q_OBJECT
public:
    static constexpr auto route = "purchase_report";
    static constexpr int ViewColumn = 6;
    static constexpr int PrintColumn = 7;
    static inline const QString viewAction = QStringLiteral("View");
    static inline const QString printAction = QStringLiteral("Print");
    static inline const QString missingDates = QStringLiteral("Select FromDate and Todate");
    static inline const QString fromAfterTo = QStringLiteral("From Date must be before or equal to To Date");
    static inline const QString toBeforeFrom = QStringLiteral("To Date must be after or equal to From Date");

    using ReportScreen::ReportScreen;

    static ReportDescription description();
};

// The printed list of the lines the purchase report shows.
class PurchaseOverallReport : public ListDocument
{
    Q_OBJECT
public:
    explicit PurchaseOverallReport(QJsonArray lines, QWidget *parent = nullptr);
};
