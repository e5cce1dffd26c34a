#pragma once

#include <QByteArray>

#include <atomic>
#include <functional>

// What a document build running in a worker thread shares with the window that waits for it: how far it got (in
// steps: pages laid out, pages painted …) and whether the window still wants it. Both sides may call any function
// at any time.
class PdfBuildControl
{
public:
    void cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool isCancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

    void addSteps(int steps) { m_total.fetch_add(steps, std::memory_order_relaxed); }
    void advance(int steps = 1) { m_done.fetch_add(steps, std::memory_order_relaxed); }
    int stepsDone() const { return m_done.load(std::memory_order_relaxed); }
    int stepCount() const { return m_total.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_cancelled{false};
    std::atomic<int> m_done{0};
    std::atomic<int> m_total{0};
};

// The part of a build that runs in a worker thread. It holds only values (records, pictures as QImage, fonts as
// a PdfFontTable): no widget, no screen, nothing of the window's thread. It checks the control between pages and
// returns no bytes once cancelled; it reports a failure by throwing (its what() is shown in the preview).
using PdfBuildJob = std::function<QByteArray(PdfBuildControl &control)>;
