#pragma once

#include "kit/record_table_model.h"
#include "kit/report_records.h"
#include "kit/report_search_parts.h"
#include "kit/report_totals_row.h"
#include "platform/screen_task.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonArray>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class DatePickerField;
class PaginatedDataTable;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class TypeAheadField;
class QVBoxLayout;

// What the search field does to the typed text.
enum class SearchCase {
    FirstLetter, // the first letter upper-cased
    AsTyped,     // left as typed
    Upper,       // every letter upper-cased
};

class ReportFrame;

// All a report screen is: where its list comes from, how its records are searched and ordered, the columns of
// its table and what its rows and buttons do. The frame around it is the same for every report.
struct ReportDescription
{
    // A report of the side menu's `route`, titled `title`, with a glyph before the title where one is given.
    static ReportDescription of(const QString &route, const QString &title, const QString &titleIcon = QString());
    static ReportDescription of(const char *route, const QString &title, const QString &titleIcon = QString());
    // The list the report reads: its path, its name in a console line and, where given, what it reads of its
    // records.
    void registerList(const QString &path, const QString &name);
    void registerList(const QString &path, const QString &name, const ReportKeys &keys);
    // The search reads `searchKeys` and offers the values under `suggestionKeys` (the search keys where only they
    // are named); a suggestion chosen writes "Selected Customer: " with its text in the console.
    void searchOffering(const QStringList &searchKeys);
    void searchOffering(const QStringList &searchKeys, const QStringList &suggestionKeys);

    QString route;      // the side menu's selection
    QString title;      // "Customer Report"
    QString titleIcon;  // a glyph before the title
    QString listPath;   // "getcustomers/"
    QString listName;   // the list in a console line: "the customer register"

    ReportKeys keys;
    QList<RecordColumn> columns;
    int rowsPerPage = 10;
    int tableWidth = 0;         // a fixed width (the table scrolls sideways inside it); 0 takes the page's width
    // The height the table asks for: on a shorter page it takes what is left above the pager and the buttons
    // and scrolls its rows inside itself, so PRINT and the page controls stay in view.
    int minimumTableHeight = 0;
    // The size of the table's cells and headings, where the report sets them smaller than the window's text to
    // keep many columns of long figures in the page's width; 0 keeps the window's.
    qreal tablePointSize = 0;

    // The text search and the date narrowing the frame runs after it (see report_search_parts.h).
    ReportSearchParts search = {TextSearchPart::afterGenerate(), DateNarrowingPart::withinChosenDates()};
    QString emptySearchMessage;   // Generate on an empty search shows it and searches nothing, when given
    QString searchConsoleLines = QStringLiteral("Search Text: "); // "" writes no search lines
    QString suggestionChosenLine; // "Selected Customer: ": written with the chosen text, when given
    int searchWidth = 320;
    QString searchLabel = QStringLiteral("Search"); // the search field's caption
    QString generateText = QStringLiteral("Generate"); // the button that applies the dates
    SearchCase searchCase = SearchCase::FirstLetter;
    bool offersSuggestions = true; // false: a plain search field, no list opens under it
    bool hasGenerate = true;       // false: no Generate button (a report that only searches as typed)
    // An empty list shows the table with its headings alone, not "No Data Available".
    bool headingsWhenEmpty = false;
    // Until a Generate goes on the table shows its headings alone and no Print: the rows are worked out with every
    // search but not shown.
    bool rowsAfterGenerate = false;

    // Suggestions of the report's own, in place of those of the suggestion keys: the texts offered for the typed
    // text, from the records as the data server sent them ("name (code)" of the records whose name or code holds
    // it), or from each combination of the values under `keys.ownSuggestionKeys` once, where the report names the
    // keys it reads. None: the suggestion keys.
    std::function<QStringList(const QList<Row> &records, const QString &typed)> suggestionsOf;
    // The same over the combinations' texts the store read once per load (`keys.ownSuggestionKeys` named): taken
    // before `suggestionsOf`, so a keystroke compares held texts.
    std::function<QStringList(const ReportRecords::OwnSuggestionTexts &texts, const QString &typed)> suggestionsOfTexts;
    // What a chosen suggestion puts into the search field (the code inside "name (code)"); none: the suggestion.
    std::function<QString(const QString &suggestion)> searchOfSuggestion;

