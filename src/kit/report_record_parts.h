#pragma once

// What the report rules and the report store share, apart from their callers.

#include "kit/report_records.h"

namespace ReportRecords {

// The places among `rows` of the records (anything with the dates a rule reads) whose dates pass the rule.
template<typename Records>
QList<int> passingDates(const Records &records, const QList<int> &rows, const ReportDateRule &rule,
                        const QDateTime &from, const QDateTime &to)
{
    const ReportDateRule::Window window = rule.window(from, to);
    QList<int> passing;
    passing.reserve(rows.size());
    for (int row : rows) {
        const auto &record = records.at(row);
        if (rule.passes(record.start, record.end, window))
            passing << row;
    }
    return passing;
}

// The records a report draws its suggestions from, in the order it offers their texts.
QList<ReportRecord> suggestionSource(const QList<ReportRecord> &records, const QList<int> &listed,
                                     const ReportKeys &keys);

} // namespace ReportRecords
