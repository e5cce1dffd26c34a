#include "masters/transport_entry.h"

#include "masters/transport_report.h"
#include "kit/entry_form.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "shell/theme.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
const QString numberLabel = QStringLiteral("Transport Number");
} // namespace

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
    m_form = new EntryForm(
        {{.label = numberLabel,
          .formatters = formatters(UpperCaseTextFormatter()),
          .check = [](const FormValues &values, FormMode) { return transportMessage(values.value(numberLabel)); },
          .placeholder = numberLabel}},
        {.buttons = {{QStringLiteral("Submit"), Qt::darkGreen},
                     {QStringLiteral("View"), Qt::blue},
                     {QStringLiteral("Reset"), Theme::errorRed}}});
    column->addWidget(m_form);
    column->addStretch();

    connect(m_form->button(QStringLiteral("Submit")), &QPushButton::clicked, this, &TransPortEntry::validate);
    connect(m_form->button(QStringLiteral("View")), &QPushButton::clicked, this,
            [this]() { openFresh<TransportReport>(this); });
    connect(m_form->button(QStringLiteral("Reset")), &QPushButton::clicked, this, &TransPortEntry::_resetForm);
    fillWith(this, new MyScaffold(body, QString::fromLatin1(route), this));
}

bool TransPortEntry::validate()
{
    return m_form->runChecks();
}

void TransPortEntry::_resetForm()
{
    m_form->reset();
}

QString TransPortEntry::message() const
{
    return m_form->message(numberLabel);
}

// Opens by its class name from the route table and the dashboard.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(TransPortEntry)
