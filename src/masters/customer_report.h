#pragma once

#include "kit/report_frame.h"

#include <QList>

// The whole customer register in pages of 25, newest first, narrowed by a search once "Generate" is pressed.
class CustomerReport : public ReportScreen<CustomerReport>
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

    using ReportScreen::ReportScreen;

    static ReportDescription description();
};
