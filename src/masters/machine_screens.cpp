#include <QString>
#include <QWidget>

QWidget *createMachineScreen(const QString &screenClass)
{
    Q_UNUSED(screenClass);
    return nullptr;
}
