#include "platform/console.h"
#include "support/test_main.h"
#include "platform/date_picker_field.h"
#include "platform/icons.h"
#include "platform/navigator.h"
#include "sales_orders/sales_order_entry.h"
#include "kit/line_table.h"
#include "support/ui_helpers.h"

#include <QApplication>
#include <QLineEdit>
#include <QFontInfo>
#include <QToolButton>
#include <QtTest>

// The sales order form that checks its fields and stores nothing.
class TestSalesOrderEntry : public QObject
{
    Q_OBJECT
    std::unique_ptr<Navigator> navigator;
    QStringList lines;

    SalesOrderEntry *open()
    {
        auto *entry = new SalesOrderEntry;
        navigator->push(entry);
        return entry;
    }
    // Whether the keyboard focus is in the editor of the line's first cell, as the line table opens it.
    static bool firstCellFocused(SalesOrderEntry *entry, int line)
    {
        auto *view = entry->findChild<LineTableView *>();
        QWidget *cell = view ? view->editorAt(line, 0) : nullptr;
        return cell && QApplication::focusWidget() == cell;
    }

private Q_SLOTS:
    void init()
    {
        lines.clear();
        setConsoleSink([this](const QString &line) { lines << line; });
        navigator = std::make_unique<Navigator>();
        navigator->resize(1600, 1000);
        navigator->show();
    }
    void cleanup()
    {
        navigator.reset();
        setConsoleSink({});
    }

    void mobileMessage_data()
    {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "* Enter Mobile Number";
        QTest::newRow("short") << "987654321" << "* Mobile Number should be 10 digits";
        QTest::newRow("ten digits") << "9876543210" << "";
    }
    void mobileMessage()
    {
        QFETCH(QString, mobile);
        QFETCH(QString, message);
        QCOMPARE(SalesOrderEntry::mobileMessage(mobile), message);
    }

    void untouchedSubmitShowsEveryRequiredMessage()
    {
        SalesOrderEntry *entry = open();
        QCOMPARE(entry->lineCount(), 1);
        QTRY_VERIFY(firstCellFocused(entry, 0));
        ui::clickButton(entry, "Submit");
        QCOMPARE(entry->message("Invoice Number"), QStringLiteral("* Enter Invoice Number"));
        QCOMPARE(entry->message("Customer Name/Company Name"), QStringLiteral("* Enter Customer Name/\nCompany Name"));
        QCOMPARE(entry->message("Loction"), QStringLiteral("* Enter Location"));
        QCOMPARE(entry->message("Mobile Number"), QStringLiteral("* Enter Mobile Number"));
        QCOMPARE(entry->message("Grand Total"), QStringLiteral("* Enter Grant Total"));
        QCOMPARE(entry->message("Date"), QString());
        QCOMPARE(entry->message("Discount %"), QString());
        QCOMPARE(lines.last(), QStringLiteral("Successfull"));
    }

    // The title row carries the page frame's refresh and back icons; the date is chosen in a calendar.
    void titleRowIconsAndDatePicker_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("glyph");
        QTest::addColumn<bool>("fresh");
        QTest::newRow("refresh opens a fresh form") << "Refresh" << Icons::refresh << true;
        QTest::newRow("back leaves the form") << "Back" << Icons::back << false;
    }
    void titleRowIconsAndDatePicker()
    {
        QFETCH(QString, button);
        QFETCH(QString, glyph);
        QFETCH(bool, fresh);
        auto *below = new QWidget;
        navigator->push(below);
        SalesOrderEntry *entry = open();
        auto *date = qobject_cast<DatePickerField *>(entry->field("Date"));
        QVERIFY(date);
        QCOMPARE(date->date(), QDate::currentDate());
        QCOMPARE(date->text(), QDate::currentDate().toString("yyyy-MM-dd"));
        const QDate chosen = QDate::currentDate().addDays(-2);
        ui::pickDate(entry, "Date", chosen);
        QCOMPARE(date->text(), chosen.toString("yyyy-MM-dd"));

        auto *pressed = qobject_cast<QToolButton *>(ui::button(entry, button));
        QVERIFY(pressed);
        QCOMPARE(pressed->text(), glyph);
        QCOMPARE(QFontInfo(pressed->font()).family(), QFontInfo(Icons::font()).family());
        pressed->click();
        if (fresh) {
            auto *next = ui::topPage<SalesOrderEntry>(navigator.get());
            QVERIFY(next != entry);
            QCOMPARE(next->field("Date")->text(), QDate::currentDate().toString("yyyy-MM-dd"));
        } else {
            QTRY_COMPARE(navigator->top(), below);
        }
    }

    void fieldsShapeWhatIsTyped()
    {
        SalesOrderEntry *entry = open();
        ui::fill(entry, "Mobile Number", "98765a432");
        QCOMPARE(entry->field("Mobile Number")->text(), QStringLiteral("98765432"));
        ui::clickButton(entry, "Submit");
        QCOMPARE(entry->message("Mobile Number"), QStringLiteral("* Mobile Number should be 10 digits"));
        ui::fill(entry, "Discount Amount", "12345678");
        QCOMPARE(entry->field("Discount Amount")->text(), QStringLiteral("1234567"));
        ui::fill(entry, "Customer Name/Company Name", "alpha traders");
        QCOMPARE(entry->field("Customer Name/Company Name")->text(), QStringLiteral("Alpha traders"));
        ui::clickButton(entry, "Reset");
        QCOMPARE(entry->field("Mobile Number")->text(), QString());
        QCOMPARE(entry->message("Mobile Number"), QString());
    }

    void linesAreAddedAndRemoved()
    {
        SalesOrderEntry *entry = open();
        ui::clickButton(entry, "Add Row");
        ui::clickButton(entry, "Add Row");
        QCOMPARE(entry->lineCount(), 3);
        QTRY_VERIFY(firstCellFocused(entry, 2));
        // What is typed is the line's, the focus stays in the cell.
        QTest::keyClicks(QApplication::focusWidget(), "third");
        QCOMPARE(ui::cellText(entry, "Item Group", 2), QStringLiteral("third"));
        ui::fillCell(entry, "Item Group", 0, "first");
        ui::typeInCell(entry, "Total", 0, "12.5");
        QCOMPARE(entry->lineText(0, 8), QStringLiteral("12.5"));
        ui::pressLineAction(entry, 1, LineTable::removeAction);
        ui::pressAlertButton("Confirmation", "Remove");
        QTRY_COMPARE(entry->lineCount(), 2);
        QCOMPARE(ui::cellText(entry, "Item Group", 0), QStringLiteral("first"));
        QCOMPARE(ui::cellText(entry, "Total", 0), QStringLiteral("12.5"));
        QCOMPARE(ui::cellText(entry, "Item Group", 1), QStringLiteral("third"));
        ui::pressLineAction(entry, 0, LineTable::removeAction);
        ui::pressAlertButton("Confirmation", "Cancel");
        QCOMPARE(entry->lineCount(), 2);
        // The only line may go too: the table keeps its headings, and Add Row brings a line back.
        for (int left = 2; left > 0; --left) {
            ui::pressLineAction(entry, 0, LineTable::removeAction);
            ui::pressAlertButton("Confirmation", "Remove");
            QTRY_COMPARE(entry->lineCount(), left - 1);
        }
        ui::clickButton(entry, "Add Row");
        QCOMPARE(entry->lineCount(), 1);
        QTRY_VERIFY(firstCellFocused(entry, 0));
    }
};

CONEDESK_TEST_MAIN(TestSalesOrderEntry)
#include "test_sales_order_entry.moc"
