#include <QString>
#include <QWidget>

QWidget *createCustomerReportScreen(const QString &screenClass)
{
    Q_UNUSED(screenClass);
    return nullptr;
}
