#pragma once

#include "kit/record_view.h"

#include <QString>
#include <QStringList>

// What the sales order report hands to an order's view and document, as texts from the order's first row (an
// absent value is the empty text).
struct SalesOrderParticulars
{
    QString orderNo;
    QString date;
    QString custName;
    QString custCode;
    QString deliveryDate;
    QString deliveryType;
};

// The paths of an order's look-ups: its rows and the customer of its code.
namespace SalesOrderLookUps {
inline const QString rowsPath = QStringLiteral("purchase_item_view");
inline const QString customerPath = QStringLiteral("customer_view");
} // namespace SalesOrderLookUps

// One saved sales order, read-only: its number and date, the customer's particulars, the delivery and the ordered
// items. The rows and the customer are looked up as the page opens; each place they fill shows its look-up's
// progress, failure or emptiness by itself, so a failed customer look-up leaves the items on show.
class PurchaseView : public RecordView
{
    Q_OBJECT
public:
    static constexpr auto route = "dcview";
    // The fields filled from the customer look-up.
    static inline const QStringList customerLabels{QStringLiteral("Customer Mobile"), QStringLiteral("Customer Address"),
                                                   QStringLiteral("Pincode"), QStringLiteral("GSTIN")};

    explicit PurchaseView(const SalesOrderParticulars &order, QWidget *parent = nullptr);

    static RecordViewDescription describe(const SalesOrderParticulars &order);

    ViewStateBox *itemsBox() const { return linesBox(); }
    QTableWidget *itemsTable() const { return linesTableOf(); }
    ViewStateBox *customerBox(const QString &label) const { return fieldBox(label); }
};
