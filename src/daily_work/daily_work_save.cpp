#include "daily_work/daily_work_status.h"

#include "platform/console.h"
#include "platform/data_server.h"
#include "platform/dialogs.h"
#include "platform/snack_bar.h"
#include "shell/navigation_actions.h"
#include "shell/record_requests.h"

#include <QPointer>

// SAVE of the daily work status page: its checks, the stored rows, the confirmation and the stock updates of the
// stored rows after it.

namespace {

// The stock updates of the stored rows, each attempted in row order whatever came of the one before; the updates
// that were not stored are handed back ("<path> of row N").
QCoro::Task<QStringList> runUpdatePass(QList<QList<DailyWork::StockUpdate>> updatesPerRow)
{
    QStringList failed;
    for (int row = 0; row < updatesPerRow.size(); ++row) {
        for (const DailyWork::StockUpdate &update : updatesPerRow.at(row)) {
            const HttpReply reply =
                co_await DataServer::shared().post(update.path, update.body.toJson(), DataServer::jsonPlain);
            if (reply.ok()) {
                console(update.done);
                continue;
            }
            for (const QString &line : DailyWork::failedUpdateLines(update.path, reply.status, reply.error, reply.body))
                console(line);
            failed << QStringLiteral("%1 of row %2").arg(update.path).arg(row + 1);
        }
    }
    co_return failed;
}


} // namespace

QCoro::Task<> DailyWorkStatus::save()
{
    auto lease = m_saving.start();
    if (!lease)
        co_return;
    if (m_save.isStored()) {
        Q_EMIT saveFinished(true);
        co_return;
    }
    m_fromDate = m_openedAt;
    // A save stopped part way goes on with the rows it was checked with; a fresh one is checked now.
    if (!m_save.holdsRows()) {
        const DailyWork::DayHeader day = header();
        const QString refusal = DailyWork::saveRefusal(day, m_rows);
        if (!refusal.isEmpty()) {
            setErrorText(refusal);
            Q_EMIT saveFinished(false);
            co_return;
        }
        const QList<DailyWork::RowData> rows = m_rows;
        m_checkedDay = day;
        m_checkedRows = rows;
        // The day's work has no number of its own: its machine, shift and day name it in the messages.
        const QString named = QStringLiteral("%1 %2 (%3, %4)")
                                  .arg(day.machineType, day.machineName, day.shiftType,
                                       day.selectedDate.toString(QStringLiteral("dd-MM-yyyy")));
        const MultiRowSave::NumberReader noNumber = [named]() -> QCoro::Task<MultiRowSave::Numbers> {
            co_return MultiRowSave::Numbers{{named}, {}};
        };
        const MultiRowSave::Planner plan = [day, rows](const QStringList &) {
            QList<MultiRowSave::Write> writes;
            const WriteTexts texts{QStringLiteral("daily work status data insert successfully"),
                                   QStringLiteral("Failed to insert data")};
            for (int i = 0; i < rows.size(); ++i) {
                const DailyWorkStatusRow record = DailyWork::dayRow(day, rows.at(i), QDateTime::currentDateTime());
                writes << MultiRowSave::rowInsert(QStringLiteral("daily_work_status_entry"),
                                                  DailyWork::dayRowBody(record, rows.at(i)),
                                                  QStringLiteral("dataToInsertorditem"), i, texts);
            }
            return writes;
        };
        m_save = MultiRowSave(QStringLiteral("day's work"), noNumber, plan);
    }
    MultiRowSave saving = m_save; // shares its state; the save outlives a closed page
    const MultiRowSave::Outcome outcome = co_await saving.save();
    if (!lease.screenAlive())
        co_return;
    if (!outcome.stored) {
        console(QStringLiteral("Error inserting data: ") + outcome.failure);
        setErrorText(outcome.message);
        Q_EMIT saveFinished(false);
        co_return;
    }
    console(QStringLiteral("All data inserted successfully"));
    // The updates of exactly the rows stored, as they were checked and saved (not as the page may show them now).
    QList<QList<DailyWork::StockUpdate>> updates;
    for (const DailyWork::RowData &row : std::as_const(m_checkedRows))
        updates << DailyWork::updatesOf(m_checkedDay.machineType, m_checkedDay.printingOption, row,
                                        QDateTime::currentDateTime());
    lease.release();
    Q_EMIT saveFinished(true);

    QPointer<DailyWorkStatus> self = this;
    const QStringList buttons{QStringLiteral("OK")};
    const QString answer = co_await showAlert(this, title, QStringLiteral("Saved Succesfully"), buttons, false);
    if (!self || answer != QLatin1String("OK"))
        co_return;
    auto *fresh = new DailyWorkStatus;
    QPointer<DailyWorkStatus> next = fresh;
    openScreen(this, fresh);
    const QStringList failed = co_await runUpdatePass(updates);
    if (!failed.isEmpty()) {
        console(QStringLiteral("Failed to update: ") + failed.join(QStringLiteral(", ")));
        if (next)
            showSnackBar(next, QStringLiteral("The stock was not updated for: ") + failed.join(QStringLiteral(", ")));
    }
    if (self)
        Q_EMIT updatesFinished(failed);
}
