#pragma once

#include <QByteArray>
#include <QtGlobal>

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

    // Adds to the steps the build takes; steps foreseen earlier are taken first.
    void addSteps(int steps)
    {
        int foreseen = m_foreseen.load(std::memory_order_relaxed);
        int taken = 0;
        do {
            taken = qMin(foreseen, steps);
        } while (!m_foreseen.compare_exchange_weak(foreseen, foreseen - taken, std::memory_order_relaxed));
        m_total.fetch_add(steps - taken, std::memory_order_relaxed);
    }
    // Counts now the steps a later part of the build will add (the pages PdfDocument::toPdf paints), so the total
    // is known from the start and the indicator never goes back.
    void foreseeSteps(int steps)
    {
        m_foreseen.fetch_add(steps, std::memory_order_relaxed);
        m_total.fetch_add(steps, std::memory_order_relaxed);
    }
    void advance(int steps = 1) { m_done.fetch_add(steps, std::memory_order_relaxed); }
    int stepsDone() const { return m_done.load(std::memory_order_relaxed); }
    int stepCount() const { return m_total.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_cancelled{false};
    std::atomic<int> m_done{0};
    std::atomic<int> m_total{0};
    std::atomic<int> m_foreseen{0};
};

// The part of a build that runs in a worker thread. It holds only values (records, pictures as QImage, fonts as
// a PdfFontTable): no widget, no screen, nothing of the window's thread. It checks the control between pages and
// returns no bytes once cancelled; it reports a failure by throwing (its what() is shown in the preview).
using PdfBuildJob = std::function<QByteArray(PdfBuildControl &control)>;
