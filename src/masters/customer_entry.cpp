#include "masters/customer_entry.h"

#include "masters/customer_rules.h"
#include "masters/party_form_helpers.h"
#include "masters/record_insert.h"
#include "platform/console.h"
#include "platform/data_server.h"
#include "platform/dialogs.h"
#include "platform/snack_bar.h"
#include "shell/form_buttons.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "shell/text_formatters.h"
#include "shell/theme.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString codesPath = QStringLiteral("getcustall");
const QString insertPath = QStringLiteral("Customer");
const QString codeKey = QStringLiteral("custCode");
} // namespace

CustomerEntry::CustomerEntry(QWidget *parent)
    : QWidget(parent)
    , m_paymentType(CustomerEntryRules::noPaymentType)
{
    createLayout();
    connectHandlers();
    fetchData();
}

void CustomerEntry::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);

    auto *titleRow = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("Customer Entry"));
    title->setFont(Theme::displayLarge());
    m_refresh = iconButton(QStringLiteral("⟳"), QStringLiteral("Refresh"));
    m_back = iconButton(QStringLiteral("←"), QStringLiteral("Back"));
    titleRow->addWidget(title);
    titleRow->addStretch();
    titleRow->addWidget(m_refresh);
    titleRow->addWidget(m_back);
    outer->addLayout(titleRow);

    m_pages = new QStackedWidget;
    m_status = new QLabel(QStringLiteral("Loading the customer register…"));
    m_status->setAlignment(Qt::AlignCenter);
    m_pages->addWidget(m_status);

    auto *form = new QWidget;
    auto *grid = new QGridLayout(form);
    m_code = new QLineEdit;
    m_code->setReadOnly(true);
    attachFormatters(m_code, UpperCaseTextFormatter());
    m_address = new QPlainTextEdit;
    m_address->setFixedHeight(m_address->fontMetrics().lineSpacing() * 2 + 16);
    capitalizeAsTyped(m_address);
    m_name = new QLineEdit;
    attachFormatters(m_name, FirstLetterFormatter());
    m_mobile = new QLineEdit;
    m_mobile->setInputMethodHints(Qt::ImhDigitsOnly);
    attachFormatters(m_mobile, NumericTextFormatter(), LengthLimitingTextFormatter(10));
    m_gstin = new QLineEdit;
    attachFormatters(m_gstin, UpperCaseTextFormatter());
    m_payment = new QComboBox;
    m_payment->addItems(CustomerEntryRules::paymentTypes());

    const QList<std::pair<QString, QWidget *>> inputs{
        {QStringLiteral("Customer Code"), m_code},       {QStringLiteral("Address"), m_address},
        {QStringLiteral("Customer/Company Name"), m_name}, {QStringLiteral("Mobile Number"), m_mobile},
        {QStringLiteral("GSTIN"), m_gstin},               {QStringLiteral("Payment Type"), m_payment},
    };
    QList<QLabel **> messages{&m_codeMessage,   &m_addressMessage, &m_nameMessage,
                              &m_mobileMessage, &m_gstinMessage,   &m_paymentMessage};
    for (int i = 0; i < inputs.size(); ++i) {
        QWidget *input = inputs[i].second;
        input->setAccessibleName(inputs[i].first);
        QWidget *shown = input == m_mobile ? withMobilePrefix(m_mobile) : input;
        const LabelledField field = labelledField(input == m_payment ? QString() : inputs[i].first, shown);
        *messages[i] = field.message;
        grid->addWidget(field.cell, i / 2, i % 2);
    }

    const FormButtons buttons = formButtonRow(QStringLiteral("SUBMIT"));
    m_submit = buttons.main;
    m_reset = buttons.reset;
    m_cancel = buttons.cancel;
    grid->addLayout(buttons.row, 3, 0, 1, 2);
    m_pages->addWidget(form);

    outer->addWidget(m_pages);
    outer->addStretch();
    fillWith(this, new MyScaffold(body, QString::fromLatin1(route)));
}

void CustomerEntry::connectHandlers()
{
    // activated, not a change of text: choosing "Payment Type" again has to show its message again.
    connect(m_payment, &QComboBox::activated, this, [this](int index) {
        m_paymentType = m_payment->itemText(index);
        validateDropdown();
    });
    connect(m_submit, &QPushButton::clicked, this, [this]() { submit(); });
    connect(m_reset, &QPushButton::clicked, this, &CustomerEntry::_resetForm);
    connect(m_cancel, &QPushButton::clicked, this, [this]() {
        console(QStringLiteral("Form cancelled!"));
        openHome(this);
    });
    connect(m_refresh, &QToolButton::clicked, this, [this]() { openScreen(this, new CustomerEntry); });
    connect(m_back, &QToolButton::clicked, this, [this]() { closeRoute(this); });
}

