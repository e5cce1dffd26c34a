#include <QString>
#include <QWidget>

QWidget *createPartyScreen(const QString &screenClass)
{
    Q_UNUSED(screenClass);
    return nullptr;
}
