#include "attendance/attendance_report.h"

#include "attendance/attendance_documents.h"
#include "attendance/attendance_sheet_rules.h"
#include "platform/date_picker_field.h"
#include "platform/icons.h"
#include "platform/type_ahead_field.h"
#include "records/record_keys.h"

#include <QHash>
#include <QSet>

#include <memory>
#include <utility>

namespace {

// The four punch cells of a row are worked out together: each punch column takes its own from the cells last
// worked out for the row at its line, so a row of the page costs one working out, not one for each column. A line
// that now holds another record (the search changed what is shown) works its cells out again.
class PunchCellsOfLines
{
public:
    const AttendanceSheet::PunchCells &of(const Row &row, int line)
    {
        const auto kept = m_kept.constFind(line);
        if (kept != m_kept.cend() && kept->first == row)
            return kept->second;
        // A few pages of lines.
        if (m_kept.size() >= 256)
            m_kept.clear();
        return m_kept.insert(line, {row, AttendanceSheet::reportPunchCells(row)})->second;
    }

private:
    QHash<int, std::pair<Row, AttendanceSheet::PunchCells>> m_kept;
};

RecordColumn punchColumn(const QString &heading, QString AttendanceSheet::PunchCells::*cell,
                         const std::shared_ptr<PunchCellsOfLines> &cells)
{
    RecordColumn column;
    column.heading = heading;
    column.text = [cell, cells](const Row &row, int line) { return cells->of(row, line).*cell; };
    return column;
}

// The remark in 15-point bold, in the colour of what it says.
RecordColumn remarkColumn()
{
    RecordColumn remark = RecordColumn::computed(QStringLiteral("Remark"), &AttendanceSheet::calculateRemark);
    remark.colourOf = [](const Row &row) { return AttendanceSheet::remarkColour(AttendanceSheet::calculateRemark(row)); };
    remark.pointSize = 15;
    remark.bold = true;
    return remark;
}

} // namespace

namespace {

// The keys the suggestions read, in the order of their texts.
const QStringList attendanceSuggestionKeys = {RecordKeys::first_name, RecordKeys::emp_code, RecordKeys::shiftType};

} // namespace

QStringList AttendanceReport::suggestionsOf(const QList<Row> &rows, const QString &typed)
{
    return suggestionsOfTexts(ReportRecords::OwnSuggestionTexts::of(rows, attendanceSuggestionKeys), typed);
}

QStringList AttendanceReport::suggestionsOfTexts(const ReportRecords::OwnSuggestionTexts &texts, const QString &typed)
{
    enum { name, code, shift };
    const QString pattern = typed.toLower();
    QStringList offered;
    if (pattern.isEmpty())
        return offered;
    QSet<QString> seen;
    const auto offer = [&](const QString &text) {
        if (!seen.contains(text)) {
            seen.insert(text);
            offered.append(text);
        }
    };
    for (qsizetype row : texts.holding({name, code}, pattern))
        offer(texts.shown(row, name).toString());
    for (qsizetype row = 0; row < texts.size(); ++row) {
        if (texts.lowered(row, shift).startsWith(pattern))
            offer(texts.shown(row, shift).toString());
    }
    return offered;
}

ReportDescription AttendanceReport::overallAttendance(const QString &route, const QString &title)
{
    namespace Keys = RecordKeys;
    ReportDescription report = ReportDescription::of(route, title, Icons::report);
    report.registerList(QStringLiteral("get_attendance_overall/"), QStringLiteral("the attendance list"));
    report.keys.order = ReportOrder::newestBy(Keys::inDate);
    // A row sent twice is one line, but two employees who checked in at the same second are two.
    report.keys.documentKeys = {Keys::check_in, Keys::inDate, Keys::emp_code};
    report.keys.firstReceivedPerDocument = true;
    report.rowsPerPage = 25;
    report.minimumTableHeight = 560;
    report.dates = ReportDateRule::aroundDays(Keys::inDate).refusingOnlyMissing(QStringLiteral("* Select both From and To Date."));
    report.totalBesideHeading = true;
    report.printWhenEmpty = true;
    return report;
}

ReportDescription AttendanceReport::description()
{
    namespace Keys = RecordKeys;
    using Cells = AttendanceSheet::PunchCells;
    ReportDescription report = overallAttendance(QString::fromLatin1(route), QStringLiteral("Attendance Report"));
    report.keys.searchKeys = {Keys::first_name, Keys::shiftType};
    report.suggestionsOfTexts = &AttendanceReport::suggestionsOfTexts;
    report.keys.ownSuggestionKeys = attendanceSuggestionKeys;
    report.searchLabel = QStringLiteral("Employee/Code/Shift");
    const auto punches = std::make_shared<PunchCellsOfLines>();
    report.columns = {
        RecordColumn::serial(QStringLiteral("S.No")),
        RecordColumn::computed(QStringLiteral("In Date"), &AttendanceSheet::dayCell),
        RecordColumn::key(QStringLiteral("Emp Code"), Keys::emp_code),
        RecordColumn::key(QStringLiteral("Name"), Keys::first_name),
        RecordColumn::key(QStringLiteral("Shift"), Keys::shiftType),
        punchColumn(QStringLiteral("Check-in"), &Cells::checkIn, punches),
        punchColumn(QStringLiteral("Lunch-out"), &Cells::lunchOut, punches),
        punchColumn(QStringLiteral("Lunch-in"), &Cells::lunchIn, punches),
        punchColumn(QStringLiteral("Check-out"), &Cells::checkOut, punches),
        RecordColumn::computed(QStringLiteral("Total Hrs"),
                               [](const Row &row) { return AttendanceSheet::formatDuration(rowText(row, RecordKeys::act_time)); }),
        remarkColumn(),
    };
    report.search = {TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress()};
    // The shown rows are read out of the store and their days counted only for a line that shows: not after every
    // search of a list without its days chosen or without a search text.
    report.summaryLine = [](const ReportFrame &frame) {
        const bool shown = frame.fromField()->date().isValid() && frame.toField()->date().isValid()
                           && frame.datesApplied() && !frame.searchField()->text().isEmpty();
        if (!shown)
            return QString();
        const AttendanceSheet::DayCounts counts =
            AttendanceSheet::dayCounts(frame.shownCount(), frame.shownDays(), frame.fromField()->date(), frame.toField()->date());
        return QStringLiteral("Total Present Days: %1\nTotal Absent Days: %2").arg(counts.present).arg(counts.absent);
    };
    // The sheet counts the days of the rows it prints in its build's thread.
    report.printScreenOf = [](const ReportFrame &frame, const QJsonArray &shown) {
        return new AttendancePdf(shown, frame.fromField()->date(), frame.toField()->date());
    };
    return report;
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(AttendanceReport)
