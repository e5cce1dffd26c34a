#include "kit/report_columns.h"

#include "kit/list_helpers.h"
#include "kit/report_records.h"

namespace ReportColumns {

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

RecordColumn day(const QString &heading, const QString &key)
{
    return RecordColumn::computed(heading, [key](const Row &row) { return ReportRecords::dayCell(row, key); });
}

RecordColumn writtenDay(const QString &heading, const QString &key)
{
    return RecordColumn::computed(heading, [key](const Row &row) { return ReportRecords::writtenDayCell(row, key); });
}

RecordColumn nullOr(const QString &heading, const QString &key)
{
    return RecordColumn::computed(heading, [key](const Row &row) { return textOrNull(row, key); });
}

RecordColumn dashOr(const QString &heading, const QString &key)
{
    return RecordColumn::computed(heading, [key](const Row &row) { return textOrDash(row, key); });
}

RecordColumn wrapping(RecordColumn column)
{
    column.wraps = true;
    return column;
}

} // namespace ReportColumns
