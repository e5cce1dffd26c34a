#pragma once

#include "kit/report_frame.h"

// The saved sales orders, one line per order number (the first row the data server holds of it), newest first.
// Generate searches the text over every date, follows the text from then on and, when the dates pass, narrows the
// list to them; a search typed afterwards looks through every date again.
class PurchaseOrderReport : public ReportScreen<PurchaseOrderReport>
{
    Q_OBJECT
public:
    static constexpr auto route = "purchase_order_report";
    static constexpr int ViewColumn = 5;
    static constexpr int PrintColumn = 6;
    static inline const QString viewAction = QStringLiteral("View");
    static inline const QString printAction = QStringLiteral("Print");

    using ReportScreen::ReportScreen;

    static ReportDescription description();
};
