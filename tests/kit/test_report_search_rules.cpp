#include "kit/report_description.h"
#include "kit/report_filter.h"
#include "kit/report_search.h"
#include "report_search_sequences.h"
#include "support/test_main.h"

#include <QtTest>

// The report search without a window: what each pair of search parts shows over a sequence of presses, what a
// press of Generate decides and leaves set, and how a picked day is checked against the other date. The frame's
// own tests (test_report_search.cpp, test_report_dates.cpp) run the same rules through its fields and buttons.
class TestReportSearchRules : public QObject
{
    Q_OBJECT

    static Row customer(const QString &number, const QString &name, const QString &date)
    {
        return Row{{"custCode", number}, {"custName", name}, {"date", date}};
    }

    static ReportDescription report(TextSearchPart text, DateNarrowingPart dates)
    {
        ReportDescription report;
        report.keys.searchKeys = {"custName", "custCode"};
        report.keys.suggestionKeys = {"custName", "custCode"};
        report.search = {text, dates};
        report.dates = ReportDateRule::onDay("date");
        return report;
    }

    static std::shared_ptr<const ReportStore> storeOf(const QList<Row> &rows, const ReportDescription &report)
    {
        return std::make_shared<const ReportStore>(ReportStore::of(rows, report.keys, report.dates));
    }

    static QStringList numbersShown(const ReportSearch &search)
    {
        QStringList numbers;
        for (const Row &row : search.shownRecords())
            numbers << row.value("custCode").toString();
        return numbers;
    }

    static QDateTime midnight(int year, int month, int day) { return QDate(year, month, day).startOfDay(); }

    // What the frame does as the text changes: a search that follows the text runs it.
    static void type(ReportSearch &search, const QString &text)
    {
        if (!search.live())
            return;
        if (std::optional<QList<int>> records = search.searchedRows(search.followedText(text)))
            search.show(std::move(*records));
    }

    // What the frame does on Generate with `text` in the field: the refusal it shows, none when the press went on.
    static std::optional<QString> generate(ReportSearch &search, const QString &text)
    {
        search.notePress();
        const ReportSearch::GeneratePress press = search.pressOf(text);
        if (press.searchesFirst) {
            if (std::optional<QList<int>> records = search.searchedRows(text))
                search.show(std::move(*records));
        }
        search.press(press);
        if (press.refused())
            return press.refusal;
        if (press.ownRows) {
            search.show(search.generatedRows(text));
        } else if (std::optional<QList<int>> records = search.searchedRows(text)) {
            search.show(std::move(*records));
        }
        search.pressShown(press);
        return std::nullopt;
    }

private Q_SLOTS:
    // Each text search with the date narrowing reports pair it with, over the sequence the frame's test runs
    // through its window (report_search_sequences.h), on the search alone.
    void eachPairOfPartsOverOneSequence_data() { addEachPairOfSearchPartsOverOneSequence(); }

    void eachPairOfPartsOverOneSequence()
    {
        QFETCH(TextSearchPart, text);
        QFETCH(DateNarrowingPart, dates);
        QFETCH(QList<QStringList>, steps);
        const ReportDescription described = report(text, dates);
        ReportSearch search(described, QDateTime::currentDateTime());
        const QList<Row> rows{customer("C1", "Arun", "2026-01-01 09:00:00.000"),
                              customer("C2", "Bala", "2026-02-01 09:00:00.000"),
                              customer("C3", "Chitra", "2026-03-01 09:00:00.000")};
        search.show(search.arrived(storeOf(rows, described), QString()));
        QCOMPARE(numbersShown(search), (QStringList{"C3", "C2", "C1"}));
        type(search, "Ar");
        QCOMPARE(numbersShown(search), steps.at(0));
        QCOMPARE(generate(search, "Ar"), std::optional<QString>(kEnterFromAndToDate));
        QVERIFY(search.refused());
        QVERIFY(!search.datesApplied());
        QCOMPARE(numbersShown(search), steps.at(1));
        type(search, "Bal");
        QCOMPARE(numbersShown(search), steps.at(2));
        search.pickDates(midnight(2026, 2, 1), midnight(2026, 2, 28));
        type(search, QString());
        QCOMPARE(generate(search, QString()), std::nullopt);
        QVERIFY(!search.refused());
        QVERIFY(search.datesApplied());
        QCOMPARE(numbersShown(search), steps.at(3));
        type(search, "Ar");
        QCOMPARE(numbersShown(search), steps.at(4));
        QCOMPARE(search.live(), text.follows != TextSearchPart::Follows::Never);
        QVERIFY(search.hasGenerated());
    }

