#include "attendance/attendance_documents.h"

#include "attendance/attendance_sheet_rules.h"
#include "attendance/wage_rule.h"
#include "platform/formatting.h"
#include "records/record_keys.h"

#include <cmath>

namespace {

ListColumn sheetPunch(const QString &heading, QString AttendanceSheet::PunchCells::*cell)
{
    return ListColumn::custom(heading, [cell](const QJsonObject &row, int) {
        return AttendanceSheet::sheetPunchCells(row).*cell;
    });
}

ListColumn attendanceDayColumn()
{
    return ListColumn::custom(QStringLiteral("Date"), [](const QJsonObject &row, int) { return AttendanceSheet::dayCell(row); });
}

// The look both sheets share: Crimson Text, A4 landscape whatever the preview chose, the landscape footer, a frame
// half of the page's room plus `firstAddend` (first page) or `laterAddend` high, with the title 5 points under its
// top and the table 16 points in from its sides, every cell 8 points round its text.
ListLayout sheetLook(ListLayout layout, qreal firstAddend, qreal laterAddend)
{
    layout = ListLooks::crimsonRegular(std::move(layout));
    layout.spacing = ListSpacing{};
    layout.cellPadding = 8;
    layout.alwaysA4Landscape = true;
    layout.footer = FooterKind::Landscape;
    layout.frameFactor = 0.5;
    layout.firstPageAddend = firstAddend;
    layout.laterPageAddend = laterAddend;
    return layout;
}

// A white box with a black border at the right under the table (16 points in from the frame, as the table is),
// 110 wide, holding `lines` one under the other.
PdfBlock boxAtRight(const QList<PdfBlock> &lines)
{
    return PdfBlock::row({PdfBlock::space(0).expanded(),
                          PdfBlock::column(lines, 1).padded(QMarginsF(5, 4, 5, 4)).sized(110).framed(1, Qt::white)})
        .padded(QMarginsF(0, 10, 0, 0));
}

QList<Row> attendanceRowsOf(const QJsonArray &array)
{
    QList<Row> rows;
    rows.reserve(array.size());
    for (const QJsonValue &value : array)
        rows.append(value.toObject());
    return rows;
}

// The present and absent days in the box under the table.
ListLayout::PageBlock dayCountsBox(int present, int absent)
{
    PdfTextStyle green = ListStyles::builderDefault(9, false);
    green.color = QColor(0x4C, 0xAF, 0x50);
    PdfTextStyle red = green;
    red.color = QColor(0xF4, 0x43, 0x36);
    return [present, absent, green, red](const ListPage &) {
        return boxAtRight({PdfBlock::text(QStringLiteral("Present: %1 Days").arg(present), green),
                           PdfBlock::text(QStringLiteral("Absent: %1 Days").arg(absent), red)});
    };
}

} // namespace

ListLayout AttendancePdf::layoutFor(int present, int absent)
{
    using Cells = AttendanceSheet::PunchCells;
    namespace Keys = RecordKeys;
    ListLayout layout = sheetLook(
        {
            .pageTitle = QStringLiteral("Attendance PDF"),
            .documentTitle = QStringLiteral("Attendance Report"),
            .columns = {ListColumn::serial(QStringLiteral("      S.No")), attendanceDayColumn(),
                        ListColumn::text(QStringLiteral("Emp code"), Keys::emp_code),
                        ListColumn::text(QStringLiteral("Name"), Keys::first_name),
                        ListColumn::text(QStringLiteral("shift"), Keys::shiftType),
                        sheetPunch(QStringLiteral("check-in"), &Cells::checkIn),
                        sheetPunch(QStringLiteral("lunch_out"), &Cells::lunchOut),
                        sheetPunch(QStringLiteral("lunch_in"), &Cells::lunchIn),
                        sheetPunch(QStringLiteral("check_out"), &Cells::checkOut),
                        ListColumn::custom(QStringLiteral("Total Hrs"),
                                           [](const QJsonObject &row, int) {
                                               return AttendanceSheet::formatDuration(rowText(row, RecordKeys::act_time));
                                           }),
                        ListColumn::custom(QString(), [](const QJsonObject &row, int) {
                            return AttendanceSheet::calculateRemarkForPDF(row);
                        })},
            .firstPageRows = 10,
            .laterPageRows = 12,
            .fileName = QStringLiteral("attendance_report.pdf"),
        },
        290, 440);
    layout.belowTable = dayCountsBox(present, absent);
    return layout;
}

