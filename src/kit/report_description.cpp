#include "kit/report_description.h"

ReportDescription ReportDescription::of(const QString &route, const QString &title, const QString &titleIcon)
{
    ReportDescription report;
    report.route = route;
    report.title = title;
    report.titleIcon = titleIcon;
    return report;
}

ReportDescription ReportDescription::of(const char *route, const QString &title, const QString &titleIcon)
{
    return of(QString::fromLatin1(route), title, titleIcon);
}

void ReportDescription::registerList(const QString &path, const QString &name)
{
    listPath = path;
    listName = name;
}

void ReportDescription::registerList(const QString &path, const QString &name, const ReportKeys &keys)
{
    registerList(path, name);
    this->keys = keys;
}

void ReportDescription::searchOffering(const QStringList &searchKeys)
{
    searchOffering(searchKeys, searchKeys);
}

void ReportDescription::searchOffering(const QStringList &searchKeys, const QStringList &suggestionKeys)
{
    keys.searchKeys = searchKeys;
    keys.suggestionKeys = suggestionKeys;
    suggestionChosenLine = QStringLiteral("Selected Customer: ");
}

QList<qsizetype> ReportDescription::joinTotalsRowKeys()
{
    QList<qsizetype> places;
    if (!totalsRow)
        return places;
    // The totals are summed with the report's own sums, read once per load.
    QStringList &summed = keys.sumKeys;
    for (const TotalsRowPart::Total &total : std::as_const(totalsRow->totals)) {
        if (!summed.contains(total.key))
            summed << total.key;
        places << summed.indexOf(total.key);
    }
    return places;
}
