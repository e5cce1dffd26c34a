#pragma once

#include "balances/balance_sheet_entry.h"

// The sales balance sheet: a cheque received from a customer against one or more of the customer's sales invoices.
class BalanaceSheet : public BalanceSheetEntry
{
    Q_OBJECT
public:
    static constexpr auto route = "balancesheet_entry";

    explicit BalanaceSheet(QWidget *parent = nullptr)
        : BalanceSheetEntry(BalanceBook::Sales, route, parent)
    {
    }

protected:
    QWidget *freshEntry() const override { return new BalanaceSheet; }
};
