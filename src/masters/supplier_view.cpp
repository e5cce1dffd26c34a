#include "masters/supplier_view.h"

#include "masters/party_form_helpers.h"
#include "masters/supplier_report.h"
#include "masters/supplier_rules.h"
#include "platform/console.h"
#include "platform/data_server.h"
#include "platform/dialogs.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "platform/json_body.h"
#include "platform/snack_bar.h"
#include "kit/form_buttons.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "records/record_requests.h"
#include "kit/text_formatters.h"
#include "shell/theme.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString supplierUpdatePath = QStringLiteral("supplier_update/");

QLineEdit *supplierReadOnlyField(const QString &text)
{
    auto *field = new QLineEdit(text);
    field->setReadOnly(true);
    return field;
}
} // namespace

supplierView::supplierView(qint64 id, const QString &supCode, const QString &supName, const QString &supAddress,
                           const QString &pincode, std::optional<qint64> supMobile, QWidget *parent)
    : QWidget(parent)
    , m_id(id)
    , m_name(supName)
    , m_address(supAddress)
    , m_pincode(pincode)
    , m_mobile(supMobile ? QString::number(*supMobile) : QString())
{
    createLayout(supCode);
    connectHandlers();
}

void supplierView::createLayout(const QString &supCode)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);

    auto *header = new QHBoxLayout;
    auto *icon = Icons::label(Icons::cart);
    auto *title = new QLabel(QStringLiteral("Supplier Edit"));
    title->setFont(Theme::displayLarge());
    m_date = new QLabel(today());
    m_date->setAccessibleName(QStringLiteral("Today"));
    Theme::setTextSize(m_date, 13, true);
    header->addWidget(icon);
    header->addWidget(title);
    header->addStretch();
    header->addWidget(m_date);
    column->addLayout(header);

    auto *details = new QHBoxLayout;
    auto *heading = new QLabel(QStringLiteral("Supplier Details"));
    Theme::setTextSize(heading, 17, true);
    m_error = new QLabel;
    m_error->setAccessibleName(QStringLiteral("Error"));
    Theme::styleError(m_error);
    details->addWidget(heading);
    details->addStretch();
    details->addWidget(m_error);
    column->addLayout(details);

    m_addressField = new QLineEdit(m_address);
    attachFormatters(m_addressField, FirstLetterFormatter());
    m_pincodeField = new QLineEdit(m_pincode);
    m_pincodeField->setInputMethodHints(Qt::ImhDigitsOnly);
    attachFormatters(m_pincodeField, NumericTextFormatter(), LengthLimitingTextFormatter(6));
    m_mobileField = new QLineEdit(m_mobile);
    m_mobileField->setInputMethodHints(Qt::ImhDigitsOnly);
    attachFormatters(m_mobileField, NumericTextFormatter(), LengthLimitingTextFormatter(10));

    auto *grid = new QGridLayout;
    const auto place = [grid](const QString &label, QLineEdit *input, QWidget *shown, int index) {
        input->setAccessibleName(label);
        grid->addWidget(labelledField(label, shown).cell, index / 3, index % 3);
    };
    QLineEdit *code = supplierReadOnlyField(supCode);
    QLineEdit *name = supplierReadOnlyField(m_name);
    place(QStringLiteral("Supplier Code"), code, code, 0);
    place(QStringLiteral("Supplier/Company Name"), name, name, 1);
    place(QStringLiteral("Supplier Address"), m_addressField, m_addressField, 2);
    place(QStringLiteral("Pincode"), m_pincodeField, m_pincodeField, 3);
    place(QStringLiteral("Supplier Mobile"), m_mobileField, withMobilePrefix(m_mobileField), 4);
    column->addLayout(grid);

    const UpdateButtons buttons = updateButtonRow();
    m_update = buttons.update;
    m_back = buttons.back;
    m_saving.addControl(m_update);
    column->addLayout(buttons.row);
    column->addStretch();

    fillWith(this, new MyScaffold(body, QString::fromLatin1(route), this));
}

void supplierView::connectHandlers()
{
    const auto keep = [this](QString *text) {
        return [this, text](const QString &typed) {
            *text = typed;
            setError(QString());
        };
    };
    connect(m_addressField, &QLineEdit::textChanged, this, keep(&m_address));
    connect(m_pincodeField, &QLineEdit::textChanged, this, keep(&m_pincode));
    connect(m_mobileField, &QLineEdit::textChanged, this, keep(&m_mobile));
    connect(m_update, &QPushButton::clicked, this, [this]() { submitUpdate(); });
    connect(m_back, &QPushButton::clicked, this, [this]() { closeRoute(this); });
}

QString supplierView::today() const
{
    return Formatting::displayDate(QDate::currentDate());
}

void supplierView::setError(const QString &text)
{
    m_error->setText(text);
}

QString supplierView::errorText() const
{
    return m_error->text();
}

QByteArray supplierView::updateBody(const QString &id, const QString &supName, const QString &supAddress,
                                    const QString &pincode, const QString &supMobile, const QString &modifyDate)
{
    JsonBody body;
    body.add(QStringLiteral("id"), id)
        .add(QStringLiteral("supName"), supName)
        .add(QStringLiteral("supAddress"), supAddress)
        .add(QStringLiteral("pincode"), pincode)
        .add(QStringLiteral("supMobile"), supMobile)
        .add(QStringLiteral("modifyDate"), modifyDate);
    return body.toJson();
}

QCoro::Task<HttpReply> supplierView::updateSupplierDetails(QString id, QString modifyDate)
{
    const QByteArray body = updateBody(id, m_name, m_address, m_pincode, m_mobile, modifyDate);
    const HttpReply reply =
        co_await Records::put(supplierUpdatePath + DataServer::segment(id), body, DataServer::jsonPlain);
    logUpdateReply(reply);
    co_return reply;
}

QCoro::Task<> supplierView::submitUpdate()
{
    const QString failed = supplierViewMessage(m_name, m_address, m_pincode, m_mobile);
    if (!failed.isEmpty()) {
        setError(failed);
        co_return;
    }

    const QString modifyDate = today();
    m_date->setText(modifyDate);
    auto lease = m_saving.start();
    if (!lease)
        co_return;
    const HttpReply reply = co_await whileOpen(this, updateSupplierDetails(QString::number(m_id), modifyDate));
    lease.release();
    Q_EMIT saveFinished(reply.ok());
    if (!reply.ok()) {
        // The typed values stay in their fields, so the user can try again.
        showSnackBar(this, notSavedText);
        co_return;
    }
    Alert *alert = openAlert(this, QStringLiteral("Supplier"), savedText);
    // "OK" leads to a fresh report; a click outside only closes the alert and leaves this view open.
    QObject::connect(alert, &Alert::finishedWith, this, [this](const QString &answer) {
        if (answer == QStringLiteral("OK"))
            openFresh<SupplierReport>(this);
    });
}
