/*
 * Builds the sales order form in one column: invoice and date, customer, payment type, the product
 * lines, then the totals with their buttons. Three separate forms share the work, so field(),
 * message(), validate() and _resetForm() go through m_forms, while the product lines live in a
 * line table of their own. A cell edit comes back from the table as a signal and is written into
 * its line; a remove press goes through a question in askRemove before removeRow takes the line
 * out.
 */
#include "sales_orders/sales_order_entry.h"

#include "platform/console.h"
#include "platform/date_picker_field.h"
#include "platform/icons.h"
#include "kit/entry_form.h"
#include "kit/line_table.h"
#include "shell/navigation_actions.h"
#include "platform/screen_task.h"
#include "kit/text_formatters.h"
#include "shell/theme.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>
#include <utility>


SalesOrderEntry::SalesOrderEntry(QWidget *parent)
    : EntryPage(parent)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    addTitleRow(column, EntryTitle{.text = QStringLiteral("Sales Order Entry"), .pointSize = 20, .iconsAtRight = true});

    // Makes a check that fails on an empty field, the same in any form mode. Label and message are
    // captured by value because the check runs long after the constructor's local strings are
    // gone.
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
    // Kept as a member because _resetForm has to set the day again.
    m_dateField = header->inputAs<DatePickerField>(dateLabel);
    m_dateField->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_dateField->setRange(QDate(2000, 1, 1), QDate(2100, 1, 1));
    // m_date is read from the clock once, when the page is created; this first fill and Reset both
    // use that same day.
    m_dateField->setDate(m_date);
    column->addWidget(header);

    // These texts are more than captions: the checks read their values by them, and field() and
    // message() find a field by them, so a caller must pass the exact same text.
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
    // Filling an empty combo box selects its first entry, so the selection is taken back to leave
    // no payment type chosen.
    payment->setCurrentIndex(-1);
    // Connected after the filling and clearing above, so neither of them reaches m_paymentType,
    // which stays unset until the user picks an entry.
    connect(payment, &QComboBox::currentTextChanged, this, [this](const QString &text) { m_paymentType = text; });
    column->addWidget(new QLabel(QStringLiteral("Payment Type")));
    column->addWidget(payment);

    // Nine typed cells a line, without checks or formatters, and the line's remove icon.
    static const QList<std::pair<QString, int>> cells{{QStringLiteral("itemGroup"), 150}, {QStringLiteral("itemName"), 150},
                                                      {QStringLiteral("qty"), 150},       {QStringLiteral("totalQty"), 140},
                                                      {QStringLiteral("rate"), 140},      {QStringLiteral("amount"), 140},
                                                      {QStringLiteral("gst"), 140},       {QStringLiteral("taxAmount"), 150},
                                                      {QStringLiteral("total"), 150}};
    QList<LineColumn> lineColumns;
    // Headings and cells are paired by position: a cell added to the list needs its heading at the
    // same place in lineHeadings, or at() runs past the end.
    for (int cell = 0; cell < int(cells.size()); ++cell)
        lineColumns << LineColumn::edited(lineHeadings.at(cell), cells.at(cell).first, cells.at(cell).second, {});
    // The action column goes last, at index 9, so the text cells keep indexes 0 to 8, the same as
    // their headings.
    lineColumns << LineColumn::actionColumn(QStringLiteral("Action"),
                                            {CellAction{Icons::remove, LineTable::removeAction, Qt::red, true, {}}}, 80);
    m_lines = new LineTable(lineColumns, this);
    connect(m_lines, &LineTable::cellEdited, this, [this](int line, int cell, const QString &text) {
        // Works on a copy of the line, changes the one cell and hands the whole line back through
        // setLine.
        LineTable::Line edited = m_lines->lines().at(line);
        edited[cell] = text;
        m_lines->setLine(line, edited);
    });
    connect(m_lines, &LineTable::actionPressed, this, [this](int line, const QString &action) {
        // The returned task is dropped on purpose: a QCoro task starts at once and carries on
        // without its handle, so this handler returns while the question is still open.
        if (action == LineTable::removeAction)
            askRemove(line);
    });
    m_linesView = addLineTable(column, m_lines, QStringLiteral("Product Details"));
    auto *addButton = new QPushButton(QStringLiteral("Add Row"));
    Theme::styleRaised(addButton, Qt::darkGreen);
    connect(addButton, &QPushButton::clicked, this, &SalesOrderEntry::addRow);
    column->addWidget(addButton, 0, Qt::AlignLeft);

    // The totals, each digits only and at most as long as its amount can be.
    QList<EntryField> totalFields;
    // An empty message marks a field that may stay empty: "Discount %" gets no check at all, while
    // "Tax Amount" gets the required check with its message. The number is the most characters the
    // field takes.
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
    // The button texts are also the keys by which button() finds the buttons below, so both uses
    // share one string.
    const QString submitText = QStringLiteral("Submit");
    const QString resetText = QStringLiteral("Reset");
    const QString cancelText = QStringLiteral("Cancel");
    auto *totals = new EntryForm(totalFields,
                                 EntryFormOptions{.buttons = {{submitText, Qt::darkGreen},
                                                              {resetText, Qt::blue},
                                                              {cancelText, QColor(0xE5, 0x39, 0x35)}}});
    column->addWidget(totals);
    column->addStretch();
    // The header form must stay first, because _resetForm clears the date message on
    // m_forms.first().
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

    // Opens the form with one empty line. It needs both m_lines and m_linesView, so it has to come
    // after the table is built.
    addRow();
    finishPage(body, route);
}

