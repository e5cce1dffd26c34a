#include "masters/company_info.h"

#include "platform/console.h"
#include "platform/system_settings.h"
#include "shell/app_services.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "kit/text_formatters.h"
#include "shell/theme.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
std::function<QString(const QString &)> notEmpty(const QString &message)
{
    return [message](const QString &text) { return text.isEmpty() ? message : QString(); };
}
} // namespace

QString CompanyInfo::contactMessage(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("* Enter Mobile Number");
    if (text.size() < 10)
        return QStringLiteral("Mobile Number should be 10 digits");
    return {};
}

QString CompanyInfo::mailMessage(const QString &text, const QStringList &domains)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("Please enter your Email Address");
    QStringList escaped;
    for (const QString &domain : domains)
        escaped << QRegularExpression::escape(domain);
    const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_.\\-]+@(%1)$").arg(escaped.join(QLatin1Char('|'))));
    if (!pattern.match(text).hasMatch())
        return QStringLiteral("Please enter a valid mail Address");
    return {};
}

CompanyInfo::CompanyInfo(QWidget *parent)
    : QWidget(parent)
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    auto *frame = new QFrame;
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(QStringLiteral("QFrame { border: 1px solid black; } QLabel, QLineEdit { border: none; }"));
    auto *column = new QVBoxLayout(frame);
    auto *heading = new QLabel(QStringLiteral("Company Info"));
    heading->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: bold;"));
    column->addWidget(heading, 0, Qt::AlignHCenter);
    m_form = new QFormLayout;
    column->addLayout(m_form);

    const QStringList domains = systemSettings().mailDomains();
    addRow(QStringLiteral("Company Name"), notEmpty(QStringLiteral("* Enter Company Name")));
    addRow(QStringLiteral("Address      "), notEmpty(QStringLiteral("* Enter Address")));
    addRow(QStringLiteral("Contact       "), &CompanyInfo::contactMessage);
    addRow(QStringLiteral("Mail Id         "), [domains](const QString &text) { return mailMessage(text, domains); });
    addRow(QStringLiteral("GST No       "), notEmpty(QStringLiteral("* Enter GST No")));
    addRow(QStringLiteral("TIN No       "), notEmpty(QStringLiteral("* Enter TN No")));
    addRow(QStringLiteral("CST No      "), notEmpty(QStringLiteral("* Enter CST No")));
    addRow(QStringLiteral("Bank Name"), notEmpty(QStringLiteral("* Enter Bank Name")));
    addRow(QStringLiteral("Account No"), notEmpty(QStringLiteral("* Enter Account No")));
    addRow(QStringLiteral("Branch"), notEmpty(QStringLiteral("* Enter Branch")));
    addRow(QStringLiteral("IFSC Code"), notEmpty(QStringLiteral("* Enter IFSC Code")));

    QLineEdit *contact = field(QStringLiteral("Contact       "));
    contact->setInputMethodHints(Qt::ImhDigitsOnly);
    attachFormatters(contact, NumericTextFormatter(), LengthLimitingTextFormatter(10));

    auto *buttons = new QHBoxLayout;
    auto *submitButton = new QPushButton(QStringLiteral("Submit"));
    Theme::styleRaised(submitButton, Qt::darkGreen);
    auto *resetButton = new QPushButton(QStringLiteral("Reset"));
    Theme::styleRaised(resetButton, Qt::blue);
    auto *cancelButton = new QPushButton(QStringLiteral("Cancel"));
    Theme::styleRaised(cancelButton, QColor(0xE5, 0x39, 0x35));
    buttons->addWidget(submitButton);
    buttons->addWidget(resetButton);
    buttons->addWidget(cancelButton);
    column->addLayout(buttons);
    outer->addWidget(frame, 0, Qt::AlignHCenter);
    outer->addStretch();

    connect(submitButton, &QPushButton::clicked, this, &CompanyInfo::submit);
    connect(resetButton, &QPushButton::clicked, this, &CompanyInfo::_resetForm);
    connect(cancelButton, &QPushButton::clicked, this, &CompanyInfo::cancel);

    fillWith(this, new MyScaffold(body, QString::fromLatin1(route), this));
}

void CompanyInfo::addRow(const QString &label, std::function<QString(const QString &)> rule)
{
    auto *cell = new QWidget;
    auto *cellLayout = new QVBoxLayout(cell);
    cellLayout->setContentsMargins(0, 0, 0, 0);
    auto *edit = new QLineEdit;
    edit->setAccessibleName(label.trimmed());
    edit->setFixedWidth(300);
    edit->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid black; border-radius: 10px; padding: 4px; }"));
    auto *message = new QLabel;
    Theme::styleError(message);
    message->setVisible(false);
    cellLayout->addWidget(edit);
    cellLayout->addWidget(message);
    m_form->addRow(label, cell);
    m_rows.append({label, edit, message, std::move(rule)});
}

QLineEdit *CompanyInfo::field(const QString &label) const
{
    for (const Row &row : m_rows) {
        if (row.label == label || row.label.trimmed() == label)
            return row.field;
    }
    return nullptr;
}

QString CompanyInfo::message(const QString &label) const
{
    for (const Row &row : m_rows) {
        if (row.label == label || row.label.trimmed() == label)
            return row.message->text();
    }
    return {};
}

bool CompanyInfo::validate()
{
    bool valid = true;
    for (const Row &row : m_rows) {
        const QString text = row.rule(row.field->text());
        row.message->setText(text);
        row.message->setVisible(!text.isEmpty());
        valid = valid && text.isEmpty();
    }
    return valid;
}

void CompanyInfo::_resetForm()
{
    for (const Row &row : m_rows) {
        row.field->clear();
        row.message->clear();
        row.message->setVisible(false);
    }
}

void CompanyInfo::submit()
{
    if (validate())
        console(QStringLiteral("Success"));
}

void CompanyInfo::cancel()
{
    console(QStringLiteral("Form cancelled!"));
    openHome(this);
}

Self::Self(QWidget *parent)
    : QWidget(parent)
{
    auto *body = new QWidget;
    body->setStyleSheet(QStringLiteral("background: white;"));
    auto *layout = new QVBoxLayout(body);
    layout->addWidget(new QTableWidget(0, 0));
    fillWith(this, new titled::MyScaffold(body, this));
}

// Opens by its class name from the route table and the dashboard.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(CompanyInfo)
CONEDESK_REGISTER_SCREEN(Self)
