#pragma once

#include <QString>

#include <functional>
#include <memory>

class QLineEdit;

// A field's text with its selection, as an edit sees it before and after.
struct TextEditValue
{
    QString text;
    int selectionStart = 0;
    int selectionEnd = 0;

    static TextEditValue caretAtEnd(const QString &text) { return {text, int(text.size()), int(text.size())}; }
    bool operator==(const TextEditValue &) const = default;
};

// Shapes each edit of a field: given the value before the edit and the value the edit would give, returns the
// value the field takes.
class TextInputFormatter
{
public:
    virtual ~TextInputFormatter() = default;
    virtual TextEditValue formatEditUpdate(const TextEditValue &oldValue, const TextEditValue &newValue) const = 0;
};

class UpperCaseTextFormatter : public TextInputFormatter
{
public:
    TextEditValue formatEditUpdate(const TextEditValue &oldValue, const TextEditValue &newValue) const override;
};

class CapitalizeInputFormatter : public TextInputFormatter
{
public:
    TextEditValue formatEditUpdate(const TextEditValue &oldValue, const TextEditValue &newValue) const override;
};

class NumericTextFormatter : public TextInputFormatter
{
public:
    TextEditValue formatEditUpdate(const TextEditValue &oldValue, const TextEditValue &newValue) const override;
};

// `capitalizeFirstLetter` as the user types, with the caret put at the end (names, addresses and searches).
class FirstLetterFormatter : public TextInputFormatter
{
public:
    TextEditValue formatEditUpdate(const TextEditValue &oldValue, const TextEditValue &newValue) const override;
};

// Names that take no digits: every digit of an edit is dropped, the caret keeping its place among the rest.
class NoDigitsFormatter : public TextInputFormatter
{
public:
    TextEditValue formatEditUpdate(const TextEditValue &oldValue, const TextEditValue &newValue) const override;
};

// Amounts that may grow but never shrink: any edit that leaves fewer characters is refused.
class NoBackspaceDeleteFormatter : public TextInputFormatter
{
public:
    TextEditValue formatEditUpdate(const TextEditValue &oldValue, const TextEditValue &newValue) const override;
};

// The digits-only field with a maximum length (mobile numbers): further keys are refused.
class LengthLimitingTextFormatter : public TextInputFormatter
{
public:
    explicit LengthLimitingTextFormatter(int maxLength) : m_maxLength(maxLength) {}
    TextEditValue formatEditUpdate(const TextEditValue &oldValue, const TextEditValue &newValue) const override;

private:
    int m_maxLength;
};

// An amount typed in place: digits and at most one decimal point. An edit that would leave anything else is
// refused, so the field keeps what it held.
class DecimalTextFormatter : public TextInputFormatter
{
public:
    TextEditValue formatEditUpdate(const TextEditValue &oldValue, const TextEditValue &newValue) const override;
};

// A decimal cell: digits with at most one point, cut at the first other character (a rate "12.5x" keeps "12.5").
// An edit that would bring a second point is refused, so "12.5" stays "12.5" when a point is typed anywhere in it.
class LeadingDecimalFormatter : public TextInputFormatter
{
public:
    TextEditValue formatEditUpdate(const TextEditValue &oldValue, const TextEditValue &newValue) const override;
};

// An amount that empties when a key it does not take is typed: whole numbers (digits only) or decimals (digits and
// one point). An edit that would leave any other character empties the field.
class AmountOrEmptyFormatter : public TextInputFormatter
{
public:
    enum class Form { Whole, Decimal };
    explicit AmountOrEmptyFormatter(Form form) : m_form(form) {}
    TextEditValue formatEditUpdate(const TextEditValue &oldValue, const TextEditValue &newValue) const override;

private:
    Form m_form;
};

// Letters a to z and A to Z only: every other character is dropped and the caret put at the end. The blank too,
// unless blanks between words are kept (a bank's name, "Indian Bank"): then one blank after a letter stays, a
// leading blank or a second one does not.
class LettersOnlyFormatter : public TextInputFormatter
{
public:
    enum class Blanks { Dropped, BetweenWords };
    explicit LettersOnlyFormatter(Blanks blanks = Blanks::Dropped) : m_blanks(blanks) {}
    TextEditValue formatEditUpdate(const TextEditValue &oldValue, const TextEditValue &newValue) const override;

private:
    Blanks m_blanks;
};

// Digits and at most one decimal point: what the amount formatters above take.
bool isDecimalText(const QString &text, bool pointAllowed = true);

// Keeps only what the pattern matches in the edited text, its matches joined, the caret at the end: "[A-Za-z0-9]"
// drops every other character, "^\\d+\\.?\\d{0,2}" keeps the leading amount of at most two decimals ("12.345" ->
// "12.34", ".5" -> "").
class AllowPatternFormatter : public TextInputFormatter
{
public:
    explicit AllowPatternFormatter(QString pattern) : m_pattern(std::move(pattern)) {}
    TextEditValue formatEditUpdate(const TextEditValue &oldValue, const TextEditValue &newValue) const override;

private:
    QString m_pattern;
};

// The first character in upper case, the rest unchanged; "" stays "".
QString capitalizeFirstLetter(const QString &text);

// Runs the formatters, in order, on every edit the user makes in the field. The field owns them.
void attachFormatters(QLineEdit *field, std::vector<std::shared_ptr<const TextInputFormatter>> formatters);

template<typename... Formatters>
void attachFormatters(QLineEdit *field, Formatters... formatters)
{
    attachFormatters(field, std::vector<std::shared_ptr<const TextInputFormatter>>{
                                std::make_shared<const Formatters>(std::move(formatters))...});
}
