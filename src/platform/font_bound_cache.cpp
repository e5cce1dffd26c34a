#include "platform/font_bound_cache.h"

#include <QGuiApplication>

#include <atomic>
#include <mutex>

namespace {
std::atomic<unsigned> changes{0};
} // namespace

namespace FontBound {

unsigned generation()
{
    // Followed from the first use on, once there is an application to tell of the changes.
    static std::once_flag once;
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        std::call_once(once, [app] {
            QObject::connect(app, &QGuiApplication::fontDatabaseChanged, [] { ++changes; });
        });
    }
    return changes.load();
}

} // namespace FontBound
