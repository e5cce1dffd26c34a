#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

class QBoxLayout;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class DatePickerField;
class EntryForm;
class TypeAheadField;
class MultiRowSave;

// The pieces the sales order entry and the sales order edit are both built of.
namespace OrderFormParts {

// The picture "assets/delivery.png" (25 by 25) and the title (25 pt bold) at the left of a new band.
QHBoxLayout *titleBand(const QString &title);
// A bold heading line of the given size.
QLabel *heading(const QString &text, int pointSize = 16);

// Connects the form's RESET and CANCEL: RESET asks "Do you want to Reset?" and "Yes" opens the screen `reopen`
// makes above this one; CANCEL asks the cancel confirmation. While `pendingSave` (when given) holds rows of a
// document stored part way, RESET asks instead whether the rest is to be dropped, and "Drop" opens the screen.
void connectResetAndCancel(EntryForm *form, QWidget *screen, std::function<QWidget *()> reopen,
                           std::function<MultiRowSave()> pendingSave = {});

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
// mobile, address, pincode, GSTIN, delivery type and expected delivery date, under the labels of OrderSaveChecks)
// and, below what the screen places above the buttons, the main button (SAVE or UPDATE), RESET and CANCEL in the
// order forms' red.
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
CustomerBlock customerBlock(CustomerBlockUse use, QWidget *screen, const QString &mainText,
                            std::function<QWidget *()> reopen);

// The hint of the delivery type drop-down, which is never a delivery type.
QString deliveryTypeHint();

} // namespace OrderFormParts
