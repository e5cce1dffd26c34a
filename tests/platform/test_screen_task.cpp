#include "platform/dialogs.h"
#include "support/test_main.h"
#include "platform/navigator.h"
#include "records/record_requests.h"
#include "platform/screen_task.h"
#include "support/test_data_server.h"

#include <QCoroSignal>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <optional>

namespace {

// Stands for the data server's answer: the test opens it when it wants the request to end.
class TaskGate : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

// A screen whose SAVE runs one request at a time.
class SavingScreen : public QWidget
{
public:
    SavingScreen()
        : save(new QPushButton(QStringLiteral("SAVE"), this))
        , saving(this, {save})
    {
    }
    QCoro::Task<> onSave(TaskGate *answer, int *started, int *finished)
    {
        auto lease = saving.start();
        if (!lease)
            co_return;
        ++*started;
        co_await qCoro(answer, &TaskGate::opened);
        if (!lease.screenAlive())
            co_return;
        ++*finished;
    }
    QPushButton *save;
    TaskSlot saving;
};

QCoro::Task<> gateOpened(TaskGate *gate)
{
    co_await qCoro(gate, &TaskGate::opened);
}

QCoro::Task<int> gateNumber(TaskGate *gate, int number)
{
    co_await qCoro(gate, &TaskGate::opened);
    co_return number;
}

// Counts the frames of a screen's coroutines that were unwound: a frame left suspended for ever keeps its count.
struct FrameEnd
{
    int *ended;
    ~FrameEnd() { ++*ended; }
};

// What a screen's coroutines did after their awaits, kept outside the screen so that a test reads it once the
// screen is gone.
struct Trace
{
    int framesEnded = 0;
    QStringList steps;
};

// A screen whose opening load awaits one task inside another, as a screen's start-up awaits its look-ups.
class LoadingScreen : public QWidget
{
public:
    explicit LoadingScreen(Trace *trace)
        : trace(trace)
        , shown(new QLabel(this))
    {
    }
    QCoro::Task<int> lookUp(TaskGate *gate)
    {
        const FrameEnd end{&trace->framesEnded};
        const int number = co_await whileOpen(this, gateNumber(gate, 7));
        trace->steps << QStringLiteral("looked up");
        shown->setText(QString::number(number));
        co_return number;
    }
    QCoro::Task<> load(TaskGate *gate)
    {
        const FrameEnd end{&trace->framesEnded};
        const int number = co_await lookUp(gate);
        trace->steps << QStringLiteral("loaded %1").arg(number);
        shown->setText(shown->text() + QStringLiteral(" shown"));
    }
    // A failure the screen tells itself stays its own: the screen's end is no failure to tell.
    QCoro::Task<> loadTellingFailures(TaskGate *gate)
    {
        const FrameEnd end{&trace->framesEnded};
        try {
            co_await whileOpen(this, gateOpened(gate));
            trace->steps << QStringLiteral("loaded");
        } catch (const std::exception &) {
            trace->steps << QStringLiteral("failure told");
            shown->setText(QStringLiteral("failed"));
        }
    }
    QCoro::Task<> loadList(const QString &path)
    {
        const FrameEnd end{&trace->framesEnded};
        const RequestOutcome outcome = co_await whileOpen(this, Records::list(path));
        trace->steps << QStringLiteral("list of %1").arg(outcome.records.size());
        shown->setText(outcome.failure);
    }
    Trace *trace;
    QLabel *shown;
};

QCoro::Task<> awaitAnswer(Alert *alert, std::optional<QString> *answer)
{
    *answer = co_await alert->answered();
}

} // namespace

