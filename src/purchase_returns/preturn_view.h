#pragma once

#include "records/purchase_return_row.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QString>
#include <QWidget>

class QLabel;
class QTableWidget;
class ViewStateBox;

// One purchase return, read-only: its date and number, the supplier, the rows of the purchase it went back against,
// the returned rows, the return's total and what the purchase comes to less it. The two look-ups run one after the
// other, the purchase's once the return's has named its invoice.
class preturnView : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto route = "purchase view";
    static inline const QStringList tableHeadings{
        QStringLiteral("S.No"), QStringLiteral("Product Code"), QStringLiteral("Product Name"), QStringLiteral("Quantity"),
        QStringLiteral("Rate per Unit"), QStringLiteral("Amount"), QStringLiteral("GST"), QStringLiteral("Total")};

    explicit preturnView(PurchaseReturnRow returned, QWidget *parent = nullptr);

    ViewStateBox *resultBox() const { return m_result; }
    QTableWidget *purchaseTable() const { return m_purchaseTable; }
    QTableWidget *returnTable() const { return m_returnTable; }
    QString totalText() const;
    QString grandTotalText() const;
    // The lines of a table: the position from 1, then code, name, quantity, rate, amount, GST amount and total.
    static QList<QStringList> tableLines(const QJsonArray &rows);

Q_SIGNALS:
    void loaded();

private:
    QCoro::Task<> load();

    PurchaseReturnRow m_returned;
    ViewStateBox *m_result = nullptr;
    QTableWidget *m_purchaseTable = nullptr;
    QTableWidget *m_returnTable = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_grandTotal = nullptr;
};
