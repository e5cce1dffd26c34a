#include "masters/supplier_report.h"

#include <QString>
#include <QWidget>

// The supplier view needs the values of one record, so only the report itself opens it.
QWidget *createSupplierReportScreen(const QString &screenClass)
{
    if (screenClass == QLatin1String("SupplierReport"))
        return new SupplierReport;
    return nullptr;
}
