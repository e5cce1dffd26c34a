#include "production_reports/production_entry_reports.h"

#include "platform/icons.h"
#include "production_reports/production_report_cells.h"
#include "production_reports/production_report_documents.h"
#include "records/record_keys.h"

namespace {
using ReportColumns::wrapping;

namespace Keys = RecordKeys;

// What the production entry reports share: the week of an entry meets the From/To days (a week that ends on the
// From day or starts on the To day at midnight counts).
ReportDescription entryReport(const QString &route, const QString &title, const QString &path, const QString &name)
{
    ReportDescription report = ReportDescription::of(route, title);
    report.registerList(path, name);
    report.rowsPerPage = 25;
    report.minimumTableHeight = 560;
    report.dates = ReportDateRule::overlapping(Keys::fromDate, Keys::toDate).refusingAlike(QString());
    report.printWhenEmpty = true;
    report.printText = QStringLiteral("Print");
    report.cancelText = QStringLiteral("Cancel");
    return report;
}

// The printing and finishing reports: the live search over the machine and both persons, Generate over the
// machine alone and in the order the entries were sent.
ReportDescription pressReport(const QString &route, const QString &title, const QString &path, const QString &name,
                              const QString &fromHeading, const QString &toHeading)
{
    ReportDescription report = entryReport(route, title, path, name);
    report.titleIcon = Icons::report;
    report.keys.order = ReportOrder::newestBy(Keys::fromDate);
    // The search field is captioned for employees: it offers the names it finds, machines and both persons.
    report.searchOffering({Keys::machName, Keys::assOne, Keys::opOneName});
    report.keys.generateKeys = {Keys::machName};
    report.search = {TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress().listingOwnPressAsSent()};
    report.tableWidth = 1200;
    report.columns = {
        RecordColumn::serial(QStringLiteral("     S.No")),
        ReportColumns::day(fromHeading, Keys::fromDate),
        ReportColumns::day(toHeading, Keys::toDate),
        RecordColumn::key(QStringLiteral("   Machine Name"), Keys::machName),
        RecordColumn::key(QStringLiteral("        Person-1"), Keys::opOneName),
        RecordColumn::key(QStringLiteral("        Person-2"), Keys::assOne),
    };
    return report;
}

} // namespace

ReportDescription WindingReport::description()
{
    ReportDescription report = entryReport(QString::fromLatin1(route), QStringLiteral("Winding Report"),
                                           QStringLiteral("winding_entry_get_report/"),
                                           QStringLiteral("the winding entries"));
    report.titleIcon = Icons::cart;
    report.keys.order = ReportOrder::newestBy(Keys::shiftdate);
    // The search is captioned for employees but matches the machine: it offers the machines.
    report.searchOffering({Keys::machName});
    // Offered newest entry first, as the report lists them.
    report.keys.suggestionsInListedOrder = true;
    report.searchLabel = QStringLiteral("Employee Name");
    report.search = {TextSearchPart::generateOnly(), DateNarrowingPart::onLoadAndGeneratePress()};
    report.searchConsoleLines = QString();
    report.headingsWhenEmpty = true;
    report.tableWidth = 1500;
    report.columns = {
        RecordColumn::serial(QStringLiteral("   S.No")),
        ReportColumns::day(QStringLiteral("   From Date"), Keys::fromDate),
        ReportColumns::day(QStringLiteral("   To Date"), Keys::toDate),
        RecordColumn::key(QStringLiteral("   Shift Type"), Keys::shiftType),
        RecordColumn::key(QStringLiteral("   Machine Name"), Keys::machName),
        RecordColumn::key(QStringLiteral("    Printing Status"), Keys::status),
        wrapping(RecordColumn::key(QStringLiteral("     Operator"), Keys::opOneName)),
        wrapping(RecordColumn::key(QStringLiteral("    Assistant 1"), Keys::assOne)),
        wrapping(RecordColumn::key(QStringLiteral("     Assistant 2"), Keys::asstwo)),
    };
    report.printScreen = [](const QJsonArray &shown) { return new WindingReportPdf(shown); };
    return report;
}

ReportDescription PrintingReport::description()
{
    ReportDescription report = pressReport(QString::fromLatin1(route), QStringLiteral("Printing Report"),
                                           QStringLiteral("printing_entry_get_report/"),
                                           QStringLiteral("the printing entries"), QStringLiteral(" From date"),
                                           QStringLiteral(" To date"));
    report.searchLabel = QStringLiteral("Employee Name");
    // The printing report alone has neither refresh nor back icons.
    report.refreshAndBack = false;
    report.printScreen = [](const QJsonArray &shown) { return new PrintingReportPdf(shown); };
    return report;
}

ReportDescription FinishingReport::description()
{
    ReportDescription report = pressReport(QString::fromLatin1(route), QStringLiteral("Finishing Report"),
                                           QStringLiteral("finishing_entry_get_report/"),
                                           QStringLiteral("the finishing entries"), QStringLiteral("From date"),
                                           QStringLiteral("To date"));
    report.searchLabel = QString();
    // One message for a missing and a reversed pair of dates alike.
    report.dates = report.dates->refusingAlike(kEnterFromAndToDate);
    report.printScreen = [](const QJsonArray &shown) { return new FinishingReportPdf(shown); };
    return report;
}

// Open by their class names from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(WindingReport)
CONEDESK_REGISTER_SCREEN(PrintingReport)
CONEDESK_REGISTER_SCREEN(FinishingReport)
