/*
 * Checks which transport numbers are accepted, first by calling the check directly and then by
 * typing into its screen, and checks that the colour screen's buttons have no effect. Each test
 * gets its own Navigator, pushes the screen it needs and works it by label. No data server is
 * involved, so results are read from the screens and the navigator alone.
 */
#include "masters/colours_entry.h"
#include "support/test_main.h"
#include "masters/transport_entry.h"
#include "masters/transport_report.h"
#include "platform/navigator.h"
#include "kit/list_table_view.h"
#include "support/ui_helpers.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

// The transport number test and the two place-holding screens, which store nothing.
class TestTransportColour : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<Navigator> navigator;

private Q_SLOTS:
    // A new navigator for each test keeps the page count exact: the colour test expects a depth of
    // 1 after its single push.
    void init()
    {
        navigator = std::make_unique<Navigator>();
        navigator->resize(1280, 900);
        navigator->show();
    }
    void cleanup() { navigator.reset(); }

    // An empty message means the number is accepted. The accepted rows show that blanks between
    // groups may be left out and that the last two groups may be as short as one character.
    void transportNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("grouped with blanks") << "TN 38 AB 1234" << "";
        QTest::newRow("without blanks") << "TN38AB1234" << "";
        QTest::newRow("one letter and one digit at the end") << "TN 38 A 1" << "";
        QTest::newRow("one blank at the end") << "TN38AB1234 " << "";
        QTest::newRow("empty") << "" << "* Enter Transport Number";
        QTest::newRow("five digits") << "TN 38 AB 12345" << "* Enter a valid Transport Number";
        QTest::newRow("a three-digit district") << "TN 380 AB 1234" << "* Enter a valid Transport Number";
        QTest::newRow("hyphens") << "TN-38-AB-1234" << "* Enter a valid Transport Number";
        QTest::newRow("two blanks between groups") << "TN  38 AB 1234" << "* Enter a valid Transport Number";
        // The check does not change case itself; the entry field turns letters into capitals, as
        // the typing test below shows with the same number.
        QTest::newRow("small letters unformatted") << "tn 38 ab 1234" << "* Enter a valid Transport Number";
    }
    void transportNumber()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QCOMPARE(TransPortEntry::transportMessage(text), message);
    }

    void typedNumberIsUpperCasedSubmittedAndReset()
    {
        auto *screen = new TransPortEntry;
        navigator->push(screen);
        ui::clickButton(screen, QStringLiteral("Submit"));
        QCOMPARE(screen->message(), QStringLiteral("* Enter Transport Number"));
        ui::type(screen, QStringLiteral("Transport Number"), QStringLiteral("tn 38 ab 1234"));
        QCOMPARE(ui::field<QLineEdit>(screen, QStringLiteral("Transport Number"))->text(), QStringLiteral("TN 38 AB 1234"));
        ui::clickButton(screen, QStringLiteral("Submit"));
        QCOMPARE(screen->message(), QString());
        // Refused whether the 5 stands alone or follows TN 38 AB 1234, which would make five
        // digits at the end.
        ui::type(screen, QStringLiteral("Transport Number"), QStringLiteral("5"));
        ui::clickButton(screen, QStringLiteral("Submit"));
        QCOMPARE(screen->message(), QStringLiteral("* Enter a valid Transport Number"));
        ui::clickButton(screen, QStringLiteral("Reset"));
        QCOMPARE(screen->message(), QString());
        QCOMPARE(ui::field<QLineEdit>(screen, QStringLiteral("Transport Number"))->text(), QString());

        ui::clickButton(screen, QStringLiteral("View"));
        auto *report = ui::topPage<TransportReport>(navigator.get());
        auto *table = report->findChild<ListTableView *>();
        QVERIFY(table);
        QCOMPARE(table->model()->rowCount(), 1);
        QCOMPARE(table->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Transport No"));
        // The one row is blank even though a valid number was submitted above, so submitting does
        // not feed the report.
        QCOMPARE(table->cellText(0, 0), QString());
        ui::pressRowAction(table, 0, 1, QStringLiteral("Edit"));
        ui::pressRowAction(table, 0, 1, QStringLiteral("Delete"));
        // Neither row action opened or closed a page.
        QCOMPARE(navigator->top(), report);
    }

    void colourButtonsLeaveTheScreenAsItIs()
    {
        auto *screen = new ColoursEntry;
        navigator->push(screen);
        ui::type(screen, QStringLiteral("Item Colour"), QStringLiteral("Blue"));
        for (const char *text : {"Submit", "View", "Reset"})
            ui::clickButton(screen, QString::fromLatin1(text));
        QCOMPARE(navigator->top(), screen);
        // View pushed nothing, and the text check below shows that Reset does not clear the field
        // on this screen, unlike on the transport screen.
        QCOMPARE(navigator->depth(), 1);
        QCOMPARE(ui::field<QLineEdit>(screen, QStringLiteral("Item Colour"))->text(), QStringLiteral("Blue"));
    }
};

CONEDESK_TEST_MAIN(TestTransportColour)
#include "test_transport_colour.moc"
