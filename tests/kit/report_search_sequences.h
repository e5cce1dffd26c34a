#pragma once

#include "kit/report_search_parts.h"

#include <QList>
#include <QStringList>
#include <QtTest>

// Each text search with the date narrowing reports pair it with, and what each shows over one sequence of presses
// over C1 Arun (January), C2 Bala (February) and C3 Chitra (March): "ar" typed, Generate without dates (refused),
// "bal" typed, the February dates picked and the text cleared, Generate, "ar" typed. The frame's test runs it
// through the window, the search's test on the search alone.
inline void addEachPairOfSearchPartsOverOneSequence()
{
    QTest::addColumn<TextSearchPart>("text");
    QTest::addColumn<DateNarrowingPart>("dates");
    QTest::addColumn<QList<QStringList>>("steps");
    const QStringList all{"C3", "C2", "C1"};
    QTest::newRow("after Generate, within the dates")
        << TextSearchPart::afterGenerate() << DateNarrowingPart::withinChosenDates()
        << QList<QStringList>{all, all, all, {"C2"}, {}};
    QTest::newRow("from the load, through every date")
        << TextSearchPart::fromLoad() << DateNarrowingPart::onGeneratePress()
        << QList<QStringList>{{"C1"}, {"C1"}, {"C2"}, {"C2"}, {"C1"}};
    QTest::newRow("after any Generate, through every date")
        << TextSearchPart::afterAnyGenerate() << DateNarrowingPart::onGeneratePress()
        << QList<QStringList>{all, all, {"C2"}, {"C2"}, {"C1"}};
    QTest::newRow("the search first, then the dates")
        << TextSearchPart::firstOnEveryGenerate() << DateNarrowingPart::onGeneratePress()
        << QList<QStringList>{all, {"C1"}, {"C2"}, {"C2"}, {"C1"}};
    QTest::newRow("from the load, within the dates once both are chosen")
        << TextSearchPart::fromLoad() << DateNarrowingPart::withinChosenDates()
        << QList<QStringList>{{"C1"}, {"C1"}, {"C2"}, {"C2"}, {}};
    QTest::newRow("Generate alone, within the dates")
        << TextSearchPart::generateOnly() << DateNarrowingPart::onLoadAndGeneratePress()
        << QList<QStringList>{all, all, all, {"C2"}, {"C2"}};
    QTest::newRow("after any Generate, within the dates once both are chosen")
        << TextSearchPart::firstOnEveryGenerate() << DateNarrowingPart::withinChosenDates()
        << QList<QStringList>{all, {"C1"}, {"C2"}, {"C2"}, {}};
}
