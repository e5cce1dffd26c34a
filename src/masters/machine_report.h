#pragma once

#include "masters/machine_records.h"
#include "kit/report_frame.h"

// Lists every machine of the register, newest first, narrows the list by a search text as it is typed and prints
// what it shows.
class MachineReport : public ReportScreen<MachineReport>
{
    Q_OBJECT
public:
    static constexpr auto route = "machine_report";
    static inline const QString emptySearchText = QStringLiteral("* Enter a text to search");

    using ReportScreen::ReportScreen;

    static ReportDescription description();

    bool loadFinished() const { return hasFetched(); }
    const QList<MachineRow> &shownMachines() const { return shownRecords(); }
    PaginatedDataTable *machineTable() const { return table(); }
};
