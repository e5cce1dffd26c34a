/*
 * Turns a report description into a working screen: it fetches the list, prepares it on a worker
 * thread and shows the rows that pass the search text and the dates. `fetchData` fills the record
 * lists; `passingRows` narrows them to row numbers into `m_listed`, which `showRecords` turns into
 * rows and `showRows` puts on display. `m_live` says whether typing filters at once, and the
 * search policy decides whether loading or a press of Generate turns it on.
 */
#include "shell/report_frame.h"

#include "platform/console.h"
#include "platform/data_server.h"
#include "platform/date_picker_field.h"
#include "platform/icons.h"
#include "platform/paginated_data_table.h"
#include "platform/type_ahead_field.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "shell/text_formatters.h"
#include "shell/theme.h"

#include <QAction>
#include <QCoroSignal>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace {

// The least height a report's table keeps on a short page: a few rows, scrolled inside the table.
constexpr int shortestTable = 200;

// The button shows only a glyph, so the name is given both as tooltip and as accessible name. It
// has no parent until a layout takes it in.
QToolButton *toolButton(const QString &glyph, const QString &name)
{
    auto *button = new QToolButton;
    Icons::put(button, glyph, 18);
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setAutoRaise(true);
    return button;
}

// What the worker hands back: the prepared records in the server's order (the suggestions follow it), the
// records the table lists in the report's order with their rows, the texts the suggestions offer, or that the
// list could not be read.
struct PreparedList
{
    QList<ReportRecord> records;
    QList<ReportRecord> listed;
    QList<Row> listedRows; // the rows of `listed`: what the table shows before any search
    ReportRecords::SuggestionTexts suggestions;
    bool readable = false;
};

// Runs on a worker thread, so it works from its arguments alone and touches no widget. When the
// body cannot be read, the listed rows and the suggestions stay empty and `readable` is false.
PreparedList prepareList(const QByteArray &body, const ReportKeys &keys, const std::optional<ReportDateRule> &dates)
{
    PreparedList list;
    list.readable = ReportRecords::prepare(body, keys, dates, list.records);
    if (list.readable) {
        list.listed = ReportRecords::listed(list.records, keys);
        list.listedRows = ReportRecords::rowsOf(list.listed);
        list.suggestions = ReportRecords::gatherSuggestions(list.records);
    }
    return list;
}

} // namespace

ReportFrame::ReportFrame(ReportDescription description, QWidget *parent)
    : QWidget(parent)
    , m_description(std::move(description))
{
    // The order counts: the layout hands the model to the table, the handlers and `showRecords`
    // use widgets the layout made, and the fetch ends in all of them.
    m_model = new RecordTableModel(m_description.columns, this);
    createLayout();
    connectHandlers();
    // Nothing is listed yet, so this brings up "No Data Available" until the list arrives.
    showRecords({});
    fetchData();
}

ReportFrame::~ReportFrame() = default;