    // The From and To dates and how they narrow the list; none: the report has no dates.
    std::optional<ReportDateRule> dates;
    // The calendars offer days from 1 January 2000 to today (as it is when a calendar opens); else to the end of
    // 2100.
    bool datesEndToday = false;
    // A refused Generate's line follows the dates picked after it, until a Generate passes: the missing-date text
    // while a date is unset, else the reversed-range text.
    bool refusalFollowsDates = false;
    // A picked day is checked against the other date as it is picked: a From day after the To date is not taken
    // and shows `fromPickRefusal`, a To day before the From date shows `toPickRefusal`; the field keeps the day it
    // had. Empty: every day is taken, and Generate checks the order. A date not picked yet checks nothing, unless
    // the date narrowing has it stand at the moment the frame opened (`DateNarrowingPart::unpickedAtOpening`).
    QString fromPickRefusal;
    QString toPickRefusal;
    // The line under the table, from the count and the amounts (`keys.amountKey`) of the records shown and the
    // search text as it stands ("Total: 1,200.00"); none when empty.
    std::function<QString(const ShownTotal &shown, const QString &searchText)> totalLine;
    // A line made from the frame as it stands (the records shown, the dates, whether Generate passed them, the
    // search text), in place of `totalLine`; refreshed with each search, Generate and change of a date, and shown
    // whenever it has a text.
    std::function<QString(const ReportFrame &report)> summaryLine;
    // The total line stands right of "Report Details" and shows whenever it has a text, with or without records.
    bool totalBesideHeading = false;

    QColor printColour;
    QString printText = QStringLiteral("PRINT");
    QString cancelText = QStringLiteral("CANCEL");  // empty: the report has no CANCEL
    // The document of the records shown; PRINT is hidden when there is none.
    std::function<QWidget *(const QJsonArray &shown)> printScreen;
    bool printWhenEmpty = false;  // PRINT stays with an empty list (its document then has no pages)
    bool cancelWhenEmpty = true;  // false: CANCEL shows only while records are shown
    // CANCEL opens a new home dashboard first and asks its question over it.
    bool homeBeforeCancelQuestion = false;
    // The refresh and back icons beside the search; false: the report has neither.
    bool refreshAndBack = true;
    // The document of the records shown and of the frame as it stands when they are read (its dates), in place of
    // `printScreen`; the records are read as for `printScreen`.
    std::function<QWidget *(const ReportFrame &report, const QJsonArray &shown)> printScreenOf;
    // What the refresh icon opens. A report screen's class (`ReportScreen<Report>`) fills an unset one with a
    // fresh screen of its own class, unless the report has no refresh icon (`refreshAndBack` false).
    std::function<QWidget *()> freshScreen;
    // What a row's action does (the record as shown, the action's name).
    std::function<void(QWidget *report, const Row &record, const QString &action)> rowAction;

    // A page with no list behind it (no `listPath`) asks the data server for nothing: its table shows the headings
    // over `blankLines` empty lines, and Generate and the search change nothing.
    int blankLines = 0;
    // The heading over the table; none when empty.
    QString detailsHeading = QStringLiteral("Report Details");
    // Both date fields show one chosen day, today when the page opens, in `format`; a day picked in either shows in
    // both, and it narrows nothing. The calendars offer days from 1 January 2000 to `lastDay`.
    struct OneChosenDay
    {
        QString format;
        QDate lastDay;
    };
    std::optional<OneChosenDay> oneChosenDay;

    // The totals row under the table (see report_totals_row.h), shown with the rows: its keys are summed with
    // `keys.sumKeys` when the list arrives.
    std::optional<TotalsRowPart> totalsRow;
};

