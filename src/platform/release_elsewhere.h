#pragma once

#include <QList>

#include <functional>
#include <memory>
#include <utility>

class QObject;

// Lets go of big things off the window's thread: the document of a list of 100,000 rows (8,334 pages read into
// pdfium), its file of a hundred megabytes and the records it was built from take a tenth of a second and more to
// free. One thread of the process destroys what it is handed, in the order handed; at the application's end it
// finishes what it holds and stops, and what is handed after that is let go at once, where it is handed.
namespace ReleaseElsewhere {

// Moves `objects` (each without a parent and living in the calling thread; null ones are skipped) to the releasing
// thread and deletes them there, in the order given: nothing of the calling thread may use them afterwards. When one
// of them lives in another thread or has a parent (it cannot be moved), all are deleted at once, in order.
void deleteObjects(const QList<QObject *> &objects);

// Runs `letGo` in the releasing thread and destroys it there: its captures are what is let go. The caller must hold
// no other reference to them, or the last one is let go wherever it is dropped.
void run(std::function<void()> letGo);

// `held` (a value that shares its data, a container, a smart pointer) is destroyed in the releasing thread.
template<typename T>
void destroy(T held)
{
    run([held = std::make_shared<T>(std::move(held))]() mutable { held.reset(); });
}

} // namespace ReleaseElsewhere
