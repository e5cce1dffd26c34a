/*
 * Describes the daily work list for the shared report screen and opens the detail view of a chosen
 * row. description() gathers the list path, columns, search, date rule and print document into one
 * value. The row action turns a row into texts through viewValues() and passes them on by
 * position, so those two must change together. The constructor limits the days both date pickers
 * offer.
 */
#include "production_reports/daily_work_status_report.h"

#include "daily_work/daily_work_view.h"
#include "platform/date_picker_field.h"
#include "platform/icons.h"
#include "production_reports/production_report_cells.h"
#include "production_reports/production_report_documents.h"
#include "shell/navigation_actions.h"
#include "records/record_keys.h"

ReportDescription DailyWorkStatusReport::description()
{
    namespace Keys = RecordKeys;
    using namespace ReportColumns;
    ReportDescription report = ReportDescription::of(route, QStringLiteral("Daily Work Status Report"), Icons::report);
    report.registerList(QStringLiteral("get_daily_work_status/"), QStringLiteral("the daily work status"));
    // The order and the day rule below read fromDate, while the Shift Date column shows
    // createDate; changing one key does not change the other.
    report.keys.order = ReportOrder::newestBy(Keys::fromDate);
    report.searchOffering({Keys::machineType});
    report.searchLabel = QStringLiteral("Department Name");
    report.search = {TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress()};
    report.dates = ReportDateRule::onDay(Keys::fromDate);
    report.refusalFollowsDates = true;
    report.columns = {
        RecordColumn::serial(QStringLiteral("S.No")),
        day(QStringLiteral("Shift Date"), Keys::createDate),
        nullOr(QStringLiteral("Department Name"), Keys::machineType),
        nullOr(QStringLiteral("Shift Type"), Keys::shiftType),
        nullOr(QStringLiteral("Machine Name"), Keys::machineName),
        // The column's heading names the extra production: that is what it shows.
        nullOr(QStringLiteral("Extra Production"), Keys::extraproduction),
        RecordColumn::actionColumn(QStringLiteral("Action"), Icons::view, viewAction),
    };
    report.rowsPerPage = 25;
    report.tableWidth = 1200;
    report.minimumTableHeight = 560;
    report.printWhenEmpty = true;
    // The document is made without a parent, so whoever calls this function takes ownership of it.
    report.printScreen = [](const QJsonArray &shown) { return new Dailyworkstatus_pdf(shown); };
    report.rowAction = [](QWidget *screen, const Row &row, const QString &) {
        const QStringList values = viewValues(row);
        // static_cast makes no check at run time: the action may only be run with a screen that is
        // a ReportFrame.
        const QJsonArray shown = static_cast<ReportFrame *>(screen)->shownArray();
        openFresh<DailyWorkView>(screen, values.at(0), values.at(1), shown, values.at(2), values.at(3),
                                 values.at(4), values.at(5), values.at(6), values.at(7), values.at(8));
    };
    return report;
}

QStringList DailyWorkStatusReport::viewValues(const Row &row)
{
    namespace Keys = RecordKeys;
    // A row that lacks a key still adds a text, so the list has nine entries for every row and the
    // action can read indexes 0 to 8 without asking for the size.
    QStringList values;
    for (const QString &key : {Keys::person2, Keys::person3, Keys::createDate, Keys::extraproduction, Keys::machineName,
                               Keys::machineType, Keys::person1, Keys::shiftType, Keys::productionQty})
        values << ReportColumns::textOrNull(row, key);
    return values;
}

// currentDate() is read once, as the screen is built; nothing here moves the upper limit on later.
DailyWorkStatusReport::DailyWorkStatusReport(QWidget *parent)
    : ReportScreen(parent)
{
    // A day's work is entered on or after the day: neither picker offers a day after today.
    for (DatePickerField *field : {fromField(), toField()})
        field->setRange(QDate(2000, 1, 1), QDate::currentDate());
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(DailyWorkStatusReport)