ListLayout AttendancePdf::layoutBetween(QDate from, QDate to)
{
    ListLayout layout = layoutFor(0, 0);
    // Every row of the sheet is counted once, the same box on each page.
    layout.ofRecords = [from, to](ListLayout whole, const QJsonArray &rows) {
        const AttendanceSheet::DayCounts counts = AttendanceSheet::dayCounts(attendanceRowsOf(rows), from, to);
        whole.belowTable = dayCountsBox(counts.present, counts.absent);
        return whole;
    };
    return layout;
}

AttendancePdf::AttendancePdf(QJsonArray rows, QDate from, QDate to, QWidget *parent)
    : AttendancePdf(new KeptListLayout(layoutBetween(from, to)), std::move(rows), parent)
{
}

AttendancePdf::AttendancePdf(KeptListLayout *kept, QJsonArray rows, QWidget *parent)
    : ListDocument(kept->layout, std::move(rows), parent)
{
    kept->setParent(this);
}

QStringList SalaryPdf::totalsLines(const QJsonArray &array)
{
    using namespace WageRule;
    const QList<Row> rows = attendanceRowsOf(array);
    const double worked = totalOf(rows, RecordKeys::act_time);
    QStringList lines{QStringLiteral("Total Days: %1").arg(rows.size()),
                      QStringLiteral("Req Time: ") + AttendanceSheet::longDuration(totalOf(rows, RecordKeys::req_time)),
                      QStringLiteral("Act Time: ") + AttendanceSheet::longDuration(worked),
                      QStringLiteral("Late: ") + AttendanceSheet::longDuration(calculateTotalLate(rows, LateTotal::Net))};
    if (worked > 5) {
        lines << QStringLiteral("Extra Production: ") + QString::fromLatin1(calculateTotalExtraProduction(rows).fixedText(0))
              << QStringLiteral("Salary: ") + LineArithmetic::amountText(calculateTotalWorkingSalary(rows, LateTotal::Net));
    }
    return lines;
}

const ListLayout &SalaryPdf::sheetLayout()
{
    namespace Keys = RecordKeys;
    static const ListLayout sheet = [] {
        ListLayout layout = sheetLook(
            {
                .pageTitle = QStringLiteral("Salary PDF"),
                .documentTitle = QStringLiteral("Salary Payment"),
                .columns = {ListColumn::serial(QStringLiteral("      S.No")), attendanceDayColumn(),
                            ListColumn::text(QStringLiteral("Emp code"), Keys::emp_code),
                            ListColumn::text(QStringLiteral("Name"), Keys::first_name),
                            ListColumn::text(QStringLiteral("shift"), Keys::shiftType),
                            ListColumn::custom(QStringLiteral("work time"),
                                               [](const QJsonObject &row, int) {
                                                   bool whole = false;
                                                   const qlonglong minutes = rowText(row, RecordKeys::act_time).toLongLong(&whole);
                                                   return whole ? AttendanceSheet::longDuration(double(minutes)) : QString();
                                               }),
                            ListColumn::text(QStringLiteral("Salary"), Keys::salary),
                            ListColumn::custom(QStringLiteral("Extra Production"),
                                               [](const QJsonObject &row, int) { return AttendanceSheet::extraProductionCell(row); })},
                .firstPageRows = 12,
                .laterPageRows = 15,
                .fileName = QStringLiteral("salary_report.pdf"),
            },
            300, 440);
        const PdfTextStyle semiBold = ListStyles::crimson(8, false, ListStyles::crimsonSemiBold);
        PdfTextStyle late = ListStyles::builderDefault(8, false);
        late.color = Qt::red;
        const PdfTextStyle salary = ListStyles::crimson(9, true);
        // The box covers every row of the sheet, the same on each page: its figures are worked out once, in the
        // build's thread.
        layout.ofRecords = [semiBold, late, salary](ListLayout whole, const QJsonArray &rows) {
            const QStringList lines = totalsLines(rows);
            whole.belowTable = [lines, semiBold, late, salary](const ListPage &) {
                QList<PdfBlock> blocks;
                for (const QString &line : lines) {
                    if (line.startsWith(QLatin1String("Late: ")))
                        blocks << PdfBlock::text(line, late);
                    else if (line.startsWith(QLatin1String("Salary: ")))
                        blocks << PdfBlock::space(0, 5) << PdfBlock::text(line, salary);
                    else
                        blocks << PdfBlock::text(line, semiBold);
                }
                return boxAtRight(blocks);
            };
            return whole;
        };
        return layout;
    }();
    return sheet;
}

SalaryPdf::SalaryPdf(QJsonArray rows, QWidget *parent)
    : ListDocument(sheetLayout(), std::move(rows), parent)
{
}
