#include "platform/first_drawing.h"
#include "support/test_main.h"

#include <QCoroTask>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <optional>

namespace {

// A page that notes, while it paints, whether the wait has already resumed.
class NotingPage : public QWidget
{
public:
    const bool *resumed = nullptr;
    std::optional<bool> resumedWhilePainting;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (resumed && !resumedWhilePainting)
            resumedWhilePainting = *resumed;
        QPainter(this).fillRect(rect(), Qt::white);
    }
};

} // namespace

class TestFirstDrawing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The wait ends on a turn after the page's first drawing, never in it.
    void aShownPageIsWaitedForUntilItsFirstDrawing()
    {
        NotingPage page;
        FirstDrawing::watch(&page);
        bool resumed = false;
        page.resumed = &resumed;
        page.resize(200, 100);
        page.show();
        QVERIFY(!FirstDrawing::of(&page)->drawn());
        auto waiting = [&]() -> QCoro::Task<> {
            co_await FirstDrawing::after(&page, 60000);
            resumed = true;
        };
        waiting();
        QVERIFY(!resumed);
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_VERIFY(resumed);
        QVERIFY(page.resumedWhilePainting.has_value());
        QCOMPARE(*page.resumedWhilePainting, false);
        QVERIFY(FirstDrawing::of(&page)->drawn());
        QCOMPARE(FirstDrawing::watch(&page), FirstDrawing::of(&page));
    }

    // Nothing is waited for: a page drawn already, a hidden one, one without a watch.
    void nothingToWaitForResumesAtOnce()
    {
        QWidget hidden;
        FirstDrawing::watch(&hidden);
        QWidget unwatched;
        unwatched.show();
        QWidget drawn;
        FirstDrawing::watch(&drawn);
        drawn.show();
        QVERIFY(QTest::qWaitForWindowExposed(&drawn));
        QTRY_VERIFY(FirstDrawing::of(&drawn)->drawn());
        for (QWidget *widget : {&hidden, &unwatched, &drawn}) {
            bool resumed = false;
            auto waiting = [&]() -> QCoro::Task<> {
                co_await FirstDrawing::after(widget, 60000);
                resumed = true;
            };
            waiting();
            QVERIFY(resumed);
        }
    }

    // A window that draws nothing (its updates held back here) is waited for no longer than the patience given;
    // a page destroyed while it is waited for ends the wait too.
    void theWaitEndsWhenThePageNeverDrawsOrGoes()
    {
        QWidget still;
        FirstDrawing::watch(&still);
        still.setUpdatesEnabled(false);
        still.show();
        bool resumed = false;
        auto waiting = [&](QWidget *widget, int patience) -> QCoro::Task<> {
            co_await FirstDrawing::after(widget, patience);
            resumed = true;
        };
        waiting(&still, 50);
        QVERIFY(!resumed);
        QTRY_VERIFY_WITH_TIMEOUT(resumed, 2000);
        QVERIFY(!FirstDrawing::of(&still)->drawn());

        auto *going = new QWidget;
        FirstDrawing::watch(going);
        going->setUpdatesEnabled(false);
        going->show();
        QPointer<QWidget> watched(going);
        resumed = false;
        waiting(going, 60000);
        delete going;
        QVERIFY(!resumed);
        QTRY_VERIFY(resumed);
        QVERIFY(watched.isNull());
    }
};

CONEDESK_TEST_MAIN(TestFirstDrawing)
#include "test_first_drawing.moc"
