#include "masters/supplier_entry.h"

#include "masters/customer_rules.h"
#include "masters/party_form_helpers.h"
#include "masters/record_insert.h"
#include "masters/supplier_rules.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
const QString lastCodePath = QStringLiteral("getall");
const QString codeListPath = QStringLiteral("getsupplier");
const QString insertPath = QStringLiteral("Suplier");
const QString codeKey = QStringLiteral("supCode");

// The alert text of a failed load, or "" when the reply is a list.
QString loadFailure(const HttpReply &reply)
{
    if (reply.status == 0)
        return QStringLiteral("An error occurred: ") + reply.error;
    if (!reply.ok())
        return QStringLiteral("Failed to fetch data");
    if (!reply.json().isArray())
        return QStringLiteral("An error occurred: the supplier register is not a list");
    return {};
}
} // namespace

SupplierEntry::SupplierEntry(QWidget *parent)
    : QWidget(parent)
    , m_paymentType(CustomerEntryRules::noPaymentType)
{
    createLayout();
    connectHandlers();
    fetchData();
    fetchDatas();
}

void SupplierEntry::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    auto *title = new QLabel(QStringLiteral("Supplier Entry"));
    title->setFont(Theme::displayLarge());
    outer->addWidget(title, 0, Qt::AlignHCenter);

    m_pages = new QStackedWidget;
    m_status = new QLabel(QStringLiteral("Loading the supplier register…"));
    m_status->setAlignment(Qt::AlignCenter);
    m_pages->addWidget(m_status);

    auto *form = new QWidget;
    auto *grid = new QGridLayout(form);
    m_code = new QLineEdit;
    m_code->setReadOnly(true);
    attachFormatters(m_code, UpperCaseTextFormatter());
    m_codeChoice = new QComboBox;
    m_name = new QLineEdit;
    attachFormatters(m_name, FirstLetterFormatter());
    m_mobile = new QLineEdit;
    m_mobile->setInputMethodHints(Qt::ImhDigitsOnly);
    attachFormatters(m_mobile, NumericTextFormatter(), LengthLimitingTextFormatter(10));
    m_gstin = new QLineEdit;
    attachFormatters(m_gstin, UpperCaseTextFormatter());
    m_payment = new QComboBox;
    m_payment->addItems(CustomerEntryRules::paymentTypes());

    const auto place = [grid](const QString &label, QWidget *input, QWidget *shown, QLabel **message, int row,
                              int column, int span) {
        input->setAccessibleName(label);
        const LabelledField field = labelledField(label, shown);
        if (message)
            *message = field.message;
        grid->addWidget(field.cell, row, column, 1, span);
    };
    place(QStringLiteral("Supplier Code"), m_code, m_code, &m_codeMessage, 0, 0, 1);
    place(QStringLiteral("Supplier Codes"), m_codeChoice, m_codeChoice, nullptr, 0, 1, 1);
    place(QStringLiteral("Supplier/Company Name"), m_name, m_name, &m_nameMessage, 1, 0, 2);
    place(QStringLiteral("Mobile Number"), m_mobile, withMobilePrefix(m_mobile), &m_mobileMessage, 2, 0, 2);
    place(QStringLiteral("GSTIN"), m_gstin, m_gstin, &m_gstinMessage, 3, 0, 1);
    place(QStringLiteral("Payment Type"), m_payment, m_payment, &m_paymentMessage, 3, 1, 1);

    const FormButtons buttons = formButtonRow(QStringLiteral("SUBMIT"));
    m_submit = buttons.main;
    m_reset = buttons.reset;
    m_cancel = buttons.cancel;
    grid->addLayout(buttons.row, 4, 0, 1, 2);
    m_pages->addWidget(form);

    outer->addWidget(m_pages);
    outer->addStretch();
    fillWith(this, new MyScaffold(body, QString::fromLatin1(route)));
}

void SupplierEntry::connectHandlers()
{
    connect(m_payment, &QComboBox::activated, this, [this](int index) {
        m_paymentType = m_payment->itemText(index);
    });
    connect(m_submit, &QPushButton::clicked, this, [this]() { submit(); });
    connect(m_reset, &QPushButton::clicked, this, &SupplierEntry::_resetForm);
    connect(m_cancel, &QPushButton::clicked, this, [this]() {
        console(QStringLiteral("Form cancelled!"));
        openHome(this);
    });
}

QCoro::Task<> SupplierEntry::fetchData()
{
    QPointer<SupplierEntry> self = this;
    const HttpReply reply = co_await DataServer::shared().get(lastCodePath);
    if (!self)
        co_return;
    QString failure = loadFailure(reply);
    QStringList codes;
    if (failure.isEmpty() && !codesOf(reply.array(), codeKey, codes))
        failure = QStringLiteral("An error occurred: the supplier register is not a list of records");
    if (!failure.isEmpty()) {
        m_status->setText(QStringLiteral("The supplier register could not be loaded."));
        openAlert(this, QStringLiteral("Error"), failure);
        co_return;
    }
    m_codes = codes;
    m_registerArrived = true;
    m_pages->setCurrentIndex(1);
    showCode();
}

