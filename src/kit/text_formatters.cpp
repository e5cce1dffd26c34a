#include "kit/text_formatters.h"

#include <QRegularExpression>

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

TextEditValue UpperCaseTextFormatter::formatEditUpdate(const TextEditValue &, const TextEditValue &newValue) const
{
    return {newValue.text.toUpper(), newValue.selectionStart, newValue.selectionEnd};
}

TextEditValue FirstLetterFormatter::formatEditUpdate(const TextEditValue &, const TextEditValue &newValue) const
{
    const QString capital = capitalizeFirstLetter(newValue.text);
    if (capital == newValue.text)
        return newValue;
    return TextEditValue::caretAtEnd(capital);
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

TextEditValue NoDigitsFormatter::formatEditUpdate(const TextEditValue &, const TextEditValue &newValue) const
{
    QString kept;
    int start = newValue.selectionStart;
    int end = newValue.selectionEnd;
    for (int i = 0; i < newValue.text.size(); ++i) {
        const QChar c = newValue.text.at(i);
        if (c.isDigit()) {
            if (i < newValue.selectionStart)
                --start;
            if (i < newValue.selectionEnd)
                --end;
        } else {
            kept.append(c);
        }
    }
    return {kept, start, end};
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

bool isDecimalText(const QString &text, bool pointAllowed)
{
    bool point = false;
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            continue;
        if (c == QLatin1Char('.') && pointAllowed && !point) {
            point = true;
            continue;
        }
        return false;
    }
    return true;
}

TextEditValue DecimalTextFormatter::formatEditUpdate(const TextEditValue &oldValue, const TextEditValue &newValue) const
{
    return isDecimalText(newValue.text) ? newValue : oldValue;
}

TextEditValue LeadingDecimalFormatter::formatEditUpdate(const TextEditValue &oldValue, const TextEditValue &newValue) const
{
    const QString &text = newValue.text;
    qsizetype kept = 0;
    bool point = false;
    for (; kept < text.size(); ++kept) {
        const QChar c = text.at(kept);
        if (c == QLatin1Char('.') && !point)
            point = true;
        else if (!c.isDigit())
            break;
    }
    if (kept == text.size())
        return newValue;
    if (text.at(kept) == QLatin1Char('.'))
        return oldValue;
    return TextEditValue::caretAtEnd(text.left(kept));
}

TextEditValue AmountOrEmptyFormatter::formatEditUpdate(const TextEditValue &, const TextEditValue &newValue) const
{
    return isDecimalText(newValue.text, m_form == Form::Decimal) ? newValue : TextEditValue::caretAtEnd(QString());
}

TextEditValue LettersOnlyFormatter::formatEditUpdate(const TextEditValue &, const TextEditValue &newValue) const
{
    QString letters;
    for (QChar c : newValue.text) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            letters.append(c);
        else if (c == QLatin1Char(' ') && m_blanks == Blanks::BetweenWords && !letters.isEmpty()
                 && !letters.endsWith(QLatin1Char(' ')))
            letters.append(c);
    }
    if (letters == newValue.text)
        return newValue;
    return TextEditValue::caretAtEnd(letters);
}

TextEditValue AllowPatternFormatter::formatEditUpdate(const TextEditValue &, const TextEditValue &newValue) const
{
    const QRegularExpression pattern(m_pattern);
    QString kept;
    for (auto match = pattern.globalMatch(newValue.text); match.hasNext();)
        kept += match.next().captured(0);
    if (kept == newValue.text)
        return newValue;
    return TextEditValue::caretAtEnd(kept);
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

// Shapes the user's edits before the field takes them, so textChanged() and textEdited() are emitted once, with
// the shaped text. (Reshaping from a textEdited() handler made the field emit textChanged() twice: the shaped text
// first, then the text as typed, and a handler reading the signal's argument kept the refused text.)
class FormattingValidator : public QValidator
{
public:
    FormattingValidator(QLineEdit *field, std::vector<std::shared_ptr<const TextInputFormatter>> formatters,
                        std::shared_ptr<TextEditValue> last, std::shared_ptr<int> userInput)
        : QValidator(field)
        , m_field(field)
        , m_formatters(std::move(formatters))
        , m_last(std::move(last))
        , m_userInput(std::move(userInput))
    {
    }

    State validate(QString &input, int &pos) const override
    {
        // Text the program set (setText resets the modified flag) is taken as given; so is a field the program
        // emptied (clear(), how a form is reset). A field the user empties is an edit like any other.
        if (!m_field->isModified() || input == m_last->text)
            return Acceptable;
        if (input.isEmpty() && *m_userInput == 0)
            return Acceptable;
        TextEditValue value{input, int(pos), int(pos)};
        for (const auto &formatter : m_formatters)
            value = formatter->formatEditUpdate(*m_last, value);
        // A refused edit (the formatter gave back the value before it) is undone by the field itself, without any
        // change signal. Retyping a selection as itself is an edit: the caret moves on.
        if (value == *m_last)
            return Invalid;
        input = value.text;
        pos = qBound(0, value.selectionEnd, int(input.size()));
        return Acceptable;
    }

private:
    QLineEdit *m_field;
    std::vector<std::shared_ptr<const TextInputFormatter>> m_formatters;
    std::shared_ptr<TextEditValue> m_last;
    std::shared_ptr<int> m_userInput;
};

// Counts the user's input being handled by the field (keys, input method, drops): an edit made meanwhile is the
// user's. The field handles the event inside the count; the application still passes a key it did not accept on
// to the field's parents.
class UserInputWatch : public QObject
{
public:
    UserInputWatch(QLineEdit *field, std::shared_ptr<int> depth) : QObject(field), m_depth(std::move(depth)) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::Drop: {
            ++*m_depth;
            watched->event(event);
            --*m_depth;
            return true;
        }
        default:
            return false;
        }
    }

private:
    std::shared_ptr<int> m_depth;
};
} // namespace

void attachFormatters(QLineEdit *field, std::vector<std::shared_ptr<const TextInputFormatter>> formatters)
{
    // The value before an edit is what the field last showed, with its caret or selection.
    auto last = std::make_shared<TextEditValue>(valueOf(field));
    const auto follow = [field, last]() { *last = valueOf(field); };
    QObject::connect(field, &QLineEdit::cursorPositionChanged, field, follow);
    QObject::connect(field, &QLineEdit::selectionChanged, field, follow);
    QObject::connect(field, &QLineEdit::textChanged, field, follow);
    auto userInput = std::make_shared<int>(0);
    field->installEventFilter(new UserInputWatch(field, userInput));
    field->setValidator(new FormattingValidator(field, std::move(formatters), last, userInput));
}
