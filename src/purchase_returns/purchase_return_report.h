#pragma once

#include "kit/report_frame.h"

// The purchase returns, one line per return number (the first row the data server sent of it), newest first,
// searched by supplier name from the list's arrival through every date; Generate narrows to the From/To days. A
// line opens the return's view or its document; PRINT lists the lines shown.
class PurchaseReturnReport : public ReportScreen<PurchaseReturnReport>
{
    Q_OBJECT
public:
    static constexpr auto route = "purchase_return_report";
    static inline const QString viewAction = QStringLiteral("View");
    static inline const QString printAction = QStringLiteral("Print");

    using ReportScreen::ReportScreen;

    static ReportDescription description();
};
