#pragma once

#include "kit/report_frame.h"

#include <QString>

// The stored delivery challans, one line per challan number (its first record), newest first; Generate searches
// every date first and then narrows to the From/To days, the To day whole. A line's print icon opens its challan,
// PRINT the list of the lines shown.
class DcReport : public ReportScreen<DcReport>
{
    Q_OBJECT
public:
    static constexpr auto route = "delivery_challan_report";
    static inline const QString printAction = QStringLiteral("Print");
    enum { PrintColumn = 8 };

    using ReportScreen::ReportScreen;

    static ReportDescription description();
    // "Total : ₹" and the shown challans' sum in its shortest form ("150.5"), while a search text is given.
    static QString totalLine(const ShownTotal &shown, const QString &searchText);
};

// The stored hand-bill challans, one line per number (the first row of each), as the delivery challan report
// lists its challans, without customer codes and without a line's document.
class HandbilldcReport : public ReportScreen<HandbilldcReport>
{
    Q_OBJECT
public:
    static constexpr auto route = "hand_delivery_challan_report";

    using ReportScreen::ReportScreen;

    static ReportDescription description();
};
