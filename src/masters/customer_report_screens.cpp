#include "masters/customer_report.h"

#include <QString>
#include <QWidget>

// The customer edit is opened only from a report row, with that row's values: it has no screen by name.
QWidget *createCustomerReportScreen(const QString &screenClass)
{
    if (screenClass == QLatin1String("CustomerReport"))
        return new CustomerReport;
    return nullptr;
}
