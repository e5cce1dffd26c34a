#include <QString>
#include <QWidget>

QWidget *createSupplierReportScreen(const QString &screenClass)
{
    Q_UNUSED(screenClass);
    return nullptr;
}
