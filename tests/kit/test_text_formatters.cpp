/*
 * Checks the text formatters at two levels. Table rows feed a formatter the value before an edit
 * and the value after it, then compare the text and both selection ends that come back, with no
 * widget involved. The later tests attach formatters to a real QLineEdit and send it key events,
 * so they also cover the field's caret, its selection and the change signals it sends. Text set by
 * the program is the contrast case: it bypasses the formatters until the next key is typed.
 */
#include "kit/text_formatters.h"
#include "support/test_main.h"

#include <QLineEdit>
#include <QtTest>

// Lets the test table carry a TextEditValue in a column. The macro has to stand outside any
// namespace and ahead of the first use of the type in a column.
Q_DECLARE_METATYPE(TextEditValue)

namespace {
// A value with nothing selected: both selection ends sit at the same position. Rows that need a
// real selection spell out TextEditValue instead.
TextEditValue caret(const QString &text, int at) { return {text, at, at}; }
} // namespace

class TestTextFormatters : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a formatter key, the value before the edit, the value the edit would produce
    // and the value that must be shown. The cells have to follow the order of the columns, and
    // formatEdit() turns the key into an object.
    void formatEdit_data()
    {
        QTest::addColumn<QString>("formatter");
        QTest::addColumn<TextEditValue>("before");
        QTest::addColumn<TextEditValue>("edit");
        QTest::addColumn<TextEditValue>("shown");

        QTest::newRow("upper: typing keeps the caret")
            << "upper" << caret("ab1", 3) << caret("ab1c", 2) << caret("AB1C", 2);
        QTest::newRow("upper: selection kept") << "upper" << caret("", 0) << TextEditValue{"abc", 1, 3}
                                               << TextEditValue{"ABC", 1, 3};
        QTest::newRow("capitalize: two blanks kept")
            << "capitalize" << caret("", 0) << caret("ram  kumar", 10) << caret("Ram  Kumar", 10);
        QTest::newRow("capitalize: leading blank stays")
            << "capitalize" << caret("", 0) << caret(" ram", 4) << caret(" Ram", 4);
        QTest::newRow("capitalize: rest keeps its case")
            << "capitalize" << caret("", 0) << caret("rAM", 3) << caret("RAM", 3);
        QTest::newRow("capitalize: only blanks separate")
            << "capitalize" << caret("", 0) << caret("a\tb c", 5) << caret("A\tb C", 5);
        // The caret goes to the end of the digits, 4, although the edit left it at 2. The letter
        // and the dash are dropped, so 12a3-4 becomes 1234.
        QTest::newRow("numeric: paste mixed text, caret to end")
            << "numeric" << caret("", 0) << caret("12a3-4", 2) << caret("1234", 4);
        // The first character is a digit in Unicode but not one of 0 to 9, so a check with
        // QChar::isDigit() would let it through.
        QTest::newRow("numeric: other digits refused")
            << "numeric" << caret("", 0) << caret("٣5", 2) << caret("5", 1);
        QTest::newRow("no-shrink: backspace refused")
            << "noshrink" << caret("500", 3) << caret("50", 2) << caret("500", 3);
        // Positions 0 to 2 of 500 are replaced by 7, which gives 70. Two characters are fewer than
        // three, so the old value returns with its selection still in place.
        QTest::newRow("no-shrink: shorter replacement refused")
            << "noshrink" << TextEditValue{"500", 0, 2} << caret("70", 1) << TextEditValue{"500", 0, 2};
        // Replacing one character by one leaves the length at 3, and only a shorter text is
        // refused.
        QTest::newRow("no-shrink: same length accepted")
            << "noshrink" << TextEditValue{"500", 0, 1} << caret("900", 1) << caret("900", 1);
        QTest::newRow("no-shrink: typing accepted") << "noshrink" << caret("5", 1) << caret("55", 2) << caret("55", 2);
        QTest::newRow("no digits: a typed digit is dropped, the caret stays")
            << "nodigits" << caret("Ram", 3) << caret("Ram5", 4) << caret("Ram", 3);
        // The caret moves back by the number of characters dropped in front of it: R1a2m is five
        // characters with two digits, so 5 becomes 3.
        QTest::newRow("no digits: a pasted mix keeps the rest, the caret after it")
            << "nodigits" << caret("", 0) << caret("R1a2m x", 5) << caret("Ram x", 3);
        QTest::newRow("decimal: one point taken")
            << "decimal" << caret("118", 3) << caret("118.", 4) << caret("118.", 4);
        QTest::newRow("decimal: a second point refused")
            << "decimal" << caret("118.0", 5) << caret("118.0.", 6) << caret("118.0", 5);
        QTest::newRow("decimal: a letter refused, the amount kept")
            << "decimal" << caret("118.00", 6) << caret("118.00a", 7) << caret("118.00", 6);
        QTest::newRow("decimal: a typed digit is kept whole")
            << "decimal" << caret("118.00", 6) << caret("118.005", 7) << caret("118.005", 7);
        QTest::newRow("decimal cell: one point taken")
            << "leading" << caret("12", 2) << caret("12.", 3) << caret("12.", 3);
        QTest::newRow("decimal cell: a second point typed at the end refused")
            << "leading" << caret("12.5", 4) << caret("12.5.", 5) << caret("12.5", 4);
        // A refusal restores the caret along with the text: it returns to 2, where it was before
        // the point was typed, not to 3 from the edit.
        QTest::newRow("decimal cell: a second point typed inside refused")
            << "leading" << caret("12.53", 2) << caret("12..53", 3) << caret("12.53", 2);
        // The whole paste is refused. Keeping the part that is still a number, 12.5, would fail
        // this row.
        QTest::newRow("decimal cell: a pasted 12.5.3 refused")
            << "leading" << caret("", 0) << caret("12.5.3", 6) << caret("", 0);
        QTest::newRow("decimal cell: cut at a letter")
            << "leading" << caret("12.5", 4) << caret("12.5x", 5) << caret("12.5", 4);
        QTest::newRow("decimal cell: a leading point taken")
            << "leading" << caret("", 0) << caret(".5", 2) << caret(".5", 2);
        // Here bad input clears the text, while the decimal rows above go back to the earlier
        // amount. The caret has to fall to 0 with it.
        QTest::newRow("whole or empty: a point empties")
            << "whole" << caret("100", 3) << caret("100.", 4) << caret("", 0);
        QTest::newRow("whole or empty: digits kept") << "whole" << caret("10", 2) << caret("100", 3) << caret("100", 3);
        QTest::newRow("decimal or empty: 12.5 kept")
            << "decimalorempty" << caret("12.", 3) << caret("12.5", 4) << caret("12.5", 4);
        QTest::newRow("decimal or empty: punctuation empties")
            << "decimalorempty" << caret("12", 2) << caret("12#", 3) << caret("", 0);
        QTest::newRow("decimal or empty: a second point empties")
            << "decimalorempty" << caret("1.2", 3) << caret("1.2.", 4) << caret("", 0);
        // Without an argument the formatter drops blanks as well as digits: eleven characters lose
        // two and the caret ends at 9. The words rows below use the form that keeps single blanks
        // between words.
        QTest::newRow("letters: blank and digit dropped")
            << "letters" << caret("", 0) << caret("state bank1", 11) << caret("statebank", 9);
        QTest::newRow("letters, words: the blank between words kept, the digit dropped")
            << "words" << caret("", 0) << caret("indian bank1", 12) << caret("indian bank", 11);
        QTest::newRow("letters, words: a blank typed after a word kept")
            << "words" << caret("Indian", 6) << caret("Indian ", 7) << caret("Indian ", 7);
        // Two of the twelve characters go, the blank in front and one of the pair in the middle,
        // which leaves the caret at 10.
        QTest::newRow("letters, words: a leading or second blank dropped")
            << "words" << caret("", 0) << caret(" state  bank", 12) << caret("state bank", 10);
        QTest::newRow("letters: a letter typed mid-text keeps the caret")
            << "letters" << caret("Sate", 4) << caret("State", 2) << caret("State", 2);
        QTest::newRow("allow letters and digits: a blank is dropped")
            << "alnum" << caret("AB", 2) << caret("AB 1", 4) << caret("AB1", 3);
        QTest::newRow("allow letters and digits: typing in the middle keeps the caret")
            << "alnum" << caret("AB1", 3) << caret("AxB1", 2) << caret("AxB1", 2);
        // The pattern takes at most two digits after the point, so it matches 12.34 and the 5 is
        // left over.
        QTest::newRow("allow an amount: a third decimal is dropped")
            << "amount" << caret("12.34", 5) << caret("12.345", 6) << caret("12.34", 5);
        // The pattern needs a digit before the point, so a lone point matches nothing and the
        // result is empty.
        QTest::newRow("allow an amount: a point first keeps nothing")
            << "amount" << caret("", 0) << caret(".", 1) << caret("", 0);
        QTest::newRow("allow an amount: a second point and what follows are dropped")
            << "amount" << caret("1.2", 3) << caret("1.2.", 4) << caret("1.2", 3);
        QTest::newRow("limit: eleventh digit refused")
            << "limit10" << caret("1234567890", 10) << caret("12345678901", 11) << caret("1234567890", 10);
    }
    // Runs once for each table row. The last else takes every key not named before it, which is
    // how limit10 reaches the length limit; a new key needs its own branch ahead of that.
    void formatEdit()
    {
        QFETCH(QString, formatter);
        QFETCH(TextEditValue, before);
        QFETCH(TextEditValue, edit);
        QFETCH(TextEditValue, shown);
        std::unique_ptr<TextInputFormatter> f;
        if (formatter == "upper")
            f = std::make_unique<UpperCaseTextFormatter>();
        else if (formatter == "capitalize")
            f = std::make_unique<CapitalizeInputFormatter>();
        else if (formatter == "numeric")
            f = std::make_unique<NumericTextFormatter>();
        else if (formatter == "noshrink")
            f = std::make_unique<NoBackspaceDeleteFormatter>();
        else if (formatter == "nodigits")
            f = std::make_unique<NoDigitsFormatter>();
        else if (formatter == "decimal")
            f = std::make_unique<DecimalTextFormatter>();
        else if (formatter == "leading")
            f = std::make_unique<LeadingDecimalFormatter>();
        else if (formatter == "whole")
            f = std::make_unique<AmountOrEmptyFormatter>(AmountOrEmptyFormatter::Form::Whole);
        else if (formatter == "decimalorempty")
            f = std::make_unique<AmountOrEmptyFormatter>(AmountOrEmptyFormatter::Form::Decimal);
        else if (formatter == "letters")
            f = std::make_unique<LettersOnlyFormatter>();
        else if (formatter == "words")
            f = std::make_unique<LettersOnlyFormatter>(LettersOnlyFormatter::Blanks::BetweenWords);
        else if (formatter == "alnum")
            f = std::make_unique<AllowPatternFormatter>(QStringLiteral("[A-Za-z0-9]"));
        else if (formatter == "amount")
            f = std::make_unique<AllowPatternFormatter>(QStringLiteral("^\\d+\\.?\\d{0,2}"));
        else
            f = std::make_unique<LengthLimitingTextFormatter>(10);
        // Both values are passed because a refusing formatter has to hand back the old one,
        // selection included.
        const TextEditValue result = f->formatEditUpdate(before, edit);
        QCOMPARE(result.text, shown.text);
        QCOMPARE(result.selectionStart, shown.selectionStart);
        QCOMPARE(result.selectionEnd, shown.selectionEnd);
    }

    // Only the first character of the whole text changes, so ram kumar becomes Ram kumar, where
    // CapitalizeInputFormatter raises every word.
    void capitalizeFirstLetter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("word") << "kumar" << "Kumar";
        QTest::newRow("digit first") << "1abc" << "1abc";
        QTest::newRow("only first word") << "ram kumar" << "Ram kumar";
    }
    void capitalizeFirstLetter()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        // The leading :: is needed: inside this class the plain name finds the test slot, which
        // hides the free function.
        QCOMPARE(::capitalizeFirstLetter(text), result);
    }

    void fieldAppliesFormattersToUserEdits()
    {
        QLineEdit field;
        attachFormatters(&field, UpperCaseTextFormatter());
        field.show();
        QTest::keyClicks(&field, "ab1c");
        QCOMPARE(field.text(), QStringLiteral("AB1C"));
        // Typing in the middle keeps the caret where the user left it.
        field.setCursorPosition(2);
        // The x goes in at position 2 of AB1C and the caret must land right behind it, at 3. A
        // field that simply set the new text would leave the caret at the end, 5.
        QTest::keyClicks(&field, "x");
        QCOMPARE(field.text(), QStringLiteral("ABX1C"));
        QCOMPARE(field.cursorPosition(), 3);
    }

    // Of the five keys, the a is refused as no digit and the 4 because three characters are
    // already there, so three changes remain. A raw text such as 1a must not reach a listener even
    // briefly.
    void changeSignalsCarryTheShapedTextOnce()
    {
        QLineEdit field;
        attachFormatters(&field, NumericTextFormatter(), LengthLimitingTextFormatter(3));
        field.show();
        QStringList changed;
        QStringList edited;
        connect(&field, &QLineEdit::textChanged, &field, [&](const QString &text) { changed << text; });
        connect(&field, &QLineEdit::textEdited, &field, [&](const QString &text) { edited << text; });
        QTest::keyClicks(&field, "1a234");
        QCOMPARE(field.text(), QStringLiteral("123"));
        // Every signal shows what the field shows; a refused key sends none.
        QCOMPARE(changed, (QStringList{"1", "12", "123"}));
        QCOMPARE(edited, changed);
    }

    // Typing p over the selected P is shaped back to P, so the text does not change. The selection
    // must still be dropped, or the next key would replace the P and the field would end as O-77.
    void retypingASelectionAsItselfMovesOn()
    {
        QLineEdit field;
        attachFormatters(&field, UpperCaseTextFormatter());
        field.show();
        QTest::keyClicks(&field, "p");
        field.selectAll();
        QTest::keyClicks(&field, "po-77");
        QCOMPARE(field.text(), QStringLiteral("PO-77"));
    }

    // setText() and clear() skip both formatters, so mixed case stays and the no-shrink rule does
    // not stop the clearing. The next typed key shapes the whole text, including what the program
    // had set.
    void programTextAndClearAreTakenAsGiven()
    {
        QLineEdit field;
        attachFormatters(&field, UpperCaseTextFormatter(), NoBackspaceDeleteFormatter());
        field.show();
        field.setText(QStringLiteral("mixed Case"));
        QCOMPARE(field.text(), QStringLiteral("mixed Case"));
        QTest::keyClicks(&field, "x");
        QCOMPARE(field.text(), QStringLiteral("MIXED CASEX"));
        field.clear();
        QCOMPARE(field.text(), QString());
        QTest::keyClicks(&field, "ab");
        QCOMPARE(field.text(), QStringLiteral("AB"));
    }

    void noShrinkFieldRefusesBackspaceButTakesOverwrite()
    {
        QLineEdit field;
        attachFormatters(&field, NoBackspaceDeleteFormatter());
        field.setText(QStringLiteral("500"));
        field.show();
        field.setCursorPosition(3);
        QTest::keyClick(&field, Qt::Key_Backspace);
        QCOMPARE(field.text(), QStringLiteral("500"));
        // The arguments are a start and a length, so this marks 50. Typing 7 would leave 70, which
        // is shorter and refused; with only the 5 marked below, typing 9 gives 900 and passes.
        field.setSelection(0, 2);
        QTest::keyClicks(&field, "7");
        QCOMPARE(field.text(), QStringLiteral("500"));
        field.setSelection(0, 1);
        QTest::keyClicks(&field, "9");
        QCOMPARE(field.text(), QStringLiteral("900"));
    }

    // Emptying a field in one edit goes through its formatters like any other edit.
    void emptyingEditIsFormattedLikeAnyOther_data()
    {
        QTest::addColumn<bool>("noShrink");
        // Key and modifiers travel as plain ints and are turned back into their Qt types when the
        // key is sent.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no-shrink field, Delete on all") << true << int(Qt::Key_Delete) << 0 << "900";
        QTest::newRow("no-shrink field, Backspace on all") << true << int(Qt::Key_Backspace) << 0 << "900";
        QTest::newRow("no-shrink field, cut all") << true << int(Qt::Key_X) << int(Qt::ControlModifier) << "900";
        QTest::newRow("upper-case field, Delete on all") << false << int(Qt::Key_Delete) << 0 << "";
    }
    void emptyingEditIsFormattedLikeAnyOther()
    {
        QFETCH(bool, noShrink);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, shown);
        QLineEdit field;
        if (noShrink)
            attachFormatters(&field, NoBackspaceDeleteFormatter());
        else
            attachFormatters(&field, UpperCaseTextFormatter());
        field.show();
        QTest::keyClicks(&field, "900");
        QCOMPARE(field.text(), QStringLiteral("900"));
        field.selectAll();
        // Recording starts after 900 has been typed, so the list holds only what the emptying key
        // causes.
        QStringList edited;
        connect(&field, &QLineEdit::textEdited, &field, [&](const QString &text) { edited << text; });
        QTest::keyClick(&field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(field.text(), shown);
        // An accepted emptying sends textEdited once with an empty text; a refused one sends
        // nothing.
        QCOMPARE(edited, shown.isEmpty() ? QStringList{QString()} : QStringList{});
        // The program may still empty it, as a reset does.
        field.clear();
        QCOMPARE(field.text(), QString());
    }

    // The input holds twelve digits. The letter and the dash do not count towards the limit of
    // ten, and the last two digits are refused once it is reached.
    void numericFieldKeepsDigitsWithLimit()
    {
        QLineEdit field;
        attachFormatters(&field, NumericTextFormatter(), LengthLimitingTextFormatter(10));
        field.show();
        QTest::keyClicks(&field, "98a76-54321099");
        QCOMPARE(field.text(), QStringLiteral("9876543210"));
        QCOMPARE(field.cursorPosition(), 10);
    }
};

CONEDESK_TEST_MAIN(TestTextFormatters)
#include "test_text_formatters.moc"
