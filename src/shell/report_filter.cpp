/*
 * Builds the date rules of the reports and applies them in two stages: `refusal` checks the chosen
 * From and To before a report filters, then `passes` tests a record's dates against them. The row
 * form of `passes` reads the dates under the rule's keys and hands them to the form that compares.
 */
#include "shell/report_filter.h"

#include "platform/formatting.h"
#include "shell/list_helpers.h"

namespace {
// In milliseconds (86,400,000), the unit `addMSecs` takes.
constexpr qint64 oneDay = 24LL * 60 * 60 * 1000;

// An empty key gives no date, without a look at the row.
std::optional<QDateTime> dateUnder(const QJsonObject &row, const QString &key)
{
    if (key.isEmpty())
        return std::nullopt;
    return Formatting::parseIsoDateTime(rowText(row, key));
}
} // namespace

ReportDateRule ReportDateRule::onDay(const QString &key)
{
    // Only the key is set; the bounds stay at the rule's default.
    ReportDateRule rule;
    rule.fromKey = key;
    return rule;
}

ReportDateRule ReportDateRule::between(const QString &key)
{
    ReportDateRule rule;
    rule.fromKey = key;
    rule.bounds = Bounds::Exclusive;
    return rule;
}

ReportDateRule ReportDateRule::aroundDays(const QString &key)
{
    ReportDateRule rule;
    rule.fromKey = key;
    rule.bounds = Bounds::DayAround;
    return rule;
}

ReportDateRule ReportDateRule::overlapping(const QString &fromKey, const QString &toKey)
{
    ReportDateRule rule;
    rule.fromKey = fromKey;
    rule.toKey = toKey;
    rule.bounds = Bounds::Overlap;
    return rule;
}

ReportDateRule ReportDateRule::refusingOnlyMissing(const QString &message) const
{
    // Works on a copy, so the rule it is called on keeps its own messages and order check.
    ReportDateRule rule = *this;
    rule.missingMessage = message;
    rule.checksOrder = false;
    rule.reversedMessage.clear();
    return rule;
}

std::optional<QString> ReportDateRule::refusal(const QDateTime &from, const QDateTime &to) const
{
    if (!from.isValid() || !to.isValid())
        return missingMessage;
    // Equal dates pass, which allows a report of a single day.
    if (checksOrder && from > to)
        return reversedMessage;
    return std::nullopt;
}

bool ReportDateRule::passes(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end,
                            const QDateTime &from, const QDateTime &to) const
{
    if (!start)
        return false;
    switch (bounds) {
    // With From 1 May and To 3 May, a record stamped 1 May 00:00 passes, and so does one stamped 4
    // May 00:00.
    case Bounds::WholeToDay:
        // The To date is midnight of the chosen day; exactly one day later still belongs to the range.
        return *start >= from && *start <= to.addMSecs(oneDay);
    // For the same dates 1 May 00:00 and 4 May 00:00 themselves fail; what lies between them
    // passes.
    case Bounds::Exclusive:
        return *start > from && *start < to.addMSecs(oneDay);
    // The record is a period of its own: 28 April to 1 May meets 1 to 3 May, as it starts by To
    // and ends no earlier than From. Without a readable end it fails.
    case Bounds::Overlap:
        return end && *start <= to && *end >= from;
    // Reaches a day further back: 1 to 3 May takes what is later than 30 April 00:00 and earlier
    // than 4 May 00:00.
    case Bounds::DayAround:
        return *start > from.addMSecs(-oneDay) && *start < to.addMSecs(oneDay);
    }
    return false;
}

bool ReportDateRule::passes(const QJsonObject &row, const QDateTime &from, const QDateTime &to) const
{
    return passes(dateUnder(row, fromKey), dateUnder(row, toKey), from, to);
}

QString enterDateValidator(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("* Enter Date") : QString();
}

QString enterFromDateValidator(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("* Enter From Date") : QString();
}

QString enterToDateValidator(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("* Enter To Date") : QString();
}
