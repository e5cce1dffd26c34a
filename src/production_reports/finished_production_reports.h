#pragma once

#include "kit/report_frame.h"

// The production entries of finished cones, newest first by the moment they were saved. Generate searches the
// item, machine and group through every date and follows the text from then on; when its dates pass it narrows
// that press to the saving days, the To day whole.
class OverallProduction : public ReportScreen<OverallProduction>
{
    Q_OBJECT
public:
    static constexpr auto route = "production_overall_stocks_";

    using ReportScreen::ReportScreen;

    static ReportDescription description();
};

// The printed-cone stock updates of the daily work status, with and without printing, newest first. The search
// follows the (upper-cased) text from the load on over the gsm and the status; Generate keeps the days that meet
// the From/To days and the statuses that hold the text, in the order the data server sent them.
class Winding_printing_production : public ReportScreen<Winding_printing_production>
{
    Q_OBJECT
public:
    static constexpr auto route = "winding_printing_production_report";

    using ReportScreen::ReportScreen;

    static ReportDescription description();
};
