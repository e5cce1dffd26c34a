#pragma once

#include "balances/balance_sheet_entry.h"

// The purchase balance sheet: a payment made to a supplier against one or more of the supplier's purchase invoices.
class PurchaseBalanceSheet : public BalanceSheetEntry
{
    Q_OBJECT
public:
    static constexpr auto route = "balancesheet_entry_purchase";

    explicit PurchaseBalanceSheet(QWidget *parent = nullptr)
        : BalanceSheetEntry(BalanceBook::Purchase, route, parent)
    {
    }

protected:
    QWidget *freshEntry() const override { return new PurchaseBalanceSheet; }
};
