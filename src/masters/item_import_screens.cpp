#include <QString>
#include <QWidget>

QWidget *createItemImportScreen(const QString &screenClass)
{
    Q_UNUSED(screenClass);
    return nullptr;
}
