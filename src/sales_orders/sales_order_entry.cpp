#include "sales_orders/sales_order_entry.h"

#include "platform/console.h"
#include "platform/date_picker_field.h"
#include "platform/icons.h"
#include "shell/entry_form.h"
#include "shell/line_table.h"
#include "shell/list_helpers.h"
#include "shell/navigation_actions.h"
#include "shell/text_formatters.h"
#include "shell/theme.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>


SalesOrderEntry::SalesOrderEntry(QWidget *parent)
    : EntryPage(parent)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    addTitleRow(column, EntryTitle{.text = QStringLiteral("Sales Order Entry"), .pointSize = 20, .iconsAtRight = true});

    const auto required = [](const QString &label, const QString &message) -> FieldCheck {
        return [label, message](const FormValues &values, FormMode) {
            return values.value(label).isEmpty() ? message : QString();
        };
    };
    const QString invoiceLabel = QStringLiteral("Invoice Number");
    const QString dateLabel = QStringLiteral("Date");
    auto *header = new EntryForm(
        {
            {.label = invoiceLabel, .check = required(invoiceLabel, QStringLiteral("* Enter Invoice Number"))},
            // Reset puts the day back to today rather than emptying it.
            {.label = dateLabel,
             .kind = FieldKind::Date,
             .check = required(dateLabel, QStringLiteral("* Enter Date")),
             .keptOnReset = true},
        },
        EntryFormOptions{.buttonRow = false});
    m_dateField = header->inputAs<DatePickerField>(dateLabel);
    m_dateField->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_dateField->setRange(QDate(2000, 1, 1), QDate(2100, 1, 1));
    m_dateField->setDate(m_date);
    column->addWidget(header);

    const QString codeLabel = QStringLiteral("Customer Code");
    const QString nameLabel = QStringLiteral("Customer Name/Company Name");
    const QString locationLabel = QStringLiteral("Loction");
    const QString mobileLabel = QStringLiteral("Mobile Number");
    auto *customer = new EntryForm(
        {
            {.label = codeLabel, .check = required(codeLabel, QStringLiteral("* Enter Customer Code"))},
            {.label = nameLabel,
             .formatters = formatters(FirstLetterFormatter()),
             .check = required(nameLabel, QStringLiteral("* Enter Customer Name/\nCompany Name"))},
            {.label = locationLabel,
             .formatters = formatters(FirstLetterFormatter()),
             .check = required(locationLabel, QStringLiteral("* Enter Location"))},
            {.label = mobileLabel,
             .formatters = formatters(NumericTextFormatter(), LengthLimitingTextFormatter(10)),
             .check = [mobileLabel](const FormValues &values, FormMode) {
                 return mobileMessage(values.value(mobileLabel));
             }},
        },
        EntryFormOptions{.buttonRow = false});
    column->addWidget(customer);

    auto *payment = new QComboBox;
    payment->setAccessibleName(QStringLiteral("Payment Type"));
    payment->addItems({QStringLiteral("Cash"), QStringLiteral("Online"), QStringLiteral("Credit")});
    payment->setCurrentIndex(-1);
    connect(payment, &QComboBox::currentTextChanged, this, [this](const QString &text) { m_paymentType = text; });
    column->addWidget(new QLabel(QStringLiteral("Payment Type")));
    column->addWidget(payment);

    addSectionHeading(column, QStringLiteral("Product Details"));
    auto *lines = new QWidget;
    m_grid = new QGridLayout(lines);
    column->addWidget(lines);
    auto *addButton = new QPushButton(QStringLiteral("Add Row"));
    Theme::styleRaised(addButton, Qt::darkGreen);
    connect(addButton, &QPushButton::clicked, this, &SalesOrderEntry::addRow);
    column->addWidget(addButton, 0, Qt::AlignLeft);

    // The totals, each digits only and at most as long as its amount can be.
    QList<EntryField> totalFields;
    for (const auto &[label, length, message] :
         QList<std::tuple<QString, int, QString>>{{QStringLiteral("Total Amount"), 10, QStringLiteral("* Enter Total Amount")},
                                                  {QStringLiteral("Discount %"), 10, QString()},
                                                  {QStringLiteral("Discount Amount"), 7, QString()},
                                                  {QStringLiteral("Tax Amount"), 10, QStringLiteral("* Enter Tax Amount")},
                                                  {QStringLiteral("Grand Total"), 10, QStringLiteral("* Enter Grant Total")}}) {
        totalFields.append({.label = label,
                            .formatters = formatters(NumericTextFormatter(), LengthLimitingTextFormatter(length)),
                            .check = message.isEmpty() ? FieldCheck{} : required(label, message)});
    }
    const QString submitText = QStringLiteral("Submit");
    const QString resetText = QStringLiteral("Reset");
    const QString cancelText = QStringLiteral("Cancel");
    auto *totals = new EntryForm(totalFields,
                                 EntryFormOptions{.buttons = {{submitText, Qt::darkGreen},
                                                              {resetText, Qt::blue},
                                                              {cancelText, QColor(0xE5, 0x39, 0x35)}}});
    column->addWidget(totals);
    column->addStretch();
    m_forms = {header, customer, totals};
    connect(totals->button(submitText), &QPushButton::clicked, this, [this] {
        validate();
        console(QStringLiteral("Successfull"));
    });
    connect(totals->button(resetText), &QPushButton::clicked, this, &SalesOrderEntry::_resetForm);
    connect(totals->button(cancelText), &QPushButton::clicked, this, [this] {
        console(QStringLiteral("Form cancelled!"));
        openHome(this);
    });

    addRow();
    finishPage(body, route);
}

QString SalesOrderEntry::mobileMessage(const QString &mobile)
{
    if (mobile.isEmpty())
        return QStringLiteral("* Enter Mobile Number");
    return mobile.size() < 10 ? QStringLiteral("* Mobile Number should be 10 digits") : QString();
}

QLineEdit *SalesOrderEntry::field(const QString &label) const
{
    for (EntryForm *form : m_forms) {
        if (auto *edit = form->inputAs<QLineEdit>(label))
            return edit;
    }
    return nullptr;
}

QString SalesOrderEntry::message(const QString &label) const
{
    for (EntryForm *form : m_forms) {
        if (form->input(label))
            return form->message(label);
    }
    return {};
}

bool SalesOrderEntry::validate()
{
    bool valid = true;
    for (EntryForm *form : m_forms)
        valid = form->runChecks() && valid;
    return valid;
}

void SalesOrderEntry::_resetForm()
{
    for (EntryForm *form : m_forms)
        form->reset();
    m_dateField->setDate(m_date);
    m_forms.first()->showMessage(QStringLiteral("Date"), QString());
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

QCoro::Task<> SalesOrderEntry::askRemove(QPointer<QLineEdit> firstCell)
{
    QPointer<SalesOrderEntry> self = this;
    const bool remove = co_await LineQuestions::askRemoveRow(this);
    // The line is found again by its first cell: lines above it may have gone meanwhile.
    if (!remove || !self || !firstCell)
        co_return;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (m_lines.at(i).first() == firstCell)
            removeRow(i);
    }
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
        connect(remove, &QPushButton::clicked, this, [this, first] { askRemove(first); });
        m_grid->addWidget(remove, index + 1, int(lineHeadings.size()));
    }
}

// Opens by its class name from the route table and the dashboard.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(SalesOrderEntry)
