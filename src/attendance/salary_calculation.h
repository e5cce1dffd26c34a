#pragma once

#include "attendance/wage_rule.h"
#include "kit/report_frame.h"

// Wages worked out from attendance: every attendance row (one line per employee, day and check-in), newest day
// first, narrowed by name as it is typed and to the From/To days once both are chosen; the totals and the working
// salary of the rows shown stand beside the heading, and PRINT hands them to the salary sheet.
class SalaryCalculation : public ReportScreen<SalaryCalculation>
{
    Q_OBJECT
public:
    static constexpr auto route = "salary_report";

    using ReportScreen::ReportScreen;

    static ReportDescription description();

    // The totals beside the heading for the rows shown: the working salary alone for a period without a name,
    // else the days, times and, once more than 5 minutes were worked, the late time, extra production and salary.
    // Read from the figures of the days at the places shown, in their order, summed once; with `kept`, not summed
    // again for the places it summed last.
    static QString totalsText(const QList<WageRule::DayFigures> &days, const QList<int> &shown, bool bothDates,
                              bool calculated, const QString &searchText, WageRule::KeptShownTotals *kept = nullptr);
    // The first names of the rows whose name or code holds the text, each once.
    static QStringList suggestionsOf(const QList<Row> &rows, const QString &typed);
    // The same over the texts the store read once per load (first name and code of each combination).
    static QStringList suggestionsOfTexts(const ReportRecords::OwnSuggestionTexts &texts, const QString &typed);
};
