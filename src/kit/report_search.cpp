#include "kit/report_frame.h"
#include "kit/report_search_parts.h"

#include "platform/console.h"
#include "platform/date_picker_field.h"
#include "platform/paginated_data_table.h"
#include "platform/type_ahead_field.h"
#include "shell/navigation_actions.h"

#include <QCoroSignal>
#include <QFutureWatcher>
#include <QLabel>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

// How the search, the dates and Generate narrow what the frame shows, and what is read of the records shown.

void ReportFrame::checkPick(DatePickerField *field)
{
    if (m_revertingPick)
        return;
    const bool isFrom = field == m_from;
    QDate &taken = isFrom ? m_fromTaken : m_toTaken;
    const QDate picked = field->date();
    const QDate other = isFrom ? m_toTaken : m_fromTaken;
    if (!other.isValid() && !m_description.search.dates.unpickedAtOpening) {
        taken = picked;
        return;
    }
    const QDateTime bound = other.isValid() ? other.startOfDay() : m_opened;
    const QDateTime day = picked.startOfDay();
    const bool refused = picked.isValid() && (isFrom ? day > bound : day < bound);
    const QString refusal = isFrom ? m_description.fromPickRefusal : m_description.toPickRefusal;
    if (!refused || refusal.isEmpty()) {
        taken = picked;
        return;
    }
    m_revertingPick = true;
    if (taken.isValid())
        field->setDate(taken);
    else
        field->clearDate();
    m_revertingPick = false;
    m_error->setText(refusal);
}

QString ReportFrame::followedText() const
{
    return m_description.search.dates.pickedSuggestion ? QString() : m_search->text();
}

QList<int> ReportFrame::pickedWithinDates() const
{
    QList<int> records = m_store->withinDates(m_store->listed(), *m_description.dates, m_from->dateTime(), m_to->dateTime());
    const QString &key = m_description.keys.pickedKey;
    if (!key.isEmpty() && !m_selectedSuggestion.isEmpty())
        records = m_store->picked(records, m_selectedSuggestion);
    return records;
}

bool ReportFrame::datesNarrow(bool withinDates) const
{
    return withinDates && m_description.dates && m_from && m_to && m_from->date().isValid() && m_to->date().isValid();
}

bool ReportFrame::searchSpansAllDates() const
{
    return !m_description.search.dates.whileTyping;
}

QList<int> ReportFrame::generatedRows(const QString &searchText) const
{
    QList<int> records = m_store->matchingOnGenerate(m_store->listed(), searchText);
    if (datesNarrow(true))
        records = m_store->withinDates(records, *m_description.dates, m_from->dateTime(), m_to->dateTime());
    // The store keeps its records as they were received: their places are that order.
    if (m_description.search.dates.ownPressAsSent)
        std::sort(records.begin(), records.end());
    return records;
}

QList<int> ReportFrame::passingRows(const QString &searchText, bool withinDates) const
{
    const QList<int> records = m_store->matching(m_store->listed(), searchText);
    if (!datesNarrow(withinDates))
        return records;
    return m_store->withinDates(records, *m_description.dates, m_from->dateTime(), m_to->dateTime());
}

bool ReportFrame::filterPending() const
{
    return m_filterTimer->isActive();
}

void ReportFrame::runPendingSearch()
{
    if (m_filterTimer->isActive())
        filterData(followedText());
}

void ReportFrame::filterData(const QString &searchText)
{
    m_filterTimer->stop();
    const bool lines = !m_description.searchConsoleLines.isEmpty();
    if (lines)
        console(m_description.searchConsoleLines + searchText);
    if (m_description.search.dates.pickedSuggestion) {
        if (datesNarrow(true)) {
            showRecords(pickedWithinDates());
        } else if (!searchText.isEmpty()) {
            // The store's places are the order the records were received in.
            QList<int> found = m_store->matching(m_store->listed(), searchText);
            std::sort(found.begin(), found.end());
            showRecords(found);
        }
    } else {
        showRecords(passingRows(searchText, !searchSpansAllDates()));
    }
    m_table->firstPage();
    if (lines)
        console(QStringLiteral("Filtered Data Length: ") + QString::number(m_shown.size()));
}

