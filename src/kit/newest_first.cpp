#include "kit/newest_first.h"

#include "kit/report_records.h"

QList<Row> newestFirstInPlace(const QList<Row> &rows, const QString &dateKey)
{
    QList<Row> undated;
    const QList<Row> dated = ReportRecords::ordered(rows, ReportOrder::newestBy(dateKey), &undated);
    QList<Row> placed;
    placed.reserve(rows.size());
    qsizetype nextDated = 0;
    qsizetype nextUndated = 0;
    for (const Row &row : rows) {
        if (nextUndated < undated.size() && undated.at(nextUndated) == row)
            placed << undated.at(nextUndated++);
        else
            placed << dated.at(nextDated++);
    }
    return placed;
}
