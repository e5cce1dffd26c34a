#include "daily_work/daily_work_status.h"

#include "platform/console.h"
#include "platform/data_server.h"
#include "platform/dialogs.h"
#include "shell/navigation_actions.h"
#include "records/record_requests.h"
#include "platform/screen_task.h"

#include <QPointer>

// SAVE of the daily work status page: its checks, then the stored rows and the stock updates of the rows as one
// save, and the confirmation once all of it is stored.

namespace {

// The writes of a day's work: every row, then the two stock updates of each row in row order. The updates are
// writes of the same save, so a save stopped among them (a refusal, a lost answer, a crash of the data server) is
// told, and the next SAVE sends what is missing under each write's own key, never a row twice.
QList<MultiRowSave::Write> dayWrites(const DailyWork::DayHeader &day, const QList<DailyWork::RowData> &rows)
{
    QList<MultiRowSave::Write> writes;
    const WriteTexts texts{QStringLiteral("daily work status data insert successfully"),
                           QStringLiteral("Failed to insert data")};
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < rows.size(); ++i) {
        const DailyWorkStatusRow record = DailyWork::dayRow(day, rows.at(i), now);
        writes << MultiRowSave::rowInsert(QStringLiteral("daily_work_status_entry"),
                                          DailyWork::dayRowBody(record, rows.at(i)),
                                          QStringLiteral("dataToInsertorditem"), i, texts);
    }
    for (int i = 0; i < rows.size(); ++i) {
        for (const DailyWork::StockUpdate &update : DailyWork::updatesOf(day.machineType, day.printingOption, rows.at(i), now)) {
            MultiRowSave::Write write = MultiRowSave::rowPart(update.path, update.body.toJson(), DataServer::jsonPlain, i,
                                                              QStringLiteral("the stock update"), {update.done, {}});
            const QString path = update.path;
            write.failureLines = [path](const HttpReply &reply) {
                return DailyWork::failedUpdateLines(path, reply.status, reply.error, reply.body);
            };
            // A refused update is the update's own refusal: the day has no number to take again.
            write.conflictMeansNumberTaken = false;
            writes << write;
        }
    }
    return writes;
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
        const QString refusal = DailyWork::saveRefusal(day, m_day.rows());
        if (!refusal.isEmpty()) {
            setErrorText(refusal);
            Q_EMIT saveFinished(false);
            co_return;
        }
        const QList<DailyWork::RowData> rows = m_day.rows();
        // The day's work has no number of its own: its machine, shift and day name it in the messages.
        const QString named = QStringLiteral("%1 %2 (%3, %4)")
                                  .arg(day.machineType, day.machineName, day.shiftType,
                                       day.selectedDate.toString(QStringLiteral("dd-MM-yyyy")));
        m_save = MultiRowSave(QStringLiteral("day's work"), MultiRowSave::namedBy(named),
                              [day, rows](const QStringList &) { return dayWrites(day, rows); })
                     .takingBackOnDrop(); // one day's work per machine, shift and day
    }
    MultiRowSave saving = m_save; // shares its state; the save outlives a closed page
    const MultiRowSave::Outcome outcome = co_await whileOpen(this, saving.save());
    if (!outcome.stored) {
        console(QStringLiteral("Error inserting data: ") + outcome.failure);
        setErrorText(outcome.errorLine(DailyWork::duplicateDayText));
        Q_EMIT saveFinished(false);
        co_return;
    }
    console(QStringLiteral("All data inserted successfully"));
    setErrorText(QString());
    lease.release();
    Q_EMIT saveFinished(true);

    const QStringList buttons{QStringLiteral("OK")};
    const QString answer = co_await whileOpen(this, showAlert(this, title, QStringLiteral("Saved Succesfully"), buttons, false));
    if (answer == QLatin1String("OK"))
        openScreen(this, new DailyWorkStatus);
}
