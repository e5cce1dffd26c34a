#pragma once

#include "kit/report_frame.h"

// What invoices left undelivered: one line per pending order number (its first row), newest first. The customer
// search follows the text from the moment the list arrives and looks through every date; Generate narrows the list
// to the From/To dates and the text.
class PendingReport : public ReportScreen<PendingReport>
{
    Q_OBJECT
public:
    static constexpr auto route = "get_pending_report";
    static constexpr int OrderNoColumn = 3;
    static constexpr int ViewColumn = 6;
    static inline const QString viewAction = QStringLiteral("View");

    using ReportScreen::ReportScreen;

    static ReportDescription description();
    // The order a pending line belongs to: its "checkOrderNo" when that is not empty, else its "orderNo".
    static QString orderNumberOf(const Row &record);
};
