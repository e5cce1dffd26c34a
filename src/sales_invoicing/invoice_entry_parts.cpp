#include "sales_invoicing/invoice_entry_parts.h"

#include "platform/console.h"
#include "platform/dialogs.h"
#include "shell/list_helpers.h"
#include "shell/navigation_actions.h"

#include <QJsonObject>

namespace InvoiceEntryParts {

QString unreadableNumberAlert(const QString &problem)
{
    return QStringLiteral("An error occurred: ") + problem;
}

QCoro::Task<RequestOutcome> readNumbers(NumberList list)
{
    co_return co_await Records::list(list.path, {}, list.what);
}

QCoro::Task<OpeningRead> fetchNextNumber(QPointer<QWidget> screen, NumberList list, NextRule next)
{
    const RequestOutcome outcome = co_await readNumbers(list);
    if (!screen)
        co_return OpeningRead{};
    if (!outcome.ok()) {
        openAlert(screen, errorTitle, readFailureAlert(outcome));
        co_return OpeningRead{true, false, QString()};
    }
    for (const QJsonValue &record : std::as_const(outcome.records))
        console(list.consoleLabel + jsonText(record.toObject().value(list.key)));
    const InvoiceNumbering::NextNumber made = next(outcome.records);
    if (!made.problem.isEmpty())
        openAlert(screen, errorTitle, unreadableNumberAlert(made.problem));
    co_return OpeningRead{true, true, made.number};
}

QCoro::Task<MultiRowSave::Numbers> numberAtSave(NumberList list, NextRule next, QString first)
{
    const RequestOutcome numbers = co_await readNumbers(list);
    if (!numbers.ok())
        co_return MultiRowSave::Numbers{{}, numbers.failure};
    const InvoiceNumbering::NextNumber number = next(numbers.records);
    co_return MultiRowSave::Numbers{{number.number.isEmpty() ? first : number.number}, {}};
}

QList<MultiRowSave::Write> lineInserts(const QString &path, const QString &wrapper, const QList<JsonBody> &records)
{
    QList<MultiRowSave::Write> writes;
    for (int row = 0; row < records.size(); ++row)
        writes << MultiRowSave::rowInsert(path, records.at(row), wrapper, row, lineInsertTexts());
    return writes;
}

QCoro::Task<> askReset(QPointer<QWidget> screen, std::function<QWidget *()> fresh)
{
    const bool yes = co_await confirm(screen, QStringLiteral("Confirmation"), QStringLiteral("Do you want to Reset?"),
                                      QStringLiteral("Yes"), QStringLiteral("No"));
    if (screen && yes)
        openScreen(screen, fresh());
}

namespace {
// Runs `leave` once the held save may be dropped (at once when it holds nothing).
QCoro::Task<> leaveAfterAsking(QPointer<QWidget> page, MultiRowSave held, std::function<void(QWidget *page)> leave)
{
    const bool drop = co_await MultiRowSave::askDropRest(page, held);
    if (drop && page)
        leave(page);
}
} // namespace

void askBeforeLeaving(QWidget *page, const LeavingButtons &buttons, std::function<MultiRowSave()> held,
                      std::function<QWidget *()> fresh)
{
    auto take = [page, held](QAbstractButton *button, std::function<void(QWidget *page)> leave) {
        if (!button)
            return;
        QObject::disconnect(button, &QAbstractButton::clicked, page, nullptr);
        QObject::connect(button, &QAbstractButton::clicked, page,
                         [page, held, leave]() { leaveAfterAsking(page, held(), leave); });
    };
    take(buttons.refresh, [fresh](QWidget *page) { openScreen(page, fresh()); });
    take(buttons.back, [](QWidget *page) { closeRoute(page); });
    take(buttons.cancel, [](QWidget *page) { showCancelConfirmation(page); });
    if (buttons.reset) {
        QObject::disconnect(buttons.reset, &QAbstractButton::clicked, page, nullptr);
        QObject::connect(buttons.reset, &QAbstractButton::clicked, page, [page, held, fresh]() {
            const MultiRowSave save = held();
            // The question about the stored part is the one asked; without one, RESET asks as it always does.
            if (save.holdsRows())
                leaveAfterAsking(page, save, [fresh](QWidget *page) { openScreen(page, fresh()); });
            else
                askReset(page, fresh);
        });
    }
}

} // namespace InvoiceEntryParts
