#pragma once

#include "records/purchase_row.h"
#include "kit/record_view.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

// What the purchase view shows of the rows it looks up, as plain functions.
namespace PurchaseViewRules {
// The "Quantity/S.No" cell: the quantity, or a reel's weight, " Kg - " and its serial number.
QString quantityCell(const QJsonObject &row);
// The summary line under the purchased items, from the invoice's first row: the GST rate and amount when a rate
// was given, the charge when there is one, the discount when there is one, and the purchase total always.
QStringList summaryParts(const QJsonObject &firstRow);
// The totals under the returns: "Purchase Total : ", "Return Total : " and "Grand Total : " with two decimals, from
// the first row of each list; none while nothing was returned. A total that is no number counts 0.
QStringList totalLines(const QJsonArray &purchases, const QJsonArray &returns);
} // namespace PurchaseViewRules

// One purchase invoice read-only, opened from a line of the purchase report: its date and number, the supplier's
// particulars as the line gives them, the items bought with the invoice's charges and total, the items returned
// against it, and the totals net of the returns. The purchase rows and the return rows are looked up as the page
// opens; each place they fill shows its own look-up's progress, failure or emptiness, so a failed return look-up
// leaves the items bought on show.
class purchaseView : public RecordView
{
    Q_OBJECT
public:
    static constexpr auto route = "purchase view";

    // The invoice as the report's line holds it (its number, date, supplier and payment type are shown).
    explicit purchaseView(const PurchaseRow &invoice, QWidget *parent = nullptr);

    static RecordViewDescription describe(const PurchaseRow &invoice);

    ViewStateBox *itemsBox() const { return linesBox(0); }
    QTableWidget *itemsTable() const { return linesTableOf(0); }
    ViewStateBox *summaryBox() const { return totalBox(0); }
    ViewStateBox *returnsBox() const { return linesBox(1); }
    QTableWidget *returnsTable() const { return linesTableOf(1); }
    ViewStateBox *totalsBox() const { return totalBox(1); }
    QString summaryText() const { return totalText(0); }
    QString totalsText() const { return totalText(1); }
};
