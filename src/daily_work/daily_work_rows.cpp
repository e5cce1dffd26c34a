/*
 * Carries a choice or an edit in a product row into m_day, asks the data server or the clerk what
 * follows from it, and then redraws the row. takeSuggestion and takeEdit let m_day apply its rules
 * first, and the answer decides whether a coroutine takes over or the row is finished at once.
 * While a coroutine waits on a reply or a dialog, rows can be deleted, so the row index is checked
 * with m_day.holds before the row is worked on further. rowTaken closes these paths, and recompute
 * comes before it where the cones may have changed.
 */
#include "daily_work/daily_work_status.h"

#include "daily_work/daily_work_tables.h"

#include "platform/console.h"
#include "platform/data_server.h"
#include "platform/dialogs.h"
#include "kit/line_table.h"
#include "kit/list_helpers.h"
#include "records/record_keys.h"
#include "records/record_requests.h"
#include "platform/screen_task.h"

#include <QLineEdit>
#include <QPointer>

// What the product rows of the daily work status page ask of the data server and the clerk as their cells take
// choices and edits (the rows themselves and their rules: day_rows.h), and the adding and deleting of rows.

namespace {
namespace Keys = RecordKeys;
} // namespace

void DailyWorkStatus::rowTaken(int row)
{
    showRow(row);
    Q_EMIT rowChanged(row);
}

// Cases that return leave the redraw to the coroutine they start, which calls rowTaken itself once
// its answer is in; an ignored choice changes nothing and so announces nothing. Only the cases
// that break out of the switch finish here.
void DailyWorkStatus::takeSuggestion(const DailyWork::ProductTable &table, int row, const QString &key,
                                     const QString &value)
{
    switch (m_day.takeSuggestion(table, row, key, value)) {
    case DailyWork::DayRows::Choice::Ignored:
        return;
    case DailyWork::DayRows::Choice::ProductGsm:
        chooseWindingGsm(row, value);
        return;
    case DailyWork::DayRows::Choice::Reel:
        chooseReel(row, value);
        return;
    case DailyWork::DayRows::Choice::RepeatedItem:
        refuseRepeatedItem(table, row);
        return;
    case DailyWork::DayRows::Choice::ConesCleared:
        recompute();
        break;
    case DailyWork::DayRows::Choice::Taken:
        break;
    }
    rowTaken(row);
}

void DailyWorkStatus::takeEdit(const DailyWork::ProductTable &table, int row, const QString &key, const QString &value)
{
    if (!m_day.holds(row))
        return;
    const DailyWork::DayRows::Edit edit = m_day.takeEdit(table, row, key, value);
    if (edit.clearsError)
        setErrorText(QString());
    // Figures drawn from the cones are brought up to date before rowChanged goes out, so a
    // listener doesn't read the old ones.
    if (edit.cones)
        recompute();
    rowTaken(row);
}

// The gsm is taken by value because the coroutine outlives the caller's string once it waits.
QCoro::Task<> DailyWorkStatus::chooseWindingGsm(int row, QString gsm)
{
    const RequestOutcome reels = co_await whileOpen(this, Records::list(QStringLiteral("get_serialnum_gsm"), RequestQuery(Keys::prodName, gsm)));
    if (!m_day.holds(row))
        co_return;
    // An unset map means the reel list could not be fetched, while a set but empty one means the
    // server has no reels for this gsm. m_day is given the difference. Serial numbers are keyed by
    // id, so a repeated id keeps its last serial.
    std::optional<QMap<QString, QString>> serials;
    if (reels.ok()) {
        serials.emplace();
        for (const QJsonValue &reel : reels.records)
            serials->insert(jsonText(reel.toObject().value(Keys::id)), jsonText(reel.toObject().value(Keys::sNo)));
    } else {
        console(reels.failure);
    }
    m_day.takeProductGsm(row, gsm, serials);
    // Not awaited: the row is shown straight away and the cone counts arrive later.
    fetchConeCounts(gsm);
    rowTaken(row);
}

