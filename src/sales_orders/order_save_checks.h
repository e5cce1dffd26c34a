#pragma once

#include "sales_orders/order_item_table.h"
#include "kit/entry_form.h"

#include <QList>
#include <QString>

// The checks SAVE of the sales order entry runs, as plain functions of the form's values and its mode.
namespace OrderSaveChecks {

// The entry's two modes (Purchaseorder::Mode).
inline constexpr FormMode withoutOrderNumber = 1; // the system numbers the order ("WO…")
inline constexpr FormMode withOrderNumber = 2;    // the customer's own order number

// The labels of the entry's fields, which are the keys of its FormValues.
inline const QString orderNumberLabel = QStringLiteral("Order Number");
inline const QString customerNameLabel = QStringLiteral("Customer/Company Name");
inline const QString mobileLabel = QStringLiteral("Customer Mobile");
inline const QString addressLabel = QStringLiteral("Customer Address");
inline const QString pincodeLabel = QStringLiteral("Pincode");
inline const QString gstinLabel = QStringLiteral("GSTIN");

// The customer name: empty, or (when asked, as in the WO mode and while typing) shorter than three letters.
QString nameMessage(const QString &name, bool atLeastThreeLetters);
QString mobileMessage(const QString &mobile);
QString gstinMessage(const QString &gstin);

// The first failing check of the customer part, in the order SAVE runs them, or "" when it passes. Only the WO
// mode asks for three letters of the name and for the pincode; only the other mode for the order number.
QString formCheck(const FormValues &values, FormMode mode);

// Why SAVE skips the line at index with an alert: the same item as the line above ("Already Exist the Products")
// or a quantity of "0" or "00" ("Quantity cannot be 0"); "" when the line is sent.
QString rowRefusal(const QList<RowData> &rows, int index);

} // namespace OrderSaveChecks
