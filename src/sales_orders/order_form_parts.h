#pragma once

#include "kit/entry_page.h"

#include <QJsonObject>
#include <QList>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;
class DatePickerField;
class EntryForm;
class TypeAheadField;

// The pieces the sales order entry and the sales order edit are both built of.
namespace OrderFormParts {

// The title of the sales order entry and edit: the picture "assets/delivery.png" (25 by 25) and the title in 25 pt
// bold, the icons at the right end of the row.
EntryTitle titleOf(const QString &title);
// The forms' red of CANCEL.
void styleCancel(QPushButton *cancel);

// The alert "Invoice generated For this order" for an order number that is already invoiced; its "OK" empties the
// order number field.
void alertInvoicedOrder(QWidget *screen, QLineEdit *orderNumber);

// The customer fields that a typed name fills.
struct CustomerFieldEdits
{
    QLineEdit *code = nullptr;
    QLineEdit *address = nullptr;
    QLineEdit *mobile = nullptr;
    QLineEdit *gstin = nullptr;
};
// Writes the fill of SalesOrderRules::customerFillByName into the fields, the code first (its own fill by code
// runs at once) and the rest after it; returns whether the name is a known customer.
bool fillCustomerFields(const CustomerFieldEdits &fields, const QList<QJsonObject> &customers, const QString &name);

// Fills mobile, address, pincode and GSTIN from the customer details record with exactly that code (the code
// field is not touched). Without one they are emptied, the pincode only when `emptyPincode`.
void fillFromCustomerDetails(const CustomerFieldEdits &fields, QLineEdit *pincode, const QList<QJsonObject> &details,
                             const QString &code, bool emptyPincode);

// The customer block of the sales order entry and edit: one entry form of the customer's fields (code, name,
// mobile, address, pincode, GSTIN, delivery type and expected delivery date, under the labels of OrderSaveChecks).
enum class CustomerBlockUse {
    Entry, // a new order: the particulars of a new customer are typed
    Edit,  // a saved order: the particulars come from the register, only the pincode can be typed
};
struct CustomerBlock
{
    EntryForm *form = nullptr;
    QLineEdit *code = nullptr;
    TypeAheadField *name = nullptr;
    QLineEdit *mobile = nullptr;
    QLineEdit *address = nullptr;
    QLineEdit *pincode = nullptr;
    QLineEdit *gstin = nullptr;
    QComboBox *deliveryType = nullptr;
    DatePickerField *deliveryDate = nullptr;

    CustomerFieldEdits edits() const { return {code, address, mobile, gstin}; }
};
CustomerBlock customerBlock(CustomerBlockUse use);

// The hint of the delivery type drop-down, which is never a delivery type.
QString deliveryTypeHint();

} // namespace OrderFormParts
