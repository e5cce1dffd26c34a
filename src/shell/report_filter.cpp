#include "shell/report_filter.h"

#include "platform/formatting.h"
#include "shell/list_helpers.h"

bool dateRangePredicate(const QJsonObject &row, const QDateTime &fromDate, const QDateTime &toDate)
{
    const std::optional<QDateTime> date = Formatting::parseIsoDateTime(rowText(row, QStringLiteral("date")));
    if (!date)
        return false;
    if (*date < fromDate)
        return false;
    // The To date is midnight of the chosen day; exactly one day later still belongs to the range.
    if (*date > toDate.addMSecs(24LL * 60 * 60 * 1000))
        return false;
    return true;
}

QString validateDateRange(const QDateTime &fromDate, const QDateTime &toDate)
{
    if (!fromDate.isValid() || !toDate.isValid())
        return kEnterFromAndToDate;
    if (fromDate > toDate)
        return kFromDateAfterToDate;
    return {};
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