QString SalesOrderEntry::mobileMessage(const QString &mobile)
{
    if (mobile.isEmpty())
        return QStringLiteral("* Enter Mobile Number");
    // Only too few digits are tested, since the field's formatter already stops typing at 10: nine
    // digits give the message, ten give "".
    return mobile.size() < 10 ? QStringLiteral("* Mobile Number should be 10 digits") : QString();
}

// Returns the line edit of the first form that has one under this label, or null when none does,
// so callers must test the result.
QLineEdit *SalesOrderEntry::field(const QString &label) const
{
    for (EntryForm *form : m_forms) {
        if (auto *edit = form->inputAs<QLineEdit>(label))
            return edit;
    }
    return nullptr;
}

// The input is looked up first to find the form that owns the label. A label that no form has
// gives "", the same as a field that passes.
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
    // runChecks() stands before && so that it runs for each form even after one has failed. The
    // other way round, a failure in the header would skip the customer and totals checks and leave
    // their messages unshown.
    for (EntryForm *form : m_forms)
        valid = form->runChecks() && valid;
    return valid;
}

void SalesOrderEntry::_resetForm()
{
    for (EntryForm *form : m_forms)
        form->reset();
    // The date field is marked keptOnReset, so the loop above does not empty it and its day is set
    // here by hand; the empty message then replaces any error under it.
    m_dateField->setDate(m_date);
    m_forms.first()->showMessage(QStringLiteral("Date"), QString());
}

int SalesOrderEntry::lineCount() const
{
    return m_lines->rowCount();
}

QString SalesOrderEntry::lineText(int line, int column) const
{
    return m_lines->text(line, column);
}

void SalesOrderEntry::addRow()
{
    m_lines->appendLine(m_lines->emptyLine());
    m_linesView->focusCell(m_lines->rowCount() - 1, 0);
}

// Removes without asking; the question belongs to askRemove. No empty line is put in its place, so
// the table can end up with no lines.
void SalesOrderEntry::removeRow(int index)
{
    m_lines->removeLineAt(index);
}

QCoro::Task<> SalesOrderEntry::askRemove(int line)
{
    // The line is followed through the question: lines above it may go meanwhile.
    const QPersistentModelIndex asked(m_lines->index(line, 0));
    const bool remove = co_await whileOpen(this, LineQuestions::askRemoveRow(this));
    if (remove && asked.isValid())
        removeRow(asked.row());
}

// Opens by its class name from the route table and the dashboard.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(SalesOrderEntry)
