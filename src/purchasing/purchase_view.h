#pragma once

#include "records/purchase_row.h"
#include "shell/view_state.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QWidget>

class QLabel;
class QTableWidget;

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
class purchaseView : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto route = "purchase view";

    // The invoice as the report's line holds it (its number, date, supplier and payment type are shown).
    explicit purchaseView(PurchaseRow invoice, QWidget *parent = nullptr);

    ViewStateBox *itemsBox() const { return m_itemsBox; }
    QTableWidget *itemsTable() const { return m_items; }
    ViewStateBox *summaryBox() const { return m_summaryBox; }
    ViewStateBox *returnsBox() const { return m_returnsBox; }
    QTableWidget *returnsTable() const { return m_returns; }
    ViewStateBox *totalsBox() const { return m_totalsBox; }
    QString summaryText() const;
    QString totalsText() const;
    bool hasLoaded() const { return m_pending == 0; }

Q_SIGNALS:
    void loaded();

private:
    void createLayout();
    // The invoice's purchase rows, and the rows returned against it; each fills its places as it arrives.
    QCoro::Task<> fetchUnitEntries();
    QCoro::Task<> fetchreturnreport();
    // The totals wait for both look-ups.
    void lookUpDone();

    PurchaseRow m_invoice;
    int m_pending = 2;
    ViewEntries m_purchases;
    ViewEntries m_returned;
    ViewStateBox *m_itemsBox = nullptr;
    QTableWidget *m_items = nullptr;
    ViewStateBox *m_summaryBox = nullptr;
    QLabel *m_summary = nullptr;
    ViewStateBox *m_returnsBox = nullptr;
    QTableWidget *m_returns = nullptr;
    ViewStateBox *m_totalsBox = nullptr;
    QLabel *m_totals = nullptr;
};
