#include "platform/focus_order.h"
#include "support/test_main.h"

#include <QtTest>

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
        QTest::newRow("a part below a tall one beside it") << Rects{{0, 0, 100, 200}, {200, 150, 100, 30}, {0, 220, 100, 30}}
                                                           << Order{0, 1, 2};
    }
    void readingOrder()
    {
        QFETCH(Rects, rects);
        QFETCH(Order, expected);
        QCOMPARE(FocusOrder::readingOrder(rects), expected);
    }
};

CONEDESK_TEST_MAIN(TestFocusOrder)
#include "test_focus_order.moc"
