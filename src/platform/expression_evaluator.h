#pragma once

#include <QString>
#include <optional>

// The outcome of one evaluation: a value, or the reason there is none.
struct EvaluationResult
{
    std::optional<double> value;
    QString error;

    bool ok() const { return value.has_value(); }
};

// Arithmetic on a typed text, for the balance reports' calculator. Numbers with a decimal point, + - * /, "^" for
// powers, "%" for the remainder of a division (fmod: 10%3 is 1, -7%3 is -1, 5.5%2 is 1.5), unary minus, brackets,
// and muParser's functions (sqrt, abs, ...). No variable is bound, so any name that is not a function fails.
// Division by zero is not an error: 5/0 is infinity and 0/0 NaN, as the arithmetic gives them.
class ExpressionEvaluator
{
public:
    static EvaluationResult evaluate(const QString &expression);
};
