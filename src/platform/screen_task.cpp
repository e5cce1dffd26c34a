#include "platform/screen_task.h"

#include <algorithm>
#include <utility>

// What a slot and its leases share. The slot lives in the screen; a lease may outlive both (its coroutine resumes
// after the page was closed), so the lease reaches the screen only through guarded pointers.
struct SlotState
{
    QPointer<QWidget> screen;
    QList<QPointer<QWidget>> controls;
    bool running = false;
    bool slotAlive = true;

    // The controls are disabled while the task runs, and the screen shows the busy pointer: every slot of the
    // screen counts its running task, and the pointer goes back when the last one ends.
    void setControlsEnabled(bool enabled)
    {
        for (const QPointer<QWidget> &control : controls) {
            if (control)
                control->setEnabled(enabled);
        }
        if (!screen)
            return;
        const int busy = screen->property(TaskSlot::busyTasksProperty).toInt() + (enabled ? -1 : 1);
        screen->setProperty(TaskSlot::busyTasksProperty, std::max(busy, 0));
        if (busy == 1 && !enabled)
            screen->setCursor(Qt::BusyCursor);
        else if (busy <= 0)
            screen->unsetCursor();
    }
};

TaskSlot::TaskSlot(QWidget *screen, std::initializer_list<QWidget *> controls)
    : m_state(std::make_shared<SlotState>())
{
    m_state->screen = screen;
    for (QWidget *control : controls)
        addControl(control);
}

TaskSlot::~TaskSlot()
{
    m_state->slotAlive = false;
}

void TaskSlot::addControl(QWidget *control)
{
    m_state->controls << QPointer<QWidget>(control);
}

bool TaskSlot::running() const
{
    return m_state->running;
}

TaskSlot::Lease TaskSlot::start()
{
    if (m_state->running || !m_state->screen)
        return {};
    m_state->running = true;
    m_state->setControlsEnabled(false);
    return Lease(m_state);
}

TaskSlot::Lease::Lease(std::shared_ptr<SlotState> state)
    : m_state(std::move(state))
{
}

TaskSlot::Lease::Lease(Lease &&other) noexcept
    : m_state(std::exchange(other.m_state, nullptr))
{
}

TaskSlot::Lease &TaskSlot::Lease::operator=(Lease &&other) noexcept
{
    if (this != &other) {
        release();
        m_state = std::exchange(other.m_state, nullptr);
    }
    return *this;
}

TaskSlot::Lease::~Lease()
{
    release();
}

bool TaskSlot::Lease::screenAlive() const
{
    return m_state && m_state->screen && m_state->slotAlive;
}

void TaskSlot::Lease::release()
{
    if (!m_state)
        return;
    if (m_state->slotAlive && m_state->screen) {
        m_state->running = false;
        m_state->setControlsEnabled(true);
    }
    m_state.reset();
}
