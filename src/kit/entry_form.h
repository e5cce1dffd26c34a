#pragma once

#include "kit/form_buttons.h"
#include "kit/list_helpers.h"
#include "records/record_type.h"
#include "kit/text_formatters.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class MultiLineShaper;
class QLabel;
class QPushButton;

// What a form holds, by field label: the text of a line, the choice of a drop-down ("" while its placeholder
// shows), the day of a date field as shown, the digits of a mobile number. A label the form lacks reads "".
class FormValues
{
public:
    FormValues() = default;
    FormValues(std::initializer_list<std::pair<QString, QString>> values);

    QString value(const QString &label) const { return m_values.value(label); }
    void set(const QString &label, const QString &value) { m_values.insert(label, value); }

private:
    QHash<QString, QString> m_values;
};

// A form's mode, where its checks differ by mode (the sales order's "Without Order Number"): the screen's own enum
// as a number, 0 for a form with one mode.
using FormMode = int;

// A field's check: the message under the field, "" when it passes. It sees the whole form, so a check can compare
// fields, and it must not touch widgets: checks are table-tested as plain functions.
using FieldCheck = std::function<QString(const FormValues &, FormMode)>;

using Formatters = std::vector<std::shared_ptr<const TextInputFormatter>>;
template<typename... F>
Formatters formatters(F... each)
{
    return Formatters{std::make_shared<const F>(std::move(each))...};
}

enum class FieldKind {
    Line,      // QLineEdit
    MultiLine, // QPlainTextEdit of two lines (addresses); its formatters run on each change, caret at the end
    DropDown,  // QComboBox of the choices
    Date,      // DatePickerField
    Mobile,    // QLineEdit after "+91", digits only, 10 at most unless the field brings its own formatters
    TypeAhead, // TypeAheadField: the screen gives the suggestions
    Blank,     // an empty place the size of a field, holding its room in the line; no input, no value, no label
};

// One field of an entry form. Written with designated initializers:
//   {.label = "GSTIN", .formatters = formatters(UpperCaseTextFormatter()), .check = gstinCheck}
struct EntryField
{
    QString label{}; // shown above the input and set as its accessibleName
    // The key of the record the field holds (RecordKeys): read() and show() move a record through the form by it.
    QString key{};
    FieldKind kind = FieldKind::Line;
    Formatters formatters{};
    FieldCheck check{}; // none: runChecks() leaves the field's message as the screen set it
    QStringList choices{}; // of a drop-down
    // Shown while the field is empty; a drop-down with one shows it while nothing is chosen (the value is then ""),
    // one without shows its first choice.
    QString placeholder{};
    bool caption = true;      // false: no label text above the input (it still has its accessibleName)
    bool readOnly = false;    // a code the screen derives
    bool keptOnReset = false; // reset() leaves its value and its message
    int width = 0;            // of the field's cell; 0: the form's field width
};

struct EntryFormButton
{
    QString text{};
    QColor colour{};
};

struct EntryFormOptions
{
    // The row under the fields: the main button, RESET and (unless left out) CANCEL, as formButtonRow makes it ...
    QString mainText = QStringLiteral("SUBMIT");
    bool withCancel = true;
    // ... or, when given, these buttons in their order instead (the small masters' "Submit", "View", "Reset").
    QList<EntryFormButton> buttons{};
    // false: no row at all, for a screen that puts its own buttons under what follows the fields (the sales
    // entry's tables); the button accessors then answer nullptr.
    bool buttonRow = true;
    int fieldWidth = 280;
};

// An entry form built from its field declarations: each field a cell of caption, input and the red message under
// it (hidden while empty), the cells flowing in lines as wide as the form (they wrap to further lines when the
// window is narrow), and the button row below. The form connects no button: the screen does, so that SUBMIT runs
// its save and RESET may ask first.
class EntryForm : public QWidget
{
    Q_OBJECT
public:
    explicit EntryForm(QList<EntryField> fields, EntryFormOptions options = {}, QWidget *parent = nullptr);

    QString value(const QString &label) const;
    void setValue(const QString &label, const QString &value);
    FormValues values() const;

    void setMode(FormMode mode) { m_mode = mode; }
    FormMode mode() const { return m_mode; }

    // The label of the field holding the record key; a null text when no field names it.
    QString labelOf(const QString &key) const;

    // The record the form holds: every member of `fields` whose key a field names takes that field's value; the
    // others keep what `base` has (what the form does not show: a date, a total).
    template <typename Record>
    Record read(const RecordFields<Record> &fields, Record base = {}) const
    {
        for (const RecordField<Record> &field : fields) {
            const QString label = labelOf(field.key);
            if (!label.isNull())
                base.*field.member = value(label);
        }
        return base;
    }
    // Shows the record in the fields that name its keys. A field that already shows its value is left alone (its
    // change handlers don't run again).
    template <typename Record>
    void show(const Record &record, const RecordFields<Record> &fields)
    {
        for (const RecordField<Record> &field : fields)
            showKeyed(field.key, record.*field.member);
    }
    // Puts the data server row's texts of `keys` into the fields that name them (each set, as a pick of the user's
    // would); with no row, empties them.
    void showRow(const std::optional<Row> &row, const QStringList &keys);

    // The message shown under the field; "" when none shows.
    QString message(const QString &label) const;
    void showMessage(const QString &label, const QString &text);

    // Every field's check on the form's values and mode, each message shown under its field at once; true when
    // all passed.
    bool runChecks();
    // Empties every field not kept on reset (a drop-down goes back to its first choice or its placeholder) and
    // hides their messages.
    void reset();

    // The field's input (QLineEdit, QPlainTextEdit, QComboBox, DatePickerField, TypeAheadField), for the screen's
    // own handlers; nullptr for an unknown label.
    QWidget *input(const QString &label) const;
    template<typename T>
    T *inputAs(const QString &label) const
    {
        return qobject_cast<T *>(input(label));
    }
    // The cell holding caption, input and message.
    QWidget *cell(const QString &label) const;
    // Places a widget under the fields and above the button row (an order's item table and its error line), under
    // the ones placed before it.
    void insertAboveButtons(QWidget *widget);
    QStringList labels() const;

    QPushButton *mainButton() const { return m_buttons.main; }
    QPushButton *resetButton() const { return m_buttons.reset; }
    QPushButton *cancelButton() const { return m_buttons.cancel; }
    // A button of the row by its text; nullptr when the row has none.
    QPushButton *button(const QString &text) const;

private:
    struct Field
    {
        EntryField declared;
        QWidget *input = nullptr;
        QWidget *cell = nullptr;
        QLabel *message = nullptr;
    };

    const Field *find(const QString &label) const;
    void showKeyed(const QString &key, const QString &value);
    QWidget *createInput(const EntryField &declared);

    QList<Field> m_fields;
    int m_insertAt = 1; // in the form's column, after the fields
    FormMode m_mode = 0;
    FormButtons m_buttons;
    QList<QPushButton *> m_rowButtons;
    QHash<QWidget *, MultiLineShaper *> m_shapers; // of the multi-line fields
};
