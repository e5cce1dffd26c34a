#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

// What is worked out once per key and process, for every thread that asks: a second caller of the same key waits
// for the first one's value instead of working it out again.
//
//     static OncePerKey<QImage> decoded;
//     return decoded.value(path, [&] { return QImage(path); });
template<typename Value>
class OncePerKey
{
public:
    template<typename Make>
    Value value(const QString &key, Make make)
    {
        const QMutexLocker locked(&m_lock);
        const auto known = m_values.constFind(key);
        if (known != m_values.constEnd())
            return *known;
        return *m_values.insert(key, make());
    }

private:
    QMutex m_lock;
    QHash<QString, Value> m_values;
};
