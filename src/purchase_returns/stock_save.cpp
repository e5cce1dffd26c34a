/*
 * Runs a checked save and reports its outcome on the screen that asked for it. The save is awaited
 * first; the screen is touched only after it is known to exist still.
 */
#include "purchase_returns/stock_save.h"

#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/snack_bar.h"
#include "purchasing/purchasing_requests.h"
#include "kit/entry_list_box.h"

namespace StockSave {

QCoro::Task<bool> send(QPointer<QWidget> screen, MultiRowSave save, std::function<void(const QString &)> showError,
                       Confirmation confirmation)
{
    const MultiRowSave::Outcome outcome = co_await save.save();
    // The screen may close during the await, so false here does not mean that nothing was stored.
    if (!screen)
        co_return false;
    if (!outcome.stored) {
        console(QStringLiteral("Error inserting data: ") + outcome.failure);
        showError(outcome.errorLine(confirmation.duplicate));
        showSnackBar(screen, PurchasingRequests::saveFailedText, 4000);
        co_return false;
    }
    console(QStringLiteral("All data inserted successfully"));
    Alert *alert = openAlertThenScreen(screen, confirmation.title, confirmation.text, confirmation.freshEntry);
    // Closing the alert otherwise would bypass the fresh entry.
    alert->setDismissible(false);
    co_return true;
}

} // namespace StockSave
