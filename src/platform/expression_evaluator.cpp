#include "platform/expression_evaluator.h"

#include <muParser.h>

#include <cmath>
#include <exception>

namespace {

mu::string_type toParserText(const QString &text)
{
#if defined(_UNICODE)
    return text.toStdWString();
#else
    return text.toStdString();
#endif
}

QString fromParserText(const mu::string_type &text)
{
#if defined(_UNICODE)
    return QString::fromStdWString(text);
#else
    return QString::fromStdString(text);
#endif
}

mu::value_type remainderOf(mu::value_type dividend, mu::value_type divisor)
{
    return std::fmod(dividend, divisor);
}

} // namespace

EvaluationResult ExpressionEvaluator::evaluate(const QString &expression)
{
    if (expression.trimmed().isEmpty())
        return {std::nullopt, QStringLiteral("Empty expression")};
    try {
        mu::Parser parser;
        parser.DefineOprt(toParserText(QStringLiteral("%")), remainderOf, mu::prMUL_DIV);
        parser.SetExpr(toParserText(expression));
        // muParser reads "1,2" as a list of results; a calculator has one answer.
        int results = 0;
        const mu::value_type *values = parser.Eval(results);
        if (results != 1)
            return {std::nullopt, QStringLiteral("Expected one value, got %1").arg(results)};
        return {values[0], QString()};
    } catch (const mu::Parser::exception_type &error) {
        return {std::nullopt, fromParserText(error.GetMsg())};
    } catch (const std::exception &error) {
        return {std::nullopt, QString::fromLocal8Bit(error.what())};
    } catch (...) {
        return {std::nullopt, QStringLiteral("Unknown evaluation error")};
    }
}
