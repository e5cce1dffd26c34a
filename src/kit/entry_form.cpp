#include "kit/entry_form.h"

#include "platform/field_width.h"

#include "platform/date_picker_field.h"
#include "platform/type_ahead_field.h"
#include "kit/flow_layout.h"
#include "shell/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

// Runs a multi-line field's formatters on each change the user makes. A text set through the form (setValue,
// reset) is taken as given, as attachFormatters does for a line.
class MultiLineShaper : public QObject
{
public:
    MultiLineShaper(QPlainTextEdit *edit, Formatters formatters)
        : QObject(edit)
        , m_edit(edit)
        , m_formatters(std::move(formatters))
    {
        connect(edit, &QPlainTextEdit::textChanged, this, &MultiLineShaper::shape);
    }

    void setGiven(const QString &text)
    {
        m_given = true;
        m_edit->setPlainText(text);
        m_given = false;
        m_last = text;
    }

private:
    void shape()
    {
        const QString text = m_edit->toPlainText();
        if (m_given || text == m_last)
            return;
        TextEditValue value = TextEditValue::caretAtEnd(text);
        const TextEditValue old = TextEditValue::caretAtEnd(m_last);
        for (const auto &formatter : m_formatters)
            value = formatter->formatEditUpdate(old, value);
        m_last = value.text;
        if (value.text == text)
            return;
        {
            const QSignalBlocker blocker(m_edit);
            m_edit->setPlainText(value.text);
            m_edit->moveCursor(QTextCursor::End);
        }
        // The blocked change still has to reach the screen's own handlers, with the shaped text.
        Q_EMIT m_edit->textChanged();
    }

    QPlainTextEdit *m_edit;
    Formatters m_formatters;
    QString m_last;
    bool m_given = false;
};

namespace {

QWidget *withPrefix(const QString &prefix, QWidget *input)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(prefix));
    row->addWidget(input, 1);
    return box;
}

// The width of a field's cell: as declared, never too narrow for its input (a date field shows its whole day and
// its placeholder, a drop-down its longest choice beside its arrow), and as wide as its caption when that is at most
// a fifth wider (a longer one wraps), so that a caption a little too long keeps the line of fields one line high.
int cellWidth(int declared, QLabel *caption, QWidget *input)
{
    input->ensurePolished();
    caption->ensurePolished();
    const int captionWidth = caption->fontMetrics().horizontalAdvance(caption->text()) + 2 * caption->margin() + 1;
    // The least the input is laid out at: its own hint, or the minimum it was given where that is wider (the
    // cell is of fixed width, so an input wider than it would be drawn cut at its edge).
    int width = std::max({declared, input->minimumSizeHint().width(), input->minimumWidth()});
    if (captionWidth > width && captionWidth * 5 <= width * 6)
        width = captionWidth;
    return width;
}

} // namespace

FormValues::FormValues(std::initializer_list<std::pair<QString, QString>> values)
{
    for (const auto &[label, value] : values)
        m_values.insert(label, value);
}