QCoro::Task<> SupplierEntry::fetchDatas()
{
    QPointer<SupplierEntry> self = this;
    const HttpReply reply = co_await DataServer::shared().get(codeListPath);
    if (!self)
        co_return;
    m_codeList.clear();
    QString failure = loadFailure(reply);
    if (failure.isEmpty()) {
        for (const QJsonValue &record : reply.array()) {
            const QJsonValue code = record.toObject().value(codeKey);
            if (!record.isObject() || !code.isString()) {
                failure = QStringLiteral("An error occurred: a supplier without a code text");
                break;
            }
            m_codeList << code.toString();
        }
    }
    m_codeChoice->clear();
    m_codeChoice->addItems(m_codeList);
    m_codeChoice->setCurrentIndex(-1);
    if (!failure.isEmpty())
        openAlert(this, QStringLiteral("Error"), failure);
    Q_EMIT codeListLoaded();
}

QString SupplierEntry::generateId() const
{
    const QString code = nextSupplierCode(m_codes);
    console(code);
    return code;
}

void SupplierEntry::showCode()
{
    m_code->setText(generateId());
}

void SupplierEntry::validateDropdown()
{
    m_paymentTypeFlag = m_paymentType != CustomerEntryRules::noPaymentType;
    showMessage(m_paymentMessage, m_paymentTypeFlag ? QString() : CustomerEntryRules::paymentTypeMessage);
}

bool SupplierEntry::validateFields()
{
    const QList<std::pair<QLabel *, QString>> results{
        {m_codeMessage, SupplierEntryRules::codeMessage(m_code->text())},
        {m_nameMessage, SupplierEntryRules::nameMessage(m_name->text())},
        {m_mobileMessage, SupplierEntryRules::mobileMessage(m_mobile->text())},
        {m_gstinMessage, SupplierEntryRules::gstinMessage(m_gstin->text())},
    };
    return showMessages(results);
}

QCoro::Task<QString> SupplierEntry::insertData(QJsonObject record)
{
    QPointer<SupplierEntry> self = this;
    const InsertOutcome outcome = co_await insertRecord(insertPath, std::move(record));
    if (self)
        m_lastInsertStatus = outcome.status;
    co_return outcome.failure;
}

QCoro::Task<> SupplierEntry::submit()
{
    if (m_saving || !m_registerArrived)
        co_return;
    const bool fieldsValid = validateFields();
    validateDropdown();
    if (!fieldsValid || !m_paymentTypeFlag)
        co_return;

    const QString code = generateId();
    m_record = QJsonObject{
        {QStringLiteral("supCode"), code},
        {QStringLiteral("supName"), m_name->text()},
        {QStringLiteral("supAddress"), QString()},
        {QStringLiteral("supMobile"), m_mobile->text()},
        {QStringLiteral("supGSTIN"), m_gstin->text()},
        {QStringLiteral("supPaytype"), m_paymentType},
    };

    QPointer<SupplierEntry> self = this;
    m_saving = true;
    m_submit->setEnabled(false);
    const QString failure = co_await insertData(m_record);
    if (!self)
        co_return;
    m_saving = false;
    m_submit->setEnabled(true);
    if (failure.isEmpty()) {
        // The code is now taken: the screen moves on, so a further SUBMIT cannot give it to a second supplier.
        m_codes << code;
        showCode();
        Q_EMIT saveFinished(true);
        co_return;
    }
    console(QStringLiteral("Error inserting data: ") + failure);
    showSnackBar(this, saveFailedText);
    Q_EMIT saveFinished(false);
    if (m_lastInsertStatus == 409)
        co_await fetchData();
}

void SupplierEntry::_resetForm()
{
    m_name->clear();
    m_mobile->clear();
    m_gstin->clear();
    if (m_registerArrived)
        showCode();
    for (QLabel *label : {m_codeMessage, m_nameMessage, m_mobileMessage, m_gstinMessage})
        showMessage(label, QString());
}

QString SupplierEntry::message(const QString &label) const
{
    const QList<std::pair<QString, QLabel *>> labels{
        {QStringLiteral("Supplier Code"), m_codeMessage},
        {QStringLiteral("Supplier/Company Name"), m_nameMessage},
        {QStringLiteral("Mobile Number"), m_mobileMessage},
        {QStringLiteral("GSTIN"), m_gstinMessage},
        {QStringLiteral("Payment Type"), m_paymentMessage},
    };
    for (const auto &[name, messageLabel] : labels) {
        if (name == label)
            return messageLabel->isHidden() ? QString() : messageLabel->text();
    }
    return {};
}

// Opens by its class name from the route table and the dashboard.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(SupplierEntry)