    // What one press decides from the parts, the dates and the text, and what it leaves set once it went on (or
    // was refused): whether the text is searched from then on, the dates counted applied and the rows on show.
    void aPressDecidesAndLeavesSet_data()
    {
        using Way = ReportSearch::GeneratePress::Way;
        QTest::addColumn<TextSearchPart>("text");
        QTest::addColumn<DateNarrowingPart>("dates");
        QTest::addColumn<bool>("withDates");   // the report has a date rule
        QTest::addColumn<bool>("bothPicked");  // February picked, else no date
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("refusal");  // "-": the press goes on
        QTest::addColumn<bool>("searchesFirst");
        QTest::addColumn<bool>("ownRows");
        QTest::addColumn<bool>("live");        // after the press
        QTest::addColumn<bool>("applied");
        QTest::addColumn<bool>("onShow");      // rows held back until a Generate goes on are shown

        const TextSearchPart after = TextSearchPart::afterGenerate();
        const DateNarrowingPart within = DateNarrowingPart::withinChosenDates();
        const QString goesOn = QStringLiteral("-");
        QTest::newRow("no dates picked: refused, nothing set")
            << after << within << true << false << "" << int(Way::Dates) << kEnterFromAndToDate << false << false
            << false << false << false;
        QTest::newRow("both dates: goes on, the text followed")
            << after << within << true << true << "" << int(Way::Dates) << goesOn << false << false << true << true
            << true;
        QTest::newRow("a refused press of any Generate still follows the text")
            << TextSearchPart::afterAnyGenerate() << DateNarrowingPart::onGeneratePress() << true << false << "ar"
            << int(Way::Dates) << kEnterFromAndToDate << false << true << true << false << false;
        QTest::newRow("the search first, then Generate's own press")
            << TextSearchPart::firstOnEveryGenerate() << DateNarrowingPart::onGeneratePress() << true << true << "ar"
            << int(Way::Dates) << goesOn << true << true << true << true << true;
        QTest::newRow("Generate alone never follows the text")
            << TextSearchPart::generateOnly() << DateNarrowingPart::onLoadAndGeneratePress() << true << true << ""
            << int(Way::Dates) << goesOn << false << true << false << true << true;
        QTest::newRow("a text stands for the dates")
            << after << within.withTextForDates() << true << false << "ar" << int(Way::Dates) << goesOn << false
            << false << true << true << true;
        QTest::newRow("an empty search without dates")
            << TextSearchPart::fromLoad() << within << false << false << "" << int(Way::EmptySearch)
            << "* Enter a name" << false << false << true << false << false;
        QTest::newRow("a search without dates goes on, nothing applied")
            << TextSearchPart::fromLoad() << within << false << false << "ar" << int(Way::Dates) << goesOn << false
            << false << true << false << true;
        QTest::newRow("picked: neither dates nor text")
            << after << DateNarrowingPart::pickedWithinDates() << true << false << "" << int(Way::PickedSuggestion)
            << kEnterFromAndToDate << false << false << false << false << false;
        QTest::newRow("picked: a text without dates goes on, not applied")
            << after << DateNarrowingPart::pickedWithinDates() << true << false << "ar" << int(Way::PickedSuggestion)
            << goesOn << false << false << true << false << true;
        QTest::newRow("picked: both dates")
            << TextSearchPart::generateOnly() << DateNarrowingPart::pickedWithinDates() << true << true << ""
            << int(Way::PickedSuggestion) << goesOn << false << false << true << true << true;
    }

