#include "support/test_main.h"
#include "platform/focus_order.h"
#include "platform/icons.h"
#include "kit/entry_page.h"
#include "shell/home.h"
#include "shell/login_page.h"
#include "shell/my_scaffold.h"
#include "shell/route_table.h"
#include "shell/screen_factory.h"
#include "platform/navigator.h"
#include "shell/side_menu.h"
#include "shell/theme.h"
#include "support/test_app_files.h"
#include "support/ui_helpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

namespace {

// Where Tab may stop on a page: what a person reaches by the keyboard, a table once (not the editors of its cells).
bool isTabStop(const QWidget *w, const QWidget *body)
{
    if (!w->isVisible() || !w->isEnabled() || (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || w->focusProxy()
        || qobject_cast<const QScrollBar *>(w))
        return false;
    for (const QWidget *up = w->parentWidget(); up && up != body; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(up))
            return false;
    }
    return true;
}

QRect placeOnPage(const QWidget *w, const QWidget *body)
{
    return QRect(w->mapTo(body, QPoint(0, 0)), w->size());
}

// Whether `b` is read after `a`: to its right on the same line (each one's middle within the other's height counts
// as one line), else lower down.
bool isReadAfter(const QRect &a, const QRect &b)
{
    const bool oneLine = (b.center().y() >= a.top() && b.center().y() <= a.bottom())
        || (a.center().y() >= b.top() && a.center().y() <= b.bottom());
    return oneLine ? b.left() > a.left() : b.center().y() > a.center().y();
}

QString describeStop(const QWidget *w)
{
    QString name = w->accessibleName();
    if (name.isEmpty())
        if (auto *button = qobject_cast<const QAbstractButton *>(w))
            name = button->text();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), name);
}

// The name of what has the focus: the table whose cell is being edited, else the part's name or text.
QString nameOf(const QWidget *focused)
{
    if (!focused)
        return QString();
    for (const QWidget *up = focused->parentWidget(); up; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(up))
            return up->accessibleName();
    }
    QString name = focused->accessibleName();
    if (auto *button = qobject_cast<const QAbstractButton *>(focused); name.isEmpty() && button)
        name = button->text();
    return name;
}

} // namespace

