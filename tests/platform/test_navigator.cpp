/*
 * Exercises the Navigator as a stack of page widgets: pushing, closing, named routes, fading,
 * focus, dialogs and back keys. init() gives each test a new navigator with a "home" page at the
 * bottom and a small route table, and collects console lines in a field so that tests can check
 * what was reported; cleanup() deletes the navigator and lets go of the sink. Pushed pages belong
 * to the navigator, so tests watch pages that may be deleted through QPointer. Some effects come
 * on a later turn of the event loop, and those checks wait with the QTRY macros.
 */
#include "platform/console.h"
#include "support/test_main.h"
#include "platform/dialogs.h"
#include "platform/navigator.h"
#include "support/ui_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Makes a page without a parent, whose one button reads "Back". The object name is what the route
// tests compare to tell which page is on top.
QWidget *page(const QString &name)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    auto *layout = new QVBoxLayout(w);
    auto *button = new QPushButton(QStringLiteral("Back"), w);
    button->setObjectName(name + QStringLiteral("-back"));
    layout->addWidget(button);
    return w;
}

// A page that counts the times it is put under another parent once it is made (a parent given to its constructor
// is not a move).
class MoveCounter : public QWidget
{
public:
    using QWidget::QWidget;
    int moves = 0;

protected:
    // An event sent while QWidget's own constructor runs does not reach this override, which is
    // why a parent given at construction is not counted. The event is still passed on, as QWidget
    // has its own handling for it.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::ParentChange)
            ++moves;
        return QWidget::event(event);
    }
};

// A part of a page in one colour, drawn by itself (the page's background shows under it until it is drawn).
class Block : public QWidget
{
public:
    using QWidget::QWidget;
    // Setting the colour does not repaint the block; whoever changes it has to call update() as
    // well.
    QColor colour;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), colour); }
};

// A page with a field and a button and no back control of its own.
QWidget *formPage(const QString &name)
{
    // The field is made before anything a test adds later, so findChild<QLineEdit *>() keeps
    // finding this one. The button reads "SAVE" so that a test can focus a button that does not go
    // back.
    auto *w = new QWidget;
    w->setObjectName(name);
    auto *layout = new QVBoxLayout(w);
    auto *field = new QLineEdit(w);
    field->setAccessibleName(QStringLiteral("Name"));
    layout->addWidget(field);
    layout->addWidget(new QPushButton(QStringLiteral("SAVE"), w));
    return w;
}

} // namespace

