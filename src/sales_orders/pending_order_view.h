#pragma once

#include "kit/record_view.h"

#include <QString>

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
class PendingSaleView : public RecordView
{
    Q_OBJECT
public:
    static constexpr auto route = "pending_view";
    static inline const QString itemsPath = QStringLiteral("pending_sale_item_view");

    explicit PendingSaleView(const PendingOrderParticulars &order, QWidget *parent = nullptr);

    static RecordViewDescription describe(const PendingOrderParticulars &order);

    ViewStateBox *itemsBox() const { return linesBox(); }
    ViewStateBox *statusLine() const { return statusLineOf(); }
    QTableWidget *itemsTable() const { return linesTableOf(); }
};
