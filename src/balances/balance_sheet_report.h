#pragma once

#include "balances/balance_report.h"

// The receipts of the sales balance sheet, one line per receipt, with their totals and balance.
class BalanceSheetReport : public BalanceReport
{
    Q_OBJECT
public:
    static constexpr auto route = "balancesheetreport";

    explicit BalanceSheetReport(QWidget *parent = nullptr);

    static ReportDescription description();
};