// The parts are gathered under `body`, which the scaffold takes over at the end. `m_from` and
// `m_to` are made only for a report with a date rule, so code that uses them must check for the
// rule first.
void ReportFrame::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);

    auto *titleRow = new QHBoxLayout;
    if (!m_description.titleIcon.isEmpty()) {
        auto *icon = new QLabel;
        Icons::put(icon, m_description.titleIcon, Theme::displayLarge().pointSizeF());
        titleRow->addWidget(icon);
    }
    auto *title = new QLabel(m_description.title);
    title->setFont(Theme::displayLarge());
    titleRow->addWidget(title);
    titleRow->addStretch();
    m_error = new QLabel;
    m_error->setAccessibleName(QStringLiteral("Report message"));
    Theme::styleError(m_error);
    m_error->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    titleRow->addWidget(m_error);
    outer->addLayout(titleRow);

    auto *searchRow = new QHBoxLayout;
    m_search = new TypeAheadField(m_description.searchLabel);
    m_search->setFixedWidth(m_description.searchWidth);
    attachFormatters(m_search, FirstLetterFormatter());
    m_search->addAction(new QAction(Icons::icon(Icons::search), QStringLiteral("Search"), m_search), QLineEdit::TrailingPosition);
    searchRow->addWidget(m_search);
    if (m_description.dates) {
        m_from = new DatePickerField(QStringLiteral("From Date"));
        m_to = new DatePickerField(QStringLiteral("To Date"));
        for (DatePickerField *field : {m_from, m_to})
            field->setRange(QDate(2000, 1, 1), QDate(2100, 12, 31));
        searchRow->addWidget(m_from);
        searchRow->addWidget(m_to);
    }
    m_generate = new QPushButton(QStringLiteral("Generate"));
    Theme::styleRaised(m_generate);
    searchRow->addWidget(m_generate);
    searchRow->addStretch();
    m_refresh = toolButton(Icons::refresh, QStringLiteral("Refresh"));
    m_back = toolButton(Icons::back, QStringLiteral("Back"));
    searchRow->addWidget(m_refresh);
    searchRow->addWidget(m_back);
    outer->addLayout(searchRow);

    auto *heading = new QLabel(QStringLiteral("Report Details"));
    heading->setFont(Theme::displayMedium());
    // Made hidden for both placements: the description decides where the label stands,
    // `refreshTotal` when it shows. A report without a `totalLine` leaves it hidden.
    m_total = new QLabel;
    m_total->setAccessibleName(QStringLiteral("Total"));
    m_total->hide();
    if (m_description.totalBesideHeading) {
        auto *headingRow = new QHBoxLayout;
        headingRow->addWidget(heading);
        headingRow->addSpacing(20);
        QFont totalFont = Theme::bodyLarge();
        totalFont.setBold(true);
        m_total->setFont(totalFont);
        m_total->setMinimumWidth(150);
        headingRow->addWidget(m_total);
        headingRow->addStretch();
        outer->addLayout(headingRow);
    } else {
        outer->addWidget(heading);
    }

    // Holds two pages, the message and the table; `showRows` switches between them.
    m_details = new QStackedWidget;
    m_noData = new QLabel(QStringLiteral("No Data Available"));
    m_noData->setAlignment(Qt::AlignCenter);
    m_details->addWidget(m_noData);
    m_table = new PaginatedDataTable;
    m_table->setRowsPerPage(m_description.rowsPerPage);
    m_table->setModel(m_model);
    if (m_description.tableWidth > 0)
        m_table->setMaximumWidth(m_description.tableWidth);
    // The wished height is capped at `shortestTable`: a description asking for 400 gets 200, one
    // asking for 120 keeps 120.
    if (m_description.minimumTableHeight > 0)
        m_table->setMinimumHeight(std::min(m_description.minimumTableHeight, shortestTable));
    QTableView *view = m_table->table();
    QHeaderView *header = view->horizontalHeader();
    bool wraps = false;
    for (int column = 0; column < int(m_description.columns.size()); ++column) {
        const RecordColumn &declared = m_description.columns.at(column);
        // Columns without a declared width keep the header's own resize mode.
        if (declared.width > 0) {
            header->setSectionResizeMode(column, QHeaderView::Fixed);
            header->resizeSection(column, declared.width);
        }
        wraps = wraps || declared.wraps;
    }
    // Word wrap is one setting for the whole view, so a single wrapping column turns it on for
    // all. The row heights must then follow the contents, or the wrapped lines would be cut off.
    view->setWordWrap(wraps);
    if (wraps)
        view->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_details->addWidget(m_table);
    outer->addWidget(m_details, 1);

    if (!m_description.totalBesideHeading) {
        m_total->setFont(Theme::bodyLarge());
        m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        outer->addWidget(m_total);
    }

    auto *buttons = new QHBoxLayout;
    m_print = new QPushButton(QStringLiteral("PRINT"));
    if (m_description.printColour.isValid())
        Theme::styleRaised(m_print, m_description.printColour);
    else
        Theme::styleRaised(m_print);
    m_cancel = new QPushButton(QStringLiteral("CANCEL"));
    Theme::styleRaised(m_cancel, Theme::errorRed);
    buttons->addStretch();
    buttons->addWidget(m_print);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    outer->addLayout(buttons);
    fillWith(this, new MyScaffold(body, m_description.route));
}

