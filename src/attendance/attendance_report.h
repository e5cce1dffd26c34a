#pragma once

#include "kit/report_frame.h"

#include <QDate>
#include <QSet>

// The attendance rows of every employee, one line per employee, day and check-in, newest day first, searched by
// first name and shift type from the load; Generate keeps the From to the To day. With a search after Generate
// the present and absent days of what is shown stand beside the heading; PRINT hands both counts to the sheet.
class AttendanceReport : public ReportScreen<AttendanceReport>
{
    Q_OBJECT
public:
    static constexpr auto route = "attendance_report";

    using ReportScreen::ReportScreen;

    static ReportDescription description();
    // What the report and the salary screen read alike: the overall attendance list, one line per check-in, day
    // and employee, newest day first, 25 a page, the From to the To day behind a check that both are chosen, and
    // a summary beside the heading.
    static ReportDescription overallAttendance(const QString &route, const QString &title);

    // The search field's suggestions: the first names of the rows whose name or code holds the text, then the
    // shift types that start with it, each text once.
    static QStringList suggestionsOf(const QList<Row> &rows, const QString &typed);
    // The same over the texts the store read once per load (first name, code, shift of each combination).
    static QStringList suggestionsOfTexts(const ReportRecords::OwnSuggestionTexts &texts, const QString &typed);
};
