#include "sales_orders/customer_order_edit.h"
#include "sales_orders/purchaseorder.h"
#include "sales_orders/sales_order_entry.h"

#include <QString>
#include <QWidget>

QWidget *createSalesOrderScreen(const QString &screenClass)
{
    if (screenClass == QLatin1String("Purchaseorder"))
        return new Purchaseorder;
    if (screenClass == QLatin1String("CustomerOrderEdit"))
        return new CustomerOrderEdit;
    if (screenClass == QLatin1String("SalesOrderEntry"))
        return new SalesOrderEntry;
    return nullptr;
}
