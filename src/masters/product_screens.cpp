#include <QString>
#include <QWidget>

QWidget *createProductScreen(const QString &screenClass)
{
    Q_UNUSED(screenClass);
    return nullptr;
}