// Asks for the two counts one after the other with the same body. A failed request is only logged
// and leaves the earlier count standing, and it does not stop the second request.
QCoro::Task<> DailyWorkStatus::fetchConeCounts(QString gsm)
{
    const QByteArray body = JsonBody().add(Keys::gsm, gsm).toJson();
    const HttpReply without = co_await whileOpen(this, Records::post(QStringLiteral("fetch_without_printing"), body,
                                                                 DataServer::jsonPlain));
    if (without.ok())
        m_withoutPrintingCones = jsonText(without.object().value(Keys::numofcones));
    else
        console(QStringLiteral("Error fetching data from server: ") + QString::number(without.status));
    const HttpReply with = co_await whileOpen(this, Records::post(QStringLiteral("fetch_with_printing"), body,
                                                              DataServer::jsonPlain));
    if (with.ok())
        m_withPrintingCones = jsonText(with.object().value(Keys::numofcones));
    else
        console(QStringLiteral("Error fetching data from server: ") + QString::number(with.status));
}

QCoro::Task<> DailyWorkStatus::chooseReel(int row, QString reel)
{
    if (m_day.reelTakenAbove(row, reel)) {
        co_await whileOpen(this, showAlert(this, alertTitle, QStringLiteral("Already exists in other rows")));
        m_day.clearReel(row);
        if (m_day.holds(row))
            rowTaken(row);
        co_return;
    }
    if (!m_day.takeReel(row, reel)) {
        rowTaken(row);
        co_return;
    }
    // The reference into the rows is used only to build the body, before the wait; afterwards the
    // rows may have changed and the row is looked up afresh by index.
    const DailyWork::RowData &data = m_day.at(row);
    const QByteArray body = JsonBody().add(Keys::prodName, *data.gsm).add(Keys::id, data.serialId).add(Keys::sNo, data.serialNo).toJson();
    // Shows the chosen reel at once without rowChanged; the signal waits until the weight has been
    // fetched or has failed.
    showRow(row);
    const HttpReply weight = co_await whileOpen(this, Records::post(QStringLiteral("Raw_materil_weight"), body,
                                                                DataServer::jsonPlain));
    if (!m_day.holds(row))
        co_return;
    if (weight.ok())
        m_day.takeReelWeight(row, reel, jsonText(weight.object().value(Keys::reelWeight)));
    else
        console(QStringLiteral("Error fetching weight: Failed to fetch weight from Raw_material"));
    rowTaken(row);
}

QCoro::Task<> DailyWorkStatus::refuseRepeatedItem(const DailyWork::ProductTable &table, int row)
{
    // The repeated item stays visible behind the alert, so the clerk sees what is refused, and it
    // is cleared once the alert is closed.
    showRow(row);
    co_await whileOpen(this, showAlert(this, alertTitle, QStringLiteral("Already Exist the Products")));
    if (!m_day.holds(row))
        co_return;
    m_day.clearRepeatedItem(table, row);
    recompute();
    rowTaken(row);
}

// An action other than addAction is handled as a delete, which the clerk must confirm first.
QCoro::Task<> DailyWorkStatus::pressAction(int row, QString action)
{
    if (action == LineTable::addAction) {
        const QString refusal = DailyWork::addRefusal(m_machineTypeValue, m_day.rows(), row);
        if (refusal.isEmpty()) {
            addRow();
            if (const int shown = shownIndex(); shown >= 0)
                m_tables.at(shown).view->focusCell(m_day.size() - 1, 0);
        } else {
            openAlert(this, alertTitle, refusal);
        }
        co_return;
    }
    const bool remove = co_await whileOpen(this, LineQuestions::askDeleteRow(this));
    if (!remove || !m_day.holds(row))
        co_return;
    m_day.remove(row);
    recompute();
    // Rows below the removed one move up by one index, so the whole table is redrawn and not a
    // single row.
    showRows();
}
