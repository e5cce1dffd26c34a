#include "masters/colours_entry.h"
#include "masters/customer_entry.h"
#include "masters/supplier_entry.h"
#include "masters/transport_entry.h"

#include <QString>
#include <QWidget>

// The customer and supplier reports and their edit screens answer for themselves.
QWidget *createCustomerReportScreen(const QString &screenClass);
QWidget *createSupplierReportScreen(const QString &screenClass);

QWidget *createPartyScreen(const QString &screenClass)
{
    if (screenClass == QLatin1String("CustomerEntry"))
        return new CustomerEntry;
    if (screenClass == QLatin1String("SupplierEntry"))
        return new SupplierEntry;
    if (screenClass == QLatin1String("TransPortEntry"))
        return new TransPortEntry;
    if (screenClass == QLatin1String("ColoursEntry"))
        return new ColoursEntry;
    if (QWidget *screen = createCustomerReportScreen(screenClass))
        return screen;
    return createSupplierReportScreen(screenClass);
}
