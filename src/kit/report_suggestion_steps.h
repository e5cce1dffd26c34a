#pragma once

#include "kit/report_records.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

// The suggestions for the texts a clerk types one key after another: a key that adds to the text looks only among
// the texts the shorter text found, and a key that takes one back finds what that shorter text found kept, so a
// keystroke over 100,000 texts compares only the texts still in the running. What is offered is what
// ReportRecords::suggestions offers for the text.
class SuggestionSteps
{
public:
    QStringList offered(const std::shared_ptr<const ReportStore> &store, const QString &typed);

private:
    static constexpr qsizetype keptSteps = 24;
    struct Step
    {
        QString folded;
        QList<ReportRecords::SuggestionTexts::Place> hits;
        QStringList offered;
    };
    std::shared_ptr<const ReportStore> m_store;
    QList<Step> m_steps;
};
