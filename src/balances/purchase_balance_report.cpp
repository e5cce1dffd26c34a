#include "balances/purchase_balance_report.h"

#include "balances/balance_documents.h"

ReportDescription PurchaseBalanceReport::description()
{
    return BalanceReportRules::description(
        BalanceBook::Purchase, route,
        [](const QJsonArray &shown) {
            return new purchaseBalanaceSheetPDF(shown);
        },
        []() { return new PurchaseBalanceReport; });
}

PurchaseBalanceReport::PurchaseBalanceReport(QWidget *parent)
    : BalanceReport(BalanceBook::Purchase, description(), parent)
{
}

// Opens by its class name from the route table and the side menu.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(PurchaseBalanceReport)
