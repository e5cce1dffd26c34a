#pragma once

#include "invoice_documents/invoice_preview_screen.h"
#include "sales_invoicing/sales_entry_rules.h"

#include <QPointer>
#include <QString>
#include <QWidget>

// What follows a sales invoice stored whole, apart from the entry: the choice of the firm it is printed under, and
// the notes on lines left pending or sold out, each of which leads on to the printed invoice.
namespace SalesEntryHandOff {

inline const QString firstFirm = QStringLiteral("Zorozazu Duzer");
inline const QString secondFirm = QStringLiteral("Vorarev Idazedev");
// The title of the notes: the order number's label.
inline const QString noteTitle = QStringLiteral("Order Number");

// The firm choice over the entry: either firm records its admin ("TQcones" or "ZTcones") on the data server and
// opens that firm's printed invoice over the entry, if it is still there.
void openFirmChoice(QPointer<QWidget> entry, SalesInvoiceValues values);
// The note that part of the order stays pending; "OK" opens the first firm's printed invoice.
void openPartiallyOrdered(QPointer<QWidget> entry, SalesInvoiceValues values, const InvoiceHeader &header);
// The note that part of the order is sold out; "OK" asks for the firm again.
void openPartiallySoldOut(QPointer<QWidget> entry, SalesInvoiceValues values, const InvoiceHeader &header);

} // namespace SalesEntryHandOff
