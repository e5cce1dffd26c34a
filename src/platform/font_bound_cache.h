#pragma once

#include <QHash>

#include <utility>

namespace FontBound {
// Counts the changes of the font database (a face added may stand for a font another face stood for before).
unsigned generation();
} // namespace FontBound

// What was measured or laid out with fonts, kept by key: emptied when the font database changes, and when it holds
// `cap` entries (a few pages of a table, or the texts of a page: the ones in use are put in again). One thread's: a
// style's on the window's thread, or one for each thread that draws.
template<typename Key, typename Value>
class FontBoundCache
{
public:
    explicit FontBoundCache(qsizetype cap)
        : m_cap(cap)
    {
    }

    // The value kept for `key`, or nullptr; valid until the next insert.
    const Value *find(const Key &key)
    {
        keepUp();
        const auto found = m_kept.constFind(key);
        return found == m_kept.cend() ? nullptr : &*found;
    }

    const Value &insert(const Key &key, Value value)
    {
        keepUp();
        if (m_kept.size() >= m_cap)
            m_kept.clear();
        return *m_kept.insert(key, std::move(value));
    }

private:
    void keepUp()
    {
        const unsigned now = FontBound::generation();
        if (now != m_generation) {
            m_kept.clear();
            m_generation = now;
        }
    }

    QHash<Key, Value> m_kept;
    qsizetype m_cap;
    unsigned m_generation = FontBound::generation();
};
