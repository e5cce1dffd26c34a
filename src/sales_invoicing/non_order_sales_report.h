#pragma once

#include "shell/list_helpers.h"
#include "shell/report_frame.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

// The rules of the non-order bill list, apart from the screen.
namespace NonOrderSalesReportRules {
ReportKeys keys();
// One line per bill (the first row stored of each invoice number), newest first.
QList<Row> bills(const QList<Row> &rows);
// The bills whose customer contains the text, ignoring case; every bill for an empty text.
QList<Row> filtered(const QList<Row> &bills, const QString &searchText);
// The customers that start with the typed text (ignoring case), each once, in the order first met.
QStringList suggestions(const QList<Row> &bills, const QString &typed);
// "Total : ₹" and the sum of the grand totals with two decimals; a grand total that is no number counts as 0.
// Shown only while a customer is searched: "" for an empty search.
QString totalLine(const QList<Row> &shown, const QString &searchText);
// A row's date as "dd-MM-yyyy" in local time; "" when it has none or it does not read.
QString dateCell(const Row &row);
} // namespace NonOrderSalesReportRules

// The non-order bills, one line per bill, newest first, with a date window, a customer search and the total of
// the bills searched; each line opens the bill's view.
class NonOrderSalesReport : public ReportFrame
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

    explicit NonOrderSalesReport(QWidget *parent = nullptr);

    // The frame given is the one whose search text the total follows.
    static ReportDescription description(std::shared_ptr<QPointer<ReportFrame>> frame = {});

private:
    NonOrderSalesReport(std::shared_ptr<QPointer<ReportFrame>> self, QWidget *parent);
};
