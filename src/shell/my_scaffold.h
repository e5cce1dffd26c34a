#pragma once

#include <QWidget>

class QScrollArea;
class QToolButton;
class QBoxLayout;
class QLabel;
class SideMenu;

// The page frame of nearly every screen: the title bar with the firm's name, the side menu with the screen's own
// route selected, and the screen's content in a vertically scrolling area. The frame takes over the body.
//
// Tab and Shift+Tab go through the parts of the body in the order they are drawn (FocusOrder::chainOf: top to
// bottom, left to right within a line), from the last round to the first again, whatever order the screen made its
// parts in or shows and hides them; the body scrolls the part into view. The side menu is reached by its own key
// (`menuKey`, F6: its selected entry, else its first, the menu shown in a narrow window), Tab then goes through its
// entries and the title bar's menu button, and the key again goes back to where the focus was in the body.
class MyScaffold : public QWidget
{
    Q_OBJECT
public:
    // Below this width the side menu hides and the title bar's menu button shows and hides it.
    static constexpr int CollapseWidth = 900;
    // The key that takes the focus to the side menu and back.
    static constexpr Qt::Key menuKey = Qt::Key_F6;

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
    void switchMenuFocus();

    QWidget *m_body;
    SideMenu *m_menu;
    QLabel *m_title;
    QToolButton *m_menuButton;
    QScrollArea *m_scroll;
    bool m_narrow = false;
};

// The plain frames of the few screens without a side menu; Tab goes through their bodies as drawn, then their back
// control. A plain frame that is a page of the window (not a part of another page, as the attendance tabs are)
// and whose body offers no back control of its own shows one, at its top left: the one way back such a page has
// besides the back keys.
namespace plain {
class Frame : public QWidget
{
    Q_OBJECT
public:
    QWidget *body() const { return m_body; }
    // Null until the frame has one (hidden while it is not a page of its own).
    QToolButton *backControl() const { return m_back; }

protected:
    Frame(QWidget *body, QWidget *parent);
    // The row the back control stands in, at the left of `row`.
    void addBackControl(QBoxLayout *row);
    void showEvent(QShowEvent *event) override;
    bool focusNextPrevChild(bool next) override;

    QWidget *m_body;
    QToolButton *m_back = nullptr;
};
} // namespace plain

namespace titled {
// A title bar reading "Attendance Entry" above the body.
class MyScaffold : public plain::Frame
{
    Q_OBJECT
public:
    explicit MyScaffold(QWidget *body, QWidget *parent = nullptr);
};
} // namespace titled

namespace bare {
// Only the body.
class MyScaffold : public plain::Frame
{
    Q_OBJECT
public:
    explicit MyScaffold(QWidget *body, QWidget *parent = nullptr);
};
} // namespace bare

// Puts a frame into a screen so that it fills the screen. A frame made with the screen as its parent is not moved:
// every move of a widget to another parent passes fonts and palettes down all under it again, and restyles what a
// style sheet covers.
void fillWith(QWidget *screen, QWidget *frame);
