#pragma once

#include "kit/report_frame.h"

// The finished stock, one row per item group and name, sorted by group and then name by character codes. The
// search follows the text from the load on, over the group and the name; there are no dates and no Generate.
class StockReport : public ReportScreen<StockReport>
{
    Q_OBJECT
public:
    static constexpr auto route = "stock_report";

    explicit StockReport(QWidget *parent = nullptr);

    static ReportDescription description();
};
