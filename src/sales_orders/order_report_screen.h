#pragma once

#include "kit/report_frame.h"

// A report page that holds no data: a search, two date fields showing one chosen date, "Genarate" and the
// headings of an order list over one empty line. It asks the data server for nothing.
class OrderReport : public ReportScreen<OrderReport>
{
    Q_OBJECT
public:
    static constexpr auto route = "order_report";

    using ReportScreen::ReportScreen;

    static ReportDescription description();
};
