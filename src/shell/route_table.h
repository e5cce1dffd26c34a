#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// One name under which the side menu opens a screen of the class `screen`. `create`, when set, overrides the
// subsystems' screen factories (tests use it); a screen not built yet opens nothing, as an unknown name does.
struct RouteEntry
{
    QString name;
    QString screen;
    std::function<QWidget *(QWidget *parent)> create;
};

// The route names in the order they are searched.
const QList<RouteEntry> &routeTable();

// The path part of a route name read as a relative URI: "dc?x=1" gives "dc", "/itempages" stays "/itempages".
QString routePath(const QString &routeName);

// A fresh screen for the name, made under `parent` (the navigator that shows it), or nullptr when no entry of the
// table has that exact path.
QWidget *getPageWidget(const QString &routeName, QWidget *parent = nullptr);
