#pragma once

#include "shell/list_helpers.h"
#include "shell/report_frame.h"

#include <QList>
#include <QString>
#include <QStringList>

// The rules of the customer list, apart from the screen.
namespace CustomerReportRules {
ReportKeys keys();
// Newest `date` first; records without a readable date follow, in their order.
QList<Row> orderByDateNewestFirst(const QList<Row> &records);
// The search of "Generate": the code, the name or the mobile number contains the text, ignoring case.
QList<Row> filtered(const QList<Row> &records, const QString &searchText);
// The suggestions of the search field: names, then codes, then mobile numbers that start with the typed text
// (ignoring case), each text once.
QStringList suggestions(const QList<Row> &records, const QString &typed);
} // namespace CustomerReportRules

// The whole customer register in pages of 25, newest first, narrowed by a search once "Generate" is pressed.
class CustomerReport : public ReportFrame
{
    Q_OBJECT
public:
    static constexpr auto route = "customer_report";
    static constexpr int RowsPerPage = 25;
    static constexpr int TableWidth = 1200;
    static constexpr int WrapWidth = 170;

    // The report's table: S.No, code, name, address, mobile and the edit action.
    struct YourDataTableSource
    {
        static constexpr int NumberColumn = 0;
        static constexpr int ActionColumn = 5;
        static QList<RecordColumn> columns();
    };

    explicit CustomerReport(QWidget *parent = nullptr);

    static ReportDescription description();
};
