#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;

// One tile of the dashboard: a tap opens a fresh instance of its screen above the dashboard.
struct DashboardTile
{
    QString group;
    QString label;
    QString icon;
    QString screen;
    // Overrides the screen factories (tests), made under the parent given (the navigator); a tile whose screen is
    // not built yet shows and does nothing.
    std::function<QWidget *(QWidget *parent)> create;
};

// The thirteen tiles in display order.
const QList<DashboardTile> &dashboardTiles();

// The dashboard reached after the login, from the side menu's "Home" and from every cancel confirmation.
class Home : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto route = "/";

    explicit Home(QWidget *parent = nullptr);

    // The tile of a label, as shown (blanks included).
    QPushButton *tile(const QString &label) const;

private:
    QPushButton *buildDashboardItem(const QList<QColor> &colors, const QString &icon,
                                    std::function<void()> onTap, const QString &label);
    QList<QPushButton *> m_tiles;
};