    void aPressDecidesAndLeavesSet()
    {
        QFETCH(TextSearchPart, text);
        QFETCH(DateNarrowingPart, dates);
        QFETCH(bool, withDates);
        QFETCH(bool, bothPicked);
        QFETCH(QString, typed);
        QFETCH(int, way);
        QFETCH(QString, refusal);
        QFETCH(bool, searchesFirst);
        QFETCH(bool, ownRows);
        QFETCH(bool, live);
        QFETCH(bool, applied);
        QFETCH(bool, onShow);
        ReportDescription described = report(text, dates);
        if (!withDates)
            described.dates.reset();
        described.emptySearchMessage = QStringLiteral("* Enter a name");
        described.rowsAfterGenerate = true;
        ReportSearch search(described, QDateTime::currentDateTime());
        search.show(search.arrived(storeOf({customer("C1", "Arun", "2026-02-01")}, described), QString()));
        QVERIFY(!search.rowsOnShow());
        if (bothPicked)
            search.pickDates(midnight(2026, 2, 1), midnight(2026, 2, 28));

        const ReportSearch::GeneratePress press = search.pressOf(typed);
        QCOMPARE(int(press.way), way);
        QCOMPARE(press.refusal.value_or(QStringLiteral("-")), refusal);
        QCOMPARE(press.searchesFirst, searchesFirst);
        QCOMPARE(press.ownRows, ownRows);
        QVERIFY(!search.datesApplied()); // deciding sets nothing
        search.press(press);
        if (!press.refused())
            search.pressShown(press);
        QCOMPARE(search.live(), live);
        QCOMPARE(search.datesApplied(), applied);
        QCOMPARE(search.rowsOnShow(), onShow);
    }

    // A picked day checked against the other date as it is picked: refused where it would reverse them, the field
    // keeping the day it had (none: cleared); a date not picked yet checks nothing, or stands at the opening.
    void aPickIsCheckedAgainstTheOtherDate_data()
    {
        QTest::addColumn<bool>("atOpening");
        QTest::addColumn<QList<QDate>>("picks");        // From, To, From, … in turn
        QTest::addColumn<QStringList>("refusals");      // for each pick; "" taken
        QTest::addColumn<QList<QDate>>("kept");         // the day a refused field keeps
        const QDate first(2026, 2, 1), tenth(2026, 2, 10), twentieth(2026, 2, 20);
        QTest::newRow("From after To, then To before From")
            << false << QList<QDate>{tenth, twentieth, QDate(2026, 2, 25), first}
            << QStringList{"", "", "From late", "To early"} << QList<QDate>{{}, {}, tenth, twentieth};
        QTest::newRow("nothing picked checks nothing")
            << false << QList<QDate>{QDate(2099, 1, 1), first} << QStringList{"", "To early"}
            << QList<QDate>{{}, {}};
        QTest::newRow("an unpicked date stands at the opening")
            << true << QList<QDate>{QDate(2026, 3, 2), QDate(2026, 2, 28), first}
            << QStringList{"From late", "To early", ""} << QList<QDate>{{}, {}, {}};
    }

    void aPickIsCheckedAgainstTheOtherDate()
    {
        QFETCH(bool, atOpening);
        QFETCH(QList<QDate>, picks);
        QFETCH(QStringList, refusals);
        QFETCH(QList<QDate>, kept);
        DateNarrowingPart dates = DateNarrowingPart::withinChosenDates();
        if (atOpening)
            dates = dates.withUnpickedAtOpening();
        ReportDescription described = report(TextSearchPart::afterGenerate(), dates);
        described.fromPickRefusal = QStringLiteral("From late");
        described.toPickRefusal = QStringLiteral("To early");
        ReportSearch search(described, midnight(2026, 3, 1));
        for (qsizetype at = 0; at < picks.size(); ++at) {
            const std::optional<ReportSearch::PickRefusal> refused = search.checkPick(at % 2 == 0, picks.at(at));
            QCOMPARE(refused ? refused->text : QString(), refusals.at(at));
            if (refused)
                QCOMPARE(refused->kept, kept.at(at));
        }
    }