class TestNavigator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        lines.clear();
        // Set before the navigator is made, so that what it reports from its construction on is
        // collected.
        setConsoleSink([this](const QString &line) { lines << line; });
        navigator = new Navigator;
        navigator->resize(640, 480);
        // Two names are known and the rest give nullptr. The parent argument is left unused, so
        // these pages start without a parent and are adopted when pushed.
        navigator->setRouteTable([](const QString &name, QWidget *) -> QWidget * {
            return name == QLatin1String("entry_sales") || name == QLatin1String("dc") ? page(name) : nullptr;
        });
        // Pushed before the window is shown, so this page does not fade in; pushedPageFadesIn()
        // relies on that order.
        navigator->push(page(QStringLiteral("home")));
        navigator->show();
    }
    void cleanup()
    {
        // The pointer may already be null when a test has deleted the navigator itself, and
        // deleting null does nothing. The sink goes last because it captures this object and may
        // still be called during the deletion.
        delete navigator;
        setConsoleSink({});
    }

    void pushKeepsPagesBeneathAndReportsTheTop()
    {
        // Made after init() has pushed "home", so that push is not in the count.
        QSignalSpy topChanges(navigator, &Navigator::topChanged);
        QWidget *home = navigator->top();
        QWidget *second = page(QStringLiteral("second"));
        navigator->push(second);

        QCOMPARE(navigator->depth(), 2);
        QCOMPARE(navigator->top(), second);
        QCOMPARE(navigator->pageAt(0), home);
        // Pushing hands the page over: as a child of the navigator it is deleted with it.
        QCOMPARE(second->parentWidget(), navigator);
        QVERIFY(second->isVisible());
        QVERIFY(!home->isVisible());
        QCOMPARE(topChanges.count(), 1);
        QCOMPARE(topChanges.at(0).at(0).value<QWidget *>(), second);
    }

    void pushedPageFadesIn()
    {
        // The first page came with the window: it shows at once.
        QVERIFY(!navigator->pageAt(0)->graphicsEffect());
        QWidget *second = page(QStringLiteral("second"));
        navigator->push(second);

        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(second->graphicsEffect());
        QVERIFY(effect);
        // Read in the same turn as the push, before the animation can have run to its end.
        QVERIFY(effect->opacity() < 1.0);
        // The animation is a child of the effect, so it goes when the effect is removed.
        auto *animation = effect->findChild<QPropertyAnimation *>();
        QVERIFY(animation);
        QCOMPARE(animation->duration(), Navigator::FadeMilliseconds);
        // The number is pinned next to the constant, so a changed constant has to be changed here
        // on purpose too.
        QCOMPARE(animation->duration(), 300);
        QCOMPARE(animation->propertyName(), QByteArray("opacity"));
        QCOMPARE(animation->endValue().toDouble(), 1.0);
        // Once faded in, the page is drawn without the effect.
        QTRY_VERIFY(second->graphicsEffect() == nullptr);
    }

    // Mid-fade the page shows through at the fade's opacity, each part where it lies, and as it stands at that
    // frame: a block that changes colour during the fade is drawn in its new colour.
    void fadeDrawsThePageAsItStands_data()
    {
        QTest::addColumn<qreal>("opacity");
        QTest::newRow("a quarter in") << 0.25;
        QTest::newRow("half way") << 0.5;
        QTest::newRow("nearly in") << 0.75;
    }
    void fadeDrawsThePageAsItStands()
    {
        QFETCH(qreal, opacity);
        auto *fading = new QWidget;
        auto block = [fading](const QRect &where) {
            auto *part = new Block(fading);
            part->setGeometry(where);
            return part;
        };
        // Two blocks far apart, so a page drawn at a wrong offset would miss at least one of them.
        const QRect nearTop(100, 60, 80, 40);
        const QRect nearCorner(500, 400, 60, 40);
        Block *first = block(nearTop);
        Block *second = block(nearCorner);
        auto paint = [](Block *part, const QColor &colour) {
            part->colour = colour;
            part->update();
        };
        paint(first, Qt::red);
        paint(second, Qt::blue);
        navigator->push(fading);
        QVERIFY(QTest::qWaitForWindowExposed(navigator));
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(fading->graphicsEffect());
        QVERIFY(effect);
        // Holds the fade still at the chosen opacity. Stopping an animation early does not count
        // as finishing it, so the effect stays on the page.
        effect->findChild<QPropertyAnimation *>()->stop();
        effect->setOpacity(opacity);

        // Each call renders the navigator anew, so a colour changed in between is seen without
        // waiting for a paint event.
        auto pixel = [this](const QPoint &at) { return navigator->grab().toImage().pixelColor(at); };
        // This point lies outside both blocks, so it gives the plain background that the blocks
        // are blended with.
        const QColor behind = pixel(QPoint(20, 300));
        // Ordinary blending per channel. For red at 0.25 over a grey of 240, the red channel is
        // 0.25 * 255 + 0.75 * 240 = 243.75, rounded to 244, and green and blue are 0.75 * 240 =
        // 180.
        auto expected = [&](const QColor &colour) {
            return QColor(qRound(opacity * colour.red() + (1 - opacity) * behind.red()),
                          qRound(opacity * colour.green() + (1 - opacity) * behind.green()),
                          qRound(opacity * colour.blue() + (1 - opacity) * behind.blue()));
        };
        // Three steps per channel are allowed for rounding, as the blending is done on 8-bit
        // values.
        auto near = [](const QColor &seen, const QColor &wanted) {
            return qAbs(seen.red() - wanted.red()) <= 3 && qAbs(seen.green() - wanted.green()) <= 3
                && qAbs(seen.blue() - wanted.blue()) <= 3;
        };
        // The blocks' rectangles are in the page's coordinates, the grabbed image in the
        // navigator's.
        const QPoint topMiddle = fading->mapTo(navigator, nearTop.center());
        const QPoint cornerMiddle = fading->mapTo(navigator, nearCorner.center());
        QVERIFY2(near(pixel(topMiddle), expected(Qt::red)), qPrintable(pixel(topMiddle).name()));
        QVERIFY2(near(pixel(cornerMiddle), expected(Qt::blue)), qPrintable(pixel(cornerMiddle).name()));
        // The effect is still in place here, so a picture of the page kept from the start of the
        // fade would show red.
        paint(first, Qt::green);
        QVERIFY2(near(pixel(topMiddle), expected(Qt::green)), qPrintable(pixel(topMiddle).name()));
    }

    // While it fades in, the pushed page is the one under the pointer and the keys: a click through the window
    // lands on its field and its button, and what is typed goes into the field and is drawn there.
    void pushedPageComesUpAndTakesInput()
    {
        auto *form = new QWidget;
        auto *layout = new QVBoxLayout(form);
        auto *field = new QLineEdit(form);
        auto *ok = new QPushButton(QStringLiteral("OK"), form);
        layout->addWidget(field);
        layout->addWidget(ok);
        layout->addStretch();
        int pressed = 0;
        connect(ok, &QPushButton::clicked, form, [&pressed] { ++pressed; });
        navigator->push(form);
        QVERIFY(QTest::qWaitForWindowExposed(navigator));
        QVERIFY(form->isVisible());
        // If the fade were already over, the clicks below would prove nothing about a page still
        // coming up.
        QVERIFY2(form->graphicsEffect(), "the page is still fading in");

        // Events go to the window and not to the widgets, so Qt itself has to find the widget
        // under the pointer and the one with the focus. A page hidden from either during the fade
        // would fail.
        QWindow *window = navigator->windowHandle();
        const QPoint fieldAt = field->mapTo(navigator, field->rect().center());
        const QPoint okAt = ok->mapTo(navigator, ok->rect().center());
        QCOMPARE(navigator->childAt(fieldAt), field);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, fieldAt);
        // focusWidget() is the child that has the focus within this window, which does not require
        // the window to be the active one.
        QCOMPARE(navigator->focusWidget(), field);
        QTest::keyClick(window, Qt::Key_4);
        QTest::keyClick(window, Qt::Key_2);
        QCOMPARE(field->text(), QStringLiteral("42"));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, okAt);
        QCOMPARE(pressed, 1);

        // What was typed mid-fade shows once the page is fully in.
        QVERIFY(QTest::qWaitFor([form] { return form->graphicsEffect() == nullptr; }));
        // The same rectangle is grabbed with the text and again after clearing it. If the typed
        // text had not been drawn, the two images could be alike.
        const QImage typed = navigator->grab(QRect(field->mapTo(navigator, QPoint()), field->size())).toImage();
        field->clear();
        const QImage cleared = navigator->grab(QRect(field->mapTo(navigator, QPoint()), field->size())).toImage();
        QVERIFY(typed != cleared);
    }

    void pushNamed_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("known");
        QTest::newRow("known route") << QStringLiteral("entry_sales") << true;
        QTest::newRow("another known route") << QStringLiteral("dc") << true;
        QTest::newRow("unknown route") << QStringLiteral("no_such_screen") << false;
        QTest::newRow("empty name") << QString() << false;
        // The table in init() compares names with ==, so "DC" is not "dc", and the navigator has
        // to pass the name on as it was given.
        QTest::newRow("case differs") << QStringLiteral("DC") << false;
    }
    void pushNamed()
    {
        QFETCH(QString, route);
        QFETCH(bool, known);
        QWidget *home = navigator->top();
        QSignalSpy topChanges(navigator, &Navigator::topChanged);

        QCOMPARE(navigator->pushNamed(route), known);

        if (known) {
            QCOMPARE(navigator->depth(), 2);
            QCOMPARE(navigator->top()->objectName(), route);
            QVERIFY(lines.isEmpty());
        } else {
            QCOMPARE(navigator->depth(), 1);
            QCOMPARE(navigator->top(), home);
            QVERIFY(home->isVisible());
            // A route that is not found leaves the stack alone: no signal, the same page on top,
            // and one console line to show for it.
            QCOMPARE(topChanges.count(), 0);
            QCOMPARE(lines.size(), 1);
            // The name is looked for with its quotes, so the row with the empty name still checks
            // something: the line has to contain a pair of quotes with nothing between them.
            QVERIFY2(lines.first().contains(QStringLiteral("\"%1\"").arg(route)), qPrintable(lines.first()));
        }
    }

    // A menu click builds its screen in its own turn and the next turn pushes and shows it, as pushNamed would.
    void pushNamedNextTurn_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("known");
        QTest::newRow("known route") << QStringLiteral("entry_sales") << true;
        QTest::newRow("unknown route") << QStringLiteral("no_such_screen") << false;
    }
    void pushNamedNextTurn()
    {
        QFETCH(QString, route);
        QFETCH(bool, known);
        QWidget *home = navigator->top();
        QStringList built;
        // Replaces the table from init() with one that records each name it is asked for, to show
        // when and how often a screen is built.
        navigator->setRouteTable([&built](const QString &name, QWidget *) -> QWidget * {
            built << name;
            return name == QLatin1String("entry_sales") ? page(name) : nullptr;
        });

        // The result can be given at once because the screen is built within this call; just the
        // push is left for later.
        QCOMPARE(navigator->pushNamedNextTurn(route), known);
        QCOMPARE(built, QStringList{route});
        // Built but not yet pushed: the page shown is still the old one.
        QCOMPARE(navigator->top(), home);

        if (known) {
            QTRY_COMPARE(navigator->depth(), 2);
            QWidget *screen = navigator->top();
            QCOMPARE(screen->objectName(), route);
            QVERIFY(screen->isVisible());
            QVERIFY(!home->isVisible());
            QVERIFY(lines.isEmpty());
        } else {
            // Lets pending events run, so that a push queued by mistake would show in the depth.
            QCoreApplication::processEvents();
            QCOMPARE(navigator->depth(), 1);
            QVERIFY(home->isVisible());
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines.first().contains(QStringLiteral("\"%1\"").arg(route)), qPrintable(lines.first()));
        }
        // The later turn has to use the screen already built. Asking the table again would make
        // this 2.
        QCOMPARE(built.size(), 1);
    }

    // The route table is handed the navigator as the screen's parent, so a page made under it is shown where it was
    // made (under the application's style sheet every move styles the page again); a page the table makes without
    // a parent is moved under the navigator once.
    void routeTableBuildsUnderTheNavigator_data()
    {
        QTest::addColumn<bool>("nextTurn");
        QTest::addColumn<bool>("underParent");
        QTest::addColumn<int>("moves");
        QTest::newRow("pushed now, made under the parent") << false << true << 0;
        QTest::newRow("pushed on the next turn, made under the parent") << true << true << 0;
        QTest::newRow("pushed now, made without a parent") << false << false << 1;
        QTest::newRow("pushed on the next turn, made without a parent") << true << false << 1;
    }
    void routeTableBuildsUnderTheNavigator()
    {
        QFETCH(bool, nextTurn);
        QFETCH(bool, underParent);
        QFETCH(int, moves);
        QPointer<MoveCounter> screen;
        QWidget *given = nullptr;
        navigator->setRouteTable([&](const QString &, QWidget *parent) -> QWidget * {
            given = parent;
            // The assignment keeps a watching pointer to the screen and also yields the widget to
            // return.
            return screen = new MoveCounter(underParent ? parent : nullptr);
        });
        QVERIFY(nextTurn ? navigator->pushNamedNextTurn(QStringLiteral("dc"))
                         : navigator->pushNamed(QStringLiteral("dc")));
        QCOMPARE(given, navigator);
        QVERIFY(screen);
        // True straight after the call, even when the push itself waits for the next turn, so the
        // screen has an owner in the meantime.
        QCOMPARE(screen->parentWidget(), navigator);
        // Serves both kinds of push: it passes at once for pushNamed() and waits for the event
        // loop otherwise.
        QTRY_COMPARE(navigator->top(), screen.data());
        QVERIFY(screen->isVisible());
        // A screen made under the navigator has to be pushed without setting its parent again;
        // even the same parent set anew could count as a move.
        QCOMPARE(screen->moves, moves);
    }

    // A screen built for the next turn goes with a navigator closed before that turn.
    void screenBuiltForTheNextTurnGoesWithTheNavigator()
    {
        QPointer<QWidget> screen;
        navigator->setRouteTable([&screen](const QString &name, QWidget *) -> QWidget * { return screen = page(name); });
        QVERIFY(navigator->pushNamedNextTurn(QStringLiteral("dc")));
        QVERIFY(screen);
        QVERIFY(!screen->isVisible());
        // Deleted before the event loop runs, so the push is still outstanding. The pointer is
        // cleared because cleanup() deletes it again.
        delete navigator;
        navigator = nullptr;
        // The route table made this page without a parent, so it can go with the navigator only if
        // the navigator took it over when it was built.
        QVERIFY(screen.isNull());
        // Gives anything left of the queued push its chance to run, which must not touch the
        // deleted navigator or screen.
        QCoreApplication::processEvents();
    }

    void closeTopDeletesThePageAndShowsTheOneBeneath()
    {
        QWidget *home = navigator->top();
        QPointer<QWidget> second = page(QStringLiteral("second"));
        navigator->push(second);
        // Made after the push, so the one signal counted is the one from closing, and it carries
        // the page that is now on top.
        QSignalSpy topChanges(navigator, &Navigator::topChanged);

        navigator->closeTop();

        QCOMPARE(navigator->depth(), 1);
        QCOMPARE(navigator->top(), home);
        QVERIFY(home->isVisible());
        QCOMPARE(topChanges.count(), 1);
        QCOMPARE(topChanges.at(0).at(0).value<QWidget *>(), home);
        // The page leaves the stack at once, but the widget itself may be deleted on a later turn.
        QTRY_VERIFY(second.isNull());
    }

    // The keys go into a page as it comes up, and back to where they were on the page beneath once the page over
    // it closes.
    void focusGoesBackWhereItWasBeneath()
    {
        // hasFocus() is true only in the active window, so the focus checks would fail without
        // this wait.
        navigator->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(navigator));
        QWidget *form = formPage(QStringLiteral("form"));
        auto *second = new QLineEdit;
        second->setAccessibleName(QStringLiteral("Second"));
        form->layout()->addWidget(second);
        navigator->push(form);
        auto *name = form->findChild<QLineEdit *>();
        QTRY_VERIFY(name->hasFocus());
        // The focus is moved off the field it came up in, so that a return to the page's first
        // field can be told from a return to the place left.
        second->setFocus();
        QTRY_VERIFY(second->hasFocus());
        QWidget *over = formPage(QStringLiteral("over"));
        navigator->push(over);
        QTRY_VERIFY(over->findChild<QLineEdit *>()->hasFocus());
        // Closing has to give the keys back to "Second", not to "Name", which had them when the
        // form came up.
        navigator->closeTop();
        QTRY_VERIFY(second->hasFocus());
    }

    void closeTopKeepsTheLastPage()
    {
        QWidget *home = navigator->top();
        // The stack is never emptied this way: with one page left, the call changes nothing and
        // writes a line to the console.
        navigator->closeTop();
        QCOMPARE(navigator->depth(), 1);
        QCOMPARE(navigator->top(), home);
        QCOMPARE(lines.size(), 1);
    }

    void pageDeletedElsewhereLeavesTheStack()
    {
        QWidget *home = navigator->top();
        QWidget *second = page(QStringLiteral("second"));
        navigator->push(second);
        // Deletes the page without telling the navigator, which has to notice by itself, drop the
        // entry and show the page beneath, all before the next line.
        delete second;
        QCOMPARE(navigator->depth(), 1);
        QCOMPARE(navigator->top(), home);
        QVERIFY(home->isVisible());
    }

    void ofFindsTheNavigatorThroughParentsAndDialogs()
    {
        QWidget *screen = page(QStringLiteral("screen"));
        navigator->push(screen);
        // The label sits inside the page's button, so the search has to climb through several
        // parents and not just one.
        auto *nested = new QLabel(screen->findChild<QPushButton *>());
        QCOMPARE(Navigator::of(nested), navigator);
        QCOMPARE(Navigator::of(screen), navigator);

        Alert *alert = openAlert(screen, QStringLiteral("Alert"), QStringLiteral("Text"));
        QCOMPARE(Navigator::of(alert), navigator);
        QCOMPARE(Navigator::of(alert->button(QStringLiteral("OK"))), navigator);

        // A widget under no navigator gives nullptr, and so does a null widget, so a caller has to
        // check the result.
        QWidget stray;
        QCOMPARE(Navigator::of(&stray), nullptr);
        QCOMPARE(Navigator::of(nullptr), nullptr);
    }

    void closeRouteFromADialogClosesOnlyTheDialog()
    {
        QWidget *screen = page(QStringLiteral("screen"));
        navigator->push(screen);
        auto *alert = new Alert(screen);
        alert->setTitle(QStringLiteral("Pick"));
        auto *content = new QPushButton(QStringLiteral("Close me"));
        alert->setContent(content);
        // The button sits inside the alert, so the call starts from a widget of the dialog and has
        // to end there. The button is also the context of the connection, which therefore ends
        // with it.
        QObject::connect(content, &QPushButton::clicked, content, [content] { Navigator::closeRoute(content); });
        alert->openOver();
        QCOMPARE(navigator->openDialogs(), QList<QDialog *>{alert});

        ui::clickButton(alert, QStringLiteral("Close me"));

        // The alert may take some turns to go; the stack is compared after that, when a page
        // closed by mistake would show as a depth of 1.
        ui::waitForNoAlert(QStringLiteral("Pick"));
        QCOMPARE(navigator->depth(), 2);
        QCOMPARE(navigator->top(), screen);
    }

    void closeRouteFromAPageClosesTheTopEntry()
    {
        QWidget *screen = page(QStringLiteral("screen"));
        navigator->push(screen);
        // Watched through a QPointer, since closing may delete the alert at once or merely mark it
        // answered; the check below accepts both.
        QPointer<Alert> alert = openAlert(screen, QStringLiteral("Saved"), QStringLiteral("Saved Successfully"));

        // An open dialog is the top entry: going back from the page closes it first.
        Navigator::closeRoute(screen);
        QVERIFY(alert.isNull() || alert->isAnswered());
        QCOMPARE(navigator->depth(), 2);

        // The same call again now finds no open dialog and closes the page: the depth goes from 2
        // to 1.
        Navigator::closeRoute(screen);
        QCOMPARE(navigator->depth(), 1);
        QCOMPARE(navigator->top()->objectName(), QStringLiteral("home"));
    }

    void buttonHandlerThatGoesBackClosesItsAlertNotThePage()
    {
        QWidget *screen = page(QStringLiteral("screen"));
        navigator->push(screen);
        auto *alert = new Alert(screen);
        alert->setTitle(QStringLiteral("Confirmation"));
        alert->setText(QStringLiteral("Do you want to cancel?"));
        // The handler goes back from the page while the alert is itself closing because of the
        // pressed button. Both have to count as one closing, or the page would go too.
        alert->addButton(QStringLiteral("No"), [screen] { Navigator::closeRoute(screen); });
        QSignalSpy answers(alert, &Alert::finishedWith);
        alert->openOver();

        ui::pressAlertButton(QStringLiteral("Confirmation"), QStringLiteral("No"));

        // One answer, although both the button and its handler asked for the alert to close.
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.at(0).at(0).toString(), QStringLiteral("No"));
        QCOMPARE(navigator->depth(), 2);
        QCOMPARE(navigator->top(), screen);
    }

    void backKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("back");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << true;
        QTest::newRow("Shift+Esc") << int(Qt::Key_Escape) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
        QTest::newRow("Alt+Left") << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::AltModifier) << true;
        // Arrow keys on the keypad carry KeypadModifier, which has to be ignored, while Ctrl added
        // to Alt makes it another key.
        QTest::newRow("Alt+Left on the keypad")
            << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::AltModifier | Qt::KeypadModifier) << true;
        QTest::newRow("Left") << int(Qt::Key_Left) << Qt::KeyboardModifiers() << false;
        QTest::newRow("Ctrl+Alt+Left") << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::AltModifier | Qt::ControlModifier)
                                       << false;
        QTest::newRow("the keyboard's Back key") << int(Qt::Key_Back) << Qt::KeyboardModifiers() << true;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << Qt::KeyboardModifiers() << false;
    }
    void backKeys()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, back);
        QCOMPARE(Navigator::isBackKey(key, modifiers), back);
    }

    void fieldBeingEdited_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("edited");
        QTest::newRow("nothing") << "nothing" << false;
        QTest::newRow("a button") << "button" << false;
        QTest::newRow("an empty field") << "empty" << false;
        QTest::newRow("a field the screen filled") << "set" << false;
        QTest::newRow("a field typed into") << "typed" << true;
        QTest::newRow("a field typed into and emptied") << "emptied" << false;
        QTest::newRow("a read-only field") << "read-only" << false;
        QTest::newRow("a spin box typed into") << "spin" << true;
        QTest::newRow("a text box typed into") << "text" << true;
        QTest::newRow("an editable drop-down typed into") << "combo" << true;
        QTest::newRow("a table cell's open editor") << "cell" << true;
    }
    void fieldBeingEdited()
    {
        QFETCH(QString, focus);
        QFETCH(bool, edited);
        QWidget host;
        auto *layout = new QVBoxLayout(&host);
        QWidget *focused = nullptr;
        // Types through key events, since typing marks a line edit as modified and setText() does
        // not. The line goes into the layout first, so it already has a parent when the check
        // further down looks for one.
        const auto lineTyped = [&](const QString &text) {
            auto *line = new QLineEdit;
            layout->addWidget(line);
            QTest::keyClicks(line, text);
            return line;
        };
        if (focus == QLatin1String("button")) {
            focused = new QPushButton(QStringLiteral("OK"));
        } else if (focus == QLatin1String("empty")) {
            focused = new QLineEdit;
        } else if (focus == QLatin1String("set")) {
            auto *line = lineTyped(QStringLiteral("x"));
            // Text set by code comes after the typing here and clears the modified mark, so the
            // field counts as filled by the screen.
            line->setText(QStringLiteral("12-05-2026"));
            focused = line;
        } else if (focus == QLatin1String("typed")) {
            focused = lineTyped(QStringLiteral("Cone"));
        } else if (focus == QLatin1String("emptied")) {
            auto *line = lineTyped(QStringLiteral("C"));
            // The field has been typed into but is empty again, so there is nothing to lose by
            // going back.
            QTest::keyClick(line, Qt::Key_Backspace);
            focused = line;
        } else if (focus == QLatin1String("read-only")) {
            auto *line = new QLineEdit(QStringLiteral("IN2612/004"));
            line->setReadOnly(true);
            focused = line;
        } else if (focus == QLatin1String("spin")) {
            auto *spin = new QSpinBox;
            layout->addWidget(spin);
            QTest::keyClicks(spin, QStringLiteral("7"));
            focused = spin;
        } else if (focus == QLatin1String("text")) {
            auto *text = new QPlainTextEdit;
            QTest::keyClicks(text, QStringLiteral("Main road"));
            focused = text;
        } else if (focus == QLatin1String("combo")) {
            auto *combo = new QComboBox;
            combo->setEditable(true);
            layout->addWidget(combo);
            // The keys go to the line edit inside the drop-down, while the drop-down itself is the
            // widget handed to the check.
            QTest::keyClicks(combo->lineEdit(), QStringLiteral("Pack"));
            focused = combo;
        } else if (focus == QLatin1String("cell")) {
            auto *table = new QTableWidget(1, 1);
            layout->addWidget(table);
            // Item views place their cell editors in the viewport. This editor is empty and
            // untouched and must still count as edited, unlike the empty field above, so its place
            // in a table decides.
            focused = new QLineEdit(table->viewport());
        }
        // Widgets that were not typed into through the layout get their parent here, so that the
        // host deletes them. The cell editor already has one, and the "nothing" row leaves the
        // pointer null.
        if (focused && !focused->parentWidget())
            layout->addWidget(focused);
        QCOMPARE(Navigator::fieldBeingEdited(focused), edited);
    }

    void backKeysGoBackAPage_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("back");
        const auto none = Qt::KeyboardModifiers();
        const auto alt = Qt::KeyboardModifiers(Qt::AltModifier);
        QTest::newRow("Esc on a button") << "SAVE" << int(Qt::Key_Escape) << none << true;
        QTest::newRow("Alt+Left on a button") << "SAVE" << int(Qt::Key_Left) << alt << true;
        QTest::newRow("Esc in an empty field") << "empty" << int(Qt::Key_Escape) << none << true;
        QTest::newRow("Esc in a field being typed in") << "typed" << int(Qt::Key_Escape) << none << false;
        QTest::newRow("Alt+Left in a field being typed in") << "typed" << int(Qt::Key_Left) << alt << false;
        QTest::newRow("Esc with nothing focused") << "nothing" << int(Qt::Key_Escape) << none << true;
        QTest::newRow("Left on a button") << "SAVE" << int(Qt::Key_Left) << none << false;
    }
    // The back keys close the page on top unless a field of it is being edited; the page beneath shows.
    void backKeysGoBackAPage()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, back);
        navigator->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(navigator));
        QWidget *form = formPage(QStringLiteral("form"));
        navigator->push(form);
        auto *field = form->findChild<QLineEdit *>();
        auto *save = form->findChild<QPushButton *>();
        // With nothing focused the key goes to the navigator itself.
        QWidget *target = navigator;
        if (focus == QLatin1String("SAVE")) {
            save->setFocus();
            target = save;
        } else if (focus != QLatin1String("nothing")) {
            field->setFocus();
            if (focus == QLatin1String("typed"))
                QTest::keyClicks(field, QStringLiteral("Cone"));
            target = field;
        } else if (QWidget *focused = QApplication::focusWidget()) {
            // The page took the focus as it came up, so the "nothing" row has to clear it.
            focused->clearFocus();
        }
        // Waits until the focus is where the row wants it, since the outcome depends on the
        // focused widget at the moment the key is pressed.
        QTRY_COMPARE(QApplication::focusWidget(), focus == QLatin1String("nothing") ? nullptr : target);

        QTest::keyClick(target, Qt::Key(key), modifiers);

        // The stack holds "home" and "form" before the key: going back leaves 1, a refused key
        // leaves 2.
        QCOMPARE(navigator->depth(), back ? 1 : 2);
        QCOMPARE(navigator->top()->objectName(), back ? QStringLiteral("home") : QStringLiteral("form"));
        // The field is read just when the page has stayed, as it goes with a closed page. The key
        // must not have altered the typed text either.
        if (!back && focus == QLatin1String("typed"))
            QCOMPARE(field->text(), QStringLiteral("Cone"));
    }

    // A page's own back control does what going back from it does (here: asking first), and the back keys press
    // it; a page where going back stops, an open dialog and the last page keep their place.
    void backKeysPressThePagesOwnBackControl()
    {
        navigator->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(navigator));
        QWidget *form = formPage(QStringLiteral("form"));
        auto *back = new QPushButton(QStringLiteral("Back"), form);
        form->layout()->addWidget(back);
        int pressed = 0;
        connect(back, &QPushButton::clicked, form, [&pressed] { ++pressed; });
        navigator->push(form);
        QCOMPARE(Navigator::backControlOf(form), back);
        // "SAVE" was made before the back control, so it is the first button found among the
        // form's direct children.
        auto *save = form->findChild<QPushButton *>(QString(), Qt::FindDirectChildrenOnly);
        save->setFocus();
        QTRY_VERIFY(save->hasFocus());
        QTest::keyClick(save, Qt::Key_Escape);
        // The control's handler merely counts, so the page staying at depth 2 shows that Esc
        // pressed the control and did not close the page by itself.
        QCOMPARE(pressed, 1);
        QCOMPARE(navigator->depth(), 2);

        // An open alert keeps its keys: Esc closes it alone.
        QPointer<Alert> alert = openAlert(form, QStringLiteral("Saved"), QStringLiteral("Saved Successfully"));
        QTRY_VERIFY(alert->isVisible());
        QTest::keyClick(alert, Qt::Key_Escape);
        // Esc in the alert must not reach the page's back control as well, so the count is still
        // 1.
        QCOMPARE(pressed, 1);
        QCOMPARE(navigator->depth(), 2);

        auto *stop = formPage(QStringLiteral("dashboard"));
        // This property marks a page that the back keys do not close. The page has no back
        // control, so without the property Esc on its button would take it off the stack.
        stop->setProperty(Navigator::noWayBackProperty, true);
        navigator->push(stop);
        stop->findChild<QPushButton *>()->setFocus();
        QTRY_VERIFY(stop->findChild<QPushButton *>()->hasFocus());
        QTest::keyClick(stop->findChild<QPushButton *>(), Qt::Key_Escape);
        // "home", "form" and "dashboard" are all still there.
        QCOMPARE(navigator->depth(), 3);
        QCOMPARE(navigator->top(), stop);
    }

private:
    // Made in init() and owned by this object until cleanup() deletes it. A test that deletes it
    // earlier has to set it to null.
    Navigator *navigator = nullptr;
    // The console lines written since the current test's init(); tests use them to check that a
    // refused request was reported, or that nothing was.
    QStringList lines;
};

CONEDESK_TEST_MAIN(TestNavigator)
#include "test_navigator.moc"
