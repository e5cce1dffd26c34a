#pragma once

#include "sales_invoicing/older_sales_entry_rules.h"
#include "kit/counted_entry_parts.h"
#include "kit/multi_row_save.h"

#include <QCoroTask>
#include <QList>

// The save of an older sales entry's invoice, apart from the screen: the number it stores under and the writes it
// sends.
namespace OlderSalesEntrySave {

// The list the last invoice number is read from, when the entry opens and at SAVE.
inline const CountedEntryParts::NumberList invoiceNumbers{QStringLiteral("get_invoice_no"), QStringLiteral("invoiceNo"),
                                                          QStringLiteral("poNo: "),
                                                          QStringLiteral("the invoice number list")};

// The invoice number a save stores under, read afresh: another entry may have saved an invoice since this one
// opened. None stored yet, or a last number without a counter: the month's first number.
QCoro::Task<MultiRowSave::Numbers> readNumber();

// Every line's invoice row, then every line's packs off the stock: a line's stock is taken once its row and the
// rows before it are stored.
MultiRowSave::Planner writes(const OlderSaleHeader &header, const QList<OlderSaleRow> &rows);

} // namespace OlderSalesEntrySave
