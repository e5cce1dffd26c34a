#pragma once

#include "records/purchase_return_row.h"

#include "kit/record_view.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>

// One purchase return, read-only: its date and number, the supplier, the rows of the purchase it went back against,
// the returned rows, the return's total and what the purchase comes to less it. The two look-ups run one after the
// other, the purchase's once the return's has named its invoice.
class preturnView : public RecordView
{
    Q_OBJECT
public:
    static constexpr auto route = "purchase view";
    static inline const QStringList tableHeadings{
        QStringLiteral("S.No"), QStringLiteral("Product Code"), QStringLiteral("Product Name"), QStringLiteral("Quantity"),
        QStringLiteral("Rate per Unit"), QStringLiteral("Amount"), QStringLiteral("GST"), QStringLiteral("Total")};

    explicit preturnView(const PurchaseReturnRow &returned, QWidget *parent = nullptr);

    static RecordViewDescription describe(const PurchaseReturnRow &returned);

    ViewStateBox *resultBox() const { return oneState(); }
    QTableWidget *purchaseTable() const { return linesTableOf(0); }
    QTableWidget *returnTable() const { return linesTableOf(1); }
    QString totalText() const { return totalText(0); }
    QString grandTotalText() const { return totalText(1); }
    using RecordView::totalText;
    // The lines of a table: the position from 1, then code, name, quantity, rate, amount, GST amount and total.
    static QList<QStringList> tableLines(const QJsonArray &rows);
};
