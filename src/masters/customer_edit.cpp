#include "masters/customer_edit.h"

#include "masters/customer_report.h"
#include "masters/customer_rules.h"
#include "masters/party_form_helpers.h"
#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "platform/json_body.h"
#include "platform/snack_bar.h"
#include "kit/form_buttons.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "records/record_keys.h"
#include "records/record_requests.h"
#include "kit/text_formatters.h"
#include "shell/theme.h"

#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {
const QString updatePath = QStringLiteral("custupdate_update/");

} // namespace

custedit::custedit(qint64 id, std::optional<qint64> custMobile, const QString &custName, const QString &custCode,
                   const QString &custAddress, const QString &pincode, const QString &gstin, QWidget *parent)
    : QWidget(parent)
    , m_id(id)
{
    initState(custMobile, custName, custAddress, pincode, gstin);
    createLayout(custCode);
    connectHandlers();
}

void custedit::initState(const std::optional<qint64> &mobile, const QString &name, const QString &address,
                         const QString &pincode, const QString &gstin)
{
    m_nameText = name;
    m_addressText = address;
    m_mobileText = mobile ? QString::number(*mobile) : QString();
    m_gstinText = gstin;
    m_pincodeText = pincode;
}

void custedit::createLayout(const QString &code)
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);

    auto *header = new QHBoxLayout;
    auto *icon = Icons::label(Icons::edit);
    auto *title = new QLabel(QStringLiteral("  Customer Edit"));
    title->setFont(Theme::displayLarge());
    auto *today = new QLabel(Formatting::displayDate(QDate::currentDate()));
    today->setAccessibleName(QStringLiteral("Today"));
    Theme::setBold(today);
    header->addWidget(icon);
    header->addWidget(title);
    header->addStretch();
    header->addWidget(today);
    outer->addLayout(header);

    auto *box = new QFrame;
    box->setFrameShape(QFrame::Box);
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *boxColumn = new QVBoxLayout(box);
    auto *boxHeader = new QHBoxLayout;
    auto *heading = new QLabel(QStringLiteral(" Customer Details"));
    Theme::setBold(heading);
    m_error = new QLabel;
    m_error->setAccessibleName(QStringLiteral("Error"));
    Theme::styleError(m_error);
    m_error->setWordWrap(false);
    boxHeader->addWidget(heading);
    boxHeader->addStretch();
    boxHeader->addWidget(m_error);
    boxColumn->addLayout(boxHeader);

    m_code = new QLineEdit(code);
    m_code->setReadOnly(true);
    m_name = new QLineEdit(m_nameText);
    m_name->setReadOnly(true);
    m_address = new QPlainTextEdit(m_addressText);
    m_address->setFixedHeight(m_address->fontMetrics().lineSpacing() * 2 + 16);
    m_pincode = new QLineEdit(m_pincodeText);
    m_pincode->setInputMethodHints(Qt::ImhDigitsOnly);
    // The length limit acts first: a longer paste is refused whole, before the letters are dropped.
    attachFormatters(m_pincode, LengthLimitingTextFormatter(6), NumericTextFormatter());
    m_mobile = new QLineEdit(m_mobileText);
    m_mobile->setInputMethodHints(Qt::ImhDigitsOnly);
    attachFormatters(m_mobile, LengthLimitingTextFormatter(10), NumericTextFormatter());
    m_gstin = new QLineEdit(m_gstinText);

    const QList<std::pair<QString, QWidget *>> inputs{
        {QStringLiteral("Customer Code"), m_code},     {QStringLiteral("Customer Name"), m_name},
        {QStringLiteral("Customer Address"), m_address}, {QStringLiteral(" Pincode "), m_pincode},
        {QStringLiteral("Customer Mobile"), m_mobile}, {QStringLiteral("GSTIN"), m_gstin},
    };
    auto *grid = new QGridLayout;
    for (int i = 0; i < inputs.size(); ++i) {
        QWidget *input = inputs[i].second;
        input->setAccessibleName(inputs[i].first);
        QWidget *shown = input == m_mobile ? withMobilePrefix(m_mobile) : input;
        grid->addWidget(labelledField(inputs[i].first, shown).cell, i / 3, i % 3);
    }
    boxColumn->addLayout(grid);
    outer->addWidget(box);

    const UpdateButtons buttons = updateButtonRow();
    m_update = buttons.update;
    m_back = buttons.back;
    m_updating.addControl(m_update);
    outer->addLayout(buttons.row);
    outer->addStretch();
    fillWith(this, new MyScaffold(body, QString::fromLatin1(route), this));
}

