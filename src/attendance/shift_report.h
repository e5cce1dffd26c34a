#pragma once

#include "kit/report_frame.h"

// The shift register, one line per stored week or substitute, newest week first, searched by name, code and shift
// type; Generate keeps the weeks that touch the From/To days and says nothing of dates it cannot use.
class ShiftReport : public ReportScreen<ShiftReport>
{
    Q_OBJECT
public:
    static constexpr auto route = "shift_report";

    using ReportScreen::ReportScreen;

    static ReportDescription description();
};

// The fingerprint punches, one line per punch (the first of each id), latest first, searched by code; Generate
// keeps the punches from the From day to the end of the To day.
class Punch : public ReportScreen<Punch>
{
    Q_OBJECT
public:
    static constexpr auto route = "punch_report";

    using ReportScreen::ReportScreen;

    static ReportDescription description();
};
