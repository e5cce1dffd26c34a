#include "production_reports/production_report_cells.h"

#include "shell/list_helpers.h"
#include "shell/report_records.h"

namespace ProductionReportCells {

QString textOrNull(const Row &row, const QString &key)
{
    const QJsonValue value = row.value(key);
    return value.isUndefined() || value.isNull() ? QStringLiteral("null") : jsonText(value);
}

QString textOrDash(const Row &row, const QString &key)
{
    const QString text = rowText(row, key);
    return text.isEmpty() ? QStringLiteral("-") : text;
}

QString textOrZero(const Row &row, const QString &key)
{
    const QJsonValue value = row.value(key);
    return value.isUndefined() || value.isNull() ? QStringLiteral("0") : jsonText(value);
}

QString day(const Row &row, const QString &key)
{
    return ReportRecords::dayCell(row, key);
}

RecordColumn nullColumn(const QString &heading, const QString &key)
{
    return RecordColumn::computed(heading, [key](const Row &row) { return textOrNull(row, key); });
}

RecordColumn dashColumn(const QString &heading, const QString &key)
{
    return RecordColumn::computed(heading, [key](const Row &row) { return textOrDash(row, key); });
}

RecordColumn dayColumn(const QString &heading, const QString &key)
{
    return RecordColumn::computed(heading, [key](const Row &row) { return day(row, key); });
}

ListColumn listNull(const QString &heading, const QString &key, qreal share)
{
    return ListColumn::custom(heading, [key](const QJsonObject &row, int) { return textOrNull(row, key); }, share);
}

ListColumn listDash(const QString &heading, const QString &key, qreal share)
{
    return ListColumn::custom(heading, [key](const QJsonObject &row, int) { return textOrDash(row, key); }, share);
}

ListColumn listDay(const QString &heading, const QString &key, qreal share)
{
    return ListColumn::custom(heading, [key](const QJsonObject &row, int) { return day(row, key); }, share);
}

} // namespace ProductionReportCells
