#pragma once

#include <QWidget>

class QScrollArea;
class QToolButton;
class QLabel;
class SideMenu;

// The page frame of nearly every screen: the title bar with the firm's name, the side menu with the screen's own
// route selected, and the screen's content in a vertically scrolling area. The frame takes over the body.
//
// Tab and Shift+Tab go through the parts of the page in the order they are drawn (FocusOrder::chainOf: top to
// bottom, left to right within a line), then on to the side menu and the title bar's menu button, and round again,
// whatever order the screen made its parts in or shows and hides them; the body scrolls the part into view.
class MyScaffold : public QWidget
{
    Q_OBJECT
public:
    // Below this width the side menu hides and the title bar's menu button shows and hides it.
    static constexpr int CollapseWidth = 900;

    MyScaffold(QWidget *body, const QString &selectedRoute, QWidget *parent = nullptr);

    QWidget *body() const { return m_body; }
    SideMenu *sideMenu() const { return m_menu; }
    QLabel *titleLabel() const { return m_title; }
    QToolButton *menuButton() const { return m_menuButton; }
    QScrollArea *scrollArea() const { return m_scroll; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QWidget *m_body;
    SideMenu *m_menu;
    QLabel *m_title;
    QToolButton *m_menuButton;
    QScrollArea *m_scroll;
    bool m_narrow = false;
};

// The plain frames of the few screens without a side menu; Tab goes through their bodies as drawn.
namespace titled {
// A title bar reading "Attendance Entry" above the body.
class MyScaffold : public QWidget
{
    Q_OBJECT
public:
    explicit MyScaffold(QWidget *body, QWidget *parent = nullptr);
    QWidget *body() const { return m_body; }

protected:
    bool focusNextPrevChild(bool next) override;

private:
    QWidget *m_body;
};
} // namespace titled

namespace bare {
// Only the body.
class MyScaffold : public QWidget
{
    Q_OBJECT
public:
    explicit MyScaffold(QWidget *body, QWidget *parent = nullptr);
    QWidget *body() const { return m_body; }

protected:
    bool focusNextPrevChild(bool next) override;

private:
    QWidget *m_body;
};
} // namespace bare

// Puts a frame into a screen so that it fills the screen. A frame made with the screen as its parent is not moved:
// every move of a widget to another parent passes fonts and palettes down all under it again, and restyles what a
// style sheet covers.
void fillWith(QWidget *screen, QWidget *frame);
