#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class Alert;
class QLineEdit;
class QPushButton;

// The small calculator the balance reports carry for the user's own sums: an expression, its answer and
// "Calculate". The expression goes to the platform's arithmetic evaluator and nowhere else.
namespace Calculator {

inline const QString title = QStringLiteral("Calculator ( + - * / )");
inline const QString error = QStringLiteral("Error");

// The answer shown for a typed expression: the value in the shortest text that reads back the same ("14.0",
// "0.3333333333333333", "Infinity"), or "Error" for anything the evaluator cannot parse or work out (an empty
// text, a name, unbalanced brackets).
QString answerOf(const QString &expression);

// What the calculator holds between two openings: the expression and the answer as they were left.
struct Texts
{
    QString expression;
    QString answer;
};

// The expression field (hint "Enter Value"), the answer field (hint "Answer") and "Calculate"; every change is
// kept in `texts`.
class Panel : public QWidget
{
    Q_OBJECT
public:
    explicit Panel(std::shared_ptr<Texts> texts, QWidget *parent = nullptr);

    QLineEdit *expression() const { return m_expression; }
    QLineEdit *answer() const { return m_answer; }
    QPushButton *calculate() const { return m_calculate; }

private:
    std::shared_ptr<Texts> m_texts;
    QLineEdit *m_expression = nullptr;
    QLineEdit *m_answer = nullptr;
    QPushButton *m_calculate = nullptr;
};

// Opens the calculator over `parent`: a dialog without buttons of its own that closes on a click outside it.
Alert *open(QWidget *parent, std::shared_ptr<Texts> texts);

} // namespace Calculator
