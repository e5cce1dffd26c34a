#include "shell/calculator.h"

#include "platform/dialogs.h"
#include "platform/expression_evaluator.h"
#include "platform/formatting.h"
#include "shell/theme.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Calculator {

QString answerOf(const QString &expression)
{
    const EvaluationResult result = ExpressionEvaluator::evaluate(expression);
    return result.ok() ? Formatting::shortestDouble(*result.value) : error;
}

Panel::Panel(std::shared_ptr<Texts> texts, QWidget *parent)
    : QWidget(parent)
    , m_texts(std::move(texts))
{
    auto *layout = new QVBoxLayout(this);
    m_expression = new QLineEdit(m_texts->expression);
    m_expression->setPlaceholderText(QStringLiteral("Enter Value"));
    m_expression->setAccessibleName(QStringLiteral("Enter Value"));
    m_answer = new QLineEdit(m_texts->answer);
    m_answer->setPlaceholderText(QStringLiteral("Answer"));
    m_answer->setAccessibleName(QStringLiteral("Answer"));
    for (QLineEdit *field : {m_expression, m_answer}) {
        field->setAlignment(Qt::AlignRight);
        field->setMinimumWidth(260);
        layout->addWidget(field);
    }
    m_calculate = new QPushButton(QStringLiteral("Calculate"));
    Theme::styleRaised(m_calculate);
    layout->addWidget(m_calculate, 0, Qt::AlignHCenter);

    connect(m_expression, &QLineEdit::textChanged, this, [this](const QString &text) { m_texts->expression = text; });
    connect(m_answer, &QLineEdit::textChanged, this, [this](const QString &text) { m_texts->answer = text; });
    connect(m_calculate, &QPushButton::clicked, this,
            [this] { m_answer->setText(answerOf(m_expression->text())); });
    connect(m_expression, &QLineEdit::returnPressed, m_calculate, &QPushButton::click);
}

Alert *open(QWidget *parent, std::shared_ptr<Texts> texts)
{
    auto *alert = new Alert(parent);
    alert->setTitle(title);
    alert->setContent(new Panel(std::move(texts)));
    alert->setDismissible(true);
    alert->openOver();
    return alert;
}

} // namespace Calculator
