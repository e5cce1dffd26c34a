#pragma once

#include "purchasing/poentry_pdf.h"
#include "kit/report_frame.h"

// The saved purchase orders, one line per order number (the first row the data server holds of it), newest first.
// Generate searches the text over every date, follows the text from then on and, when the dates pass, narrows the
// list to them, the To day whole. Each line opens the order's view or prints it again; PRINT prints the list.
class PoReport : public ReportScreen<PoReport>
{
    Q_OBJECT
public:
    static constexpr auto route = "po_report";
    static constexpr int ViewColumn = 6;
    static constexpr int PrintColumn = 7;
    static inline const QString viewAction = QStringLiteral("View");
    static inline const QString printAction = QStringLiteral("Print");

    using ReportScreen::ReportScreen;

    static ReportDescription description();
    // The order a line prints or views, its texts as the data server sent them.
    static PoentryPDF::Order orderOf(const Row &record);
};