void custedit::connectHandlers()
{
    // Connected after the fields got their opening values, so opening changes nothing that is held. Each handler
    // reads the field itself: a formatter that refuses a key puts the text back after the change was announced.
    auto capitalized = [this](QString *held, const QString &typed) {
        setErrorText(QString());
        *held = capitalizeFirstLetter(typed);
    };
    connect(m_name, &QLineEdit::textChanged, this, [this, capitalized]() { capitalized(&m_nameText, m_name->text()); });
    connect(m_address, &QPlainTextEdit::textChanged, this,
            [this, capitalized]() { capitalized(&m_addressText, m_address->toPlainText()); });
    connect(m_gstin, &QLineEdit::textChanged, this,
            [this, capitalized]() { capitalized(&m_gstinText, m_gstin->text()); });
    connect(m_mobile, &QLineEdit::textChanged, this, [this]() { m_mobileText = m_mobile->text(); });
    connect(m_pincode, &QLineEdit::textChanged, this, [this]() { m_pincodeText = m_pincode->text(); });
    connect(m_update, &QPushButton::clicked, this, [this]() { update(); });
    connect(m_back, &QPushButton::clicked, this, [this]() { closeRoute(this); });
}

void custedit::setErrorText(const QString &text)
{
    m_errorText = text;
    m_error->setText(text);
}

QCoro::Task<HttpReply> custedit::updateCustomerDetails(qint64 id, QString address, QString pincode,
                                                       QString mobile, QString gstin, QString modifyDate)
{
    const QString idText = QString::number(id);
    JsonBody fields;
    fields.add(QStringLiteral("id"), idText)
        .add(RecordKeys::custName, m_nameText)
        .add(RecordKeys::custAddress, address)
        .add(RecordKeys::pincode, pincode)
        .add(RecordKeys::custMobile, mobile)
        .add(RecordKeys::gstin, gstin)
        .add(QStringLiteral("modifyDate"), modifyDate);
    const QByteArray body = fields.toJson();
    const HttpReply reply =
        co_await Records::put(updatePath + idText, body, QByteArray(DataServer::jsonPlain));
    logUpdateReply(reply);
    co_return reply;
}

QCoro::Task<> custedit::update()
{
    const QString failed =
        customerEditMessage(m_nameText, m_mobileText, m_addressText, m_pincodeText, m_gstinText);
    if (!failed.isEmpty()) {
        setErrorText(failed);
        co_return;
    }
    const QString modifyDate = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));

    auto lease = m_updating.start();
    if (!lease)
        co_return;
    const HttpReply reply =
        co_await whileOpen(this, updateCustomerDetails(m_id, m_addressText, m_pincodeText, m_mobileText, m_gstinText, modifyDate));
    lease.release();
    if (!reply.ok()) {
        // Nothing was stored: the user hears so, and every typed value stays for another try.
        showSnackBar(this, notSavedText);
        Q_EMIT updateFinished(false);
        co_return;
    }
    auto *alert = new Alert(this);
    alert->setTitle(QStringLiteral("Customer"));
    alert->setText(QStringLiteral("Update successfully."));
    alert->addButton(QStringLiteral("OK"), [alert]() { openFresh<CustomerReport>(alert); });
    alert->setDismissible(false);
    alert->openOver();
    Q_EMIT updateFinished(true);
}
