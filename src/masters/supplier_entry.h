#pragma once

#include "masters/party_entry.h"

// Adds one supplier at a time under the next supplier code. (The form's old "update" button, which rewrote one
// fixed record, is not offered: suppliers are corrected in the supplier view.)
class SupplierEntry : public PartyEntry
{
    Q_OBJECT
public:
    static constexpr auto route = "supplier_entry";

    explicit SupplierEntry(QWidget *parent = nullptr);

    QCoro::Task<> fetchDatas(); // the code drop-down (getsupplier)
    QStringList codeList() const { return m_codeList; }

Q_SIGNALS:
    void codeListLoaded();

private:
    QStringList m_codeList;
};
