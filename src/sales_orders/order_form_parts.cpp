/*
 * Makes the parts that the order entry and the order edit share: title, cancel style, invoiced
 * alert and customer block. customerBlock() describes the fields to one EntryForm and then fetches
 * each input by its label, so the label ties the two steps together. The fill functions write
 * customer data into those inputs, one starting from a name and the other from a code. They keep
 * nothing between calls, so the caller passes the fields and the customer records each time.
 */
#include "sales_orders/order_form_parts.h"

#include "platform/date_picker_field.h"
#include "platform/dialogs.h"
#include "platform/type_ahead_field.h"
#include "sales_orders/order_save_checks.h"
#include "sales_orders/sales_order_rules.h"
#include "kit/entry_form.h"
#include "shell/theme.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace OrderFormParts {

EntryTitle titleOf(const QString &title)
{
    return EntryTitle{.text = title,
                      .pointSize = 25,
                      .picture = QStringLiteral("assets/delivery.png"),
                      .iconSize = 16,
                      .iconsAtRight = true};
}

void styleCancel(QPushButton *cancel)
{
    Theme::styleRaised(cancel, QColor(0xE5, 0x39, 0x35));
}

void alertInvoicedOrder(QWidget *screen, QLineEdit *orderNumber)
{
    const QStringList buttons{QStringLiteral("OK")};
    Alert *alert = openAlert(screen, QStringLiteral("Alert"), QStringLiteral("Invoice generated For this order"),
                             buttons, false);
    // The connection hangs on the screen, not on the field. Should the field be destroyed while
    // the alert is open, the pointer turns null and the answer does nothing.
    QPointer<QLineEdit> field = orderNumber;
    QObject::connect(alert, &Alert::finishedWith, screen, [field] {
        if (field)
            field->clear();
    });
}

bool fillCustomerFields(const CustomerFieldEdits &fields, const QList<QJsonObject> &customers, const QString &name)
{
    const SalesOrderRules::CustomerFill fill = SalesOrderRules::customerFillByName(customers, name);
    // Setting the code can set off a fill by code that writes the same address, mobile and GSTIN
    // fields. The lines below must come after it so that the name's fill has the last word. The
    // fields are written for an unknown name too, so only the returned flag tells the two cases
    // apart.
    fields.code->setText(fill.custCode);
    fields.address->setText(fill.custAddress);
    fields.mobile->setText(fill.custMobile);
    fields.gstin->setText(fill.gstin);
    return fill.known;
}

void fillFromCustomerDetails(const CustomerFieldEdits &fields, QLineEdit *pincode, const QList<QJsonObject> &details,
                             const QString &code, bool emptyPincode)
{
    // An empty code counts as no customer without a lookup, so a record whose own code is empty
    // cannot match it.
    const std::optional<QJsonObject> record =
        code.isEmpty() ? std::nullopt : SalesOrderRules::customerWithCode(details, code);
    if (!record) {
        fields.mobile->clear();
        fields.address->clear();
        // The flag matters only when no record is found, where it lets a typed pincode stay. A
        // found record writes the pincode whatever the flag says.
        if (emptyPincode)
            pincode->clear();
        fields.gstin->clear();
        return;
    }
    fields.mobile->setText(rowText(*record, QStringLiteral("custMobile")));
    fields.address->setText(rowText(*record, QStringLiteral("custAddress")));
    pincode->setText(rowText(*record, QStringLiteral("pincode")));
    fields.gstin->setText(rowText(*record, QStringLiteral("gstin")));
}

QString deliveryTypeHint()
{
    // This text is the field's label, the entry's placeholder and the edit's first choice, and
    // customerBlock() also finds the drop-down by it, so these uses have to share one source.
    return QStringLiteral("Delivery Type");
}

CustomerBlock customerBlock(CustomerBlockUse use)
{
    using namespace OrderSaveChecks;
    const bool entry = use == CustomerBlockUse::Entry;
    const QString codeLabel = QStringLiteral("Customer Code");
    const QString deliveryDateLabel = QStringLiteral("Expected Delivery Date");
    const QStringList deliveryTypes{QStringLiteral("Complete"), QStringLiteral("Partial")};
    // In the edit both fields that use this are read-only, so there is no typing to turn into
    // capitals and the list stays empty.
    const auto upperCase = [entry] { return entry ? formatters(UpperCaseTextFormatter()) : Formatters{}; };
    CustomerBlock block;
    block.form = new EntryForm(
        {
            {.label = codeLabel, .formatters = upperCase(), .readOnly = true},
            {.label = customerNameLabel, .kind = FieldKind::TypeAhead},
            // Digits only: a mobile number with letters in it could never be dialled or stored as a number.
            {.label = mobileLabel,
             .formatters = entry ? formatters(NumericTextFormatter(), LengthLimitingTextFormatter(15)) : Formatters{},
             .readOnly = !entry},
            {.label = addressLabel, .readOnly = !entry},
            {.label = pincodeLabel,
             .formatters = formatters(NumericTextFormatter(), LengthLimitingTextFormatter(6)),
             .placeholder = QStringLiteral("Pincode")},
            {.label = gstinLabel, .formatters = upperCase(), .readOnly = !entry},
            // The entry shows the hint until a type is chosen; the edit lists it first, to take a type back.
            {.label = deliveryTypeHint(),
             .kind = FieldKind::DropDown,
             .choices = entry ? deliveryTypes : QStringList{deliveryTypeHint()} + deliveryTypes,
             .placeholder = entry ? deliveryTypeHint() : QString()},
            {.label = deliveryDateLabel, .kind = FieldKind::Date},
        },
        EntryFormOptions{.buttonRow = false, .fieldWidth = 220});
    // The type asked for has to fit the kind declared above: TypeAhead gives a TypeAheadField,
    // DropDown a QComboBox, Date a DatePickerField, and a field without a kind a QLineEdit. A new
    // field needs its label in both places.
    block.code = block.form->inputAs<QLineEdit>(codeLabel);
    block.name = block.form->inputAs<TypeAheadField>(customerNameLabel);
    block.mobile = block.form->inputAs<QLineEdit>(mobileLabel);
    block.address = block.form->inputAs<QLineEdit>(addressLabel);
    block.pincode = block.form->inputAs<QLineEdit>(pincodeLabel);
    block.gstin = block.form->inputAs<QLineEdit>(gstinLabel);
    block.deliveryType = block.form->inputAs<QComboBox>(deliveryTypeHint());
    block.deliveryDate = block.form->inputAs<DatePickerField>(deliveryDateLabel);
    // These hints only suggest a keyboard to the input method. Letters are kept out by the numeric
    // formatters above.
    block.mobile->setInputMethodHints(Qt::ImhDigitsOnly);
    block.pincode->setInputMethodHints(Qt::ImhDigitsOnly);
    // setMaxLength() also cuts texts set by the program. Without it the edit shows a GSTIN from
    // the register at full length.
    if (entry)
        block.gstin->setMaxLength(15);
    // Today is read once, when the block is built, and stays the first day of the range for as
    // long as the form is open.
    block.deliveryDate->setRange(QDate::currentDate(), QDate(2100, 1, 1));
    if (entry) {
        // No day until one is chosen: an order saved without one carries none, and Cancel in the calendar takes
        // a chosen day back.
        block.deliveryDate->setCancelClears(true);
    } else {
        // The expected delivery date of a saved order can be typed as well as picked.
        block.deliveryDate->setReadOnly(false);
    }
    return block;
}

} // namespace OrderFormParts
