#include "attendance/shift_report.h"

#include "attendance/shift_documents.h"
#include "attendance/shift_rules.h"
#include "platform/icons.h"
#include "records/punch_record.h"
#include "records/shift_assignment.h"
#include "records/record_keys.h"
#include "kit/report_columns.h"

namespace {

using ReportColumns::nullOr;

} // namespace

ReportDescription ShiftReport::description()
{
    namespace Keys = RecordKeys;
    ReportDescription report = ReportDescription::of(route, QStringLiteral("Shift Report"), Icons::tag);
    report.registerList(QStringLiteral("fetch_shift/"), QStringLiteral("the shift list"));
    report.keys.order = ReportOrder::newestBy(Keys::fromDate);
    report.keys.searchKeys = {Keys::first_name, Keys::emp_code, Keys::shiftType};
    report.keys.suggestionKeys = {Keys::first_name, Keys::emp_code, Keys::shiftType};
    report.columns = {
        RecordColumn::serial(QStringLiteral("   S.No")),
        nullOr(QStringLiteral("Employee ID"), Keys::emp_code),
        nullOr(QStringLiteral("Employee Name"), Keys::first_name),
        RecordColumn::computed(QStringLiteral("   Start Date"),
                               [](const Row &record) { return ShiftRules::shownDay(record, RecordKeys::fromDate); }),
        RecordColumn::computed(QStringLiteral("   End Date"),
                               [](const Row &record) { return ShiftRules::shownDay(record, RecordKeys::toDate); }),
        nullOr(QStringLiteral("  Shift Type"), Keys::shiftType),
        RecordColumn::computed(QStringLiteral("Alter Employee"), &ShiftAssignment::alterEmployeeCell),
    };
    report.rowsPerPage = 25;
    report.tableWidth = 1200;
    report.minimumTableHeight = 560;
    // A week is shown when it touches the From/To days; dates that cannot be used are ignored without a word.
    report.dates = ReportDateRule::overlapping(Keys::fromDate, Keys::toDate).refusingAlike(QString());
    // Only Generate filters, typing never does; the weeks it keeps stand as the data server sent them, and only a
    // load lists them newest week first.
    report.search = {TextSearchPart::generateOnly(),
                     DateNarrowingPart::onLoadAndGeneratePress().listingOwnPressAsSent()};
    report.printScreen = [](const QJsonArray &shown) { return new ShiftOverallReport(shown); };
    return report;
}

ReportDescription Punch::description()
{
    namespace Keys = RecordKeys;
    ReportDescription report = ReportDescription::of(route, QStringLiteral("Punch Report"), Icons::report);
    report.registerList(QStringLiteral("get_punch/"), QStringLiteral("the punch list"));
    report.keys.order = ReportOrder::newestBy(Keys::date);
    // A punch the device sent twice is listed once: the first the server sent of each id.
    report.keys.documentKey = Keys::id;
    report.keys.firstReceivedPerDocument = true;
    report.keys.searchKeys = {Keys::emp_code};
    report.keys.suggestionKeys = {Keys::first_name, Keys::emp_code};
    report.columns = {
        RecordColumn::serial(QStringLiteral("S.No")),
        nullOr(QStringLiteral("Employee code"), Keys::emp_code),
        RecordColumn::computed(QStringLiteral("Date"),
                               [](const Row &record) { return PunchRecord::fromRow(record).punchDayText(); }),
        RecordColumn::computed(QStringLiteral("Time"),
                               [](const Row &record) { return PunchRecord::fromRow(record).punchTimeText(); }),
    };
    report.rowsPerPage = 25;
    report.tableWidth = 1200;
    report.minimumTableHeight = 560;
    report.dates = ReportDateRule::onDay(Keys::date);
    report.search = {TextSearchPart::firstOnEveryGenerate(), DateNarrowingPart::onGeneratePress()};
    report.printWhenEmpty = true;
    report.printScreen = [](const QJsonArray &shown) { return new PunchPdf(shown); };
    return report;
}

// Open by their class names from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(ShiftReport)
CONEDESK_REGISTER_SCREEN(Punch)
