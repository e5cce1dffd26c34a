#pragma once

#include "platform/json_body.h"
#include "sales_invoicing/sales_entry_rules.h"
#include "kit/counted_entry_parts.h"
#include "kit/multi_row_save.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

// The save of a sales invoice, apart from the screen: the two numbers it stores under and the writes it sends.
namespace SalesEntrySave {

// The lists the last numbers are read from, when the entry opens and at SAVE.
inline const CountedEntryParts::NumberList invoiceNumbers{QStringLiteral("get_invoice_no"), QStringLiteral("invoiceNo"),
                                                          QStringLiteral("poNo: "),
                                                          QStringLiteral("the invoice number list")};
inline const CountedEntryParts::NumberList pendingNumbers{QStringLiteral("pendingInvNo_fetch"),
                                                          QStringLiteral("pendingOrderNo"),
                                                          QStringLiteral("pendingOrderNo: "),
                                                          QStringLiteral("the pending order number list")};

// What the pending-order writes are called in the save's messages.
inline const QString pendingPart = QStringLiteral("the pending order");
inline const QString stockPart = QStringLiteral("the stock update");

// The invoice as it was checked when SAVE was pressed.
struct Invoice
{
    InvoiceHeader header;
    QList<InvoiceRow> rows;        // the invoice's lines
    QList<InvoiceRow> unavailable; // the lines stock cannot cover
    QList<JsonBody> removed;                        // pending records of lines taken off, without their number
};

// The invoice number and the pending order number, both read afresh from the last ones stored: another entry may
// have stored an invoice or a pending order since this one opened. A failure is the error line's text.
QCoro::Task<MultiRowSave::Numbers> readNumbers();

// The header under the numbers read (invoice number first, then the pending order number).
InvoiceHeader numbered(InvoiceHeader header, const QStringList &numbers);

// Per line its insert and then its packs and cones off the stock; then, one after another, the pending orders of
// the lines lowered, of the lines out of stock and of the lines taken off. A pending order of a lowered line
// belongs to that line; the others are counted after the invoice's lines.
MultiRowSave::Planner writes(Invoice invoice);

} // namespace SalesEntrySave
