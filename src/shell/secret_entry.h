#pragma once

#include "platform/system_settings.h"
#include "platform/screen_task.h"

#include <QCoroTask>

#include <functional>
#include <initializer_list>

// A secret typed into a screen (the login value, the attendance edit password), checked against the hash the system
// settings keep. The key is derived off the window's thread (some tenths of a second at today's iteration count),
// so the window keeps drawing and taking input meanwhile; the try's controls are disabled while it runs, and stay
// disabled for `pauseAfterWrongMs` after a wrong one, so that guesses cannot come faster than that. A right one
// that matched an older, weaker hash stores a stronger one in its place.
//
//     const SecretEntry::Outcome outcome = co_await m_entry.check(typed, [this] { showWrong(); });
//     if (outcome == SecretEntry::Outcome::Right)
//         open();
//
// The entry may go before a check it started ends (the check touches it no more after its start).
class SecretEntry
{
public:
    static constexpr int pauseAfterWrongMs = 1000;
    // NotTaken: a try was running or pausing, or the screen went away meanwhile: nothing is to be done.
    enum class Outcome { Right, Wrong, NotTaken };

    SecretEntry(QWidget *screen, SystemSettings::Secret secret, std::initializer_list<QWidget *> controls = {});
    void addControl(QWidget *control) { m_slot.addControl(control); }
    bool running() const { return m_slot.running(); }

    // `onWrong` runs as soon as the candidate is known to be wrong (the screen says so at once), before the pause.
    QCoro::Task<Outcome> check(QString candidate, std::function<void()> onWrong = {});

private:
    SystemSettings::Secret m_secret;
    TaskSlot m_slot;
};