EntryForm::EntryForm(QList<EntryField> fields, EntryFormOptions options, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *fieldsBox = new QWidget;
    auto *flow = new FlowLayout(fieldsBox);
    column->addWidget(fieldsBox);

    for (EntryField &declared : fields) {
        if (declared.kind == FieldKind::Blank) {
            auto *place = new QWidget;
            place->setFixedWidth(declared.width > 0 ? declared.width : options.fieldWidth);
            flow->addWidget(place);
            continue;
        }
        Field field;
        field.input = createInput(declared);
        field.input->setAccessibleName(declared.label);
        field.cell = new QWidget;
        auto *caption = new QLabel(declared.label);
        Theme::setBold(caption);
        // A caption longer than its cell goes on over a second line rather than being cut.
        caption->setWordWrap(true);
        field.cell->setFixedWidth(cellWidth(declared.width > 0 ? declared.width : options.fieldWidth, caption, field.input));
        auto *cellColumn = new QVBoxLayout(field.cell);
        cellColumn->setContentsMargins(0, 0, 0, 0);
        cellColumn->setSpacing(2);
        // Hidden only once it is inside the cell (a parentless label made visible would open as a window of its
        // own); a caption shown is left to show with its cell, as showing it now would polish it before the page is.
        cellColumn->addWidget(caption);
        if (!declared.caption) {
            // Its room is kept: the field stands level with the captioned fields beside it, and is read among them.
            QSizePolicy room = caption->sizePolicy();
            room.setRetainSizeWhenHidden(true);
            caption->setSizePolicy(room);
            caption->hide();
        }
        cellColumn->addWidget(declared.kind == FieldKind::Mobile ? withPrefix(QStringLiteral("+91"), field.input)
                                                                 : field.input);
        field.message = new QLabel;
        Theme::styleError(field.message);
        field.message->setWordWrap(true);
        field.message->setVisible(false);
        cellColumn->addWidget(field.message);
        cellColumn->addStretch();
        flow->addWidget(field.cell);
        field.declared = std::move(declared);
        m_fields.append(std::move(field));
    }

    if (!options.buttonRow)
        return;
    if (options.buttons.isEmpty()) {
        m_buttons = formButtonRow(options.mainText, options.withCancel);
        m_rowButtons << m_buttons.main << m_buttons.reset;
        if (m_buttons.cancel)
            m_rowButtons << m_buttons.cancel;
    } else {
        m_buttons.row = new QHBoxLayout;
        m_buttons.row->addStretch();
        for (const EntryFormButton &declared : options.buttons) {
            auto *button = new QPushButton(declared.text);
            Theme::styleRaised(button, declared.colour);
            m_buttons.row->addWidget(button);
            m_rowButtons << button;
        }
        m_buttons.row->addStretch();
    }
    column->addLayout(m_buttons.row);
}

QWidget *EntryForm::createInput(const EntryField &declared)
{
    switch (declared.kind) {
    case FieldKind::MultiLine: {
        auto *edit = new QPlainTextEdit;
        edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 2 + 16);
        // Tab goes on to the next field, as from every other field; an address has no use for tab characters.
        edit->setTabChangesFocus(true);
        edit->setReadOnly(declared.readOnly);
        m_shapers.insert(edit, new MultiLineShaper(edit, declared.formatters));
        return edit;
    }
    case FieldKind::DropDown: {
        auto *box = new QComboBox;
        box->addItems(declared.choices);
        if (!declared.placeholder.isEmpty()) {
            box->setPlaceholderText(declared.placeholder);
            box->setCurrentIndex(-1);
        }
        // Never narrower than its longest choice or its placeholder: a form cell may be squeezed to its minimum.
        int widest = FieldWidth::showing(box, declared.placeholder);
        for (const QString &choice : declared.choices)
            widest = std::max(widest, FieldWidth::showing(box, choice));
        box->setMinimumWidth(widest);
        return box;
    }
    case FieldKind::Date:
        return new DatePickerField(declared.label);
    case FieldKind::Line:
    case FieldKind::Mobile:
    case FieldKind::TypeAhead:
    case FieldKind::Blank:
        break;
    }
    QLineEdit *edit = declared.kind == FieldKind::TypeAhead ? new TypeAheadField(declared.label) : new QLineEdit;
    edit->setReadOnly(declared.readOnly);
    edit->setPlaceholderText(declared.placeholder);
    if (declared.kind == FieldKind::Mobile) {
        edit->setInputMethodHints(Qt::ImhDigitsOnly);
        if (declared.formatters.empty()) {
            attachFormatters(edit, NumericTextFormatter(), LengthLimitingTextFormatter(10));
            return edit;
        }
    }
    if (!declared.formatters.empty())
        attachFormatters(edit, declared.formatters);
    return edit;
}

