#include "kit/report_totals_row.h"

#include "platform/column_fit.h"
#include "platform/icons.h"
#include "shell/calculator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

ReportTotalsRow::ReportTotalsRow(TotalsRowPart part, QTableView *view, QWidget *parent)
    : QWidget(parent)
    , m_part(std::move(part))
    , m_sums(m_part.totals.size(), 0)
{
    auto *bar = new QVBoxLayout(this);
    bar->setContentsMargins(0, 0, 0, 0);
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSize(m_part.pointSize);
    // Each total stands under its own column.
    m_row = new ColumnAlignedRow(view);
    for (const TotalsRowPart::Total &total : m_part.totals) {
        auto *cell = new QWidget;
        auto *sum = new QHBoxLayout(cell);
        // Edge to edge of its column, the sign close by its amount (the glyph's own sides part them): a row of many
        // narrow amount columns keeps each total whole.
        sum->setContentsMargins(0, 0, 0, 0);
        sum->setSpacing(0);
        sum->addStretch();
        if (!m_part.sign.isEmpty())
            sum->addWidget(Icons::label(m_part.sign, 9));
        auto *amount = new QLabel;
        amount->setFont(bold);
        amount->setAccessibleName(total.name);
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sum->addWidget(amount);
        m_totals << amount;
        m_row->setCell(total.column, cell);
    }
    bar->addWidget(m_row);

    // The calculator and the caption lead the line under the totals; the balance ends it.
    auto *line = new QHBoxLayout;
    auto *leadCell = new QWidget;
    auto *lead = new QHBoxLayout(leadCell);
    lead->setContentsMargins(2, 0, 2, 0);
    lead->setSpacing(2);
    if (m_part.calculator) {
        m_calculatorButton = new QToolButton;
        Icons::put(m_calculatorButton, Icons::calculator, 14);
        m_calculatorButton->setAccessibleName(QStringLiteral("Calculator"));
        m_calculatorButton->setToolTip(QStringLiteral("Calculator"));
        m_calculatorButton->setAutoRaise(true);
        lead->addWidget(m_calculatorButton);
        connect(m_calculatorButton, &QToolButton::clicked, this,
                [this, texts = std::make_shared<Calculator::Texts>()] { Calculator::open(this, texts); });
    }
    auto *caption = new QLabel(m_part.lead);
    caption->setFont(bold);
    lead->addWidget(caption);
    lead->addStretch();
    line->addWidget(leadCell);
    line->addStretch();
    if (m_part.balance) {
        m_balanceCaption = new QLabel;
        QFont captionFont = font();
        captionFont.setBold(true);
        m_balanceCaption->setFont(captionFont);
        line->addWidget(m_balanceCaption);
        m_balance = new QLineEdit;
        m_balance->setReadOnly(true);
        m_balance->setAlignment(Qt::AlignRight);
        m_balance->setAccessibleName(QStringLiteral("Balance"));
        m_balance->setMaximumWidth(200);
        line->addWidget(m_balance);
    }
    bar->addLayout(line);
    showSums(m_sums);
}

ReportTotalsRow::~ReportTotalsRow() = default;

void ReportTotalsRow::showSums(const QList<LineArithmetic::Paise> &sums)
{
    m_sums = sums;
    m_sums.resize(m_part.totals.size(), 0);
    for (qsizetype i = 0; i < m_totals.size(); ++i)
        m_totals.at(i)->setText(m_part.shown ? m_part.shown(m_sums.at(i)) : LineArithmetic::amountText(m_sums.at(i)));
    if (!m_part.balance)
        return;
    const TotalsRowPart::Balance balance = m_part.balance(m_sums);
    m_balanceCaption->setText(balance.caption);
    QPalette palette = m_balanceCaption->palette();
    palette.setColor(QPalette::WindowText, balance.colour);
    m_balanceCaption->setPalette(palette);
    m_balance->setText(balance.amount);
}

QLabel *ReportTotalsRow::totalLabel(const QString &key) const
{
    for (qsizetype i = 0; i < m_part.totals.size(); ++i) {
        if (m_part.totals.at(i).key == key)
            return m_totals.at(i);
    }
    return nullptr;
}

QString ReportTotalsRow::totalText(const QString &key) const
{
    const QLabel *label = totalLabel(key);
    return label ? label->text() : QString();
}
