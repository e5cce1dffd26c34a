#include "sales_orders/sales_order_entry.h"

#include "platform/console.h"
#include "platform/date_picker_field.h"
#include "platform/dialogs.h"
#include "platform/icons.h"
#include "shell/list_helpers.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "shell/text_formatters.h"
#include "shell/theme.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
std::function<QString(const QString &)> required(const QString &message)
{
    return [message](const QString &text) { return text.isEmpty() ? message : QString(); };
}
} // namespace

SalesOrderEntry::SalesOrderEntry(QWidget *parent)
    : QWidget(parent)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    auto *titleRow = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("Sales Order Entry"));
    title->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: bold; color: black;"));
    titleRow->addWidget(title);
    titleRow->addStretch();
    // The page frame's two icons: a fresh form in place of this one, and back to the page before.
    for (const auto &[glyph, name] : {std::pair{Icons::refresh, QStringLiteral("Refresh")},
                                      std::pair{Icons::back, QStringLiteral("Back")}}) {
        auto *button = new QToolButton;
        Icons::put(button, glyph, 18);
        button->setAccessibleName(name);
        button->setToolTip(name);
        button->setAutoRaise(true);
        titleRow->addWidget(button);
        if (name == QLatin1String("Refresh"))
            connect(button, &QToolButton::clicked, this, [this] { openScreen(this, new SalesOrderEntry); });
        else
            connect(button, &QToolButton::clicked, this, [this] { closeRoute(this); });
    }
    column->addLayout(titleRow);

    auto *header = new QHBoxLayout;
    addField(header, QStringLiteral("Invoice Number"), required(QStringLiteral("* Enter Invoice Number")));
    m_dateField = new DatePickerField(QStringLiteral("Date"));
    m_dateField->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_dateField->setRange(QDate(2000, 1, 1), QDate(2100, 1, 1));
    m_dateField->setDate(m_date);
    addField(header, QStringLiteral("Date"), required(QStringLiteral("* Enter Date")), m_dateField);
    column->addLayout(header);

    auto *customer = new QHBoxLayout;
    addField(customer, QStringLiteral("Customer Code"), required(QStringLiteral("* Enter Customer Code")));
    QLineEdit *name = addField(customer, QStringLiteral("Customer Name/Company Name"),
                               required(QStringLiteral("* Enter Customer Name/\nCompany Name")));
    QLineEdit *location = addField(customer, QStringLiteral("Loction"), required(QStringLiteral("* Enter Location")));
    for (QLineEdit *capitalised : {name, location}) {
        connect(capitalised, &QLineEdit::textEdited, capitalised, [capitalised](const QString &text) {
            const QString fixed = capitalizeFirstLetter(text);
            if (fixed != text)
                capitalised->setText(fixed);
        });
    }
    QLineEdit *mobile = addField(customer, QStringLiteral("Mobile Number"), [](const QString &text) {
        if (text.isEmpty())
            return QStringLiteral("* Enter Mobile Number");
        return text.size() < 10 ? QStringLiteral("* Mobile Number should be 10 digits") : QString();
    });
    attachFormatters(mobile, NumericTextFormatter(), LengthLimitingTextFormatter(10));
    column->addLayout(customer);

    auto *payment = new QComboBox;
    payment->setAccessibleName(QStringLiteral("Payment Type"));
    payment->addItems({QStringLiteral("Cash"), QStringLiteral("Online"), QStringLiteral("Credit")});
    payment->setCurrentIndex(-1);
    connect(payment, &QComboBox::currentTextChanged, this, [this](const QString &text) { m_paymentType = text; });
    column->addWidget(new QLabel(QStringLiteral("Payment Type")));
    column->addWidget(payment);

    auto *products = new QLabel(QStringLiteral("Product Details"));
    products->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: bold;"));
    column->addWidget(products);
    auto *lines = new QWidget;
    m_grid = new QGridLayout(lines);
    column->addWidget(lines);
    auto *addButton = new QPushButton(QStringLiteral("Add Row"));
    Theme::styleRaised(addButton, Qt::darkGreen);
    connect(addButton, &QPushButton::clicked, this, &SalesOrderEntry::addRow);
    column->addWidget(addButton, 0, Qt::AlignLeft);

    auto *totals = new QHBoxLayout;
    const QList<std::pair<QString, int>> totalFields{{QStringLiteral("Total Amount"), 10},
                                                      {QStringLiteral("Discount %"), 10},
                                                      {QStringLiteral("Discount Amount"), 7},
                                                      {QStringLiteral("Tax Amount"), 10},
                                                      {QStringLiteral("Grand Total"), 10}};
    for (const auto &[label, length] : totalFields) {
        std::function<QString(const QString &)> rule;
        if (label == QLatin1String("Total Amount"))
            rule = required(QStringLiteral("* Enter Total Amount"));
        else if (label == QLatin1String("Tax Amount"))
            rule = required(QStringLiteral("* Enter Tax Amount"));
        else if (label == QLatin1String("Grand Total"))
            rule = required(QStringLiteral("* Enter Grant Total"));
        QLineEdit *total = addField(totals, label, rule);
        attachFormatters(total, NumericTextFormatter(), LengthLimitingTextFormatter(length));
    }
    column->addLayout(totals);

    auto *buttons = new QHBoxLayout;
    auto *submit = new QPushButton(QStringLiteral("Submit"));
    Theme::styleRaised(submit, Qt::darkGreen);
    auto *reset = new QPushButton(QStringLiteral("Reset"));
    Theme::styleRaised(reset, Qt::blue);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    Theme::styleRaised(cancel, QColor(0xE5, 0x39, 0x35));
    buttons->addWidget(submit);
    buttons->addWidget(reset);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    column->addStretch();
    connect(submit, &QPushButton::clicked, this, [this] {
        validate();
        console(QStringLiteral("Successfull"));
    });
    connect(reset, &QPushButton::clicked, this, &SalesOrderEntry::_resetForm);
    connect(cancel, &QPushButton::clicked, this, [this] {
        console(QStringLiteral("Form cancelled!"));
        openHome(this);
    });

    addRow();
    fillWith(this, new MyScaffold(body, QString::fromLatin1(route)));
}