const EntryForm::Field *EntryForm::find(const QString &label) const
{
    for (const Field &field : m_fields) {
        if (field.declared.label == label)
            return &field;
    }
    return nullptr;
}

QString EntryForm::value(const QString &label) const
{
    const Field *field = find(label);
    if (!field)
        return {};
    if (auto *edit = qobject_cast<QPlainTextEdit *>(field->input))
        return edit->toPlainText();
    if (auto *box = qobject_cast<QComboBox *>(field->input))
        return box->currentIndex() < 0 ? QString() : box->currentText();
    if (auto *edit = qobject_cast<QLineEdit *>(field->input))
        return edit->text();
    return {};
}

void EntryForm::setValue(const QString &label, const QString &value)
{
    const Field *field = find(label);
    if (!field)
        return;
    if (auto *edit = qobject_cast<QPlainTextEdit *>(field->input)) {
        m_shapers.value(edit)->setGiven(value);
    } else if (auto *box = qobject_cast<QComboBox *>(field->input)) {
        box->setCurrentIndex(box->findText(value));
    } else if (auto *edit = qobject_cast<QLineEdit *>(field->input)) {
        edit->setText(value);
    }
}

QString EntryForm::labelOf(const QString &key) const
{
    if (key.isEmpty())
        return {};
    for (const Field &field : m_fields) {
        if (field.declared.key == key)
            return field.declared.label;
    }
    return {};
}

void EntryForm::showKeyed(const QString &key, const QString &value)
{
    const QString label = labelOf(key);
    if (!label.isNull() && this->value(label) != value)
        setValue(label, value);
}

void EntryForm::showRow(const std::optional<Row> &row, const QStringList &keys)
{
    for (const QString &key : keys) {
        const QString label = labelOf(key);
        if (!label.isNull())
            setValue(label, row ? rowText(*row, key) : QString());
    }
}

FormValues EntryForm::values() const
{
    FormValues values;
    for (const Field &field : m_fields)
        values.set(field.declared.label, value(field.declared.label));
    return values;
}

QString EntryForm::message(const QString &label) const
{
    const Field *field = find(label);
    if (!field || field->message->isHidden())
        return {};
    return field->message->text();
}

void EntryForm::showMessage(const QString &label, const QString &text)
{
    if (const Field *field = find(label)) {
        field->message->setText(text);
        field->message->setVisible(!text.isEmpty());
    }
}

bool EntryForm::runChecks()
{
    const FormValues current = values();
    bool passed = true;
    for (const Field &field : m_fields) {
        if (!field.declared.check)
            continue;
        const QString text = field.declared.check(current, m_mode);
        showMessage(field.declared.label, text);
        passed = passed && text.isEmpty();
    }
    return passed;
}

void EntryForm::reset()
{
    for (const Field &field : m_fields) {
        if (field.declared.keptOnReset)
            continue;
        if (auto *box = qobject_cast<QComboBox *>(field.input))
            box->setCurrentIndex(field.declared.placeholder.isEmpty() && box->count() > 0 ? 0 : -1);
        else if (auto *date = qobject_cast<DatePickerField *>(field.input)) {
            date->clearDate();
            date->clear();
        } else
            setValue(field.declared.label, QString());
        showMessage(field.declared.label, QString());
    }
}

QWidget *EntryForm::input(const QString &label) const
{
    const Field *field = find(label);
    return field ? field->input : nullptr;
}

QWidget *EntryForm::cell(const QString &label) const
{
    const Field *field = find(label);
    return field ? field->cell : nullptr;
}

void EntryForm::insertAboveButtons(QWidget *widget)
{
    if (auto *column = qobject_cast<QVBoxLayout *>(layout()))
        column->insertWidget(m_insertAt++, widget);
}

QStringList EntryForm::labels() const
{
    QStringList labels;
    for (const Field &field : m_fields)
        labels << field.declared.label;
    return labels;
}

QPushButton *EntryForm::button(const QString &text) const
{
    for (QPushButton *button : m_rowButtons) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}
