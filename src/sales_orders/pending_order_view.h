#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

class QTableWidget;
class ViewStateBox;

// What the pending order report hands to a pending order's view, from the order's first row.
struct PendingOrderParticulars
{
    QString pendingOrderNo;
    QString custMobile;
    QString date;
    QString custName;
    QString custCode;
    QString custAddress;
    QString deliveryType;
    QString orderNo; // the row's "checkOrderNo" when it has one, else its "orderNo"
};

// One pending order, read-only: the particulars the report row carries and the pending items the data server holds
// under its number. The item table and the status line under it show the look-up's progress, its failure, or for
// no items "No data available.".
class PendingSaleView : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto route = "pending_view";
    static inline const QString itemsPath = QStringLiteral("pending_sale_item_view");

    explicit PendingSaleView(PendingOrderParticulars order, QWidget *parent = nullptr);

    QCoro::Task<> fetchUnitEntries();

    ViewStateBox *itemsBox() const { return m_itemsBox; }
    ViewStateBox *statusLine() const { return m_status; }
    QTableWidget *itemsTable() const { return m_items; }
    bool hasLoaded() const { return m_loaded; }

Q_SIGNALS:
    void loaded();

private:
    void createLayout();

    PendingOrderParticulars m_order;
    bool m_loaded = false;
    ViewStateBox *m_itemsBox = nullptr;
    ViewStateBox *m_status = nullptr;
    QTableWidget *m_items = nullptr;
};
