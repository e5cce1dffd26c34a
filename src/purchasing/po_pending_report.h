#pragma once

#include "kit/report_frame.h"

// The purchase order lines still due, one line per pending order number (the first line the data server sends of
// it), newest first. The search follows the supplier name typed from the start, through every date; Generate narrows
// its own press to the From/To days, the To day whole.
class POPendingReport : public ReportScreen<POPendingReport>
{
    Q_OBJECT
public:
    static constexpr auto route = "get_po_pending_report";
    static inline const QString viewAction = QStringLiteral("View");
    static constexpr int ViewColumn = 6;

    using ReportScreen::ReportScreen;

    static ReportDescription description();
};
