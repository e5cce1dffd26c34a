#include "masters/transport_entry.h"

#include "masters/party_form_helpers.h"
#include "masters/transport_report.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "shell/text_formatters.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString TransPortEntry::transportMessage(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^([A-Z0-9]{2}\\s?[A-Z0-9]{2}\\s?[A-Z]{1,2}\\s?\\d{1,4})\\s?$"));
    if (text.isEmpty())
        return QStringLiteral("* Enter Transport Number");
    if (!pattern.match(text).hasMatch())
        return QStringLiteral("* Enter a valid Transport Number");
    return {};
}

TransPortEntry::TransPortEntry(QWidget *parent)
    : QWidget(parent)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    auto *title = new QLabel(QStringLiteral("Transport Number Creation"));
    title->setFont(Theme::displayLarge());
    column->addWidget(title, 0, Qt::AlignHCenter);
    m_number = new QLineEdit;
    m_number->setPlaceholderText(QStringLiteral("Transport Number"));
    m_number->setAccessibleName(QStringLiteral("Transport Number"));
    attachFormatters(m_number, UpperCaseTextFormatter());
    const LabelledField field = labelledField(QStringLiteral("Transport Number"), m_number);
    m_message = field.message;
    column->addWidget(field.cell);

    auto *buttons = new QHBoxLayout;
    auto *submit = new QPushButton(QStringLiteral("Submit"));
    Theme::styleRaised(submit, Qt::darkGreen);
    auto *view = new QPushButton(QStringLiteral("View"));
    Theme::styleRaised(view, Qt::blue);
    auto *reset = new QPushButton(QStringLiteral("Reset"));
    Theme::styleRaised(reset, Theme::errorRed);
    buttons->addWidget(submit);
    buttons->addWidget(view);
    buttons->addWidget(reset);
    column->addLayout(buttons);
    column->addStretch();

    connect(submit, &QPushButton::clicked, this, &TransPortEntry::validate);
    connect(view, &QPushButton::clicked, this, [this]() { openScreen(this, new TransportReport); });
    connect(reset, &QPushButton::clicked, this, &TransPortEntry::_resetForm);
    fillWith(this, new MyScaffold(body, QString::fromLatin1(route)));
}

bool TransPortEntry::validate()
{
    const QString text = transportMessage(m_number->text());
    showMessage(m_message, text);
    return text.isEmpty();
}

void TransPortEntry::_resetForm()
{
    m_number->clear();
    showMessage(m_message, QString());
}

QString TransPortEntry::message() const
{
    return m_message->isHidden() ? QString() : m_message->text();
}

// Opens by its class name from the route table and the dashboard.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(TransPortEntry)