// The keyboard on the entries: Tab goes through every field, button and table of a page once, in the order they are
// drawn, whatever order the screen made them in; and a button with the focus shows it.
class TestTabOrder : public QObject, private ScreenWithFilesFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Theme::apply(*qApp); }

    void init()
    {
        QVERIFY2(startScreensWithFiles(QSize(1280, 800)), qPrintable(startFailure()));
        navigator->push(new QWidget);
        navigator->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(navigator.get()));
    }
    void cleanup() { stopScreensWithFiles(); }

    void tabFollowsTheLayout_data()
    {
        QTest::addColumn<QString>("screenClass");
        for (const char *name : {"CustomerEntry", "SupplierEntry", "TransPortEntry", "ColoursEntry", "MachineEntry",
                                 "ItemGroupPage", "SettingsEntry", "CSVfileSelecter", "ItemInsertPage",
                                 "ProductCodeCreation", "Purchaseorder", "CustomerOrderEdit", "SalesOrderEntry",
                                 "QuotationEntry", "NonrderSaleEntry", "OldEntrySales", "EntrySales",
                                 "PurchaseBalanceSheet", "Home"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    // From the first part of the page, Tab reaches every part of it once, each read after the one before, and from
    // the last comes round to the first again without leaving the body for the side menu; Shift+Tab goes back.
    void tabFollowsTheLayout()
    {
        QFETCH(QString, screenClass);
        QWidget *screen = createScreen(screenClass);
        QVERIFY2(screen, qPrintable(screenClass));
        navigator->push(screen);
        QVERIFY(server->drainRequests());
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents();
        // The page's frame: with the side menu, or bare (the item entry).
        QWidget *scaffold = screen->findChild<MyScaffold *>();
        QWidget *body = scaffold ? static_cast<MyScaffold *>(scaffold)->body() : nullptr;
        if (auto *bareFrame = screen->findChild<bare::MyScaffold *>(); !scaffold && bareFrame) {
            scaffold = bareFrame;
            body = bareFrame->body();
        }
        QVERIFY(scaffold && body);

        QList<QWidget *> stops;
        for (QWidget *w : body->findChildren<QWidget *>()) {
            if (isTabStop(w, body))
                stops << w;
        }
        QVERIFY(!stops.isEmpty());
        QWidget *first = *std::min_element(stops.begin(), stops.end(), [&](QWidget *a, QWidget *b) {
            return isReadAfter(placeOnPage(a, body), placeOnPage(b, body));
        });
        // The part of the page a focus stands for (a table for the editor of its cell); outside the page (the side
        // menu), the focused widget itself.
        auto stopOf = [&](QWidget *focused) -> QWidget * {
            if (!focused || !scaffold->isAncestorOf(focused))
                return nullptr;
            for (QWidget *w = focused; body->isAncestorOf(w); w = w->parentWidget()) {
                if (stops.contains(w))
                    return w;
            }
            return focused;
        };

        first->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(first->hasFocus());
        QList<QWidget *> visited{first};
        for (int press = 0; press < 600; ++press) {
            QWidget *focused = QApplication::focusWidget();
            QVERIFY2(focused, qPrintable(QStringLiteral("the focus went nowhere after %1").arg(describeStop(visited.last()))));
            QTest::keyClick(focused, Qt::Key_Tab);
            QWidget *now = stopOf(QApplication::focusWidget());
            QVERIFY2(now, qPrintable(QStringLiteral("the focus left the page after %1").arg(describeStop(visited.last()))));
            if (now == first)
                break;
            if (now != visited.last())
                visited << now;
        }
        QCOMPARE(stopOf(QApplication::focusWidget()), first);

        // A frame without the side menu has its back control after the body.
        auto *plainFrame = qobject_cast<plain::Frame *>(scaffold);
        QWidget *backControl = plainFrame ? plainFrame->backControl() : nullptr;
        QList<QWidget *> onPage;
        for (QWidget *w : std::as_const(visited)) {
            if (w == backControl && w == visited.last())
                continue;
            QVERIFY2(body->isAncestorOf(w), qPrintable(describeStop(w) + QStringLiteral(" outside the body is reached by Tab")));
            onPage << w;
        }
        for (QWidget *w : std::as_const(stops))
            QVERIFY2(onPage.count(w) == 1, qPrintable(QStringLiteral("%1 is reached %2 times").arg(describeStop(w)).arg(onPage.count(w))));
        for (int i = 1; i < int(onPage.size()); ++i)
            QVERIFY2(isReadAfter(placeOnPage(onPage.at(i - 1), body), placeOnPage(onPage.at(i), body)),
                     qPrintable(QStringLiteral("%1 comes after %2").arg(describeStop(onPage.at(i)), describeStop(onPage.at(i - 1)))));

        // Shift+Tab from the second part goes back to the first.
        if (onPage.size() > 1 && !qobject_cast<QAbstractItemView *>(onPage.at(1))) {
            onPage.at(1)->setFocus(Qt::TabFocusReason);
            QTest::keyClick(onPage.at(1), Qt::Key_Backtab);
            QCOMPARE(stopOf(QApplication::focusWidget()), first);
        }
    }

    void openingFocusIsTheFirstField_data()
    {
        QTest::addColumn<QString>("screenClass");
        QTest::addColumn<QString>("field");
        QTest::newRow("machine entry") << "MachineEntry" << "Machine Serial Number";
    }
    // An entry opens with the typing in its first field, as drawn.
    void openingFocusIsTheFirstField()
    {
        QFETCH(QString, screenClass);
        QFETCH(QString, field);
        QWidget *screen = createScreen(screenClass);
        QVERIFY2(screen, qPrintable(screenClass));
        navigator->push(screen);
        QVERIFY(server->drainRequests());
        QTRY_VERIFY(QApplication::focusWidget() && screen->isAncestorOf(QApplication::focusWidget()));
        QStringList chain;
        const QWidget *body = screen->findChild<MyScaffold *>() ? screen->findChild<MyScaffold *>()->body() : screen;
        for (QWidget *part : FocusOrder::chainOf(body))
            chain << QStringLiteral("%1 at %2,%3 %4x%5")
                         .arg(describeStop(part))
                         .arg(part->mapTo(body, QPoint(0, 0)).x())
                         .arg(part->mapTo(body, QPoint(0, 0)).y())
                         .arg(part->width())
                         .arg(part->height());
        QTRY_VERIFY2(QApplication::focusWidget()->accessibleName() == field,
                     qPrintable(QApplication::focusWidget()->accessibleName() + QStringLiteral(" has the focus; the parts: ") +
                                chain.join(QStringLiteral("; "))));
    }

    void routeOpensWithTheFocusInItsFirstField_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("named");
        // The screens that name their opening field: each takes it after a pause of its own.
        const QHash<QString, QString> named{
            {QStringLiteral("purchase_order"), QStringLiteral("Customer/Company Name")},
            {QStringLiteral("po_creation"), QStringLiteral("Supplier/Company Name")},
            {QStringLiteral("purchase_entry"), QStringLiteral("PO Number")},
            {QStringLiteral("purchase_return"), QStringLiteral("Invoice Number")},
            {QStringLiteral("dc"), QStringLiteral("Invoice Number")},
            {QStringLiteral("sampledc"), QStringLiteral("Invoice Number")},
            {QStringLiteral("balancesheet_entry"), QStringLiteral("Invoice Number")},
            {QStringLiteral("balancesheet_entry_purchase"), QStringLiteral("Invoice Number")},
            {QStringLiteral("stock_report"), QStringLiteral("Search")},
            // The entries that open with the typing in their first line's first cell.
            {QStringLiteral("sales_order_entry"), QStringLiteral("Product Details")},
            {QStringLiteral("non_order_entry_sales"), QStringLiteral("Product Details")},
            // The chooser over the page has the keys.
            {QStringLiteral("worker_entry"), QStringLiteral("With Printing")},
        };
        const QStringList registered = registeredScreenClasses();
        for (const RouteEntry &entry : routeTable()) {
            if (registered.contains(entry.screen))
                QTest::newRow(qPrintable(entry.name)) << entry.name << named.value(entry.name);
        }
    }
    // A page opened by its route has the keys in its body: in the field its screen names, else in its first field
    // in reading order; the dashboard, which has none, on its first tile. Never in the side menu.
    void routeOpensWithTheFocusInItsFirstField()
    {
        QFETCH(QString, route);
        QFETCH(QString, named);
        QVERIFY(navigator->pushNamed(route));
        QWidget *page = navigator->top();
        QVERIFY(server->drainRequests());
        QWidget *body = Navigator::bodyOf(page);
        if (!named.isEmpty()) {
            QTRY_COMPARE(nameOf(QApplication::focusWidget()), named);
            return;
        }
        const QList<QWidget *> chain = FocusOrder::chainOf(body);
        // The dashboard, all tiles, opens on its first tile.
        QWidget *expected = route == QLatin1String("/") && !chain.isEmpty() ? chain.first() : nullptr;
        for (QWidget *part : chain) {
            if (FocusOrder::takesTyping(part)) {
                expected = part;
                break;
            }
        }
        if (!expected) {
            // A page without a field (a table alone, tabs of dates to pick) leaves the focus where Qt puts it, never
            // in a side menu.
            QWidget *focus = QApplication::focusWidget();
            for (QWidget *up = focus; up; up = up->parentWidget())
                QVERIFY2(!qobject_cast<SideMenu *>(up), qPrintable(describeStop(focus)));
            return;
        }
        QTRY_VERIFY2(QApplication::focusWidget() && body->isAncestorOf(QApplication::focusWidget()),
                     qPrintable(QStringLiteral("the focus is on %1")
                                    .arg(QApplication::focusWidget() ? describeStop(QApplication::focusWidget())
                                                                     : QStringLiteral("nothing"))));
        QWidget *focused = FocusOrder::memberFor(chain, QApplication::focusWidget());
        QVERIFY2(focused == expected, qPrintable(QStringLiteral("%1 has the focus, not %2")
                                                      .arg(focused ? describeStop(focused) : QStringLiteral("nothing"),
                                                           describeStop(expected))));
    }

    // The side menu is reached by its own key, shows which entry has the focus, keeps Tab among its entries and
    // gives the focus back to the body's field by the same key.
    void menuKeyGoesToTheMenuAndBack_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("the menu on show") << 1280;
        QTest::newRow("a narrow window, the menu hidden") << MyScaffold::CollapseWidth - 100;
    }
    void menuKeyGoesToTheMenuAndBack()
    {
        QFETCH(int, width);
        navigator->window()->resize(width, 800);
        QVERIFY(navigator->pushNamed(QStringLiteral("machine_entry")));
        QWidget *page = navigator->top();
        auto *frame = page->findChild<MyScaffold *>();
        QVERIFY(frame);
        const bool narrow = width < MyScaffold::CollapseWidth;
        QTRY_COMPARE(frame->sideMenu()->isVisible(), !narrow);
        QTRY_VERIFY(QApplication::focusWidget() && frame->body()->isAncestorOf(QApplication::focusWidget()));
        QWidget *field = QApplication::focusWidget();
        QTest::keyClick(field, MyScaffold::menuKey);
        QTRY_COMPARE(QApplication::focusWidget(), frame->sideMenu()->leafButton(QStringLiteral("machine_entry")));
        for (int press = 0; press < 30; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(!frame->body()->isAncestorOf(QApplication::focusWidget()), "Tab left the menu for the body");
        }
        QVERIFY(frame->sideMenu()->isVisible());
        QTest::keyClick(QApplication::focusWidget(), MyScaffold::menuKey);
        QTRY_COMPARE(QApplication::focusWidget(), field);
        // A narrow window hides its menu again.
        QCOMPARE(frame->sideMenu()->isVisible(), !narrow);
    }

    void focusedButtonShowsIt_data()
    {
        QTest::addColumn<QString>("button");
        for (const char *name : {"raised", "icon", "on a bar", "LOGIN", "eye", "side menu entry", "selected side menu entry",
                                 "dashboard tile"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    // A button with the focus draws a ring that the same button without it lacks.
    void focusedButtonShowsIt()
    {
        QFETCH(QString, button);
        auto *host = new QWidget;
        navigator->push(host);
        auto *row = new QHBoxLayout(host);
        auto *elsewhere = new QLineEdit;
        row->addWidget(elsewhere);
        QAbstractButton *shown = nullptr;
        if (button == QLatin1String("raised")) {
            auto *raised = new QPushButton(QStringLiteral("SAVE"));
            Theme::styleRaised(raised);
            shown = raised;
        } else if (button == QLatin1String("icon")) {
            shown = iconButton(Icons::refresh, QStringLiteral("Refresh"));
        } else if (button == QLatin1String("on a bar")) {
            auto *bar = new QWidget;
            bar->setAttribute(Qt::WA_StyledBackground);
            bar->setStyleSheet(QStringLiteral("background: %1;").arg(Theme::primary.name()));
            auto *barRow = new QHBoxLayout(bar);
            auto *onBar = new QToolButton;
            Icons::put(onBar, Icons::menu, 20);
            Theme::styleOnBar(onBar);
            barRow->addWidget(onBar);
            row->addWidget(bar);
            shown = onBar;
        } else if (button.contains(QLatin1String("side menu"))) {
            auto *menu = new SideMenu(QStringLiteral("machine_entry"));
            row->addWidget(menu);
            shown = menu->leafButton(button.startsWith(QLatin1String("selected")) ? QStringLiteral("machine_entry")
                                                                                   : QStringLiteral("/"));
        } else if (button == QLatin1String("dashboard tile")) {
            auto *home = new Home;
            row->addWidget(home);
            shown = home->tile(dashboardTiles().first().label);
        } else {
            auto *login = new LoginPAge;
            row->addWidget(login);
            shown = button == QLatin1String("LOGIN") ? ui::button(login, QStringLiteral("LOGIN"))
                                                     : ui::field<QToolButton>(login, QStringLiteral("Show password"));
        }
        if (!shown->parentWidget())
            row->addWidget(shown);
        QTRY_VERIFY(shown->isVisible());
        elsewhere->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(elsewhere->hasFocus());
        const QImage without = shown->grab().toImage();
        shown->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(shown->hasFocus());
        const QImage with = shown->grab().toImage();
        QCOMPARE(with.size(), without.size());
        QVERIFY2(with != without, qPrintable(button));
    }
};

CONEDESK_TEST_MAIN(TestTabOrder)
#include "test_tab_order.moc"
