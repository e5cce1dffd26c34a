#include "report_fixture.h"
#include "report_search_sequences.h"

#include "support/test_main.h"

// How a report's search follows the typed text and Generate: each text search with each date narrowing, the keys
// of one turn, the suggestions and a list read again.
class TestReportSearch : public ReportFrameFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        calls = {};
        QVERIFY2(startScreens(), qPrintable(server->errorString()));
    }

    void cleanup() { stopScreens(); }

    void searchWaitsForGenerateThenFollowsTheText()
    {
        seed({record("C1", "Arun", "2026-01-01"), record("C2", "Bala", "2026-02-01")});
        ReportFrame *frame = openLoaded(description());
        ui::fill(frame, "Search", "bal");
        QCOMPARE(numbersOf(frame->shownRecords()), (QStringList{"C2", "C1"}));
        ui::clickButton(frame, "Generate");
        QCOMPARE(numbersOf(frame->shownRecords()), QStringList{"C2"});
        QVERIFY(consoleLines.contains("Search Text: Bal"));
        QVERIFY(consoleLines.contains("Filtered Data Length: 1"));
        ui::fill(frame, "Search", "c1");
        QCOMPARE(numbersOf(frame->shownRecords()), QStringList{"C1"});
        ui::fill(frame, "Search", "nobody");
        QVERIFY(labelShown(frame, "No Data Available"));
        QVERIFY(!frame->printButton()->isVisibleTo(frame));
    }

    // A report that holds its rows back shows its headings alone and no Print until a Generate goes on, while the
    // search works them out; a refused Generate holds them back still.
    void rowsHeldBackUntilAGenerateGoesOn()
    {
        seed({record("C1", "Arun", "2026-01-01"), record("C2", "Bala", "2026-02-01")});
        ReportDescription report =
            description(TextSearchPart::afterGenerate(), DateNarrowingPart::withinChosenDates().withTextForDates());
        report.dates = ReportDateRule::onDay("date").refusingOnlyMissing("* Select both dates");
        report.rowsAfterGenerate = true;
        ReportFrame *frame = openLoaded(report);
        QCOMPARE(frame->shownRecords().size(), 2);
        QVERIFY(frame->table()->isVisibleTo(frame));
        QCOMPARE(ui::tableColumn(frame->table(), 1), QStringList{});
        QVERIFY(!labelShown(frame, "No Data Available"));
        QVERIFY(!frame->printButton()->isVisibleTo(frame));
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->errorText(), QStringLiteral("* Select both dates"));
        QCOMPARE(ui::tableColumn(frame->table(), 1), QStringList{});
        ui::fill(frame, "Search", "bal");
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->errorText(), QString());
        QCOMPARE(ui::tableColumn(frame->table(), 1), QStringList{"C2"});
        QVERIFY(frame->printButton()->isVisibleTo(frame));
        ui::fill(frame, "Search", QString());
        QCOMPARE(ui::tableColumn(frame->table(), 1), (QStringList{"C2", "C1"}));
    }

    void searchFromLoadRefusesAnEmptyGenerate()
    {
        seed({record("C1", "Arun", "2026-01-01"), record("C2", "Bala", "2026-02-01")});
        ReportDescription report = description(TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress());
        report.emptySearchMessage = "* Enter a text to search";
        report.searchConsoleLines.clear();
        ReportFrame *frame = openLoaded(report);
        ui::fill(frame, "Search", "ar");
        QCOMPARE(numbersOf(frame->shownRecords()), QStringList{"C1"});
        ui::fill(frame, "Search", QString());
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->errorText(), QStringLiteral("* Enter a text to search"));
        QCOMPARE(frame->shownRecords().size(), 2);
        QVERIFY(consoleLines.filter("Search Text").isEmpty());
    }

    // Keys typed within one turn of the event loop make one search, of the text they leave.
    void keysOfOneTurnMakeOneSearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("erased");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("a name") << "bal" << 0 << "Bal" << QStringList{"C2"};
        QTest::newRow("a slip mended") << "arx" << 1 << "Ar" << QStringList{"C1"};
        QTest::newRow("typed and erased") << "chi" << 3 << "" << QStringList{"C3", "C2", "C1"};
        QTest::newRow("nothing found") << "zz" << 0 << "Zz" << QStringList{};
    }

    void keysOfOneTurnMakeOneSearch()
    {
        QFETCH(QString, typed);
        QFETCH(int, erased);
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        seed({record("C1", "Arun", "2026-01-01"), record("C2", "Bala", "2026-02-01"),
              record("C3", "Chitra", "2026-03-01")});
        ReportDescription report = description(TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress());
        report.rowsPerPage = 10;
        ReportFrame *frame = openLoaded(report);
        consoleLines.clear();
        QLineEdit *search = frame->searchField();
        search->setFocus();
        QTest::keyClicks(search, typed);
        for (int key = 0; key < erased; ++key)
            QTest::keyClick(search, Qt::Key_Backspace);
        QCOMPARE(search->text(), text);
        QVERIFY(frame->filterPending());
        QCOMPARE(frame->shownCount(), 3);
        QVERIFY(QTest::qWaitFor([frame] { return !frame->filterPending(); }));
        QCOMPARE(numbersOf(frame->shownRecords()), shown);
        QCOMPARE(ui::tableColumn(frame->table(), 1), shown);
        QCOMPARE(consoleLines.filter("Search Text"), QStringList{"Search Text: " + text});
    }

    // A key that leaves the same records on show leaves the table as it is (no reset, its page not drawn again);
    // the total and the records-shown signal still follow it, and a key that changes the records resets it.
    void aKeyLeavingTheSameRecordsLeavesTheTable()
    {
        seed({record("C1", "Arun", "2026-01-01"), record("C2", "Arul", "2026-02-01"),
              record("C3", "Chitra", "2026-03-01")});
        ReportDescription report = description(TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress());
        report.rowsPerPage = 10;
        report.totalLine = [](const ShownTotal &shown, const QString &text) {
            return QStringLiteral("%1 for %2").arg(shown.count).arg(text);
        };
        ReportFrame *frame = openLoaded(report);
        QSignalSpy resets(frame->model(), &QAbstractItemModel::modelReset);
        QSignalSpy shownSignals(frame, &ReportFrame::recordsShown);
        QLineEdit *search = frame->searchField();
        search->setFocus();
        QTest::keyClicks(search, "a");
        QVERIFY(QTest::qWaitFor([frame] { return !frame->filterPending(); }));
        QCOMPARE(resets.count(), 0);
        QTest::keyClicks(search, "r");
        QVERIFY(QTest::qWaitFor([frame] { return !frame->filterPending(); }));
        QCOMPARE(numbersOf(frame->shownRecords()), (QStringList{"C2", "C1"}));
        QCOMPARE(resets.count(), 1);
        QTest::keyClicks(search, "u");
        QVERIFY(QTest::qWaitFor([frame] { return !frame->filterPending(); }));
        QCOMPARE(resets.count(), 1);
        QCOMPARE(shownSignals.count(), 3);
        QCOMPARE(frame->totalText(), QStringLiteral("2 for Aru"));
        QCOMPARE(ui::tableColumn(frame->table(), 1), (QStringList{"C2", "C1"}));
        QTest::keyClicks(search, "n");
        QVERIFY(QTest::qWaitFor([frame] { return !frame->filterPending(); }));
        QCOMPARE(resets.count(), 2);
        QCOMPARE(ui::tableColumn(frame->table(), 1), QStringList{"C1"});
    }

    // Each text search with the date narrowing reports pair it with, over one sequence of presses: "ar" typed,
    // Generate without dates (refused), "bal" typed, the February dates picked and the text cleared, Generate, "ar"
    // typed (the table the search's own test shares, report_search_sequences.h).
    void textSearchesAndDateNarrowings_data() { addEachPairOfSearchPartsOverOneSequence(); }

    void textSearchesAndDateNarrowings()
    {
        QFETCH(TextSearchPart, text);
        QFETCH(DateNarrowingPart, dates);
        QFETCH(QList<QStringList>, steps);
        seed({record("C1", "Arun", "2026-01-01 09:00:00.000"), record("C2", "Bala", "2026-02-01 09:00:00.000"),
              record("C3", "Chitra", "2026-03-01 09:00:00.000")});
        ReportDescription report = description(text, dates);
        report.dates = ReportDateRule::onDay("date");
        report.rowsPerPage = 10;
        ReportFrame *frame = openLoaded(report);
        ui::fill(frame, "Search", "ar");
        QCOMPARE(numbersOf(frame->shownRecords()), steps.at(0));
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->errorText(), kEnterFromAndToDate);
        QCOMPARE(numbersOf(frame->shownRecords()), steps.at(1));
        ui::fill(frame, "Search", "bal");
        QCOMPARE(numbersOf(frame->shownRecords()), steps.at(2));
        ui::pickDate(frame, "From Date", QDate(2026, 2, 1));
        ui::pickDate(frame, "To Date", QDate(2026, 2, 28));
        ui::fill(frame, "Search", QString());
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->errorText(), QString());
        QCOMPARE(numbersOf(frame->shownRecords()), steps.at(3));
        ui::fill(frame, "Search", "ar");
        QCOMPARE(numbersOf(frame->shownRecords()), steps.at(4));
    }

    // Picked within the dates: Generate with both dates lists the records within them whose name is the suggestion
    // chosen, exactly (every record while none was chosen), the text aside; without both it searches the text in
    // the order sent, refusing only an empty text; typing afterwards narrows to the dates again, or does nothing.
    void pickedWithinTheDates()
    {
        seed({record("C1", "Arun", "2026-02-03 09:00:00.000"), record("C2", "Bala", "2026-02-01 09:00:00.000"),
              record("C3", "Arun Mills", "2026-02-02 09:00:00.000"), record("C4", "Arun", "2026-03-01 09:00:00.000")});
        ReportDescription report = description(TextSearchPart::afterGenerate(), DateNarrowingPart::pickedWithinDates());
        report.dates = ReportDateRule::onDay("date").refusingOnlyMissing("* Select both From and To Date.");
        report.keys.pickedKey = "custName";
        report.rowsPerPage = 10;
        ReportFrame *frame = openLoaded(report);
        ui::fill(frame, "Search", "ar");
        QCOMPARE(numbersOf(frame->shownRecords()), (QStringList{"C4", "C1", "C3", "C2"}));
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->errorText(), QString());
        QCOMPARE(numbersOf(frame->shownRecords()), (QStringList{"C1", "C3", "C4"}));
        ui::fill(frame, "Search", "bal");
        frame->runPendingSearch();
        QCOMPARE(numbersOf(frame->shownRecords()), (QStringList{"C1", "C3", "C4"}));
        ui::fill(frame, "Search", QString());
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->errorText(), QStringLiteral("* Select both From and To Date."));

        ui::pickDate(frame, "From Date", QDate(2026, 2, 1));
        ui::pickDate(frame, "To Date", QDate(2026, 2, 28));
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->errorText(), QString());
        QCOMPARE(numbersOf(frame->shownRecords()), (QStringList{"C1", "C3", "C2"}));
        ui::chooseSuggestion(frame, "Search", "Aru", "Arun");
        ui::fill(frame, "Search", QString());
        ui::clickButton(frame, "Generate");
        QCOMPARE(numbersOf(frame->shownRecords()), QStringList{"C1"});
        QVERIFY(frame->datesApplied());
    }

    // Where Generate reads fewer keys than the live search, a press matches its text against those alone and, when
    // the report asks, lists what it keeps as the server sent it; the search that follows the text is the report's.
    void generateMatchesItsOwnKeysInTheOrderSent_data()
    {
        QTest::addColumn<bool>("asSent");
        QTest::addColumn<QStringList>("generated");
        QTest::newRow("as sent") << true << QStringList{"C1", "C2", "C3"};
        QTest::newRow("in the report's order") << false << QStringList{"C3", "C2", "C1"};
    }

    void generateMatchesItsOwnKeysInTheOrderSent()
    {
        QFETCH(bool, asSent);
        QFETCH(QStringList, generated);
        seed({record("C1", "Arun", "2026-01-01 09:00:00.000"), record("C2", "Bala", "2026-02-01 09:00:00.000"),
              record("C3", "Chitra", "2026-03-01 09:00:00.000")});
        ReportDescription report = description(TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress());
        report.keys.searchKeys = {"custName", "custAddress"};
        report.keys.generateKeys = {"custName"};
        report.search.dates.ownPressAsSent = asSent;
        report.dates = ReportDateRule::onDay("date");
        report.rowsPerPage = 10;
        ReportFrame *frame = openLoaded(report);
        ui::fill(frame, "Search", "street of b");
        QCOMPARE(numbersOf(frame->shownRecords()), QStringList{"C2"});
        ui::pickDate(frame, "From Date", QDate(2026, 1, 1));
        ui::pickDate(frame, "To Date", QDate(2026, 3, 31));
        ui::clickButton(frame, "Generate");
        QCOMPARE(numbersOf(frame->shownRecords()), QStringList());
        ui::fill(frame, "Search", "a");
        QCOMPARE(numbersOf(frame->shownRecords()), (QStringList{"C3", "C2", "C1"}));
        ui::clickButton(frame, "Generate");
        QCOMPARE(numbersOf(frame->shownRecords()), generated);
        QCOMPARE(valuesOf(ReportRecords::generated(frame->allRecords(), report.keys, "STREET"), "custCode"),
                 QStringList());
        QCOMPARE(valuesOf(ReportRecords::generated(frame->allRecords(), report.keys, "bal"), "custCode"),
                 QStringList{"C2"});
    }

    // A report may search as typed with a plain field: no Generate, no suggestions, the text left as it is typed or
    // upper-cased, and its table's headings standing over an empty list.
    void aPlainSearchField_data()
    {
        QTest::addColumn<int>("searchCase");
        QTest::addColumn<QString>("shaped");
        QTest::newRow("first letter") << int(SearchCase::FirstLetter) << "Zqx";
        QTest::newRow("as typed") << int(SearchCase::AsTyped) << "zqx";
        QTest::newRow("upper") << int(SearchCase::Upper) << "ZQX";
    }

    void aPlainSearchField()
    {
        QFETCH(int, searchCase);
        QFETCH(QString, shaped);
        seed({record("C1", "Zqar", "2026-01-01 09:00:00.000")});
        ReportDescription report = description(TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress());
        report.hasGenerate = false;
        report.offersSuggestions = false;
        report.headingsWhenEmpty = true;
        report.searchCase = SearchCase(searchCase);
        report.searchLabel = QString();
        ReportFrame *frame = openLoaded(report);
        const QList<QPushButton *> buttons = frame->findChildren<QPushButton *>();
        QVERIFY(std::none_of(buttons.begin(), buttons.end(), [frame](QPushButton *button) {
            return button->text() == QStringLiteral("Generate") && button->isVisibleTo(frame);
        }));
        ui::fill(frame, "Search", "zqx");
        QCOMPARE(frame->searchField()->text(), shaped);
        QVERIFY(!frame->searchField()->isPopupVisible());
        QCOMPARE(frame->shownCount(), 0);
        QVERIFY(frame->table()->isVisibleTo(frame));
        QCOMPARE(ui::tableHeadings(frame->table()).value(2), QStringLiteral("Name"));
    }

    // Reading the list again shows what the search and the dates in force let through, in the report's order,
    // and the whole list when nothing narrows it.
    void aListReadAgainKeepsWhatNarrowsIt_data()
    {
        QTest::addColumn<bool>("withDates");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("the search") << false << "an" << QStringList{"C4"};
        QTest::newRow("the dates") << true << "" << QStringList{"C4", "C2"};
        QTest::newRow("the search within the dates") << true << "bal" << QStringList{"C2"};
        QTest::newRow("nothing") << false << "" << QStringList{"C3", "C4", "C2", "C1"};
    }

    void aListReadAgainKeepsWhatNarrowsIt()
    {
        QFETCH(bool, withDates);
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        seed({record("C1", "Arun", "2026-01-01 09:00:00.000"), record("C2", "Bala", "2026-02-01 09:00:00.000"),
              record("C3", "Chitra", "2026-03-01 09:00:00.000"), record("C4", "Anand", "2026-02-15 09:00:00.000")});
        ReportDescription report = description();
        if (withDates)
            report.dates = ReportDateRule::onDay("date");
        ReportFrame *frame = openLoaded(report);
        if (withDates) {
            ui::pickDate(frame, "From Date", QDate(2026, 2, 1));
            ui::pickDate(frame, "To Date", QDate(2026, 2, 28));
        }
        ui::fill(frame, "Search", search);
        ui::clickButton(frame, "Generate");
        QCOMPARE(numbersOf(frame->shownRecords()), shown);
        QSignalSpy finished(frame, &ReportFrame::fetchFinished);
        frame->fetchData();
        QVERIFY(finished.wait());
        QCOMPARE(numbersOf(frame->shownRecords()), shown);
        QCOMPARE(ui::tableColumn(frame->table(), 1), shown.mid(0, report.rowsPerPage));
    }

    // The search field's suggestions after every key of a typing ('<' a backspace) are the rule's for the text it
    // leaves, whether the key narrowed the text, widened it or both within one change.
    void suggestionsFollowEveryKeyAsTheRuleOffers_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::newRow("narrowing") << "arun";
        QTest::newRow("narrowing, then taken back") << "aru<<<<";
        QTest::newRow("taken back and typed anew") << "aru<l<n<<b";
        QTest::newRow("from nothing found back to many") << "arz<<n";
        QTest::newRow("numbers after names") << "a<a9";
        QTest::newRow("first keys each on their own") << "a<b<A<9<";
        QTest::newRow("a first key no text starts with") << "z<an";
    }

    void suggestionsFollowEveryKeyAsTheRuleOffers()
    {
        QFETCH(QString, keys);
        const QList<Row> rows{record("A1", "Arun", "2026-01-01"), record("AR9", "Arul", "2026-01-02"),
                              record("B2", "Anand", "2026-01-03"), record("C3", "arun", "2026-01-04"),
                              record("A9", "Bala", "2026-01-05")};
        seed(rows);
        ReportFrame *frame = openLoaded(description(TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress()));
        const QList<ReportRecord> records = ReportRecords::prepare(rows, ReportFrameFixture::keys());
        TypeAheadField *search = frame->searchField();
        search->setFocus();
        for (const QChar key : keys) {
            if (key == QLatin1Char('<'))
                QTest::keyClick(search, Qt::Key_Backspace);
            else
                QTest::keyClicks(search, QString(key));
            QCOMPARE(search->suggestions(), ReportRecords::suggestions(records, search->text()));
        }
    }

    // A search over its keys offers the values of its suggestion keys (its search keys where it names no others),
    // and a chosen suggestion writes its line in the console.
    void aSearchOffersItsSuggestionKeysAndWritesTheChosenOne()
    {
        seed({record("C1", "Arun", "2026-01-01"), record("C2", "Bala", "2026-02-01")});
        ReportDescription sameKeys = description(TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress());
        sameKeys.searchOffering({"custName"});
        ReportFrame *frame = openLoaded(sameKeys);
        ui::type(frame, "Search", "b");
        QCOMPARE(frame->searchField()->suggestions(), QStringList{"Bala"});
        QCOMPARE(numbersOf(frame->shownRecords()), QStringList{"C2"});
        navigator->closeTop();

        ReportDescription otherKeys = description(TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress());
        otherKeys.searchOffering({"custName", "custCode"}, {"custCode"});
        frame = openLoaded(otherKeys);
        ui::type(frame, "Search", "a");
        QCOMPARE(frame->searchField()->suggestions(), QStringList{});
        QCOMPARE(numbersOf(frame->shownRecords()), (QStringList{"C2", "C1"}));
        consoleLines.clear();
        ui::chooseSuggestion(frame, "Search", "c", "C2");
        QCOMPARE(numbersOf(frame->shownRecords()), QStringList{"C2"});
        QVERIFY(consoleLines.contains("Selected Customer: C2"));
    }

    // A report that makes its own suggestions ("name (code)") and searches by what a chosen one names.
    void ownSuggestionsAndWhatAChoiceSearches()
    {
        seed({record("C1", "Arun", "2026-01-01"), record("C12", "Bala (old)", "2026-02-01"),
              record("C2", "Chitra", "2026-03-01")});
        ReportDescription report = description(TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress());
        QStringList askedWith;
        report.suggestionsOf = [&askedWith](const QList<Row> &records, const QString &typed) {
            QStringList texts;
            for (const Row &row : records) {
                askedWith << row.value("custCode").toString();
                if (row.value("custName").toString().contains(typed, Qt::CaseInsensitive))
                    texts << row.value("custName").toString() + " (" + row.value("custCode").toString() + ")";
            }
            return texts;
        };
        report.searchOfSuggestion = [](const QString &chosen) { return chosen.section('(', -1).chopped(1); };
        ReportFrame *frame = openLoaded(report);
        ui::chooseSuggestion(frame, "Search", "a", "Bala (old) (C12)");
        QCOMPARE(askedWith.mid(0, 3), (QStringList{"C1", "C12", "C2"})); // as the server sent them
        QCOMPARE(frame->searchField()->text(), QStringLiteral("C12"));
        QCOMPARE(numbersOf(frame->shownRecords()), QStringList{"C12"});
        QCOMPARE(frame->selectedSuggestion(), QStringLiteral("Bala (old) (C12)"));
    }

    // A report whose own suggestions read the texts held with the list is handed each combination once, the
    // texts of every key, and offers what it makes of them.
    void ownSuggestionsOfTheTextsHeldWithTheList()
    {
        seed({record("C1", "Arun", "2026-01-01"), record("C1", "Arun", "2026-01-02"), record("C2", "BALA", "2026-02-01")});
        ReportDescription report = description(TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress());
        report.keys.ownSuggestionKeys = {"custName", "custCode"};
        QList<QStringList> handed;
        report.suggestionsOfTexts = [&handed](const ReportRecords::OwnSuggestionTexts &texts, const QString &typed) {
            handed.clear();
            for (qsizetype row = 0; row < texts.size(); ++row)
                handed << texts.loweredTexts(row);
            QStringList offered;
            for (qsizetype row = 0; row < texts.size(); ++row) {
                if (texts.lowered(row, 0).startsWith(typed.toLower()))
                    offered << texts.shown(row, 0).toString() + " (" + texts.shown(row, 1).toString() + ")";
            }
            return offered;
        };
        report.suggestionsOf = [](const QList<Row> &, const QString &) { return QStringList{"not these"}; };
        ReportFrame *frame = openLoaded(report);
        TypeAheadField *search = frame->searchField();
        search->setFocus();
        QTest::keyClicks(search, "b");
        QCOMPARE(search->suggestions(), QStringList{"BALA (C2)"});
        QCOMPARE(handed, (QList<QStringList>{{"arun", "c1"}, {"bala", "c2"}}));
    }

    // A line that shows from the first press of Generate shows after one whose dates were refused too.
    void aLineFollowsEveryPressOfGenerate()
    {
        seed({record("C1", "Arun", "2026-01-01 09:00:00.000")});
        ReportDescription report = 
            description(TextSearchPart::firstOnEveryGenerate(), DateNarrowingPart::onGeneratePress());
        report.dates = ReportDateRule::onDay("date");
        report.summaryLine = [](const ReportFrame &frame) {
            return frame.hasGenerated() ? QStringLiteral("%1 after Generate").arg(frame.shownCount()) : QString();
        };
        ReportFrame *frame = openLoaded(report);
        QVERIFY(!frame->hasGenerated());
        QCOMPARE(frame->totalText(), QString());
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->errorText(), QStringLiteral("* Enter a 'From and To Date'."));
        QVERIFY(frame->hasGenerated());
        QCOMPARE(frame->totalText(), QStringLiteral("1 after Generate"));
        QVERIFY(labelShown(frame, frame->totalText()));
    }
};

CONEDESK_TEST_MAIN(TestReportSearch)
#include "test_report_search.moc"