QCoro::Task<> CustomerEntry::fetchData()
{
    QPointer<CustomerEntry> self = this;
    const HttpReply reply = co_await DataServer::shared().get(codesPath);
    if (!self)
        co_return;
    QString failure;
    QStringList codes;
    if (reply.status == 0)
        failure = QStringLiteral("An error occurred: ") + reply.error;
    else if (!reply.ok())
        failure = QStringLiteral("Failed to fetch data");
    else if (!reply.json().isArray() || !codesOf(reply.array(), codeKey, codes))
        failure = QStringLiteral("An error occurred: the customer register is not a list of records");
    if (!failure.isEmpty()) {
        m_status->setText(QStringLiteral("The customer register could not be loaded."));
        openAlert(this, QStringLiteral("Error"), failure);
        co_return;
    }
    m_codes = codes;
    const bool first = !m_registerArrived;
    m_registerArrived = true;
    if (first)
        m_pages->setCurrentIndex(1);
    showCode();
}

QString CustomerEntry::generateId() const
{
    const QString code = nextCustomerCode(m_codes);
    console(code);
    return code;
}

void CustomerEntry::showCode()
{
    m_code->setText(generateId());
}

void CustomerEntry::validateDropdown()
{
    m_paymentTypeFlag = m_paymentType != CustomerEntryRules::noPaymentType;
    showMessage(m_paymentMessage, m_paymentTypeFlag ? QString() : CustomerEntryRules::paymentTypeMessage);
}

bool CustomerEntry::validateFields()
{
    const QList<std::pair<QLabel *, QString>> results{
        {m_codeMessage, CustomerEntryRules::codeMessage(m_code->text())},
        {m_addressMessage, CustomerEntryRules::addressMessage(m_address->toPlainText())},
        {m_nameMessage, CustomerEntryRules::nameMessage(m_name->text())},
        {m_mobileMessage, CustomerEntryRules::mobileMessage(m_mobile->text())},
        {m_gstinMessage, CustomerEntryRules::gstinMessage(m_gstin->text())},
    };
    return showMessages(results);
}

QCoro::Task<QString> CustomerEntry::insertData(QJsonObject record)
{
    QPointer<CustomerEntry> self = this;
    const InsertOutcome outcome = co_await insertRecord(insertPath, std::move(record));
    if (self)
        m_lastInsertStatus = outcome.status;
    co_return outcome.failure;
}

QCoro::Task<> CustomerEntry::submit()
{
    if (m_saving || !m_registerArrived)
        co_return;
    const bool fieldsValid = validateFields();
    validateDropdown();
    if (!fieldsValid || !m_paymentTypeFlag)
        co_return;

    const QString code = generateId();
    m_record = QJsonObject{
        {QStringLiteral("custCode"), code},
        {QStringLiteral("custName"), m_name->text()},
        {QStringLiteral("custAddress"), m_address->toPlainText()},
        {QStringLiteral("custMobile"), m_mobile->text()},
        {QStringLiteral("custGSTIN"), m_gstin->text()},
        {QStringLiteral("custPaytype"), m_paymentType},
    };
    console(QStringLiteral("Selected Paymenttype: ") + m_paymentType);

    QPointer<CustomerEntry> self = this;
    m_saving = true;
    m_submit->setEnabled(false);
    const QString failure = co_await insertData(m_record);
    if (!self)
        co_return;
    m_saving = false;
    m_submit->setEnabled(true);
    if (failure.isEmpty()) {
        // The code is now taken: the screen moves on, so a further SUBMIT cannot give it to a second customer.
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

void CustomerEntry::_resetForm()
{
    m_address->clear();
    m_name->clear();
    m_mobile->clear();
    m_gstin->clear();
    if (m_registerArrived)
        showCode();
    for (QLabel *label : {m_codeMessage, m_addressMessage, m_nameMessage, m_mobileMessage, m_gstinMessage})
        showMessage(label, QString());
    // The drop-down keeps its choice and its message, as the form's reset leaves it alone.
}

QString CustomerEntry::message(const QString &label) const
{
    const QList<std::pair<QString, QLabel *>> labels{
        {QStringLiteral("Customer Code"), m_codeMessage}, {QStringLiteral("Address"), m_addressMessage},
        {QStringLiteral("Customer/Company Name"), m_nameMessage}, {QStringLiteral("Mobile Number"), m_mobileMessage},
        {QStringLiteral("GSTIN"), m_gstinMessage},       {QStringLiteral("Payment Type"), m_paymentMessage},
    };
    for (const auto &[name, messageLabel] : labels) {
        if (name == label)
            return messageLabel->isHidden() ? QString() : messageLabel->text();
    }
    return {};
}

// Opens by its class name from the route table and the dashboard.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(CustomerEntry)
