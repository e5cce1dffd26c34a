#include "shell/side_menu.h"

#include "platform/assets.h"
#include "platform/navigator.h"
#include "shell/theme.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
QPixmap circularLogo(int radius)
{
    const int size = radius * 2;
    QPixmap result(size, size);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(0, 0, size, size);
    painter.fillPath(circle, Qt::black);
    painter.setClipPath(circle);
    const QPixmap logo(assetPath(QStringLiteral("assets/morvantil.png")));
    if (!logo.isNull())
        painter.drawPixmap(QRect(0, 0, size, size), logo.scaled(size, size, Qt::KeepAspectRatioByExpanding,
                                                                Qt::SmoothTransformation));
    return result;
}

QString entryStyle(bool selected, bool child)
{
    return QStringLiteral("QPushButton { text-align: left; border: none; border-bottom: 1px solid %1; "
                          "padding: 10px %2px; font-size: 15pt; font-weight: bold; color: %3; background: %4; }")
        .arg(Theme::primary.name())
        .arg(child ? 32 : 12)
        .arg(selected ? QStringLiteral("black") : QStringLiteral("white"))
        .arg(selected ? Theme::secondary.name() : Theme::primary.name());
}
} // namespace

SideMenu::SideMenu(const QString &selectedRoute, QWidget *parent)
    : QWidget(parent)
    , m_selectedRoute(selectedRoute)
{
    setFixedWidth(Width);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("SideMenu { background: %1; }").arg(Theme::primary.name()));
    setAccessibleName(QStringLiteral("Side menu"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *header = new QLabel;
    header->setFixedSize(Width, 130);
    header->setAlignment(Qt::AlignCenter);
    header->setStyleSheet(QStringLiteral("background: %1;").arg(Theme::primary.name()));
    header->setPixmap(circularLogo(45));
    outer->addWidget(header);

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *entries = new QWidget;
    entries->setStyleSheet(QStringLiteral("background: %1;").arg(Theme::primary.name()));
    auto *list = new QVBoxLayout(entries);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);

    for (const MenuEntry &top : sideMenuTree()) {
        list->addWidget(makeEntry(top, false));
        if (top.isLeaf())
            continue;
        auto *children = new QWidget;
        auto *childList = new QVBoxLayout(children);
        childList->setContentsMargins(0, 0, 0, 0);
        childList->setSpacing(0);
        for (const MenuEntry &child : top.children)
            childList->addWidget(makeEntry(child, true));
        children->setVisible(isMenuGroupInitiallyOpen(top, m_selectedRoute));
        m_children.insert(top.title, children);
        list->addWidget(children);
    }
    list->addStretch();
    scroll->setWidget(entries);
    outer->addWidget(scroll);
}

QPushButton *SideMenu::makeEntry(const MenuEntry &entry, bool child)
{
    // The Daily Work Status icon is a code point of an icon font we do not ship: it shows as a calendar glyph.
    QString icon = entry.icon == QStringLiteral("\U000F07DB") ? QStringLiteral("☷") : entry.icon;
    auto *button = new QPushButton(icon.isEmpty() ? entry.title : icon + QStringLiteral("  ") + entry.title);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(entryStyle(isMenuEntrySelected(entry, m_selectedRoute), child));
    button->setAccessibleName(entry.title);
    if (entry.isLeaf()) {
        // Two leaves may share a title ("Item"), never a route.
        button->setObjectName(entry.route);
        m_leaves.insert(entry.route, button);
        const QString route = entry.route;
        connect(button, &QPushButton::clicked, this, [this, route] { choose(route); });
    } else {
        m_groups.insert(entry.title, button);
        const QString title = entry.title;
        connect(button, &QPushButton::clicked, this, [this, title] { setGroupOpen(title, !isGroupOpen(title)); });
    }
    return button;
}

bool SideMenu::isGroupOpen(const QString &groupTitle) const
{
    QWidget *children = m_children.value(groupTitle);
    return children && !children->isHidden();
}

void SideMenu::setGroupOpen(const QString &groupTitle, bool open)
{
    if (QWidget *children = m_children.value(groupTitle))
        children->setVisible(open);
}

QPushButton *SideMenu::leafButton(const QString &route) const
{
    return m_leaves.value(route);
}

QPushButton *SideMenu::groupButton(const QString &groupTitle) const
{
    return m_groups.value(groupTitle);
}

void SideMenu::choose(const QString &route)
{
    Q_EMIT routeChosen(route);
    if (Navigator *navigator = Navigator::of(this))
        navigator->pushNamed(route);
}
