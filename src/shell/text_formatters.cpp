#include "shell/text_formatters.h"

#include <QLineEdit>
#include <QPointer>

TextEditValue UpperCaseTextFormatter::formatEditUpdate(const TextEditValue &, const TextEditValue &newValue) const
{
    return {newValue.text.toUpper(), newValue.selectionStart, newValue.selectionEnd};
}

TextEditValue CapitalizeInputFormatter::formatEditUpdate(const TextEditValue &, const TextEditValue &newValue) const
{
    // Only the blank separates words, so runs of blanks keep their length.
    QStringList words = newValue.text.split(QLatin1Char(' '));
    for (QString &word : words) {
        if (!word.isEmpty())
            word = capitalizeFirstLetter(word);
    }
    return {words.join(QLatin1Char(' ')), newValue.selectionStart, newValue.selectionEnd};
}

TextEditValue NumericTextFormatter::formatEditUpdate(const TextEditValue &, const TextEditValue &newValue) const
{
    QString digits;
    for (QChar c : newValue.text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return TextEditValue::caretAtEnd(digits);
}

TextEditValue NoBackspaceDeleteFormatter::formatEditUpdate(const TextEditValue &oldValue,
                                                           const TextEditValue &newValue) const
{
    return newValue.text.size() < oldValue.text.size() ? oldValue : newValue;
}

TextEditValue LengthLimitingTextFormatter::formatEditUpdate(const TextEditValue &oldValue,
                                                            const TextEditValue &newValue) const
{
    if (newValue.text.size() <= m_maxLength)
        return newValue;
    // A paste that overflows keeps the old text if that already fits, otherwise it is cut.
    if (oldValue.text.size() <= m_maxLength)
        return oldValue;
    return TextEditValue::caretAtEnd(newValue.text.left(m_maxLength));
}

QString capitalizeFirstLetter(const QString &text)
{
    if (text.isEmpty())
        return text;
    // toUpper() on the first code point may give more than one character ("ß" -> "SS"): keep them all.
    const int firstLength = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(firstLength).toUpper() + text.mid(firstLength);
}

namespace {
TextEditValue valueOf(const QLineEdit *field)
{
    if (field->hasSelectedText()) {
        const int start = field->selectionStart();
        return {field->text(), start, start + int(field->selectedText().size())};
    }
    return {field->text(), field->cursorPosition(), field->cursorPosition()};
}

void apply(QLineEdit *field, const TextEditValue &value)
{
    field->setText(value.text);
    if (value.selectionStart != value.selectionEnd)
        field->setSelection(value.selectionStart, value.selectionEnd - value.selectionStart);
    else
        field->setCursorPosition(value.selectionStart);
}
} // namespace

void attachFormatters(QLineEdit *field, std::vector<std::shared_ptr<const TextInputFormatter>> formatters)
{
    // The value before an edit is what the field last showed; programmatic setText() moves it too.
    auto last = std::make_shared<TextEditValue>(valueOf(field));
    auto applying = std::make_shared<bool>(false);
    QObject::connect(field, &QLineEdit::cursorPositionChanged, field, [field, last, applying](int, int) {
        if (!*applying && field->text() == last->text)
            *last = valueOf(field);
    });
    QObject::connect(field, &QLineEdit::selectionChanged, field, [field, last, applying]() {
        if (!*applying && field->text() == last->text)
            *last = valueOf(field);
    });
    // textEdited comes only from the user's edits (and before textChanged).
    QObject::connect(field, &QLineEdit::textEdited, field,
                     [field, last, applying, formatters = std::move(formatters)](const QString &) {
                         TextEditValue value = valueOf(field);
                         for (const auto &formatter : formatters)
                             value = formatter->formatEditUpdate(*last, value);
                         *applying = true;
                         if (value != valueOf(field))
                             apply(field, value);
                         *applying = false;
                         *last = value;
                     });
    QObject::connect(field, &QLineEdit::textChanged, field, [field, last, applying](const QString &text) {
        // A change made by the program (setText, clear) becomes the new starting point.
        if (!*applying && text != last->text)
            *last = valueOf(field);
    });
}
