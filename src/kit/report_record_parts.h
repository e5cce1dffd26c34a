#pragma once

// What the report rules and the report store share, apart from their callers.

#include "kit/report_records.h"

namespace ReportRecords {

// The places among `rows` that `keeps` keeps, in their order. They are written into room for all of `rows` taken
// at once, as reserving it did: a place appended to a QList costs a call of QList's own each, a fifth of a search's
// pass over 100,000 records.
template<typename Keeps>
QList<int> placesKept(const QList<int> &rows, Keeps keeps)
{
    QList<int> kept(rows.size());
    int *next = kept.data();
    for (int row : rows) {
        if (keeps(row))
            *next++ = row;
    }
    kept.resize(next - kept.constData());
    return kept;
}

// The places among `rows` of the records (anything with the dates a rule reads) whose dates pass the rule.
template<typename Records>
QList<int> passingDates(const Records &records, const QList<int> &rows, const ReportDateRule &rule,
                        const QDateTime &from, const QDateTime &to)
{
    const ReportDateRule::Window window = rule.window(from, to);
    return placesKept(rows, [&](int row) {
        const auto &record = records.at(row);
        return rule.passes(record.start, record.end, window);
    });
}

// The records a report draws its suggestions from, in the order it offers their texts.
QList<ReportRecord> suggestionSource(const QList<ReportRecord> &records, const QList<int> &listed,
                                     const ReportKeys &keys);

} // namespace ReportRecords
