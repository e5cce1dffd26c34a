#pragma once

#include "sales_returns/sales_return_loader.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTableWidget;
class ViewStateBox;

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
// returned items with theirs, and the difference of the two. Opened from the returns report's eye; the lists are
// read once, and the page shows where their reading stands.
class SalesReturnIndividualReport : public QWidget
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

    bool isLoaded() const { return m_loaded; }
    // "Error: " and the failure, or "" while loading or loaded.
    QString stateText() const;
    QString salesTotalText() const;
    QString returnTotalText() const;
    QString grandTotalText() const;
    QTableWidget *soldTable() const { return m_sold; }
    QTableWidget *returnedTable() const { return m_returned; }

    // The lines of a table: the place from 1, then the item group, name, quantity, rate and the three amounts.
    static QList<QStringList> itemLines(const QJsonArray &rows);
    // "Grand Total: " and the invoice's total less the return's, with two decimals.
    static QString grandTotalLine(LineArithmetic::Paise sales, LineArithmetic::Paise returned);

Q_SIGNALS:
    void loaded();

private:
    void createLayout();
    QCoro::Task<> fetchUnitEntries();

    SalesReturnLine m_line;
    bool m_loaded = false;
    ViewStateBox *m_state = nullptr;
    QLineEdit *m_address = nullptr;
    QLineEdit *m_pincode = nullptr;
    QLineEdit *m_mobile = nullptr;
    QTableWidget *m_sold = nullptr;
    QTableWidget *m_returned = nullptr;
    QLabel *m_salesTotal = nullptr;
    QLabel *m_returnTotal = nullptr;
    QLabel *m_grandTotal = nullptr;
};
