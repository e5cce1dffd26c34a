#include "platform/release_elsewhere.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace {

// The releasing thread: a queue of what to let go and a thread that empties it, made with the first hand-over.
class Releaser
{
public:
    // The thread that lets go, started if it was not; null once the application has ended (or before it began).
    static QThread *thread()
    {
        const std::lock_guard lock(s_mutex);
        if (s_stopped || !QCoreApplication::instance())
            return nullptr;
        if (!s_shared) {
            s_shared = new Releaser;
            qAddPostRoutine(&Releaser::stop);
        }
        return s_shared->m_thread.get();
    }

    // False when there is no releasing thread: the caller lets go itself.
    static bool hand(std::function<void()> &letGo)
    {
        if (!thread())
            return false;
        {
            const std::lock_guard lock(s_mutex);
            if (!s_shared)
                return false;
            s_shared->m_waiting.push_back(std::move(letGo));
        }
        s_shared->m_wake.notify_one();
        return true;
    }

private:
    Releaser()
    {
        m_thread.reset(QThread::create([this] { loop(); }));
        m_thread->setObjectName(QStringLiteral("Release"));
        m_thread->start(QThread::LowPriority);
    }

    // At the application's end, on the window's thread: what is queued is let go, and the thread ends.
    static void stop()
    {
        Releaser *shared = nullptr;
        {
            const std::lock_guard lock(s_mutex);
            shared = s_shared;
            s_stopped = true;
            if (shared)
                shared->m_stop = true;
        }
        if (!shared)
            return;
        shared->m_wake.notify_one();
        shared->m_thread->wait();
        {
            const std::lock_guard lock(s_mutex);
            s_shared = nullptr;
        }
        delete shared;
    }

    void loop()
    {
        std::unique_lock lock(s_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_waiting.empty(); });
            if (m_waiting.empty())
                return;  // stopping, and nothing is left to let go
            std::function<void()> letGo = std::move(m_waiting.front());
            m_waiting.pop_front();
            lock.unlock();
            letGo();
            letGo = nullptr;
            lock.lock();
        }
    }

    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_waiting;
    bool m_stop = false;
    std::unique_ptr<QThread> m_thread;

    static inline std::mutex s_mutex;
    static inline Releaser *s_shared = nullptr;
    static inline bool s_stopped = false;
};

} // namespace

namespace ReleaseElsewhere {

void run(std::function<void()> letGo)
{
    if (!letGo || Releaser::hand(letGo))
        return;
    letGo();
}

void deleteObjects(const QList<QObject *> &objects)
{
    QList<QObject *> present;
    for (QObject *object : objects)
        if (object)
            present.append(object);
    if (present.isEmpty())
        return;
    QThread *releasing = Releaser::thread();
    // The releasing thread may delete only what it owns, and only an object of the calling thread without a parent
    // can be given to it: otherwise all are deleted here, in order, as they were before they could go elsewhere.
    bool movable = releasing != nullptr;
    for (QObject *object : std::as_const(present))
        movable = movable && !object->parent() && object->thread() == QThread::currentThread();
    if (!movable) {
        for (QObject *object : std::as_const(present))
            delete object;
        return;
    }
    for (QObject *object : std::as_const(present))
        object->moveToThread(releasing);
    run([present] {
        for (QObject *object : present)
            delete object;
    });
}

} // namespace ReleaseElsewhere
