/*
 * Makes print columns from a heading, a row key and a width, each with a lambda that leaves the
 * wording to the text functions the report screens use.
 */
#include "production_reports/production_report_cells.h"

#include "kit/report_records.h"

namespace ProductionReportCells {

ListColumn listNull(const QString &heading, const QString &key, qreal share)
{
    // The key is captured by value: the lambda is kept in static layouts and outlives the
    // reference passed in.
    return ListColumn::custom(
        heading, [key](const QJsonObject &row, int) { return ReportColumns::textOrNull(row, key); }, share);
}

ListColumn listDash(const QString &heading, const QString &key, qreal share)
{
    return ListColumn::custom(
        heading, [key](const QJsonObject &row, int) { return ReportColumns::textOrDash(row, key); }, share);
}

ListColumn listDay(const QString &heading, const QString &key, qreal share)
{
    return ListColumn::custom(
        heading, [key](const QJsonObject &row, int) { return ReportRecords::dayCell(row, key); }, share);
}

} // namespace ProductionReportCells
