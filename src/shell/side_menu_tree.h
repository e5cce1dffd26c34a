#pragma once

#include <QList>
#include <QString>

// One entry of the side menu: a leaf pushes its route name; a group's own name is never pushed.
struct MenuEntry
{
    QString title;
    QString route;
    QString icon; // the role of the icon; top-level entries only
    QList<MenuEntry> children;

    bool isLeaf() const { return children.isEmpty(); }
};

// The one menu tree every page frame shows, in display order.
const QList<MenuEntry> &sideMenuTree();

// A leaf is drawn selected when its route equals the page's selected route.
bool isMenuEntrySelected(const MenuEntry &entry, const QString &selectedRoute);
// A group starts open when its own route or one of its children's equals the selected route.
bool isMenuGroupInitiallyOpen(const MenuEntry &group, const QString &selectedRoute);
