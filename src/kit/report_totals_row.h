#pragma once

#include "kit/line_arithmetic.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class ColumnAlignedRow;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

// The totals row of a report, as its description lists it: the sums of the records shown, each under its own
// column, and under them a line led by a calculator button and a caption that may end in a balance the sums leave.
// The sums come from the amounts the report read once when its list arrived, not from the rows again.
struct TotalsRowPart
{
    // The sum of `key` over the records shown, under `column`; `name` names it for the screen reader.
    struct Total
    {
        QString key;
        int column = 0;
        QString name;
    };
    // What ends the line under the totals: a caption in its colour and an amount in a read-only field.
    struct Balance
    {
        QString caption;
        QColor colour;
        QString amount;
    };

    QList<Total> totals;
    QString sign;                                   // a glyph before each total (the rupee); none when empty
    int pointSize = 12;                             // the totals and the lead caption, in bold
    QString lead = QStringLiteral("GrandTotal");    // the caption leading the line under the totals
    bool calculator = true;                         // a calculator button before the caption
    // How a total is shown; none: two decimals.
    std::function<QString(LineArithmetic::Paise sum)> shown;
    // The balance from the sums, in the order of `totals`; none: the line has no balance.
    std::function<Balance(const QList<LineArithmetic::Paise> &sums)> balance;
};

// The widget of a TotalsRowPart under a report's table.
class ReportTotalsRow : public QWidget
{
    Q_OBJECT
public:
    ReportTotalsRow(TotalsRowPart part, QTableView *view, QWidget *parent = nullptr);
    ~ReportTotalsRow() override;

    // Shows these sums, in the order of the part's totals.
    void showSums(const QList<LineArithmetic::Paise> &sums);
    const QList<LineArithmetic::Paise> &sums() const { return m_sums; }

    // The total of `key` as shown; nullptr (an empty text) for a key the row does not sum.
    QLabel *totalLabel(const QString &key) const;
    QString totalText(const QString &key) const;
    QToolButton *calculatorButton() const { return m_calculatorButton; }
    QLabel *balanceCaption() const { return m_balanceCaption; }
    QLineEdit *balanceField() const { return m_balance; }
    ColumnAlignedRow *alignedRow() const { return m_row; }

private:
    const TotalsRowPart m_part;
    QList<LineArithmetic::Paise> m_sums;
    ColumnAlignedRow *m_row = nullptr;
    QList<QLabel *> m_totals;
    QToolButton *m_calculatorButton = nullptr;
    QLabel *m_balanceCaption = nullptr;
    QLineEdit *m_balance = nullptr;
};