class TestScreenTask : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void oneTaskAtATimeWithItsButtonDisabled()
    {
        SavingScreen screen;
        TaskGate answer;
        int started = 0;
        int finished = 0;
        QCOMPARE(screen.cursor().shape(), Qt::ArrowCursor);
        screen.onSave(&answer, &started, &finished);
        QVERIFY(!screen.save->isEnabled());
        QVERIFY(screen.saving.running());
        // The wait says so: the screen shows the busy pointer until the answer is in.
        QCOMPARE(screen.cursor().shape(), Qt::BusyCursor);
        screen.onSave(&answer, &started, &finished); // a second press while the first runs
        QCOMPARE(started, 1);
        Q_EMIT answer.opened();
        QTRY_COMPARE(finished, 1);
        QVERIFY(screen.save->isEnabled());
        QVERIFY(!screen.saving.running());
        QCOMPARE(screen.cursor().shape(), Qt::ArrowCursor);
        screen.onSave(&answer, &started, &finished);
        Q_EMIT answer.opened();
        QCOMPARE(started, 2);
        QTRY_COMPARE(finished, 2);
    }

    void aScreenClosedMeanwhileIsNeverTouched()
    {
        auto *screen = new SavingScreen;
        TaskGate answer;
        int started = 0;
        int finished = 0;
        screen->onSave(&answer, &started, &finished);
        QPointer<QPushButton> save = screen->save;
        delete screen;
        QVERIFY(save.isNull());
        // The task resumes after the screen is gone, sees it, and ends without touching it.
        Q_EMIT answer.opened();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(started, 1);
        QCOMPARE(finished, 0);
    }

    void anOpenScreenGoesOnAfterItsAwaits()
    {
        Trace trace;
        LoadingScreen screen(&trace);
        TaskGate gate;
        screen.load(&gate);
        QVERIFY(trace.steps.isEmpty());
        Q_EMIT gate.opened();
        QTRY_COMPARE(trace.framesEnded, 2);
        QCOMPARE(trace.steps, QStringList({QStringLiteral("looked up"), QStringLiteral("loaded 7")}));
        QCOMPARE(screen.shown->text(), QStringLiteral("7 shown"));
    }

    // The screen is destroyed while the innermost task waits; the task then ends. Neither the coroutine that
    // awaited it nor the one awaiting that runs a line more, catching std::exception or not, and both frames go.
    void aClosedScreenRunsNothingAfterItsAwait_data()
    {
        QTest::addColumn<bool>("tellsFailures");
        QTest::newRow("nested") << false;
        QTest::newRow("catching std::exception") << true;
    }
    void aClosedScreenRunsNothingAfterItsAwait()
    {
        QFETCH(bool, tellsFailures);
        Trace trace;
        auto *screen = new LoadingScreen(&trace);
        TaskGate gate;
        if (tellsFailures)
            screen->loadTellingFailures(&gate);
        else
            screen->load(&gate);
        delete screen;
        QCOMPARE(trace.framesEnded, 0);
        Q_EMIT gate.opened();
        QTRY_COMPARE(trace.framesEnded, tellsFailures ? 1 : 2);
        QCOMPARE(trace.steps, QStringList());
    }

    // A screen closed while its request is in flight: the request is answered by the real data server, and the
    // screen's coroutine ends there without touching it.
    void aScreenClosedWhileItsRequestIsInFlightIsNeverTouched()
    {
        TestDataServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        Trace trace;
        {
            LoadingScreen open(&trace);
            open.loadList(QStringLiteral("getcustall"));
            QVERIFY(server.drainRequests());
            QCOMPARE(trace.steps.size(), 1);
            QCOMPARE(trace.framesEnded, 1);
        }
        trace = {};
        auto *screen = new LoadingScreen(&trace);
        screen->loadList(QStringLiteral("getcustall"));
        QCOMPARE(DataServer::shared().pendingRequests(), 1);
        delete screen;
        QVERIFY(server.drainRequests());
        QCOMPARE(server.requests("GET", QStringLiteral("getcustall")).size(), 2);
        QCOMPARE(trace.steps, QStringList());
        QCOMPARE(trace.framesEnded, 1);
    }

    void anAlertDeletedWithItsPageStillAnswersItsHandler()
    {
        Navigator window;
        window.setRouteTable([](const QString &, QWidget *) { return nullptr; });
        window.show();
        auto *page = new QWidget;
        window.push(page);
        Alert *alert = openAlert(page, QStringLiteral("Saved"), QStringLiteral("Saved Successfully"));
        std::optional<QString> answer;
        awaitAnswer(alert, &answer);
        QVERIFY(!answer);
        delete page; // the alert goes with it, unanswered
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, Alert::Dismissed);
    }
};

CONEDESK_TEST_MAIN(TestScreenTask)
#include "test_screen_task.moc"
