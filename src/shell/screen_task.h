#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <initializer_list>
#include <memory>

// One request of a screen at a time. A screen keeps a TaskSlot for each of its actions (SAVE, UPDATE, DELETE …);
// the action's coroutine takes a lease before its first request and keeps it until it is done:
//
//     auto lease = m_saving.start();
//     if (!lease)
//         co_return;                      // a save already runs
//     const RequestOutcome outcome = co_await Records::insert(...);
//     if (!lease.screenAlive())
//         co_return;                      // the page was closed meanwhile
//
// While a lease is held its controls are disabled; when it ends they are enabled again, unless the screen is gone
// by then. A second start() while one runs gives an empty lease, so a double press sends one request.
class TaskSlot
{
public:
    class Lease
    {
    public:
        Lease() = default;
        Lease(Lease &&other) noexcept;
        Lease &operator=(Lease &&other) noexcept;
        Lease(const Lease &) = delete;
        Lease &operator=(const Lease &) = delete;
        ~Lease();

        explicit operator bool() const { return m_state != nullptr; }
        // False once the screen was destroyed: nothing of it may be touched then.
        bool screenAlive() const;
        // Ends the lease early (the controls come back before, say, an alert opens).
        void release();

    private:
        friend class TaskSlot;
        explicit Lease(std::shared_ptr<struct SlotState> state);
        std::shared_ptr<struct SlotState> m_state;
    };

    explicit TaskSlot(QWidget *screen, std::initializer_list<QWidget *> controls = {});
    ~TaskSlot();
    TaskSlot(const TaskSlot &) = delete;
    TaskSlot &operator=(const TaskSlot &) = delete;

    void addControl(QWidget *control);
    bool running() const;
    [[nodiscard]] Lease start();

private:
    std::shared_ptr<struct SlotState> m_state;
};
