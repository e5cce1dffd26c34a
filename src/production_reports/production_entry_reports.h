#pragma once

#include "kit/report_frame.h"

// The winding entries of the production entry screens, newest first by the day of the entry. Generate alone
// narrows them, to the weeks that meet the From/To days and the machines whose name holds the search text;
// typing only offers the machines as suggestions.
class WindingReport : public ReportScreen<WindingReport>
{
    Q_OBJECT
public:
    static constexpr auto route = "winding_report";

    using ReportScreen::ReportScreen;

    static ReportDescription description();
};

// The printing entries, newest first by the start of their week. The search follows the text from the load on,
// over the machine and both persons, through every week; Generate keeps the weeks that meet the From/To days
// and the machines that hold the text, in the order the data server sent them.
class PrintingReport : public ReportScreen<PrintingReport>
{
    Q_OBJECT
public:
    static constexpr auto route = "printing_report";

    using ReportScreen::ReportScreen;

    static ReportDescription description();
};

// The finishing entries, as the printing report lists them; Generate tells a missing or reversed pair of dates.
class FinishingReport : public ReportScreen<FinishingReport>
{
    Q_OBJECT
public:
    static constexpr auto route = "finishing_report";

    using ReportScreen::ReportScreen;

    static ReportDescription description();
};
