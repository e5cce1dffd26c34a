#include "sales_invoicing/invoice_entry_parts.h"

#include "platform/console.h"
#include "platform/dialogs.h"
#include "shell/list_helpers.h"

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

} // namespace InvoiceEntryParts
