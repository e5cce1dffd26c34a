/*
 * Checks alerts laid over a page: what they show, how they cover the window, and how an answer
 * gets back to the caller. Tests open an alert through openAlert, showAlert, confirm or an Alert
 * built by hand, and then mostly work it by its title through the ui helpers. The answer is read
 * where it arrives: from an awaiting coroutine, a button's handler or the finishedWith signal.
 * Resumption, activation and deletion may need turns of the event loop, so they are polled with
 * the QTRY macros.
 */
#include "platform/dialogs.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextLayout>
#include <QtTest>

#include <algorithm>

class TestDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs init and cleanup around every test function and every data row, so each case
    // starts with a new window and an empty field. The window owns the field, and deleting it
    // takes both.
    void init()
    {
        window = new QWidget;
        window->resize(800, 600);
        page = new QLineEdit(window);
        page->setAccessibleName(QStringLiteral("Beneath"));
        window->show();
    }
    void cleanup() { delete window; }

    void alertShowsTitleTextAndButtons()
    {
        const QStringList buttons{QStringLiteral("Yes"), QStringLiteral("No")};
        Alert *alert = openAlert(page, QStringLiteral("Confirmation"), QStringLiteral("Do you want to cancel?"), buttons);

        QCOMPARE(ui::waitForAlert(QStringLiteral("Confirmation")), alert);
        QCOMPARE(alert->windowTitle(), QStringLiteral("Confirmation"));
        auto *label = alert->findChild<QLabel *>(QStringLiteral("alertText"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Do you want to cancel?"));
        QCOMPARE(ui::alertText(QStringLiteral("Confirmation")), QStringLiteral("Do you want to cancel?"));
        QStringList texts;
        for (QPushButton *b : alert->buttons())
            texts << b->text();
        QCOMPARE(texts, buttons);
        // The page beneath is covered while the alert is open, and uncovered after.
        QPointer<QWidget> barrier = alert->barrier();
        QVERIFY(barrier);
        // The barrier belongs to the top-level window, not to the field the alert was opened from,
        // and fills the whole of it.
        QCOMPARE(barrier->parentWidget(), window);
        QCOMPARE(barrier->geometry(), window->rect());
        ui::pressAlertButton(QStringLiteral("Confirmation"), QStringLiteral("No"));
        // Straight after the press the barrier may be hidden or already gone. Its deletion can
        // come on a later turn, so it is waited for, and the QPointer turning null shows it.
        QVERIFY(!barrier || !barrier->isVisible());
        QTRY_VERIFY(barrier.isNull());
        ui::waitForNoAlert(QStringLiteral("Confirmation"));
    }

    // A document's number in a message stays on one line at any width the message wraps at; the text the alert
    // answers is the message as given.
    void numberInAMessageNeverWraps()
    {
        const QString message = QStringLiteral("The invoice left part way when the client last stopped is now stored "
                                               "whole under KPM/102 and/or IN2612/004.");
        Alert *alert = openAlert(page, QStringLiteral("Left part way"), message);
        QCOMPARE(ui::waitForAlert(QStringLiteral("Left part way")), alert);
        QCOMPARE(alert->text(), message);
        auto *label = alert->findChild<QLabel *>(QStringLiteral("alertText"));
        QVERIFY(label);
        const QString shown = label->text();
        // U+2060 is the word joiner, a character without width that forbids a line break on either
        // side of it.
        const QChar joiner(0x2060);
        // Widths run 40, 43 and so on up to 598, so break positions are tried all along the
        // message and not just at the width the label happens to have.
        for (int width = 40; width <= 600; width += 3) {
            QTextLayout layout(shown, label->font());
            QTextOption option;
            // WordWrap breaks at word boundaries only, so a number too wide for the line runs over
            // its edge instead of being cut in the middle.
            option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            QStringList lines;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                // The line is cut out of the shown text by its start and length, and the joiners
                // are taken out so that the plain number can be found in it.
                lines << shown.mid(line.textStart(), line.textLength()).remove(joiner).trimmed();
            }
            layout.endLayout();
            for (const QString &number : {QStringLiteral("KPM/102"), QStringLiteral("IN2612/004")}) {
                // A split number is in no single line: with KPM/ ending one line and 102 starting
                // the next, neither contains KPM/102.
                const bool whole = std::any_of(lines.cbegin(), lines.cend(),
                                               [&number](const QString &line) { return line.contains(number); });
                QVERIFY2(whole, qPrintable(QStringLiteral("%1 is split at %2 px: %3").arg(number).arg(width).arg(lines.join(" | "))));
            }
        }
        ui::pressAlertButton(QStringLiteral("Left part way"), QStringLiteral("OK"));
    }

    void awaitedAnswer_data()
    {
        // The action says how the alert is worked, and stillOpen marks the rows where it must
        // refuse to close. Those rows leave expected empty, since the test does not compare it for
        // them.
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("dismissible");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("stillOpen");
        QTest::newRow("first button") << "press:OK" << true << "OK" << false;
        QTest::newRow("second button") << "press:Cancel" << true << "Cancel" << false;
        QTest::newRow("button of a fixed alert") << "press:Cancel" << false << "Cancel" << false;
        QTest::newRow("click outside") << "outside" << true << Alert::Dismissed << false;
        QTest::newRow("click outside, not dismissible") << "outside" << false << QString() << true;
        QTest::newRow("escape") << "escape" << true << Alert::Dismissed << false;
        QTest::newRow("escape, not dismissible") << "escape" << false << QString() << true;
        QTest::newRow("window closed") << "close" << true << Alert::Dismissed << false;
        QTest::newRow("window closed, not dismissible") << "close" << false << QString() << true;
    }
    void awaitedAnswer()
    {
        QFETCH(QString, action);
        QFETCH(bool, dismissible);
        QFETCH(QString, expected);
        QFETCH(bool, stillOpen);

        QString answer;
        bool answered = false;
        // The lambda is kept in a named variable because a coroutine reaches its captures through
        // the closure object, which must therefore outlive the wait.
        auto handler = [&]() -> QCoro::Task<> {
            const QStringList buttons{QStringLiteral("OK"), QStringLiteral("Cancel")};
            answer = co_await showAlert(page, QStringLiteral("Alert"), QStringLiteral("Enter the quantity"), buttons,
                                        dismissible);
            answered = true;
        };
        // The call runs as far as the co_await and then returns here with the alert pending; the
        // rest of the lambda runs once an answer is given.
        handler();
        // Held by QPointer because the alert is destroyed some time after its answer, and the last
        // check waits for exactly that.
        QPointer<QDialog> alert = ui::waitForAlert(QStringLiteral("Alert"));

        // The prefix is six characters long, so mid(6) turns press:Cancel into the button text
        // Cancel.
        if (action.startsWith(QLatin1String("press:")))
            ui::pressAlertButton(QStringLiteral("Alert"), action.mid(6));
        else if (action == QLatin1String("outside"))
            ui::clickOutsideAlert(QStringLiteral("Alert"));
        else if (action == QLatin1String("escape"))
            QTest::keyClick(alert, Qt::Key_Escape);
        else
            alert->close();

        // A refused dismissal leaves the coroutine suspended. Pressing OK afterwards also lets it
        // finish while answer and answered, which it writes by reference, still exist.
        if (stillOpen) {
            QVERIFY(alert && alert->isVisible());
            QVERIFY(!answered);
            // It still answers its buttons.
            ui::pressAlertButton(QStringLiteral("Alert"), QStringLiteral("OK"));
            QTRY_VERIFY(answered);
            QCOMPARE(answer, QStringLiteral("OK"));
        } else {
            QTRY_VERIFY(answered);
            QCOMPARE(answer, expected);
            QVERIFY(!ui::alertShown(QStringLiteral("Alert")));
            QTRY_VERIFY(alert.isNull());
        }
    }

    // However the alert is answered, the window beneath is active again and its field has the keyboard.
    void theWindowBeneathTakesTheKeyboardBack_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("a button") << true;
        QTest::newRow("a click outside") << false;
    }
    void theWindowBeneathTakesTheKeyboardBack()
    {
        QFETCH(bool, byButton);
        window->activateWindow();
        page->setFocus();
        // The field must hold the focus before the alert opens; otherwise the closing checks could
        // not show that the focus came back.
        QTRY_COMPARE(QApplication::focusWidget(), page);
        Alert *alert = openAlert(page, QStringLiteral("Confirmation"), QStringLiteral("Remove?"),
                                 QStringList{QStringLiteral("Cancel"), QStringLiteral("Remove")});
        QTRY_COMPARE(QApplication::activeWindow(), alert);
        if (byButton)
            ui::pressAlertButton(QStringLiteral("Confirmation"), QStringLiteral("Remove"));
        else
            QTest::mouseClick(alert->barrier(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QTRY_COMPARE(QApplication::activeWindow(), window);
        QTRY_COMPARE(QApplication::focusWidget(), page);
        // The keys go to whatever widget has the focus, so the text reaches the field only if the
        // focus truly returned to it.
        QTest::keyClicks(QApplication::focusWidget(), "typed");
        QCOMPARE(page->text(), QStringLiteral("typed"));
    }

    void clickOutsideRunsNoButton()
    {
        int runs = 0;
        auto *alert = new Alert(page);
        alert->setTitle(QStringLiteral("Alert"));
        alert->addButton(QStringLiteral("OK"), [&] { ++runs; });
        alert->addButton(QStringLiteral("Delete"), [&] { ++runs; });
        QSignalSpy answers(alert, &Alert::finishedWith);
        alert->openOver();

        QTest::mouseClick(alert->barrier(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));

        QCOMPARE(runs, 0);
        // Dismissal still counts as an answer: one emission, whose first argument is
        // Alert::Dismissed in place of a button text.
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.at(0).at(0).toString(), Alert::Dismissed);
    }

    void fireAndForgetAlertRunsTheHandlerOfItsButton()
    {
        QStringList pressed;
        auto *alert = new Alert(page);
        alert->setTitle(QStringLiteral("Success"));
        alert->setText(QStringLiteral("Saved Successfully"));
        alert->addButton(QStringLiteral("OK"), [&] { pressed << QStringLiteral("OK"); });
        alert->openOver();
        // The caller went on: nothing waited for the alert.
        QVERIFY(alert->isVisible());
        QVERIFY(pressed.isEmpty());

        ui::pressAlertButton(QStringLiteral("Success"), QStringLiteral("OK"));
        QCOMPARE(pressed, QStringList{QStringLiteral("OK")});
        QVERIFY(alert->isAnswered());
    }

    // A staying button runs its check and leaves the alert open until the check lets the answer through.
    void stayingButtonClosesOnlyWhenItsHandlerFinishes()
    {
        int tries = 0;
        auto *alert = new Alert(page);
        alert->setTitle(QStringLiteral("Enter Password"));
        alert->addButton(QStringLiteral("Cancel"));
        // The handler decides when the alert closes: the first press makes tries 1 and returns,
        // the second makes it 2 and calls finish, which gives the answer.
        alert->addStayingButton(QStringLiteral("Submit"), [&] {
            if (++tries == 2)
                alert->finish(QStringLiteral("Submit"));
        });
        QSignalSpy answers(alert, &Alert::finishedWith);
        alert->openOver();

        ui::pressAlertButton(QStringLiteral("Enter Password"), QStringLiteral("Submit"));
        QCOMPARE(tries, 1);
        QVERIFY(!alert->isAnswered());
        QVERIFY(alert->isVisible());
        ui::pressAlertButton(QStringLiteral("Enter Password"), QStringLiteral("Submit"));
        QCOMPARE(tries, 2);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.at(0).at(0).toString(), QStringLiteral("Submit"));
    }

    void plainAlertHasOneOkButton()
    {
        // No button list is passed, so this covers the defaults of openAlert.
        Alert *alert = openAlert(page, QStringLiteral("Error"), QStringLiteral("Failed to fetch data"));
        QCOMPARE(alert->buttons().size(), 1);
        QCOMPARE(alert->buttons().first()->text(), QStringLiteral("OK"));
        QVERIFY(alert->isDismissible());
    }

    void contentWidgetTakesThePlaceOfTheText()
    {
        // Created without a parent; showing it in the alert brings it into the alert's widget
        // tree, as the window() check below confirms, and a child widget is deleted with its
        // parent.
        auto *content = new QLineEdit;
        content->setAccessibleName(QStringLiteral("Password"));
        QString answer;
        auto handler = [&]() -> QCoro::Task<> {
            const QStringList buttons{QStringLiteral("Submit")};
            answer = co_await showAlert(page, QStringLiteral("Enter Password"), content, buttons, false);
        };
        handler();
        QDialog *alert = ui::waitForAlert(QStringLiteral("Enter Password"));
        QCOMPARE(content->window(), alert);
        // The text label still exists but must be hidden. isVisibleTo asks about the label
        // relative to the alert, so the result does not depend on whether the alert itself is on
        // screen.
        QVERIFY(!alert->findChild<QLabel *>(QStringLiteral("alertText"))->isVisibleTo(alert));
        ui::type(alert, QStringLiteral("Password"), QStringLiteral("secret"));
        QCOMPARE(content->text(), QStringLiteral("secret"));
        ui::pressAlertButton(QStringLiteral("Enter Password"), QStringLiteral("Submit"));
        QTRY_COMPARE(answer, QStringLiteral("Submit"));
    }

    void confirmation_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("expected");
        QTest::newRow("yes") << "Yes" << true;
        QTest::newRow("no") << "No" << false;
        QTest::newRow("click outside") << QString() << false;
    }
    void confirmation()
    {
        QFETCH(QString, action);
        QFETCH(bool, expected);
        // An optional keeps "no answer yet" apart from the answer false; a plain bool starting at
        // false would satisfy the "no" row before confirm had returned.
        std::optional<bool> result;
        auto handler = [&]() -> QCoro::Task<> { result = co_await confirm(page); };
        handler();

        QCOMPARE(ui::alertText(QStringLiteral("Confirmation")), QStringLiteral("Do you want to cancel?"));
        if (action.isEmpty())
            ui::clickOutsideAlert(QStringLiteral("Confirmation"));
        else
            ui::pressAlertButton(QStringLiteral("Confirmation"), action);
        QTRY_VERIFY(result.has_value());
        QCOMPARE(*result, expected);
    }

    void newerAlertStacksOverTheOlder()
    {
        Alert *first = openAlert(page, QStringLiteral("First"), QStringLiteral("one"));
        Alert *second = openAlert(page, QStringLiteral("Second"), QStringLiteral("two"));
        // The newest barrier is on top: a click outside closes the newest alert only.
        ui::clickOutsideAlert(QStringLiteral("Second"));
        QVERIFY(second->isAnswered());
        QVERIFY(!first->isAnswered());
        QVERIFY(ui::alertShown(QStringLiteral("First")));
    }

private:
    QWidget *window = nullptr;
    QLineEdit *page = nullptr;
};

CONEDESK_TEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
