#include "masters/customer_entry.h"
#include "masters/supplier_entry.h"

#include <QString>
#include <QWidget>

QWidget *createPartyScreen(const QString &screenClass)
{
    if (screenClass == QLatin1String("CustomerEntry"))
        return new CustomerEntry;
    if (screenClass == QLatin1String("SupplierEntry"))
        return new SupplierEntry;
    return nullptr;
}
