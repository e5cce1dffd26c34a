/*
 * Builds the payment form under a title row and sends what it holds as a "Payment" record. The
 * constructor sets up the fields, their date ranges and the three buttons; Submit runs the
 * `submit` coroutine, which takes the saving slot, runs the field checks, copies the values and
 * waits for the insert. The outcome then decides between a snack bar over the kept form and a
 * fresh entry. `submitFinished` reports only submits that reached the insert, not those stopped
 * earlier.
 */
#include "employees/salary_payment_entry.h"

#include "employees/payment_rules.h"
#include "platform/console.h"
#include "platform/date_picker_field.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "platform/snack_bar.h"
#include "kit/entry_form.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "records/record_requests.h"
#include "kit/text_formatters.h"

#include <QDate>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SalaryPaymentEntry::SalaryPaymentEntry(QWidget *parent)
    : QWidget(parent)
{
    // Made without a parent, like the labels below: the layouts hand the widgets to `body`, and
    // `body` itself goes to the scaffold at the end.
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    auto *title = new QHBoxLayout;
    auto *icon = new QLabel;
    Icons::put(icon, Icons::salary, 25);
    title->addWidget(icon);
    auto *heading = new QLabel(QStringLiteral("Salary Payment Entry"));
    QFont headingFont = heading->font();
    headingFont.setPointSize(25);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    title->addWidget(heading);
    title->addStretch();
    auto *today = new QLabel(Formatting::displayDate(QDate::currentDate()));
    QFont bold = today->font();
    bold.setBold(true);
    today->setFont(bold);
    title->addWidget(today);
    outer->addLayout(title);

    auto *section = new QLabel(QStringLiteral("  Salary Payemnt"));
    QFont sectionFont = section->font();
    sectionFont.setPointSize(20);
    sectionFont.setBold(true);
    section->setFont(sectionFont);
    outer->addWidget(section);

    // The labels serve as keys: the checks, the Reset handler and `submit` find a field by the
    // same constant it is declared with here. The position's placeholder is its own label,
    // "Position", which is not among the choices, so the field is refused until a real position is
    // picked. Hours are limited to 10 characters.
    m_form = new EntryForm(
        {
            {.label = PaymentRules::idLabel, .formatters = formatters(UpperCaseTextFormatter()),
             .check = PaymentRules::checkOf(&PaymentRules::paymentMessage, PaymentRules::idLabel)},
            {.label = PaymentRules::nameLabel, .formatters = formatters(FirstLetterFormatter()),
             .check = PaymentRules::checkOf(&PaymentRules::paymentMessage, PaymentRules::nameLabel)},
            {.label = PaymentRules::fromLabel, .kind = FieldKind::Date,
             .check = PaymentRules::checkOf(&PaymentRules::paymentMessage, PaymentRules::fromLabel)},
            {.label = PaymentRules::toLabel, .kind = FieldKind::Date,
             .check = PaymentRules::checkOf(&PaymentRules::paymentMessage, PaymentRules::toLabel)},
            {.label = PaymentRules::positionLabel, .kind = FieldKind::DropDown,
             .check = PaymentRules::checkOf(&PaymentRules::paymentMessage, PaymentRules::positionLabel),
             .choices = PaymentRules::positions(), .placeholder = PaymentRules::positionLabel, .caption = false,
             .keptOnReset = true},
            {.label = PaymentRules::hoursLabel, .formatters = formatters(NumericTextFormatter(), LengthLimitingTextFormatter(10)),
             .check = PaymentRules::checkOf(&PaymentRules::paymentMessage, PaymentRules::hoursLabel)},
            {.label = PaymentRules::paidLabel,
             .check = PaymentRules::checkOf(&PaymentRules::paymentMessage, PaymentRules::paidLabel)},
        },
        {.buttons = PaymentRules::submitResetCancel(),
         .fieldWidth = 220});
    outer->addWidget(m_form);
    outer->addStretch();
    const QDate first(2000, 1, 1);
    const QDate last(2100, 1, 1);
    // Both pickers take the same range, and nothing here compares the two dates with each other.
    for (const QString &label : {PaymentRules::fromLabel, PaymentRules::toLabel})
        m_form->inputAs<DatePickerField>(label)->setRange(first, last);
    auto *to = m_form->inputAs<DatePickerField>(PaymentRules::toLabel);
    // Only the To date is given a value, today. The From date gets just an initial date, so it has
    // to be chosen. The To picker's initial date lies six days on: on 1 March it is 7 March.
    to->setDate(QDate::currentDate());
    m_form->inputAs<DatePickerField>(PaymentRules::fromLabel)->setInitialDate(QDate::currentDate());
    to->setInitialDate(QDate::currentDate().addDays(6));

    // The returned task is dropped on purpose: the coroutine starts at once and runs on by itself,
    // reporting through `submitFinished`.
    connect(m_form->button(QStringLiteral("Submit")), &QPushButton::clicked, this, [this]() { submit(); });
    // Reset empties what was typed; the position and the dates stay.
    connect(m_form->button(QStringLiteral("Reset")), &QPushButton::clicked, this, [this]() {
        for (const QString &label : {PaymentRules::idLabel, PaymentRules::nameLabel, PaymentRules::hoursLabel,
                                     PaymentRules::paidLabel}) {
            // The message is cleared along with the value, so that a refusal such as "* Enter
            // Employee ID" from an earlier Submit doesn't stay under the emptied field.
            m_form->setValue(label, QString());
            m_form->showMessage(label, QString());
        }
    });
    connect(m_form->button(QStringLiteral("Cancel")), &QPushButton::clicked, this, [this]() {
        console(QStringLiteral("Form cancelled!"));
        openHome(this);
    });
    m_saving.addControl(m_form->button(QStringLiteral("Submit")));

    fillWith(this, new MyScaffold(body, QString::fromLatin1(route), this));
}

