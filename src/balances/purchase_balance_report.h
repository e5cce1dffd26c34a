#pragma once

#include "balances/balance_report.h"

// The payments of the purchase balance sheet, one line per payment, with their totals and balance.
class PurchaseBalanceReport : public BalanceReport
{
    Q_OBJECT
public:
    static constexpr auto route = "purchase_balance_report";

    explicit PurchaseBalanceReport(QWidget *parent = nullptr);

    static ReportDescription description();
};
