#pragma once

#include "masters/party_entry.h"

// Adds one customer at a time under the next customer code.
class CustomerEntry : public PartyEntry
{
    Q_OBJECT
public:
    static constexpr auto route = "customer_entry";

    explicit CustomerEntry(QWidget *parent = nullptr);
};