void ReportFrame::generate()
{
    m_generatedOnce = true;
    runPendingSearch();
    const QString search = m_search->text();
    const ReportSearchParts parts = m_description.search;
    using Follows = TextSearchPart::Follows;
    if (!m_description.emptySearchMessage.isEmpty() && search.isEmpty() && !m_description.dates) {
        m_error->setText(m_description.emptySearchMessage);
        return;
    }
    if (parts.dates.pickedSuggestion && m_description.dates) {
        const bool both = datesNarrow(true);
        if (!both && search.isEmpty()) {
            m_error->setText(m_description.dates->missingMessage);
            return;
        }
        m_error->clear();
        m_datesApplied = m_datesApplied || both;
        m_goneOn = true;
        filterData(search);
        m_live = true;
        Q_EMIT generated();
        return;
    }
    if (parts.text.firstOnGenerate)
        filterData(search);
    if (parts.text.follows == Follows::AfterAnyGenerate)
        m_live = true;
    if (m_description.dates && !(parts.dates.textStandsForDates && !search.isEmpty())) {
        const std::optional<QString> refused = m_description.dates->refusal(m_from->dateTime(), m_to->dateTime());
        m_refused = refused.has_value();
        if (refused) {
            m_error->setText(*refused);
            refreshTotal(); // a line that follows the press shows with a refused one too
            return;
        }
    }
    m_error->clear();
    m_datesApplied = m_datesApplied || bool(m_description.dates);
    m_goneOn = true;
    // Generate searches the dates it passed once (the search that follows the text looks through every date),
    // or, where the search stays within the dates, searches as the text does.
    if (!parts.dates.ownPress) {
        filterData(search);
    } else {
        // The window applies to this press only; the search that follows the text looks through every date.
        const bool lines = !m_description.searchConsoleLines.isEmpty();
        showRecords(generatedRows(search));
        m_table->firstPage();
        if (lines)
            console(QStringLiteral("Filtered Data Length: ") + QString::number(m_shown.size()));
    }
    m_live = parts.text.follows != Follows::Never;
    Q_EMIT generated();
}

QList<Row> ReportFrame::allRecords() const
{
    QList<Row> rows;
    rows.reserve(m_store->size());
    for (int record = 0; record < m_store->size(); ++record)
        rows << m_store->row(record);
    return rows;
}

const QList<Row> &ReportFrame::shownRecords() const
{
    if (!m_shownRows)
        m_shownRows = m_store->rows(m_shown);
    return *m_shownRows;
}

QList<ExactAmount> ReportFrame::shownSums() const
{
    return m_store->sumsOf(m_shown);
}

QList<LineArithmetic::Paise> ReportFrame::shownPaiseSums() const
{
    return m_store->paiseSumsOf(m_shown);
}

QSet<QDate> ReportFrame::shownDays() const
{
    return m_store->daysOf(m_shown);
}

QJsonArray ReportFrame::shownArray() const
{
    return m_store->array(m_shown);
}

QCoro::Task<> ReportFrame::print()
{
    runPendingSearch();
    if (!m_description.printScreen && !m_description.printScreenOf)
        co_return;
    const auto documentOf = [this](const QJsonArray &shown) {
        return m_description.printScreenOf ? m_description.printScreenOf(*this, shown) : m_description.printScreen(shown);
    };
    if (m_shown.size() <= printRowsReadAtOnce) {
        openScreen(this, documentOf(shownArray()));
        co_return;
    }
    auto lease = m_printing.start();
    if (!lease)
        co_return;
    // Reading 100,000 rows out of the store takes the better part of a second: a worker reads the records on show
    // now, from the store they are places in.
    const std::shared_ptr<const ReportStore> store = m_store;
    const QList<int> shown = m_shown;
    QFutureWatcher<QJsonArray> watcher;
    // Awaited even when the worker is already done: the watcher says so on a later turn, so a long list opens its
    // document after the click's turn however fast the machine reads it.
    watcher.setFuture(QtConcurrent::run([store, shown]() { return store->array(shown); }));
    co_await qCoro(&watcher, &QFutureWatcher<QJsonArray>::finished);
    if (!lease.screenAlive())
        co_return;
    const QJsonArray rows = watcher.result();
    lease.release();
    openScreen(this, documentOf(rows));
}
