#include "kit/report_frame.h"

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

// How the frame shows what the search chooses as the text, the dates and Generate change, and PRINT of it.

void ReportFrame::checkPick(DatePickerField *field)
{
    if (m_revertingPick)
        return;
    const std::optional<ReportSearch::PickRefusal> refused = m_reportSearch.checkPick(field == m_from, field->date());
    if (!refused)
        return;
    m_revertingPick = true;
    if (refused->kept.isValid())
        field->setDate(refused->kept);
    else
        field->clearDate();
    m_revertingPick = false;
    m_error->setText(refused->text);
}

void ReportFrame::takeDates()
{
    if (m_from && m_to)
        m_reportSearch.pickDates(m_from->dateTime(), m_to->dateTime());
}

bool ReportFrame::filterPending() const
{
    return m_filterTimer->isActive();
}

void ReportFrame::runPendingSearch()
{
    if (m_filterTimer->isActive())
        filterData(m_reportSearch.followedText(m_search->text()));
}

void ReportFrame::filterData(const QString &searchText)
{
    m_filterTimer->stop();
    takeDates();
    const bool lines = !m_description.searchConsoleLines.isEmpty();
    if (lines)
        console(m_description.searchConsoleLines + searchText);
    if (std::optional<QList<int>> records = m_reportSearch.searchedRows(searchText))
        showRecords(std::move(*records));
    m_table->firstPage();
    if (lines)
        console(QStringLiteral("Filtered Data Length: ") + QString::number(m_reportSearch.shownCount()));
}

void ReportFrame::generate()
{
    m_reportSearch.notePress();
    runPendingSearch();
    takeDates();
    const QString search = m_search->text();
    const ReportSearch::GeneratePress press = m_reportSearch.pressOf(search);
    if (press.searchesFirst)
        filterData(search);
    m_reportSearch.press(press);
    if (press.refused()) {
        m_error->setText(*press.refusal);
        if (press.checksDates)
            refreshTotal(); // a line that follows the press shows with a refused one too
        return;
    }
    m_error->clear();
    if (!press.ownRows) {
        filterData(search);
    } else {
        // The window applies to this press only; the search that follows the text looks through every date.
        const bool lines = !m_description.searchConsoleLines.isEmpty();
        showRecords(m_reportSearch.generatedRows(search));
        m_table->firstPage();
        if (lines)
            console(QStringLiteral("Filtered Data Length: ") + QString::number(m_reportSearch.shownCount()));
    }
    m_reportSearch.pressShown(press);
    Q_EMIT generated();
}

QCoro::Task<> ReportFrame::print()
{
    runPendingSearch();
    if (!m_description.printScreen && !m_description.printScreenOf)
        co_return;
    const auto documentOf = [this](const QJsonArray &shown) {
        return m_description.printScreenOf ? m_description.printScreenOf(*this, shown) : m_description.printScreen(shown);
    };
    if (m_reportSearch.shownCount() <= printRowsReadAtOnce) {
        openScreen(this, documentOf(shownArray()));
        co_return;
    }
    auto lease = m_printing.start();
    if (!lease)
        co_return;
    // Reading 100,000 rows out of the store takes the better part of a second: a worker reads the records on show
    // now, from the store they are places in.
    const std::shared_ptr<const ReportStore> store = m_reportSearch.store();
    const QList<int> shown = m_reportSearch.shownPlaces();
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
