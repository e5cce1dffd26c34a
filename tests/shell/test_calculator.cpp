/*
 * Checks the calculator in two steps: first its evaluation alone, as text in and text out, then
 * the dialog, driven by key presses and clicks. Answers are compared as strings, so their number
 * format counts too. The dialog is opened twice on one page with the same shared Texts, and what
 * was typed and answered before the first closing must show in the second panel.
 */
#include "shell/calculator.h"

#include "platform/dialogs.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The calculator of the balance reports: its answers as a table, and the dialog that keeps its texts between two
// openings.
class TestCalculator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answers_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("answer");
        // The product is taken first, so 2+12 gives 14, and a whole answer still carries its
        // decimal: 14.0.
        QTest::newRow("precedence") << "2+3*4" << "14.0";
        QTest::newRow("a fraction") << "10/4" << "2.5";
        QTest::newRow("a third") << "1/3" << "0.3333333333333333";
        QTest::newRow("brackets and unary minus") << "-(2+3)*2" << "-10.0";
        QTest::newRow("division by zero") << "5/0" << "Infinity";
        QTest::newRow("large") << "1e21*1" << "1e+21";
        // From here on the input is malformed, empty, or uses a name or a call, and each such row
        // expects the plain text Error.
        QTest::newRow("unfinished") << "2+" << "Error";
        QTest::newRow("empty") << "" << "Error";
        QTest::newRow("unbalanced") << "(1+2" << "Error";
        QTest::newRow("a script never runs") << "alert(1)" << "Error";
        QTest::newRow("a name is not bound") << "x+1" << "Error";
    }
    void answers()
    {
        QFETCH(QString, expression);
        QFETCH(QString, answer);
        QCOMPARE(Calculator::answerOf(expression), answer);
    }

    void theDialogKeepsItsTexts()
    {
        QWidget page;
        page.resize(600, 400);
        page.show();
        auto texts = std::make_shared<Calculator::Texts>();
        Alert *alert = Calculator::open(&page, texts);
        QCOMPARE(alert->windowTitle(), Calculator::title);
        QVERIFY(alert->buttons().isEmpty());
        auto *panel = qobject_cast<Calculator::Panel *>(alert->content());
        QVERIFY(panel);
        QCOMPARE(panel->expression()->placeholderText(), QStringLiteral("Enter Value"));
        QCOMPARE(panel->answer()->placeholderText(), QStringLiteral("Answer"));
        QTest::keyClicks(panel->expression(), "2+3*4");
        panel->calculate()->click();
        QCOMPARE(panel->answer()->text(), QStringLiteral("14.0"));
        // The first dialog has to be gone before the next opening, because both carry the same
        // title.
        ui::clickOutsideAlert(Calculator::title);
        ui::waitForNoAlert(Calculator::title);

        Alert *again = Calculator::open(&page, texts);
        auto *reopened = qobject_cast<Calculator::Panel *>(again->content());
        QCOMPARE(reopened->expression()->text(), QStringLiteral("2+3*4"));
        QCOMPARE(reopened->answer()->text(), QStringLiteral("14.0"));
    }
};

CONEDESK_TEST_MAIN(TestCalculator)
#include "test_calculator.moc"
