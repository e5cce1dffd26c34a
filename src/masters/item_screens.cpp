#include <QString>
#include <QWidget>

QWidget *createItemScreen(const QString &screenClass)
{
    Q_UNUSED(screenClass);
    return nullptr;
}
