#include "balances/balance_sheet_report.h"

#include "balances/balance_documents.h"

ReportDescription BalanceSheetReport::description()
{
    return BalanceReportRules::description(
        BalanceBook::Sales, route,
        [](const QJsonArray &shown) {
            return new BalanaceSheetPDF(shown);
        },
        []() { return new BalanceSheetReport; });
}

BalanceSheetReport::BalanceSheetReport(QWidget *parent)
    : BalanceReport(BalanceBook::Sales, description(), parent)
{
}

// Opens by its class name from the route table and the side menu.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(BalanceSheetReport)
