#include "shell/screen_factory.h"

#include <QHash>
#include <QWidget>

namespace {
// Made on first use, so that a registration running before any other static object of the program still finds it.
QHash<QString, ScreenMaker> &screenMakers()
{
    static QHash<QString, ScreenMaker> makers;
    return makers;
}
} // namespace

ScreenRegistration::ScreenRegistration(const char *screenClass, ScreenMaker make)
{
    const QString name = QString::fromLatin1(screenClass);
    if (screenMakers().contains(name))
        qFatal("The screen class %s is registered twice", screenClass);
    screenMakers().insert(name, make);
}

QWidget *createScreen(const QString &screenClass, QWidget *parent)
{
    const ScreenMaker make = screenMakers().value(screenClass);
    return make ? make(parent) : nullptr;
}

QStringList registeredScreenClasses()
{
    return screenMakers().keys();
}
