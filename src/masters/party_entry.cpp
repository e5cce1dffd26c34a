#include "masters/party_entry.h"

#include "masters/customer_rules.h"
#include "masters/party_form_helpers.h"
#include "platform/console.h"
#include "platform/data_server.h"
#include "platform/dialogs.h"
#include "platform/icons.h"
#include "platform/snack_bar.h"
#include "kit/entry_page.h"
#include "shell/my_scaffold.h"
#include "records/record_requests.h"
#include "shell/navigation_actions.h"
#include "platform/screen_task.h"
#include "shell/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace PartyFields {

EntryField code(const QString &label, std::function<QString(const QString &)> rule)
{
    return {.label = label,
            .formatters = formatters(UpperCaseTextFormatter()),
            .check = [label, rule](const FormValues &values, FormMode) { return rule(values.value(label)); },
            .readOnly = true,
            .keptOnReset = true};
}

EntryField name(const QString &label, std::function<QString(const QString &)> rule)
{
    return {.label = label,
            .formatters = formatters(FirstLetterFormatter()),
            .check = [label, rule](const FormValues &values, FormMode) { return rule(values.value(label)); }};
}

EntryField mobile()
{
    return {.label = mobileLabel,
            .kind = FieldKind::Mobile,
            .check = [](const FormValues &values, FormMode) {
                return CustomerEntryRules::mobileMessage(values.value(mobileLabel));
            }};
}

EntryField gstin()
{
    return {.label = gstinLabel,
            .formatters = formatters(UpperCaseTextFormatter()),
            .check = [](const FormValues &values, FormMode) {
                return CustomerEntryRules::gstinMessage(values.value(gstinLabel));
            }};
}

EntryField payment(bool caption)
{
    // The drop-down keeps its choice and its message on RESET, as the form's reset leaves it alone.
    return {.label = paymentLabel,
            .kind = FieldKind::DropDown,
            .check = [](const FormValues &values, FormMode) {
                return values.value(paymentLabel) == CustomerEntryRules::noPaymentType
                           ? CustomerEntryRules::paymentTypeMessage
                           : QString();
            },
            .choices = CustomerEntryRules::paymentTypes(),
            .caption = caption,
            .keptOnReset = true};
}

} // namespace PartyFields

PartyEntry::PartyEntry(PartyEntryDescription description, QList<EntryField> fields, QWidget *parent)
    : EntryPage(parent)
    , m_description(std::move(description))
{
    createLayout(std::move(fields));
    connectHandlers();
    fetchData();
}

void PartyEntry::createLayout(QList<EntryField> fields)
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);

    // A party entry that can open anew has the refresh and back icons at the right; the other shows its title alone.
    const bool icons = bool(m_description.openAnew);
    addTitleRow(outer, EntryTitle{.text = m_description.title,
                                  .pointSize = 20,
                                  .refresh = icons,
                                  .back = icons,
                                  .iconsAtRight = icons,
                                  .centered = !icons});

    m_pages = new QStackedWidget;
    m_status = new QLabel(QStringLiteral("Loading the %1 register…").arg(m_description.registerName));
    m_status->setAlignment(Qt::AlignCenter);
    m_pages->addWidget(m_status);
    m_form = new EntryForm(std::move(fields), {.fieldWidth = 300});
    m_pages->addWidget(m_form);

    outer->addWidget(m_pages);
    outer->addStretch();
    fillWith(this, new MyScaffold(body, m_description.route, this));
}

QWidget *PartyEntry::freshEntry() const
{
    return m_description.openAnew ? m_description.openAnew() : nullptr;
}

void PartyEntry::connectHandlers()
{
    if (m_description.checksPaymentOnChoice) {
        // activated, not a change of text: choosing "Payment Type" again has to show its message again.
        connect(m_form->inputAs<QComboBox>(PartyFields::paymentLabel), &QComboBox::activated, this,
                [this]() { validateDropdown(); });
    }
    connect(m_form->mainButton(), &QPushButton::clicked, this, [this]() { submit(); });
    connect(m_form->resetButton(), &QPushButton::clicked, this, &PartyEntry::_resetForm);
    connect(m_form->cancelButton(), &QPushButton::clicked, this, [this]() {
        console(QStringLiteral("Form cancelled!"));
        openHome(this);
    });
}

QCoro::Task<> PartyEntry::fetchData()
{
    const QString what = QStringLiteral("the %1 register").arg(m_description.registerName);
    return loadAtStartUp(m_description.codesPath, what, [this](const RequestOutcome &read) {
        if (!read.ok()) {
            m_status->setText(QStringLiteral("The %1 register could not be loaded.").arg(m_description.registerName));
            alertReadFailure(read);
            return;
        }
        m_codes = codesOf(read.records, key("Code"));
        m_registerArrived = true;
        m_pages->setCurrentWidget(m_form);
        showCode();
    });
}

QString PartyEntry::generateId() const
{
    const QString code = nextPartyCode(m_description.codePrefix, m_codes);
    console(code);
    return code;
}

void PartyEntry::showCode()
{
    m_form->setValue(m_description.codeLabel, generateId());
}

void PartyEntry::validateDropdown()
{
    const QString type = m_form->value(PartyFields::paymentLabel);
    m_form->showMessage(PartyFields::paymentLabel, type == CustomerEntryRules::noPaymentType
                                                       ? CustomerEntryRules::paymentTypeMessage
                                                       : QString());
}

QCoro::Task<QString> PartyEntry::insertData(JsonBody record)
{
    const RequestOutcome outcome = co_await whileOpen(this, Records::insert(m_description.insertPath, std::move(record)));
    m_lastInsertStatus = outcome.status;
    co_return outcome.failure;
}

QCoro::Task<> PartyEntry::submit()
{
    if (m_saving.running() || !m_registerArrived)
        co_return;
    if (!m_form->runChecks())
        co_return;

    const QString code = generateId();
    const QString paymentType = m_form->value(PartyFields::paymentLabel);
    const QString address =
        m_description.addressLabel.isEmpty() ? QString() : m_form->value(m_description.addressLabel);
    m_record = JsonBody()
                   .add(key("Code"), code)
                   .add(key("Name"), m_form->value(m_description.nameLabel))
                   .add(key("Address"), address)
                   .add(key("Mobile"), m_form->value(PartyFields::mobileLabel))
                   .add(key("GSTIN"), m_form->value(PartyFields::gstinLabel))
                   .add(key("Paytype"), paymentType);
    if (m_description.logsPaymentType)
        console(QStringLiteral("Selected Paymenttype: ") + paymentType);

    TaskSlot::Lease lease = m_saving.start();
    m_form->mainButton()->setEnabled(false);
    const QString failure = co_await whileOpen(this, insertData(m_record));
    lease.release();
    m_form->mainButton()->setEnabled(true);
    if (failure.isEmpty()) {
        // The code is now taken: the screen moves on, so a further SUBMIT cannot give it to a second party.
        m_codes << code;
        showCode();
        Q_EMIT saveFinished(true);
        co_return;
    }
    console(QStringLiteral("Error inserting data: ") + failure);
    showSnackBar(this, saveFailedText);
    Q_EMIT saveFinished(false);
    // Another screen took the code meanwhile: read the register again so the next SUBMIT derives a free one.
    if (m_lastInsertStatus == 409)
        co_await fetchData();
}

void PartyEntry::_resetForm()
{
    m_form->reset();
    m_form->showMessage(m_description.codeLabel, QString());
    if (m_registerArrived)
        showCode();
}
