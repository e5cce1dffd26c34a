#include <QString>
#include <QWidget>

QWidget *createGoodsScreen(const QString &screenClass)
{
    Q_UNUSED(screenClass);
    return nullptr;
}
