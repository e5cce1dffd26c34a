#pragma once

#include "sales_returns/sales_return_loader.h"

#include "kit/record_view.h"

#include <QList>
#include <QString>
#include <QStringList>

// The values a returns report line hands to the view and the document of its return.
struct SalesReturnLine
{
    QString salRetNo;
    QString custCode;
    QString custName;
    QString grandTotal;
    QString date;
};

// One sales return beside the invoice it was made against: the customer, the invoice's items with their total, the
// returned items with theirs, and the difference of the two. Opened from the returns report's eye; the return's
// rows are read once, then the rows of the invoice their first names, as the printed return reads them, and one
// place shows where their reading stands.
class SalesReturnIndividualReport : public RecordView
{
    Q_OBJECT
public:
    // The page frame marks no side menu entry for it.
    static constexpr auto route = "dcview";
    static inline const QStringList soldHeadings{"S.No", "Item Group", "Item Name", "Quantity", "Rate/Cone",
                                                 "Amount", "GST", "Total"};
    static inline const QStringList returnedHeadings{"S.No", "Item Group", "Item Name", "Quantity", "Rate per Unit",
                                                     "Amount", "GST", "Total"};

    explicit SalesReturnIndividualReport(SalesReturnLine line, QWidget *parent = nullptr);

    static RecordViewDescription describe(const SalesReturnLine &line);

    bool isLoaded() const { return hasLoaded(); }
    // "Error: " and the failure, or "" while loading or loaded.
    QString stateText() const { return oneState()->text(); }
    QString salesTotalText() const { return totalText(0); }
    QString returnTotalText() const { return totalText(1); }
    QString grandTotalText() const { return totalText(2); }
    QTableWidget *soldTable() const { return linesTableOf(0); }
    QTableWidget *returnedTable() const { return linesTableOf(1); }

    // The lines of a table: the place from 1, then the item group, name, quantity, rate and the three amounts.
    static QList<QStringList> itemLines(const QJsonArray &rows);
    // "Grand Total: " and the invoice's total less the return's, with two decimals.
    static QString grandTotalLine(LineArithmetic::Paise sales, LineArithmetic::Paise returned);
};
