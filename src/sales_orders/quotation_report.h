#pragma once

#include "kit/report_frame.h"

// The stored quotations, one line per quotation number (its first row), newest first, searched by customer,
// number and mobile; Generate narrows the list to the From/To dates, a search typed afterwards spans every date.
class QuotationReport : public ReportScreen<QuotationReport>
{
    Q_OBJECT
public:
    static constexpr auto route = "quotation_report";

    using ReportScreen::ReportScreen;

    static ReportDescription description();
};
