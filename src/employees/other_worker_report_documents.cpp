#include "employees/other_worker_report_documents.h"

#include "records/record_keys.h"
#include "kit/report_records.h"

namespace {

// A day of the entry in local time, "dd-MM-yyyy"; empty when the entry has none or it cannot be read.
ListColumn entryDayColumn(const QString &heading, const QString &key)
{
    return ListColumn::custom(heading, [key](const QJsonObject &record, int) { return ReportRecords::dayCell(record, key); });
}

} // namespace

const ListLayout &otherWorkerListLayout()
{
    namespace Keys = RecordKeys;
    static const ListLayout layout{
        .pageTitle = QStringLiteral("Other Worker"),
        .documentTitle = QStringLiteral("Other Workers"),
        // The headings' blanks widen their columns, as the printed form has them.
        .columns = {ListColumn::serial(QStringLiteral("S.No")).headingAtStart(),
                    entryDayColumn(QStringLiteral("  ShiftDate        "), Keys::shiftdate),
                    entryDayColumn(QStringLiteral(" FromDate          "), Keys::fromDate),
                    entryDayColumn(QStringLiteral("   ToDate         "), Keys::toDate),
                    ListColumn::text(QStringLiteral("Shift Type"), Keys::shiftType),
                    ListColumn::text(QStringLiteral("Employee"), Keys::opOneName),
                    ListColumn::text(QStringLiteral("WorkType"), Keys::workingType)},
        .firstPageRows = 19,
        .laterPageRows = 23,
        .alwaysA4Landscape = true,
        .letterhead = LetterheadSize::Smaller,
        .footer = FooterKind::LandscapeSmall,
        .needsCrimsonText = false,
        .titleStyle = ListStyles::builderDefault(10, true),
        .headingStyle = ListStyles::builderDefault(6, true),
        .cellStyle = ListStyles::builderDefault(6, false),
        .cellPadding = 8,
        .cellBorder = 1,
        .frameFactor = 0.5,
        .firstPageAddend = 310,
        .laterPageAddend = 300,
        .spacing = ListSpacing{.titleTop = 10, .tableSide = 16, .tableAbove = 10, .tableBelow = 10},
        .fileName = QStringLiteral("other_worker_report.pdf"),
    };
    return layout;
}
