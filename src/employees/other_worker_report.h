#pragma once

#include "kit/report_frame.h"

// The other-work entries and their substitutes, newest shift date first, narrowed by Generate to those whose period
// meets the chosen one and whose person's name holds the search text.
class Other_Worker_Report : public ReportScreen<Other_Worker_Report>
{
    Q_OBJECT
public:
    static constexpr auto route = "other_worker_report";
    static ReportDescription description();
    using ReportScreen::ReportScreen;
};