    // Generate's own press matches its own keys within the dates and lists what it keeps as the records were
    // received; the search that follows the text reads every search key and keeps the report's order.
    void anOwnPressListsItsKeysAsSent()
    {
        ReportDescription described =
            report(TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress().listingOwnPressAsSent());
        described.keys.generateKeys = {"custName"};
        ReportSearch search(described, QDateTime::currentDateTime());
        const QList<Row> rows{customer("C1", "Arun", "2026-01-01 09:00:00.000"),
                              customer("C2", "Bala", "2026-02-01 09:00:00.000"),
                              customer("C3", "Chitra", "2026-03-01 09:00:00.000")};
        search.show(search.arrived(storeOf(rows, described), QString()));
        search.pickDates(midnight(2026, 1, 1), midnight(2026, 3, 31));
        type(search, "A");
        QCOMPARE(numbersShown(search), (QStringList{"C3", "C2", "C1"}));
        QCOMPARE(generate(search, "A"), std::nullopt);
        QCOMPARE(numbersShown(search), (QStringList{"C1", "C2", "C3"}));
        type(search, "C");
        QCOMPARE(numbersShown(search), (QStringList{"C3", "C2", "C1"}));
        QCOMPARE(generate(search, "C"), std::nullopt);
        QCOMPARE(numbersShown(search), QStringList{"C3"});
        search.pickDates(midnight(2026, 1, 1), midnight(2026, 2, 28));
        QCOMPARE(generate(search, "A"), std::nullopt);
        QCOMPARE(numbersShown(search), (QStringList{"C1", "C2"}));
    }

    // Picked within the dates: with both dates the records within them under the suggestion chosen, in the
    // report's order; without them a text is searched and listed as the records were received; a text typed
    // afterwards narrows to the dates again.
    void pickedWithinTheDates()
    {
        ReportDescription described = report(TextSearchPart::afterGenerate(), DateNarrowingPart::pickedWithinDates());
        described.keys.pickedKey = "custName";
        ReportSearch search(described, QDateTime::currentDateTime());
        const QList<Row> rows{customer("C1", "Arun", "2026-02-03 09:00:00.000"),
                              customer("C2", "Bala", "2026-02-01 09:00:00.000"),
                              customer("C3", "Arun Mills", "2026-02-02 09:00:00.000"),
                              customer("C4", "Arun", "2026-03-01 09:00:00.000")};
        search.show(search.arrived(storeOf(rows, described), QString()));
        QCOMPARE(search.followedText("Ar"), QString());
        QCOMPARE(generate(search, "Ar"), std::nullopt);
        QCOMPARE(numbersShown(search), (QStringList{"C1", "C3", "C4"}));
        type(search, "Bal");
        QCOMPARE(numbersShown(search), (QStringList{"C1", "C3", "C4"}));
        QCOMPARE(generate(search, QString()), std::optional<QString>(kEnterFromAndToDate));
        search.pickDates(midnight(2026, 2, 1), midnight(2026, 2, 28));
        QCOMPARE(generate(search, QString()), std::nullopt);
        QCOMPARE(numbersShown(search), (QStringList{"C1", "C3", "C2"}));
        search.chooseSuggestion("Arun");
        QCOMPARE(generate(search, QString()), std::nullopt);
        QCOMPARE(numbersShown(search), QStringList{"C1"});
        QVERIFY(search.datesApplied());
        QCOMPARE(search.shownTotal().count, 1);
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestReportSearchRules)
#include "test_report_search_rules.moc"