// The frame of every report screen: a title, the search with its suggestions (and the From/To dates where the
// report has them), refresh and back, "Report Details" with the table a page at a time or "No Data Available",
// the total line, PRINT of the records shown and CANCEL.
//
// The list is read once when the frame opens; it is parsed, prepared and put in the report's order off the
// window's thread into one ReportStore, which the table and every search share by index. Each search after that
// compares prepared texts only, and the keys typed within one turn of the event loop make one search, of the
// text as it stands: a keystroke over 100,000 records stays within a frame.
class ReportFrame : public QWidget
{
    Q_OBJECT
public:
    explicit ReportFrame(ReportDescription description, QWidget *parent = nullptr);
    ~ReportFrame() override;

    const ReportDescription &description() const { return m_description; }

    // Reads the list again (the frame does so once when it opens).
    QCoro::Task<> fetchData();
    // Shows the records that pass the search text (and the dates, when the report has them and they narrow it).
    void filterData(const QString &searchText);
    // What "Generate" does.
    void generate();

    QList<Row> allRecords() const;
    // The rows shown, read from the store when asked.
    const QList<Row> &shownRecords() const;
    qsizetype shownCount() const { return m_shown.size(); }
    ShownTotal shownTotal() const { return m_shownTotal; }
    // The sums of the records shown under `ReportKeys::sumKeys`, in their order, from the amounts read once per
    // load (ReportStore::sumsOf): as decimals, and in paise.
    QList<ExactAmount> shownSums() const;
    QList<LineArithmetic::Paise> shownPaiseSums() const;
    // The local days of the records shown under the date rule's key.
    QSet<QDate> shownDays() const;
    // The places in the store of the records shown, in their order: where a summary reads their figures.
    const QList<int> &shownPlaces() const { return m_shown; }
    // The figures `ReportKeys::figures` read of every record when the list arrived; none before it.
    const ReportFigures *figures() const { return m_store->figures(); }
    QJsonArray shownArray() const;
    // What PRINT does: opens the document of the records shown. The records are read out of the store for it; a
    // list longer than `printRowsReadAtOnce` is read off the window's thread, PRINT disabled meanwhile, and its
    // document opens once it is read.
    QCoro::Task<> print();
    static constexpr int printRowsReadAtOnce = 2000;
    // PRINT is reading a long list for its document.
    bool printPending() const { return m_printing.running(); }
    // A change of the search text waits for the next turn of the event loop to narrow the list, so the keys typed
    // within one turn make one search, of the last text.
    bool filterPending() const;
    // Runs that search at once (before anything reads what is shown, and for tests that type without turning the
    // event loop).
    void runPendingSearch();
    bool hasFetched() const { return m_fetched; }
    bool liveFiltering() const { return m_live; }
    // A Generate has passed the dates (the report's applied flag; it stays set).
    bool datesApplied() const { return m_datesApplied; }
    // Generate has been pressed, whatever became of its dates (it stays set).
    bool hasGenerated() const { return m_generatedOnce; }
    QString selectedSuggestion() const { return m_selectedSuggestion; }
    QString errorText() const;
    QString totalText() const;
    QString loadFailure() const { return m_loadFailure; }
    // The line that tells a failed load, with its "Retry" (reads the list again); hidden while the list is read
    // and once it is in.
    QWidget *loadFailureRow() const { return m_failureRow; }