// The optional functions of the description are tested when a handler runs, so a report that
// leaves one empty simply does without it.
void ReportFrame::connectHandlers()
{
    // A report's own `suggestionsOf` gets the rows of all records, gathered anew at each call;
    // otherwise the texts the worker prepared are searched.
    m_search->setSuggestions([this](const QString &typed) {
        if (m_description.suggestionsOf)
            return m_description.suggestionsOf(ReportRecords::rowsOf(m_records), typed);
        return ReportRecords::suggestions(m_suggestions, typed);
    });
    connect(m_search, &TypeAheadField::suggestionChosen, this, [this](const QString &text) {
        m_selectedSuggestion = text;
        if (!m_description.suggestionChosenLine.isEmpty())
            console(m_description.suggestionChosenLine + text);
        // If this changes the text, `textChanged` fires and the handler below filters the table or
        // refreshes the total.
        if (m_description.searchOfSuggestion)
            m_search->setText(m_description.searchOfSuggestion(text));
    });
    // The field's own text, not the signal's: a formatter that reshapes a key announces the shaped text once, and
    // a chosen suggestion sets the text without an edit.
    connect(m_search, &QLineEdit::textChanged, this, [this]() {
        if (m_live)
            filterData(m_search->text());
        else
            refreshTotal(); // a total that follows the text follows it before the search does
    });
    connect(m_generate, &QPushButton::clicked, this, &ReportFrame::generate);
    connect(m_refresh, &QToolButton::clicked, this, [this]() {
        if (m_description.freshScreen)
            openScreen(this, m_description.freshScreen());
    });
    connect(m_back, &QToolButton::clicked, this, [this]() { closeRoute(this); });
    // The print screen gets the rows on display, not the whole list, so a print follows the
    // current search and dates.
    connect(m_print, &QPushButton::clicked, this, [this]() {
        if (m_description.printScreen)
            openScreen(this, m_description.printScreen(shownArray()));
    });
    connect(m_cancel, &QPushButton::clicked, this, [this]() { showCancelConfirmation(this); });
    connect(m_table, &PaginatedDataTable::rowAction, this, [this](int row, const QString &action) {
        // The number is an index into `m_shown`, the rows last given to the model; one outside it
        // is dropped.
        if (row >= 0 && row < m_shown.size() && m_description.rowAction)
            m_description.rowAction(this, m_shown.at(row), action);
    });
}

