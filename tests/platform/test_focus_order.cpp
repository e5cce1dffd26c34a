#include "platform/focus_order.h"
#include "support/test_main.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>
#include <memory>

using Rects = QList<QRect>;
using Order = QList<int>;

// The order Tab reads a page in, from where its parts are drawn.
class TestFocusOrder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readingOrder_data()
    {
        QTest::addColumn<Rects>("rects");
        QTest::addColumn<Order>("expected");
        QTest::newRow("one line, made right to left") << Rects{{300, 0, 100, 30}, {0, 0, 100, 30}, {150, 0, 100, 30}}
                                                     << Order{1, 2, 0};
        QTest::newRow("two lines") << Rects{{0, 50, 100, 30}, {200, 0, 100, 30}, {0, 0, 100, 30}}
                                   << Order{2, 1, 0};
        // A caption's field two pixels lower than its neighbour's is on the same line.
        QTest::newRow("a part a little lower on the same line") << Rects{{200, 2, 100, 30}, {0, 0, 100, 30}}
                                                                 << Order{1, 0};
        // The date and the number under it at the right of a title row: the title's icons, the date, then the number.
        QTest::newRow("a number box beside the title") << Rects{{700, 40, 150, 30}, {700, 5, 150, 30}, {500, 10, 30, 30}}
                                                       << Order{2, 1, 0};
        // A drop-down without a caption stands higher than the captioned field before it, its middle above that
        // field's top half: it is still on that field's line, after it.
        QTest::newRow("a drop-down without a caption beside a captioned field")
            << Rects{{0, 12, 100, 40}, {300, 0, 100, 30}} << Order{0, 1};
        QTest::newRow("a part below a tall one beside it") << Rects{{0, 0, 100, 200}, {200, 150, 100, 30}, {0, 220, 100, 30}}
                                                           << Order{0, 1, 2};
    }
    void readingOrder()
    {
        QFETCH(Rects, rects);
        QFETCH(Order, expected);
        QCOMPARE(FocusOrder::readingOrder(rects), expected);
    }

    // The parts a page's opening focus may go to: those typed into or chosen in, never a read-only field or a button.
    void takesTyping_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("takes");
        QTest::newRow("line field") << "line" << true;
        QTest::newRow("read-only line field") << "read-only line" << false;
        QTest::newRow("text field") << "text" << true;
        QTest::newRow("read-only text field") << "read-only text" << false;
        QTest::newRow("drop-down") << "combo" << true;
        QTest::newRow("spin box") << "spin" << true;
        QTest::newRow("button") << "button" << false;
    }
    void takesTyping()
    {
        QFETCH(QString, part);
        std::unique_ptr<QWidget> widget;
        if (part.endsWith(QStringLiteral("line"))) {
            auto *line = new QLineEdit;
            line->setReadOnly(part.startsWith(QStringLiteral("read-only")));
            widget.reset(line);
        } else if (part.endsWith(QStringLiteral("text"))) {
            auto *text = new QPlainTextEdit;
            text->setReadOnly(part.startsWith(QStringLiteral("read-only")));
            widget.reset(text);
        } else if (part == QStringLiteral("combo")) {
            widget = std::make_unique<QComboBox>();
        } else if (part == QStringLiteral("spin")) {
            widget = std::make_unique<QSpinBox>();
        } else {
            widget = std::make_unique<QPushButton>();
        }
        QTEST(FocusOrder::takesTyping(widget.get()), "takes");
    }
};

CONEDESK_TEST_MAIN(TestFocusOrder)
#include "test_focus_order.moc"