    PaginatedDataTable *table() const { return m_table; }
    RecordTableModel *model() const { return m_model; }
    TypeAheadField *searchField() const { return m_search; }
    DatePickerField *fromField() const { return m_from; }
    DatePickerField *toField() const { return m_to; }
    QPushButton *printButton() const { return m_print; }
    // Places a widget of the report's own under the table, above the total line and the buttons (totals of its own,
    // a balance), under the ones placed before it.
    void addBelowTable(QWidget *widget);
    // The description's totals row; nullptr when it lists none.
    ReportTotalsRow *totalsRow() const { return m_totalsRow; }

Q_SIGNALS:
    // The list arrived (or failed) and is on show.
    void fetchFinished();
    // The records shown changed (a load, a search, a Generate); `shownRecords()` reads them.
    void recordsShown();
    // A Generate went on (its dates passed, or it had none to check) and its records are on show.
    void generated();

private:
    void createLayout();
    void connectHandlers();
    // Takes a picked day, or puts the field back and shows why it was refused.
    void checkPick(DatePickerField *field);
    // Shows the records at these places of the store.
    void showRecords(QList<int> records);
    // The failed load on show above the table, with its Retry.
    void showLoadFailure();
    // Whether the table shows the rows the search found (not held back until a Generate goes on).
    bool rowsOnShow() const;
    // Whether the From/To window narrows a search (both dates chosen, on a report that has them).
    bool datesNarrow(bool withinDates) const;
    // Whether the search that follows the text looks through every date (only Generate applies them).
    bool searchSpansAllDates() const;
    void refreshTotal();
    // The totals row follows the records shown.
    void refreshTotalsRow();
    QList<int> passingRows(const QString &searchText, bool withinDates) const;
    // What a Generate whose dates pass shows: its own keys and order where the report gives them.
    QList<int> generatedRows(const QString &searchText) const;
    // The records within the dates whose picked key holds the chosen suggestion (the date narrowing's
    // `pickedSuggestion`).
    QList<int> pickedWithinDates() const;
    // The text the search that follows the typing runs with.
    QString followedText() const;
    // The parts a description may list (report_frame_parts.cpp): one chosen day in both date fields, and the
    // totals row with the keys it sums.
    void showOneChosenDay();
    void chooseOneDay(const QDate &day);
    void joinTotalsRowKeys();
    void addTotalsRow();
    // Keeps a picked date, or refuses it and puts the field back to the date it kept.

    ReportDescription m_description;
    std::shared_ptr<const ReportStore> m_store; // the list as loaded, shared with the table
    QList<int> m_shown;                         // the places in the store of the records shown, in their order
    std::shared_ptr<const ReportStore> m_tableStore; // the store the table's rows are read from
    ShownTotal m_shownTotal;
    mutable std::optional<QList<Row>> m_shownRows;
    QString m_selectedSuggestion;
    QString m_loadFailure;
    bool m_live = false;
    bool m_refused = false; // the last Generate was refused for its dates
    bool m_goneOn = false;  // a Generate went on (it stays set)
    bool m_fetched = false;
    bool m_datesApplied = false;
    bool m_generatedOnce = false;
    int m_fetchGeneration = 0;
    QDateTime m_opened;    // where an unpicked date stands, for the pick checks
    QDate m_fromTaken;
    QDate m_toTaken;
    bool m_revertingPick = false;

    RecordTableModel *m_model = nullptr;
    QLabel *m_error = nullptr;
    TypeAheadField *m_search = nullptr;
    DatePickerField *m_from = nullptr;
    DatePickerField *m_to = nullptr;
    QPushButton *m_generate = nullptr;
    QToolButton *m_refresh = nullptr;
    QToolButton *m_back = nullptr;
    QStackedWidget *m_details = nullptr;
    QVBoxLayout *m_belowTable = nullptr;
    PaginatedDataTable *m_table = nullptr;
    QLabel *m_noData = nullptr;
    QWidget *m_failureRow = nullptr;
    QLabel *m_failureText = nullptr;
    QLabel *m_total = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_cancel = nullptr;
    QTimer *m_filterTimer = nullptr;
    ReportTotalsRow *m_totalsRow = nullptr;
    QList<qsizetype> m_totalsRowSums; // where each total of the totals row stands in `keys.sumKeys`
    TaskSlot m_printing{this};
};

// The class of one report screen: the frame around the description its class gives (`Report::description()`),
// made afresh for each screen. Its refresh icon opens a fresh screen of the same class, where the description
// names no other screen for it.
template<typename Report>
class ReportScreen : public ReportFrame
{
public:
    explicit ReportScreen(QWidget *parent = nullptr)
        : ReportFrame(withFreshOfItsOwn(Report::description()), parent)
    {
    }

private:
    static ReportDescription withFreshOfItsOwn(ReportDescription report)
    {
        if (report.refreshAndBack && !report.freshScreen)
            report.freshScreen = []() -> QWidget * { return new Report; };
        return report;
    }
};