// A coroutine: after each wait the frame may be gone or a newer fetch begun, so both are checked
// before a member is touched. A failure leaves the rows on display as they were. `fetchFinished`
// follows success and failure alike, but not a fetch dropped for a newer one.
QCoro::Task<> ReportFrame::fetchData()
{
    QPointer<ReportFrame> self = this;
    // If one fetch takes number 1 and a second then takes 2, the first finds 2 in the member after
    // its wait and stops, whichever reply comes first.
    const int generation = ++m_fetchGeneration;
    const HttpReply reply = co_await DataServer::shared().get(m_description.listPath);
    if (!self || generation != m_fetchGeneration)
        co_return;
    if (!reply.ok()) {
        m_fetched = true;
        m_loadFailure = QStringLiteral("Error: ") + reply.failure();
        console(m_loadFailure);
        Q_EMIT fetchFinished();
        co_return;
    }
    // Parsing and ordering a long list takes longer than a frame: it runs off the window's thread.
    const QByteArray body = reply.body;
    // The worker gets copies, because the frame may be destroyed while it still runs; its lambda
    // must not reach through `this`.
    const ReportKeys keys = m_description.keys;
    const std::optional<ReportDateRule> dates = m_description.dates;
    // g++ 12 mishandles temporaries inside a co_await expression: the future and its watcher are locals, and the
    // result is read from the watcher once it finished.
    QFutureWatcher<PreparedList> watcher;
    watcher.setFuture(QtConcurrent::run([body, keys, dates]() { return prepareList(body, keys, dates); }));
    // Skipped when the result is already there; otherwise control goes back to the event loop
    // until the worker is done.
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QFutureWatcher<PreparedList>::finished);
    if (!self || generation != m_fetchGeneration)
        co_return;
    // `result` returns a copy that belongs to this coroutine, so its lists can be moved out below.
    PreparedList list = watcher.result();
    m_fetched = true;
    if (!list.readable) {
        m_loadFailure = QStringLiteral("Error: ") + m_description.listName + QStringLiteral(" is not a list of records");
        console(m_loadFailure);
        Q_EMIT fetchFinished();
        co_return;
    }
    m_loadFailure.clear();
    m_records = std::move(list.records);
    // `m_listed` and `m_listedRows` are replaced with no wait between them, since row numbers
    // found in one are used to stand for rows of the other.
    m_listed = std::move(list.listed);
    console(QStringLiteral("Data: %1 records").arg(m_records.size()));
    // Typing before the list arrived searched nothing: the list comes whole, and a report that searches from the
    // load on follows the text from here.
    const bool wasLive = m_live;
    if (m_description.searchPolicy == SearchPolicy::FromLoad)
        m_live = true;
    // `wasLive` was read before the policy could turn the search on. Text typed ahead of a first
    // load is therefore passed over, while a search made live earlier, say by a press of Generate,
    // still narrows the new list.
    const QString search = wasLive ? m_search->text() : QString();
    const bool withinDates = !searchSpansAllDates();
    // Nothing narrows the list yet: the table shows the rows the worker already gathered, so a long list costs
    // the window no pass over its records.
    m_listedRows = std::move(list.listedRows);
    m_suggestions = std::move(list.suggestions);
    if (search.isEmpty() && !datesNarrow(withinDates))
        showRows(m_listedRows);
    else
        showRecords(passingRows(search, withinDates));
    Q_EMIT fetchFinished();
}

// One date alone narrows nothing. `passingRows` relies on this answer before it uses the date rule
// and the two fields, which a report without dates does not have.
bool ReportFrame::datesNarrow(bool withinDates) const
{
    return withinDates && m_description.dates && m_from && m_to && m_from->date().isValid() && m_to->date().isValid();
}

// Under `AfterGenerate` a search keeps to the chosen dates. Under the other policies it ignores
// them, and they count only for a press of Generate.
bool ReportFrame::searchSpansAllDates() const
{
    return m_description.searchPolicy != SearchPolicy::AfterGenerate;
}

// The text is matched first and the dates are applied to what is left: if the search leaves rows
// 1, 3 and 4, those are the ones handed on. The numbers index `m_listed` and lose their meaning
// when a new load replaces it.
QList<int> ReportFrame::passingRows(const QString &searchText, bool withinDates) const
{
    const QList<int> rows = ReportRecords::matching(m_listed, searchText);
    if (!datesNarrow(withinDates))
        return rows;
    return ReportRecords::withinDates(m_listed, rows, *m_description.dates, m_from->dateTime(), m_to->dateTime());
}

// Goes back to the first page after narrowing, as the page in view may not exist in a shorter
// list. The count is logged only for reports with a `searchConsoleLines` text.
void ReportFrame::filterData(const QString &searchText)
{
    const bool lines = !m_description.searchConsoleLines.isEmpty();
    if (lines)
        console(m_description.searchConsoleLines + searchText);
    showRecords(passingRows(searchText, !searchSpansAllDates()));
    m_table->firstPage();
    if (lines)
        console(QStringLiteral("Filtered Data Length: ") + QString::number(m_shown.size()));
}

