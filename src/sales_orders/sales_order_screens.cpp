#include "sales_orders/purchaseorder.h"

#include <QString>
#include <QWidget>

QWidget *createSalesOrderScreen(const QString &screenClass)
{
    if (screenClass == QLatin1String("Purchaseorder"))
        return new Purchaseorder;
    return nullptr;
}
