#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <charconv>
#include <cstring>

// `text` (UTF-8, `size` bytes) written at `out` as a JSON string, quotes included, escaped as QJsonDocument
// escapes it: the quote, the backslash and the bytes under 0x20 only, the common ones by letter ("\n") and the
// rest as "\u00XX"; every other byte as it is. `out` must have room for 2 + 6 * size bytes. Returns the end.
char *writeJsonString(char *out, const char *text, qsizetype size);

// A text written from its end: the room is made before each value, so the bytes are copied once and no append
// looks at the size it has.
class JsonOut
{
public:
    explicit JsonOut(QByteArray &text)
        : m_text(text)
        , m_used(text.size())
    {
        m_at = m_text.data();
        m_size = m_text.size();
    }
    ~JsonOut() { m_text.resize(m_used); }

    void make(qsizetype room)
    {
        const qsizetype need = m_used + room;
        if (need > m_size)
            grow(need);
    }
    // Inline: a key before each value of each row.
    [[gnu::always_inline]] void raw(const char *bytes, qsizetype size)
    {
        make(size);
        char *to = m_at + m_used;
        // A key or a mark is a few bytes: two copies of a fixed size that overlap, not a call for each.
        if (size >= 8 && size <= 16) {
            std::memcpy(to, bytes, 8);
            std::memcpy(to + size - 8, bytes + size - 8, 8);
        } else if (size >= 4 && size < 8) {
            std::memcpy(to, bytes, 4);
            std::memcpy(to + size - 4, bytes + size - 4, 4);
        } else if (size > 16 && size <= 32) {
            std::memcpy(to, bytes, 16);
            std::memcpy(to + size - 16, bytes + size - 16, 16);
        } else {
            std::memcpy(to, bytes, size_t(size));
        }
        m_used += size;
    }
    [[gnu::always_inline]] void raw(const QByteArray &bytes) { raw(bytes.constData(), bytes.size()); }
    void integer(qint64 value)
    {
        make(24);
        char *at = m_at + m_used;
        m_used += std::to_chars(at, at + 24, value).ptr - at;
    }
    // `text` as a JSON string, escaped as QJsonDocument escapes it.
    void string(const char *text, qsizetype size)
    {
        make(2 + 6 * size); // every byte escaped as \u00XX at most
        m_used = writeJsonString(m_at + m_used, text, size) - m_at;
    }

private:
    // The text is this writer's alone while it writes: its bytes and size are kept here, not asked of the array
    // (which checks whether it is shared) for every value.
    void grow(qsizetype need)
    {
        m_text.resize(need <= m_text.capacity() ? m_text.capacity() : std::max(2 * m_text.capacity(), need + 4096));
        m_at = m_text.data();
        m_size = m_text.size();
    }

    QByteArray &m_text;
    qsizetype m_used;
    char *m_at = nullptr;
    qsizetype m_size = 0;
};
