#include <QString>
#include <QWidget>

QWidget *createSalesOrderScreen(const QString &screenClass)
{
    Q_UNUSED(screenClass);
    return nullptr;
}