QCoro::Task<> SalaryPaymentEntry::submit()
{
    // Taken before the checks and before the first wait, so a second click during a running save
    // ends here and can't send the same payment twice.
    auto lease = m_saving.start();
    if (!lease)
        co_return;
    if (!m_form->runChecks())
        co_return;
    // The values are copied before the wait, so typing while the request is under way can't change
    // what is recorded. The dates come from the pickers as `QDate`, not as displayed text, because
    // `record` formats them itself.
    const PaymentRules::PaymentForm form{.empID = m_form->value(PaymentRules::idLabel),
                           .name = m_form->value(PaymentRules::nameLabel),
                           .position = m_form->value(PaymentRules::positionLabel),
                           .from = m_form->inputAs<DatePickerField>(PaymentRules::fromLabel)->date(),
                           .to = m_form->inputAs<DatePickerField>(PaymentRules::toLabel)->date(),
                           .hours = m_form->value(PaymentRules::hoursLabel),
                           .paid = m_form->value(PaymentRules::paidLabel)};
    console(QStringLiteral("Selected position: ") + form.position);
    const WriteTexts texts{QStringLiteral("Data inserted successfully"), QStringLiteral("Failed to insert data")};
    // The code after the wait uses `this` for the snack bar, the navigation and the signal, which
    // is why the wait is bound to the screen. The submit time is read while the request is being
    // built, not when the answer arrives.
    const RequestOutcome stored =
        co_await whileOpen(this, Records::insert(QStringLiteral("Payment"),
                                 PaymentRules::record(form, QDateTime::currentDateTime()).toBody(), texts));
    // Given back before anything is reported, so a listener of `submitFinished` already finds
    // `isSaving()` false and may submit again.
    lease.release();
    if (!stored.ok()) {
        // The detailed reason goes to the console only; the user sees the general text.
        console(stored.failure);
        showSnackBar(this, saveFailedText);
        Q_EMIT submitFinished(false);
        co_return;
    }
    // The signal comes after the navigation, so `openFresh` must leave this object alive until the
    // emit has returned.
    openFresh<SalaryPaymentEntry>(this);
    Q_EMIT submitFinished(true);
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(SalaryPaymentEntry)