// An empty search is refused only in a report without dates; a report with dates has them checked
// instead. A refusal leaves its message in `m_error`, and a press that passes clears it.
void ReportFrame::generate()
{
    const QString search = m_search->text();
    const SearchPolicy policy = m_description.searchPolicy;
    if (!m_description.emptySearchMessage.isEmpty() && search.isEmpty() && !m_description.dates) {
        m_error->setText(m_description.emptySearchMessage);
        return;
    }
    // The search result is shown before the dates are checked, so it stays on display, and the
    // search stays live, even when the dates are then refused.
    if (policy == SearchPolicy::SearchFirstThenDates) {
        filterData(search);
        m_live = true;
    }
    // Set ahead of the date check, so a press refused for its dates still makes the search live.
    // `AfterGenerate` has to get through the checks to the last line.
    if (policy == SearchPolicy::AfterAnyGenerate)
        m_live = true;
    if (m_description.dates) {
        const std::optional<QString> refused = m_description.dates->refusal(m_from->dateTime(), m_to->dateTime());
        // The optional itself is the refusal: a rule with an empty message text would still stop
        // the report here.
        if (refused) {
            m_error->setText(*refused);
            return;
        }
    }
    m_error->clear();
    if (searchSpansAllDates()) {
        // The window applies to this press only; the search that follows the text looks through every date.
        const bool lines = !m_description.searchConsoleLines.isEmpty();
        showRecords(passingRows(search, true));
        m_table->firstPage();
        if (lines)
            console(QStringLiteral("Filtered Data Length: ") + QString::number(m_shown.size()));
    } else {
        // Here `filterData` applies the dates itself, just as it will when the text changes later.
        filterData(search);
    }
    m_live = true;
}

// Comparing counts is enough to recognise the full list: 500 different numbers into 500 records
// can only be all of them. With 20 numbers, those 20 rows are gathered one by one in the order
// given.
void ReportFrame::showRecords(const QList<int> &rows)
{
    // Every record passes (the rows are ascending and unique): the table shares the whole list, copying nothing.
    if (rows.size() == m_listed.size() && m_listedRows.size() == m_listed.size()) {
        showRows(m_listedRows);
        return;
    }
    QList<Row> shown;
    shown.reserve(rows.size());
    for (int row : rows)
        shown << m_listed.at(row).row;
    showRows(std::move(shown));
}

// Brings the model, the page in view, the print button and the total into step with the new rows.
// The list comes by value, so `m_listedRows` is only shared with it and stays intact when the
// parameter is moved.
void ReportFrame::showRows(QList<Row> rows)
{
    m_shown = std::move(rows);
    const bool any = !m_shown.isEmpty();
    // The table comes into view before it holds the rows: shown empty it is laid out at once, and its rows are
    // measured once, when the page with them is drawn, not for each step of showing it.
    if (any)
        m_details->setCurrentWidget(m_table);
    m_model->setRecords(m_shown);
    if (!any)
        m_details->setCurrentWidget(m_noData);
    // Without a `printScreen` the button stays hidden, even when `printWhenEmpty` is set.
    m_print->setVisible((any || m_description.printWhenEmpty) && bool(m_description.printScreen));
    refreshTotal();
}

// Runs after each change of the rows, and on typing while the search is not live, because the line
// may depend on the text as well.
void ReportFrame::refreshTotal()
{
    if (!m_description.totalLine)
        return;
    const QString line = m_description.totalLine(m_shown, m_search->text());
    m_total->setText(line);
    // Beside the heading, a line with text shows even over an empty table; below the table, the
    // label needs at least one row.
    m_total->setVisible(m_description.totalBesideHeading ? !line.isEmpty() : !m_shown.isEmpty());
}

// Built from `m_records`, so the rows come in the server's order and ignore the search and the
// dates.
QList<Row> ReportFrame::allRecords() const
{
    QList<Row> rows;
    rows.reserve(m_records.size());
    for (const ReportRecord &record : m_records)
        rows << record.row;
    return rows;
}

// Refers to the member itself: the next search or load changes what the caller sees, so rows to be
// kept must be copied.
const QList<Row> &ReportFrame::shownRecords() const
{
    return m_shown;
}

QJsonArray ReportFrame::shownArray() const
{
    QJsonArray array;
    for (const Row &record : m_shown)
        array.append(record);
    return array;
}

QString ReportFrame::errorText() const
{
    return m_error->text();
}

// `isVisible` is also false while a parent of the label is hidden, so before the screen is shown
// the answer is empty even if a total is set.
QString ReportFrame::totalText() const
{
    return m_total->isVisible() ? m_total->text() : QString();
}