QLineEdit *SalesOrderEntry::addField(QLayout *layout, const QString &label,
                                     std::function<QString(const QString &)> rule, QLineEdit *edit)
{
    auto *cell = new QWidget;
    auto *cellLayout = new QVBoxLayout(cell);
    cellLayout->addWidget(new QLabel(label));
    if (!edit)
        edit = new QLineEdit;
    edit->setAccessibleName(label);
    auto *message = new QLabel;
    Theme::styleError(message);
    message->setVisible(false);
    cellLayout->addWidget(edit);
    cellLayout->addWidget(message);
    layout->addWidget(cell);
    m_fields.append({label, edit, message, std::move(rule)});
    return edit;
}

QLineEdit *SalesOrderEntry::field(const QString &label) const
{
    for (const Checked &checked : m_fields) {
        if (checked.label == label)
            return checked.field;
    }
    return nullptr;
}

QString SalesOrderEntry::message(const QString &label) const
{
    for (const Checked &checked : m_fields) {
        if (checked.label == label)
            return checked.message->text();
    }
    return {};
}

bool SalesOrderEntry::validate()
{
    bool valid = true;
    for (const Checked &checked : m_fields) {
        const QString text = checked.rule ? checked.rule(checked.field->text()) : QString();
        checked.message->setText(text);
        checked.message->setVisible(!text.isEmpty());
        valid = valid && text.isEmpty();
    }
    return valid;
}

void SalesOrderEntry::_resetForm()
{
    for (const Checked &checked : m_fields) {
        if (checked.label == QLatin1String("Date"))
            m_dateField->setDate(m_date);
        else
            checked.field->clear();
        checked.message->clear();
        checked.message->setVisible(false);
    }
}

void SalesOrderEntry::addRow()
{
    QList<QLineEdit *> line;
    for (int column = 0; column < lineHeadings.size(); ++column) {
        auto *cell = new QLineEdit;
        cell->setAccessibleName(QStringLiteral("%1 %2").arg(lineHeadings.at(column).simplified()).arg(m_lines.size() + 1));
        line.append(cell);
    }
    m_lines.append(line);
    rebuildLines();
    focusFirstFieldOfNewRow(line.first());
}

void SalesOrderEntry::removeRow(int index)
{
    if (index < 0 || index >= m_lines.size())
        return;
    for (QLineEdit *cell : m_lines.takeAt(index))
        cell->deleteLater();
    rebuildLines();
}

void SalesOrderEntry::rebuildLines()
{
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        if (QWidget *w = item->widget(); w && !qobject_cast<QLineEdit *>(w))
            w->deleteLater();
        delete item;
    }
    for (int column = 0; column < lineHeadings.size(); ++column)
        m_grid->addWidget(new QLabel(lineHeadings.at(column)), 0, column, Qt::AlignCenter);
    m_grid->addWidget(new QLabel(QStringLiteral("Action")), 0, int(lineHeadings.size()), Qt::AlignCenter);
    for (int index = 0; index < m_lines.size(); ++index) {
        for (int column = 0; column < lineHeadings.size(); ++column)
            m_grid->addWidget(m_lines.at(index).at(column), index + 1, column);
        auto *remove = new QPushButton;
        Icons::put(remove, Icons::remove, 14);
        remove->setAccessibleName(QStringLiteral("Remove line %1").arg(index + 1));
        QLineEdit *first = m_lines.at(index).first();
        connect(remove, &QPushButton::clicked, this, [this, first] {
            const QStringList buttons{QStringLiteral("Cancel"), QStringLiteral("Remove")};
            Alert *alert = openAlert(this, QStringLiteral("Confirmation"),
                                     QStringLiteral("Are you sure you want to remove this row?"), buttons);
            QPointer<SalesOrderEntry> self = this;
            QPointer<QLineEdit> cell = first;
            connect(alert, &Alert::finishedWith, this, [self, cell](const QString &answer) {
                if (!self || !cell || answer != QLatin1String("Remove"))
                    return;
                for (int i = 0; i < self->m_lines.size(); ++i) {
                    if (self->m_lines.at(i).first() == cell)
                        self->removeRow(i);
                }
            });
        });
        m_grid->addWidget(remove, index + 1, int(lineHeadings.size()));
    }
}

// Opens by its class name from the route table and the dashboard.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(SalesOrderEntry)
