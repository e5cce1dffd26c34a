/*
 * Describes the salary report by taking the overall attendance report and replacing its search,
 * columns, totals and print sheet. WageFigures works out the wage figures of each row as the list
 * is read, and the summary line then sums those at the places on show, so typing a name does not
 * work them out again. totalsText chooses what to write from the dates, the search text and
 * whether the dates were applied.
 */
#include "attendance/salary_calculation.h"

#include "attendance/attendance_documents.h"
#include "attendance/attendance_report.h"
#include "attendance/attendance_sheet_rules.h"
#include "attendance/wage_rule.h"
#include "platform/date_picker_field.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "platform/type_ahead_field.h"
#include "records/record_keys.h"

#include <QRegularExpression>
#include <QSet>

namespace {

const QString rupee = QStringLiteral("\u20B9");

// A work time that is no whole number leaves the cell blank, and so does 0; "510" shows as "8 h 30
// m".
QString workTimeCell(const Row &row)
{
    bool whole = false;
    const qlonglong minutes = rowText(row, RecordKeys::act_time).toLongLong(&whole);
    return whole ? AttendanceSheet::shortDuration(double(minutes)) : QString();
}

// The wage rule's figures of every attendance row, by its place in the list.
struct WageFigures final : ReportFigures
{
    QList<WageRule::DayFigures> days;
    // The totals of the places last shown, kept while a key leaves the same records on show.
    mutable WageRule::KeptShownTotals kept;
    // Appends without noting a place, so the rows must come once each and in list order for an
    // index in `days` to match the places on show.
    void read(const Row &row) override { days << WageRule::figuresOf(row); }
    void finish() override { days.squeeze(); }
};

} // namespace

// Builds the texts from the rows and hands them on, so both ways of asking share one matching
// rule. The key order, name then code, is the one suggestionsOfTexts counts on.
QStringList SalaryCalculation::suggestionsOf(const QList<Row> &rows, const QString &typed)
{
    return suggestionsOfTexts(ReportRecords::OwnSuggestionTexts::of(rows, {RecordKeys::first_name, RecordKeys::emp_code}),
                              typed);
}

QStringList SalaryCalculation::suggestionsOfTexts(const ReportRecords::OwnSuggestionTexts &texts, const QString &typed)
{
    // Positions in the key lists of suggestionsOf and of ownSuggestionKeys in description;
    // changing the order in one place would offer codes instead of names.
    enum { name, code };
    const QString pattern = typed.toLower();
    QStringList offered;
    if (pattern.isEmpty())
        return offered;
    QSet<QString> seen;
    for (qsizetype row : texts.holding({name, code}, pattern)) {
        // The name is offered even where the code matched, and two employees of the same name give
        // one offer.
        const QString shown = texts.shown(row, name).toString();
        if (!seen.contains(shown)) {
            seen.insert(shown);
            offered.append(shown);
        }
    }
    return offered;
}

QString SalaryCalculation::totalsText(const QList<WageRule::DayFigures> &days, const QList<int> &shown, bool bothDates,
                                      bool calculated, const QString &searchText, WageRule::KeptShownTotals *kept)
{
    using namespace WageRule;
    // Nothing stands beside the heading until the dates are applied or something is typed.
    if (!calculated && searchText.isEmpty())
        return QString();
    // With `kept` the local sum stays empty and `totals` refers to the kept one; otherwise the
    // places are summed here for this call alone.
    const ShownTotals summed = kept ? ShownTotals() : shownTotalsOf(days, shown);
    const ShownTotals &totals = kept ? kept->of(days, shown) : summed;
    // Both branches work out the salary from the same totals and the same LateTotal, so typing a
    // name that leaves the same rows does not change it.
    if (bothDates && searchText.isEmpty())
        return QStringLiteral("Total Salary: ") + rupee
               + LineArithmetic::amountText(workingSalaryOf(days, totals, LateTotal::DaysShort));
    const double worked = totals.worked;
    QStringList lines{QStringLiteral("Total Days: %1").arg(totals.days),
                      QStringLiteral("Req Time: ") + AttendanceSheet::shortDuration(totals.required),
                      QStringLiteral("Work Time: ") + AttendanceSheet::shortDuration(worked)};
    // Exactly 5 minutes still give the three short lines; anything above adds late time, extra
    // production and salary.
    if (worked > 5) {
        lines << QStringLiteral("Total Late: ") + AttendanceSheet::shortDuration(lateOf(totals, LateTotal::DaysShort))
              << QStringLiteral("Extra Production: ") + rupee + LineArithmetic::decimalText(totals.extraProduction)
              << QStringLiteral("Total Salary: ") + rupee
                     + LineArithmetic::amountText(workingSalaryOf(days, totals, LateTotal::DaysShort));
    }
    return lines.join(QLatin1Char('\n'));
}

// Whatever is not set here stays as overallAttendance gives it.
ReportDescription SalaryCalculation::description()
{
    namespace Keys = RecordKeys;
    ReportDescription report = AttendanceReport::overallAttendance(QString::fromLatin1(route), QStringLiteral("Salary Report"));
    report.keys.searchKeys = {Keys::first_name};
    report.suggestionsOfTexts = &SalaryCalculation::suggestionsOfTexts;
    report.keys.ownSuggestionKeys = {Keys::first_name, Keys::emp_code};
    // What the totals read of each row, once, when the list arrives (totalsText).
    report.keys.figures = []() { return std::make_shared<WageFigures>(); };
    report.searchLabel = QStringLiteral("Employee/Code");
    report.searchCase = SearchCase::AsTyped; // the text stays as typed
    report.generateText = QStringLiteral("Calculate");
    report.columns = {
        RecordColumn::serial(QStringLiteral("S.No")),
        RecordColumn::computed(QStringLiteral("In Date"), &AttendanceSheet::dayCell),
        RecordColumn::key(QStringLiteral("Emp Code"), Keys::emp_code),
        RecordColumn::key(QStringLiteral("    Name"), Keys::first_name),
        RecordColumn::key(QStringLiteral("Shift"), Keys::shiftType),
        RecordColumn::computed(QStringLiteral("Work Time"), &workTimeCell),
        RecordColumn::computed(QStringLiteral("Daily Salary"),
                               [](const Row &row) { return rupee + rowText(row, RecordKeys::salary); }),
        RecordColumn::computed(QStringLiteral("Extra Production"), &AttendanceSheet::extraProductionCell),
    };
    // A caret moved in the search field changes nothing; each change of its text searches, within the dates
    // once both are chosen.
    report.search = {TextSearchPart::fromLoad(), DateNarrowingPart::withinChosenDates()};
    report.summaryLine = [](const ReportFrame &frame) {
        // Read from the fields themselves, while datesApplied tells whether the frame has put the
        // dates to use; totalsText needs both.
        const bool bothDates = frame.fromField()->date().isValid() && frame.toField()->date().isValid();
        // The cast holds because the factory above makes WageFigures and nothing else. The pointer
        // is const, which is why `kept` is mutable; when it is null the totals are taken from an
        // empty list.
        const auto *wages = static_cast<const WageFigures *>(frame.figures());
        return totalsText(wages ? wages->days : QList<WageRule::DayFigures>(), frame.shownPlaces(), bothDates,
                          frame.datesApplied(), frame.searchField()->text(), wages ? &wages->kept : nullptr);
    };
    report.cancelText = QStringLiteral("Cancel");
    report.printScreen = [](const QJsonArray &shown) { return new SalaryPdf(shown); };
    return report;
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(SalaryCalculation)
