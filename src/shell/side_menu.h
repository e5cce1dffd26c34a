#pragma once

#include "shell/side_menu_tree.h"

#include <QHash>
#include <QPushButton>
#include <QSet>
#include <QWidget>

class QVBoxLayout;

// One entry of the side menu: its icon, then its title wrapped over as many lines as the menu's width needs, so a
// long title ("Printing And Without Printing") shows whole. text() is the title alone.
class MenuEntryButton : public QPushButton
{
public:
    MenuEntryButton(const QString &title, const QString &icon, bool child, bool selected);

    QString icon() const { return m_icon; }
    // Where the title is drawn, in the button's own coordinates.
    QRect textArea() const;
    // The height that shows the whole title at a width of the menu.
    int heightFor(int width) const;

    // The title wraps: the entry never asks the menu for more width than the menu has.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int textLeft() const;

    QString m_icon;
    bool m_child;
    QColor m_colour;
    QColor m_background;
};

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
    // The button of a leaf by its route name (made now when its group has not been opened yet), or of a group by
    // its title; nullptr when there is none.
    QPushButton *leafButton(const QString &route);
    QPushButton *groupButton(const QString &groupTitle) const;

Q_SIGNALS:
    void routeChosen(const QString &route);

private:
    QPushButton *makeEntry(const MenuEntry &entry, bool child);
    // Makes the entries of the group, once.
    void makeGroupEntries(const QString &groupTitle);
    void choose(const QString &route);

    QString m_selectedRoute;
    QHash<QString, QPushButton *> m_leaves;
    QHash<QString, QPushButton *> m_groups;
    QHash<QString, QWidget *> m_children;
    QSet<QString> m_made; // the groups whose entries are made
};
