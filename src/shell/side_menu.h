#pragma once

#include "shell/side_menu_tree.h"

#include <QHash>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

// The side menu of the page frame: the fixed tree, the entry of the page's route selected, the groups holding it
// open. Choosing a leaf pushes its route name on the page's navigator; choosing a group opens or closes it.
class SideMenu : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Width = 250;

    explicit SideMenu(const QString &selectedRoute, QWidget *parent = nullptr);

    QString selectedRoute() const { return m_selectedRoute; }
    bool isGroupOpen(const QString &groupTitle) const;
    void setGroupOpen(const QString &groupTitle, bool open);
    // The button of a leaf by its route name, or of a group by its title; nullptr when there is none.
    QPushButton *leafButton(const QString &route) const;
    QPushButton *groupButton(const QString &groupTitle) const;

Q_SIGNALS:
    void routeChosen(const QString &route);

private:
    QPushButton *makeEntry(const MenuEntry &entry, bool child);
    void choose(const QString &route);

    QString m_selectedRoute;
    QHash<QString, QPushButton *> m_leaves;
    QHash<QString, QPushButton *> m_groups;
    QHash<QString, QWidget *> m_children;
};
