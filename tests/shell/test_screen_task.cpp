#include "platform/dialogs.h"
#include "support/test_main.h"
#include "platform/navigator.h"
#include "shell/screen_task.h"

#include <QCoroSignal>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <optional>

namespace {

// Stands for the data server's answer: the test opens it when it wants the request to end.
class Gate : public QObject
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
    QCoro::Task<> onSave(Gate *answer, int *started, int *finished)
    {
        auto lease = saving.start();
        if (!lease)
            co_return;
        ++*started;
        co_await qCoro(answer, &Gate::opened);
        if (!lease.screenAlive())
            co_return;
        ++*finished;
    }
    QPushButton *save;
    TaskSlot saving;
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
        Gate answer;
        int started = 0;
        int finished = 0;
        screen.onSave(&answer, &started, &finished);
        QVERIFY(!screen.save->isEnabled());
        QVERIFY(screen.saving.running());
        screen.onSave(&answer, &started, &finished); // a second press while the first runs
        QCOMPARE(started, 1);
        Q_EMIT answer.opened();
        QTRY_COMPARE(finished, 1);
        QVERIFY(screen.save->isEnabled());
        QVERIFY(!screen.saving.running());
        screen.onSave(&answer, &started, &finished);
        Q_EMIT answer.opened();
        QCOMPARE(started, 2);
        QTRY_COMPARE(finished, 2);
    }

    void aScreenClosedMeanwhileIsNeverTouched()
    {
        auto *screen = new SavingScreen;
        Gate answer;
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
