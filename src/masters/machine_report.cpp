#include "masters/machine_report.h"

#include "masters/register_list_documents.h"
#include "kit/report_columns.h"
#include "kit/report_records.h"

ReportDescription MachineReport::description()
{
    using namespace MachineRecords;
    ReportDescription report = ReportDescription::of(route, QStringLiteral("  Machine Report"));
    report.registerList(QStringLiteral("machine_report/"), QStringLiteral("the machine list"));
    report.keys.searchKeys = {nameKey, modelKey, supNameKey, typeKey};
    report.keys.suggestionKeys = {nameKey, typeKey, supNameKey, modelKey};
    // Each group's values come in the order the machines are listed, newest first.
    report.keys.suggestionsInListedOrder = true;
    report.columns = {
        RecordColumn::serial(QStringLiteral("       S.No")),
        ReportColumns::writtenDay(QStringLiteral("  Date"), dateKey),
        RecordColumn::key(QStringLiteral("Machine Model"), modelKey),
        RecordColumn::key(QStringLiteral("Machine Name"), nameKey),
        RecordColumn::key(QStringLiteral("Machine Type"), typeKey),
        RecordColumn::key(QStringLiteral("Machine Supplier Name"), supNameKey),
    };
    for (RecordColumn &column : report.columns)
        column.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    report.tableWidth = 1200;
    report.search = {TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress()};
    report.emptySearchMessage = emptySearchText;
    report.searchConsoleLines.clear();
    report.searchWidth = 300;
    report.printColour = Qt::darkGreen;
    report.printScreen = [](const QJsonArray &shown) { return new MachineReportPDF(shown); };
    return report;
}

// Opens by its class name from the route table and the dashboard.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(MachineReport)
