#pragma once

#include "kit/record_table_model.h"
#include "kit/report_description.h"
#include "kit/report_search.h"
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

    QList<Row> allRecords() const { return m_reportSearch.allRecords(); }
    // The rows shown, read from the store when asked.
    const QList<Row> &shownRecords() const { return m_reportSearch.shownRecords(); }
    qsizetype shownCount() const { return m_reportSearch.shownCount(); }
    ShownTotal shownTotal() const { return m_reportSearch.shownTotal(); }
    // The sums of the records shown under `ReportKeys::sumKeys`, in their order, from the amounts read once per
    // load (ReportStore::sumsOf): as decimals, and in paise.
    QList<ExactAmount> shownSums() const { return m_reportSearch.shownSums(); }
    QList<LineArithmetic::Paise> shownPaiseSums() const { return m_reportSearch.shownPaiseSums(); }
    // The local days of the records shown under the date rule's key.
    QSet<QDate> shownDays() const { return m_reportSearch.shownDays(); }
    // The places in the store of the records shown, in their order: where a summary reads their figures.
    const QList<int> &shownPlaces() const { return m_reportSearch.shownPlaces(); }
    // The figures `ReportKeys::figures` read of every record when the list arrived; none before it.
    const ReportFigures *figures() const { return m_reportSearch.store()->figures(); }
    QJsonArray shownArray() const { return m_reportSearch.shownArray(); }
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
    bool liveFiltering() const { return m_reportSearch.live(); }
    // A Generate has passed the dates (the report's applied flag; it stays set).
    bool datesApplied() const { return m_reportSearch.datesApplied(); }
    // Generate has been pressed, whatever became of its dates (it stays set).
    bool hasGenerated() const { return m_reportSearch.hasGenerated(); }
    QString selectedSuggestion() const { return m_reportSearch.selectedSuggestion(); }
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
    // Where the search stands: the records received and shown, the dates as the search last took them, what the
    // presses of Generate decided.
    const ReportSearch &reportSearch() const { return m_reportSearch; }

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
    // The search takes the dates as their fields hold them.
    void takeDates();
    // Shows the records of a search that went on, on the table's first page.
    void showSearched(std::optional<QList<int>> records);
    void refreshTotal();
    // The totals row follows the records shown.
    void refreshTotalsRow();
    // The parts a description may list (report_frame_parts.cpp): one chosen day in both date fields, and the
    // totals row.
    void showOneChosenDay();
    void chooseOneDay(const QDate &day);
    void addTotalsRow();

    ReportDescription m_description;
    QDateTime m_opened; // where an unpicked date stands, for the pick checks and the one chosen day
    ReportSearch m_reportSearch;
    std::shared_ptr<const ReportStore> m_tableStore; // the store the table's rows are read from
    QString m_loadFailure;
    bool m_fetched = false;
    int m_fetchGeneration = 0;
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
