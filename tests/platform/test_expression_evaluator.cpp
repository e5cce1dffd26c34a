/*
 * Pins down the arithmetic of ExpressionEvaluator::evaluate, which takes text and returns either a
 * value or an error. One table pairs expressions with the double expected, another lists text that
 * must be refused, and division by zero is checked on its own because it counts as a success.
 */
#include "platform/expression_evaluator.h"
#include "support/test_main.h"

#include <QtTest>

#include <cmath>
#include <limits>

class TestExpressionEvaluator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void evaluates_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<double>("expected");
        QTest::newRow("precedence") << "12+3*4" << 24.0;
        QTest::newRow("calculator example") << "2+3*4" << 14.0;
        QTest::newRow("brackets and decimals") << "(2.5+2.5)/2" << 2.5;
        QTest::newRow("division") << "10/4" << 2.5;
        QTest::newRow("third") << "1/3" << 1.0 / 3.0;
        QTest::newRow("remainder") << "10%3" << 1.0;
        // Remainder and product share one level and go from the left: 10%3 is 1, times 2 is 2,
        // plus 2 is 4. Taking the product first would give 10%6, which is 4, and a total of 6.
        QTest::newRow("remainder binds like division") << "2+10%3*2" << 4.0;
        // The sign follows the dividend, giving -1 and not the 2 of a floored remainder.
        QTest::newRow("remainder of a negative") << "-7%3" << -1.0;
        QTest::newRow("remainder of decimals") << "5.5%2" << 1.5;
        QTest::newRow("unary minus") << "-5+2" << -3.0;
        QTest::newRow("minus of a bracket") << "-(2+3)*2" << -10.0;
        // Grouped from the left, (10-4)-3 is 3; grouped from the right it would be 9.
        QTest::newRow("left to right subtraction") << "10-4-3" << 3.0;
        QTest::newRow("power") << "2^10" << 1024.0;
        QTest::newRow("blanks around") << "  1 + 2  " << 3.0;
        QTest::newRow("exponent literal") << "1e3+1" << 1001.0;
        QTest::newRow("a function") << "sqrt(16)" << 4.0;
        QTest::newRow("amounts") << "1250.50+749.50-100" << 1900.0;
        QTest::newRow("a lone number") << "42" << 42.0;
    }
    void evaluates()
    {
        QFETCH(QString, expression);
        QFETCH(double, expected);
        const EvaluationResult result = ExpressionEvaluator::evaluate(expression);
        // Success is checked first because the optional value is dereferenced below.
        QVERIFY2(result.ok(), qPrintable(result.error));
        QVERIFY(result.error.isEmpty());
        // QCOMPARE on doubles allows a tiny relative difference, so results such as 1/3 need not
        // match to the last bit.
        QCOMPARE(*result.value, expected);
    }

    void divisionByZeroGivesTheArithmeticsValue()
    {
        const EvaluationResult positive = ExpressionEvaluator::evaluate(QStringLiteral("5/0"));
        QVERIFY(positive.ok());
        QCOMPARE(*positive.value, std::numeric_limits<double>::infinity());
        const EvaluationResult negative = ExpressionEvaluator::evaluate(QStringLiteral("-5/0"));
        QVERIFY(negative.ok());
        QCOMPARE(*negative.value, -std::numeric_limits<double>::infinity());
        const EvaluationResult undefined = ExpressionEvaluator::evaluate(QStringLiteral("0/0"));
        QVERIFY(undefined.ok());
        // NaN is not equal even to itself, so it is recognised with isnan.
        QVERIFY(std::isnan(*undefined.value));
    }

    void refuses_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks only") << "   ";
        QTest::newRow("dangling operator") << "2+";
        QTest::newRow("leading operator") << "*2";
        QTest::newRow("unclosed bracket") << "(2+3";
        QTest::newRow("unopened bracket") << "2+3)";
        QTest::newRow("empty brackets") << "()";
        QTest::newRow("unbound variable") << "x+1";
        QTest::newRow("unknown function") << "foo(2)";
        QTest::newRow("unknown symbol") << "2#3";
        QTest::newRow("two values") << "1,2";
        QTest::newRow("two numbers side by side") << "2 3";
        // The comma is no decimal point here: the text must fail and not yield 5, as 2.5*2 would,
        // or 10 from the part after the comma.
        QTest::newRow("decimal comma") << "2,5*2";
        QTest::newRow("letters") << "abc";
        QTest::newRow("rupee sign") << QString::fromUtf8("₹100");
    }
    void refuses()
    {
        QFETCH(QString, expression);
        const EvaluationResult result = ExpressionEvaluator::evaluate(expression);
        QVERIFY(!result.ok());
        QVERIFY(!result.value.has_value());
        QVERIFY(!result.error.isEmpty());
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestExpressionEvaluator)
#include "test_expression_evaluator.moc"
