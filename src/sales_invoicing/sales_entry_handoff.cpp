/*
 * Leads from a stored invoice to its printed page through dialogs laid over the entry. The
 * sold-out note goes on to the firm choice, while the pending note opens SalesGeneratePDF
 * directly. A button is pressed long after the opening function has returned, so the handlers hold
 * their own copies of the values, and the entry is a QPointer tested on opening and again before a
 * page is opened over it.
 */
#include "sales_invoicing/sales_entry_handoff.h"

#include "platform/console.h"
#include "platform/data_server.h"
#include "platform/dialogs.h"
#include "shell/navigation_actions.h"
#include "records/record_requests.h"

namespace SalesEntryHandOff {

namespace {
// The admin of the chosen firm, recorded under the invoice number; the printed invoice does not wait for it.
QCoro::Task<> recordFirm(QByteArray body)
{
    const HttpReply reply =
        co_await Records::post(QStringLiteral("update_admin"), body, QByteArrayLiteral("application/json"));
    console(reply.ok() ? QStringLiteral("Update successful")
                       : QStringLiteral("Failed to update. Status code: %1").arg(reply.status));
}
} // namespace

void openFirmChoice(QPointer<QWidget> entry, SalesInvoiceValues values)
{
    if (!entry)
        return;
    auto *dialog = new Alert(entry);
    dialog->setDismissible(false);
    // Both buttons keep a copy of this lambda, so it captures by value; references to the
    // parameters would dangle once openFirmChoice returns.
    auto chosen = [entry, values](const QString &admin, bool first) {
        if (!entry)
            return;
        // The task is not awaited, so a failed update shows up on the console alone and the page
        // opens regardless.
        recordFirm(SalesEntryRules::firmChoice(values.invoiceNo, admin).toJson());
        if (first)
            openFresh<SalesGeneratePDF>(entry, values);
        else
            openFresh<ZtSalesGeneratePDF>(entry, values);
    };
    dialog->addButton(firstFirm, [chosen]() { chosen(QStringLiteral("TQcones"), true); });
    dialog->addButton(secondFirm, [chosen]() { chosen(QStringLiteral("ZTcones"), false); });
    dialog->openOver();
}

void openPartiallyOrdered(QPointer<QWidget> entry, SalesInvoiceValues values, const InvoiceHeader &header)
{
    if (!entry)
        return;
    Alert *alert = openAlert(entry, noteTitle, SalesEntryRules::partiallyOrderedText(header), {}, false);
    alert->addButton(QStringLiteral("OK"), [entry, values]() {
        if (entry)
            openFresh<SalesGeneratePDF>(entry, values);
    });
}

void openPartiallySoldOut(QPointer<QWidget> entry, SalesInvoiceValues values, const InvoiceHeader &header)
{
    if (!entry)
        return;
    Alert *alert = openAlert(entry, noteTitle, SalesEntryRules::partiallySoldOutText(header), {}, false);
    alert->addButton(QStringLiteral("OK"), [entry, values]() { openFirmChoice(entry, values); });
}

} // namespace SalesEntryHandOff
