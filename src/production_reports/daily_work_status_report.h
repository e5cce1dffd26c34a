#pragma once

#include "kit/report_frame.h"

// The daily work status rows, one per production line of a saved day, newest first by the day's date and time.
// The search follows the text from the load on over the department, through every date; Generate narrows its
// press to the From day through the end of the To day. A row's eye opens the day's detail view.
class DailyWorkStatusReport : public ReportScreen<DailyWorkStatusReport>
{
    Q_OBJECT
public:
    static constexpr auto route = "/DWSreport";
    static inline const QString viewAction = QStringLiteral("View");

    explicit DailyWorkStatusReport(QWidget *parent = nullptr);

    static ReportDescription description();

    // What the detail view is opened with, of a row: its second and third persons, then its date, extra
    // production, machine, department, first person, shift and production, each as text ("null" when the row
    // lacks it). The list the report shows goes between the persons and the rest.
    static QStringList viewValues(const Row &row);
};
