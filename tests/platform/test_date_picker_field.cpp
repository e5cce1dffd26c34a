/*
 * Qt Test cases that drive a date picker field through its setters, the mouse and the keyboard,
 * then check its date, text, change signal and calendar dialog. Every test starts from a fresh
 * window holding one empty field limited to the same range, so no test depends on another. Tests
 * that need a weekday rule, an initial day or another format set it themselves before acting. The
 * placing arithmetic is checked twice: with plain rectangles, then against a calendar really
 * opened on screen.
 */
#include "platform/date_picker_field.h"
#include "platform/popup_place.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QSignalSpy>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Both ends can be chosen themselves. The days just outside, 9 January and 21 February, are
// refused.
const QDate First(2024, 1, 10);  // a Wednesday
const QDate Last(2024, 2, 20);
// Serves as the selectable day rule. It narrows the range and does not replace it: 8 January 2024
// is a Monday but is still refused for lying before First.
bool monday(const QDate &d)
{
    return d.dayOfWeek() == Qt::Monday;
}
} // namespace

class TestDatePickerField : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function and again before each data row, so a rule or
    // date set by one row never reaches the next.
    void init()
    {
        window = new QWidget;
        auto *layout = new QVBoxLayout(window);
        field = new DatePickerField(QStringLiteral("From Date"), window);
        layout->addWidget(field);
        field->setRange(First, Last);
        window->show();
    }
    // The window is the field's parent, so deleting it deletes the field too. Deleting the field
    // separately here would be wrong.
    void cleanup() { delete window; }

    void isAReadOnlyFieldNamedByItsLabel()
    {
        QCOMPARE(ui::field<DatePickerField>(window, QStringLiteral("From Date")), field);
        QVERIFY(field->isReadOnly());
        QVERIFY(!field->date().isValid());
        QCOMPARE(field->text(), QString());
        // A read-only field must drop typed characters, so the text stays empty.
        QTest::keyClicks(field, QStringLiteral("12"));
        QCOMPARE(field->text(), QString());
    }

    void choosableDays_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("mondaysOnly");
        QTest::addColumn<bool>("taken");
        QTest::newRow("first day") << First << false << true;
        QTest::newRow("last day") << Last << false << true;
        QTest::newRow("day before the range") << First.addDays(-1) << false << false;
        QTest::newRow("day after the range") << Last.addDays(1) << false << false;
        QTest::newRow("a Monday, Mondays only") << QDate(2024, 1, 15) << true << true;
        QTest::newRow("a Tuesday, Mondays only") << QDate(2024, 1, 16) << true << false;
        QTest::newRow("a Monday before the range") << QDate(2024, 1, 8) << true << false;
        QTest::newRow("invalid") << QDate() << false << false;
    }
    // Runs once per row. A taken day replaces the starting one; a refused day must leave date and
    // text alone and send no signal. For Tuesday 16 January under the Monday rule, setDate returns
    // false and the text stays "05-02-2024".
    void choosableDays()
    {
        QFETCH(QDate, day);
        QFETCH(bool, mondaysOnly);
        QFETCH(bool, taken);
        if (mondaysOnly)
            field->setSelectableDayRule(monday);
        // The starting day has to pass with and without the Monday rule, or the refused rows would
        // have no known day to fall back to.
        field->setDate(QDate(2024, 2, 5));  // a Monday in range
        // Created after the starting day is set, so that first change is not counted.
        QSignalSpy changes(field, &DatePickerField::dateChanged);

        QCOMPARE(field->isSelectable(day), taken);
        QCOMPARE(field->setDate(day), taken);

        const QDate expected = taken ? day : QDate(2024, 2, 5);
        QCOMPARE(field->date(), expected);
        QCOMPARE(field->text(), expected.toString(QStringLiteral("dd-MM-yyyy")));
        QCOMPARE(changes.count(), taken && day != QDate(2024, 2, 5) ? 1 : 0);
    }

    void chosenDayIsGivenAtMidnight()
    {
        QSignalSpy changes(field, &DatePickerField::dateChanged);
        ui::pickDate(window, QStringLiteral("From Date"), QDate(2024, 1, 31));
        QCOMPARE(field->text(), QStringLiteral("31-01-2024"));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toDate(), QDate(2024, 1, 31));
        QCOMPARE(field->dateTime(), QDateTime(QDate(2024, 1, 31), QTime(0, 0)));
        // The dialog may go away only once events have run, so this waits instead of checking at
        // once.
        QTRY_VERIFY(!field->picker());
    }

    void calendarOpensOnTheInitialDayWithinTheRange()
    {
        field->setInitialDate(QDate(2024, 2, 1));
        field->openPicker();
        QDialog *picker = field->picker();
        QVERIFY(picker && picker->isVisible());
        QCOMPARE(picker->parentWidget(), field);
        // The field has no date yet, so the initial day decides what is selected.
        QCOMPARE(field->calendar()->selectedDate(), QDate(2024, 2, 1));
        QCOMPARE(field->calendar()->minimumDate(), First);
        QCOMPARE(field->calendar()->maximumDate(), Last);
        // Cancel leaves the field as it was.
        ui::clickButton(picker, QStringLiteral("Cancel"));
        QVERIFY(!field->date().isValid());
        QTRY_VERIFY(!field->picker());
    }

    void calendarOpensOnAChoosableDay()
    {
        field->setSelectableDayRule(monday);
        field->setInitialDate(QDate(2024, 1, 10));  // a Wednesday
        field->openPicker();
        // Wednesday the 10th breaks the rule, so the selection moves on to the next Monday. Monday
        // the 8th is nearer but lies before First.
        QCOMPARE(field->calendar()->selectedDate(), QDate(2024, 1, 15));
    }

    void refusedDayCannotBePicked()
    {
        field->setSelectableDayRule(monday);
        field->setInitialDate(QDate(2024, 1, 15));
        field->openPicker();
        QCalendarWidget *calendar = field->calendar();

        calendar->setSelectedDate(QDate(2024, 1, 17));
        QVERIFY(calendar->selectedDate() != QDate(2024, 1, 17));
        QVERIFY(field->isSelectable(calendar->selectedDate()));

        // Arrow keys walk on to the next day that may be chosen.
        calendar->setSelectedDate(QDate(2024, 1, 15));
        // The arrow keys are sent to the table view inside QCalendarWidget, which shows the days.
        auto *view = calendar->findChild<QTableView *>();
        QVERIFY(view);
        // One press goes from the 15th past six refused days to the 22nd; Left comes back the same
        // way.
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(calendar->selectedDate(), QDate(2024, 1, 22));
        QTest::keyClick(view, Qt::Key_Left);
        QCOMPARE(calendar->selectedDate(), QDate(2024, 1, 15));

        ui::clickButton(field->picker(), QStringLiteral("OK"));
        QCOMPARE(field->date(), QDate(2024, 1, 15));
    }

    void pickingARefusedDayFailsTheTest()
    {
        field->setSelectableDayRule(monday);
        // Applies to the next check that runs, so it must stand before pickDate, whose check is
        // the one meant to fail. Continue lets the test go on to confirm that the field is still
        // empty.
        QEXPECT_FAIL("", "the calendar refuses a Tuesday", Continue);
        ui::pickDate(window, QStringLiteral("From Date"), QDate(2024, 1, 16));
        QVERIFY(!field->date().isValid());
    }

    void displayFormatIsTheCallers()
    {
        field->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        field->setDate(QDate(2024, 2, 3));
        QCOMPARE(field->text(), QStringLiteral("2024-02-03"));
        // Changing the format rewrites the text of the date already held, with no new setDate.
        field->setDisplayFormat(DatePickerField::DefaultFormat);
        QCOMPARE(field->text(), QStringLiteral("03-02-2024"));
    }

    void clearing()
    {
        field->setDate(QDate(2024, 2, 3));
        QSignalSpy changes(field, &DatePickerField::dateChanged);
        field->clearDate();
        QVERIFY(!field->date().isValid());
        QVERIFY(!field->dateTime().isValid());
        QCOMPARE(field->text(), QString());
        QCOMPARE(changes.count(), 1);
        // Clearing is announced like any other change, with an invalid date as the argument.
        QVERIFY(!changes.at(0).at(0).toDate().isValid());

        field->setDate(QDate(2024, 2, 3));
        QTest::keyClick(field, Qt::Key_Delete);
        QVERIFY(!field->date().isValid());
    }

    // A field that takes typing shows what is typed and keeps its day; the calendar still opens from the keyboard
    // and a chosen day writes its text again.
    void typingChangesOnlyTheTextShown()
    {
        field->setDate(QDate(2024, 2, 3));
        field->setTakesTyping(true);
        QVERIFY(!field->isReadOnly());
        QSignalSpy changes(field, &DatePickerField::dateChanged);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_Backspace);
        // Backspace leaves "03-02-202", and these keys make it "03-02-2025 x". The space goes in
        // as text here, whereas in a read-only field it opens the calendar.
        QTest::keyClicks(field, QStringLiteral("5 x"));
        QCOMPARE(field->text(), QStringLiteral("03-02-2025 x"));
        QCOMPARE(field->date(), QDate(2024, 2, 3));
        QCOMPARE(changes.count(), 0);
        QVERIFY(!field->picker());
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(field->picker() && field->picker()->isVisible());
        field->setDate(QDate(2024, 2, 9));
        QCOMPARE(field->text(), QStringLiteral("09-02-2024"));
    }

    void keyboardOpensTheCalendar()
    {
        QTest::keyClick(field, Qt::Key_Space);
        QVERIFY(field->picker() && field->picker()->isVisible());
    }

    // The opening is told before the calendar shows, once per opening.
    void openingIsToldFirst()
    {
        QList<bool> shownWhenTold;
        // Records whether a picker exists at the moment of the signal; false means the listener
        // ran before the dialog was there.
        connect(field, &DatePickerField::pickerOpening, this, [&] { shownWhenTold << bool(field->picker()); });
        QTest::mouseClick(field, Qt::LeftButton);
        QCOMPARE(shownWhenTold, QList<bool>{false});
        QVERIFY(field->picker() && field->picker()->isVisible());
        field->openPicker(); // already open: brought to the front
        QCOMPARE(shownWhenTold.size(), 1);
    }

    void calendarPlace_data()
    {
        QTest::addColumn<QRect>("field");
        QTest::addColumn<QPoint>("place");
        // A calendar 300 by 250 in a window 1280 by 800 at (100, 50).
        const int g = PopupPlace::gap;
        // The field ends at y 240 and the window at 850, so 250 fits below.
        QTest::newRow("room below: under the field") << QRect(400, 200, 200, 40) << QPoint(400, 240 + g);
        // Starting below 740, the calendar would pass 850, so it goes above, with the gap between
        // them.
        QTest::newRow("no room below: over the field") << QRect(400, 700, 200, 40) << QPoint(400, 700 - g - 250);
        // The window's right edge is 100 + 1280 = 1380. Starting at 1250, the calendar would reach
        // 1550, so x becomes 1080.
        QTest::newRow("near the right side: moved in") << QRect(1250, 200, 120, 40) << QPoint(1380 - 300, 240 + g);
        QTest::newRow("left of the window: moved in") << QRect(60, 200, 120, 40) << QPoint(100, 240 + g);
        // The field runs from 300 to 860, past the window's lower edge. The expected y is 600,
        // which puts the calendar's bottom on that edge and over the field.
        QTest::newRow("room neither way: the window's top") << QRect(400, 300, 200, 560) << QPoint(400, 850 - 250);
    }
    // The calendar opens by its field, not over the middle of the window.
    void calendarPlace()
    {
        // This local rectangle hides the member of the same name within the test.
        QFETCH(QRect, field);
        QFETCH(QPoint, place);
        QCOMPARE(PopupPlace::byField(field, QSize(300, 250), QRect(100, 50, 1280, 800)), place);
    }
    void calendarOpensByItsField()
    {
        window->resize(900, 700);
        auto *layout = static_cast<QVBoxLayout *>(window->layout());
        // One part of stretch above and three below put the field in the upper part of the window,
        // leaving room under it.
        layout->insertStretch(0, 1);
        layout->addStretch(3);
        // Screen positions from mapToGlobal are only dependable once the window is really shown.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTest::mouseClick(field, Qt::LeftButton);
        QDialog *picker = field->picker();
        QVERIFY(picker && picker->isVisible());
        const QRect fieldOnScreen(field->mapToGlobal(QPoint(0, 0)), field->size());
        // The window system may move the dialog a little later, so the comparison is retried.
        QTRY_COMPARE(picker->frameGeometry().topLeft(),
                     PopupPlace::byField(fieldOnScreen, picker->frameGeometry().size(),
                                         QRect(window->mapToGlobal(QPoint(0, 0)), window->size())));
        QVERIFY(!picker->frameGeometry().intersects(fieldOnScreen));
    }

private:
    QWidget *window = nullptr;
    DatePickerField *field = nullptr;
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the class.
CONEDESK_TEST_MAIN(TestDatePickerField)
#include "test_date_picker_field.moc"
