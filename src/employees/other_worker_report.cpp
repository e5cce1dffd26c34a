#include "employees/other_worker_report.h"

#include "employees/other_worker_report_documents.h"

#include "platform/icons.h"
#include "records/record_keys.h"
#include "kit/report_columns.h"
#include "kit/report_records.h"

ReportDescription Other_Worker_Report::description()
{
    namespace Keys = RecordKeys;
    ReportDescription report = ReportDescription::of(route, QStringLiteral("Other Worker Report"), Icons::cart);
    report.registerList(QStringLiteral("other_working_entry_report/"), QStringLiteral("the other-work entries"));
    report.keys.order = ReportOrder::newestBy(Keys::shiftdate);
    report.searchOffering({Keys::empName});
    report.searchLabel = QStringLiteral("Employee Name");
    report.search = {TextSearchPart::afterGenerate(), DateNarrowingPart::withinChosenDates()};
    // A date missing or From after To leaves the table as it is, without a message.
    report.dates = ReportDateRule::overlapping(Keys::fromDate, Keys::toDate).refusingAlike(QString());
    report.columns = {
        RecordColumn::serial(QStringLiteral("S.No")),
        ReportColumns::day(QStringLiteral("  Shift date"), Keys::shiftdate),
        ReportColumns::day(QStringLiteral("From Date"), Keys::fromDate),
        ReportColumns::day(QStringLiteral("  To Date"), Keys::toDate),
        RecordColumn::key(QStringLiteral("Shift Type"), Keys::shiftType),
        RecordColumn::key(QStringLiteral("     Person 1"), Keys::opOneName),
        RecordColumn::key(QStringLiteral("   Work Type"), Keys::workingType),
    };
    report.rowsPerPage = 25;
    report.minimumTableHeight = 560;
    report.printColour = Qt::darkGreen;
    report.printText = QStringLiteral("Print");
    report.cancelText = QStringLiteral("Cancel");
    // The rows on show, whatever they are: an empty table prints a document without pages.
    report.printScreen = [](const QJsonArray &shown) { return new OtherWorkerReportPdf(shown); };
    report.printWhenEmpty = true;
    return report;
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(Other_Worker_Report)
