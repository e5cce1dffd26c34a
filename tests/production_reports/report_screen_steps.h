#pragma once

#include "kit/report_frame.h"

#include <QLabel>
#include <QStringList>

// What the production report tests read of a report screen.
namespace ReportScreenSteps {

// The values under `key` of the records shown, once the search typed last has run.
inline QStringList shown(ReportFrame *screen, const QString &key)
{
    screen->runPendingSearch();
    QStringList values;
    for (const Row &row : screen->shownRecords())
        values << row.value(key).toString();
    return values;
}

// Whether "No Data Available" stands in place of the table.
inline bool noDataShown(QWidget *screen)
{
    for (auto *label : screen->findChildren<QLabel *>())
        if (label->text() == QStringLiteral("No Data Available"))
            return label->isVisibleTo(screen);
    return false;
}

} // namespace ReportScreenSteps
