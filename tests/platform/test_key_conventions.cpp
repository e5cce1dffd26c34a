/*
 * Drives real widgets with simulated keys to check the conventions that KeyConventions::install()
 * sets up for the whole application. The rule for which keys press a button is tested alone first,
 * then through focused buttons in a window and in a dialog, and last through the popup list of a
 * combo box. The window field holds the current test's widgets and cleanup() destroys them, so
 * focus left by one test does not reach the next. Tests that send keys to widgets first wait for
 * the window to be active, as focus depends on it.
 */
#include "platform/key_conventions.h"
#include "support/test_main.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

// The keys every window shares: Enter presses the focused button as Space does, and a drop-down's list opens on
// the entry it shows (or none), so Down and Enter choose the first.
class TestKeyConventions : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> window;

    // Puts the part in a fresh window below a line edit, so there is another widget that can hold
    // the focus and a test has to move it to the part. The layout gives both widgets to the
    // window, which deletes them when it is replaced or reset.
    QWidget *shown(QWidget *part)
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(new QLineEdit);
        layout->addWidget(part);
        window->show();
        window->activateWindow();
        return part;
    }

private Q_SLOTS:
    // Installed once, before the first test, and left in place by cleanup().
    void initTestCase() { KeyConventions::install(); }
    void cleanup() { window.reset(); }

    void keysThatPressAButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("presses");
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
        // The keypad's Enter arrives with KeypadModifier set, so that modifier must be let through
        // while Shift and Ctrl are refused.
        QTest::newRow("Enter of the keypad") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
        QTest::newRow("Shift+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
        QTest::newRow("a letter") << int(Qt::Key_A) << Qt::KeyboardModifiers() << false;
    }
    void keysThatPressAButton()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, presses);
        QCOMPARE(KeyConventions::pressesButton(key, modifiers), presses);
    }

    void aFocusedButtonIsPressedOnce_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("presses");
        // Three buttons with two keys each give six rows; the disabled button below is the
        // seventh.
        for (const char *button : {"SAVE", "icon", "in a dialog"}) {
            QTest::addRow("%s, Enter", button) << QString::fromLatin1(button) << int(Qt::Key_Return) << 1;
            QTest::addRow("%s, Space", button) << QString::fromLatin1(button) << int(Qt::Key_Space) << 1;
        }
        QTest::newRow("disabled, Enter") << "disabled" << int(Qt::Key_Return) << 0;
    }
    // Enter presses a focused button once, as Space does: a raised button, an icon button, a dialog's button.
    void aFocusedButtonIsPressedOnce()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, presses);
        QAbstractButton *pressed = nullptr;
        QWidget *host = nullptr;
        if (button == QLatin1String("icon")) {
            pressed = qobject_cast<QAbstractButton *>(shown(new QToolButton));
            // A tool button accepts focus by Tab alone unless told otherwise; StrongFocus adds the
            // click.
            pressed->setFocusPolicy(Qt::StrongFocus);
        } else if (button == QLatin1String("in a dialog")) {
            window = std::make_unique<QWidget>();
            window->show();
            // The dialog is a child of the window and is deleted with it. A push button in a
            // dialog is auto-default, and Qt already presses such a button on Enter, so a click
            // count of 1 also shows that the convention adds no second press.
            auto *dialog = new QDialog(window.get());
            auto *layout = new QVBoxLayout(dialog);
            layout->addWidget(new QLineEdit);
            pressed = new QPushButton(QStringLiteral("OK"));
            layout->addWidget(pressed);
            dialog->show();
            host = dialog;
        } else {
            pressed = qobject_cast<QAbstractButton *>(shown(new QPushButton(QStringLiteral("SAVE"))));
            pressed->setEnabled(button != QLatin1String("disabled"));
        }
        QVERIFY(QTest::qWaitForWindowActive(host ? host : window.get()));
        QSignalSpy clicks(pressed, &QAbstractButton::clicked);
        pressed->setFocus();
        // A disabled button cannot take the focus, so waiting for it would time out. The key is
        // still sent to it and must give no click.
        if (pressed->isEnabled())
            QTRY_VERIFY(pressed->hasFocus());
        QTest::keyClick(pressed, Qt::Key(key));
        QCOMPARE(clicks.size(), presses);
    }

    void aListOpensOnTheShownEntry_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("chosen");
        QTest::newRow("none shown: Down and Enter choose the first") << -1 << 0;
        QTest::newRow("the second shown: Down and Enter choose the third") << 1 << 2;
    }
    void aListOpensOnTheShownEntry()
    {
        QFETCH(int, shown);
        QFETCH(int, chosen);
        auto *box = new QComboBox;
        box->setPlaceholderText(QStringLiteral("Payment Type"));
        box->addItems({QStringLiteral("Cash"), QStringLiteral("Credit"), QStringLiteral("Online")});
        box->setCurrentIndex(shown);
        // The fetched variable hides the method of the same name, hence this->.
        this->shown(box);
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        box->showPopup();
        QTRY_VERIFY(box->view()->isVisible());
        // Lets events queued by the opening of the list run before the first key arrives.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        // With -1 the list opens on no entry and Down goes to row 0, "Cash"; with 1 it opens on
        // "Credit" and Down goes to row 2, "Online".
        QTest::keyClick(box->view(), Qt::Key_Down);
        QTest::keyClick(box->view(), Qt::Key_Return);
        QTRY_VERIFY(!box->view()->isVisible());
        QCOMPARE(box->currentIndex(), chosen);
    }
};

CONEDESK_TEST_MAIN(TestKeyConventions)
#include "test_key_conventions.moc"
