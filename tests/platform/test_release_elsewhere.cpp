#include "platform/release_elsewhere.h"
#include "support/test_main.h"

#include <QObject>
#include <QTest>
#include <QThread>

#include <memory>
#include <mutex>

namespace {

// Where and in which order things were let go.
struct Goings
{
    std::mutex mutex;
    QList<QString> names;
    QList<QThread *> threads;

    void note(const QString &name)
    {
        const std::lock_guard lock(mutex);
        names.append(name);
        threads.append(QThread::currentThread());
    }
    qsizetype count()
    {
        const std::lock_guard lock(mutex);
        return names.size();
    }
};

class Noted : public QObject
{
public:
    Noted(Goings &goings, const QString &name, QObject *parent = nullptr)
        : QObject(parent)
        , m_goings(goings)
        , m_name(name)
    {
    }
    ~Noted() override { m_goings.note(m_name); }

private:
    Goings &m_goings;
    QString m_name;
};

struct NotedValue
{
    Goings *goings = nullptr;
    ~NotedValue() { goings->note(QStringLiteral("value")); }
};

} // namespace

class TestReleaseElsewhere : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void objectsAreDeletedInTheReleasingThreadInOrder_data();
    void objectsAreDeletedInTheReleasingThreadInOrder();
    void aValueIsDestroyedInTheReleasingThread();
};

void TestReleaseElsewhere::objectsAreDeletedInTheReleasingThreadInOrder_data()
{
    QTest::addColumn<bool>("oneHasAParent");
    QTest::addColumn<bool>("elsewhere");
    QTest::newRow("objects of this thread without a parent go elsewhere") << false << true;
    // A child cannot be moved to another thread: deleting it there would be deleting another thread's object.
    QTest::newRow("with a child among them, all go here") << true << false;
}

void TestReleaseElsewhere::objectsAreDeletedInTheReleasingThreadInOrder()
{
    QFETCH(bool, oneHasAParent);
    QFETCH(bool, elsewhere);
    Goings goings;
    QObject owner;
    auto *document = new Noted(goings, QStringLiteral("document"));
    auto *buffer = new Noted(goings, QStringLiteral("buffer"), oneHasAParent ? &owner : nullptr);
    ReleaseElsewhere::deleteObjects({document, nullptr, buffer});
    if (!elsewhere)
        QCOMPARE(goings.count(), 2);
    QTRY_COMPARE(goings.count(), 2);
    QCOMPARE(goings.names, (QList<QString>{QStringLiteral("document"), QStringLiteral("buffer")}));
    for (QThread *thread : std::as_const(goings.threads))
        QCOMPARE(thread == QThread::currentThread(), !elsewhere);
    QVERIFY(owner.children().isEmpty());
}

void TestReleaseElsewhere::aValueIsDestroyedInTheReleasingThread()
{
    Goings goings;
    auto value = std::make_shared<NotedValue>();
    value->goings = &goings;
    ReleaseElsewhere::destroy(std::move(value));
    QTRY_COMPARE(goings.count(), 1);
    QVERIFY(goings.threads.first() != QThread::currentThread());
}

CONEDESK_TEST_MAIN(TestReleaseElsewhere)
#include "test_release_elsewhere.moc"
