#include "core/json_text.h"

#include <cstdint>
#include <cstring>

namespace {

template <typename Word>
constexpr Word everyByte(unsigned char b)
{
    return Word(0x0101010101010101ULL) * b;
}

// Whether any byte of the word must be escaped: one under 0x20, a quote or a backslash. Each test sets the high
// bit of a byte that is zero (or under 0x20) and never of one that is not, for every byte below the first that
// is; the answer for the word as a whole is exact.
template <typename Word>
bool needsEscape(Word word)
{
    constexpr Word high = everyByte<Word>(0x80);
    const auto zeroIn = [](Word w) { return Word((w - everyByte<Word>(0x01)) & ~w & high); };
    const Word control = Word((word - everyByte<Word>(0x20)) & ~word & high);
    return (control | zeroIn(word ^ everyByte<Word>('"')) | zeroIn(word ^ everyByte<Word>('\\'))) != 0;
}

template <typename Word>
Word load(const char *at)
{
    Word word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

template <typename Word>
void store(char *at, Word word)
{
    std::memcpy(at, &word, sizeof word);
}

char *escapedControl(char *out, unsigned char u)
{
    static constexpr char hex[] = "0123456789abcdef";
    *out++ = '\\';
    switch (u) {
    case '"': *out++ = '"'; break;
    case '\\': *out++ = '\\'; break;
    case '\b': *out++ = 'b'; break;
    case '\f': *out++ = 'f'; break;
    case '\n': *out++ = 'n'; break;
    case '\r': *out++ = 'r'; break;
    case '\t': *out++ = 't'; break;
    default:
        *out++ = 'u';
        *out++ = '0';
        *out++ = '0';
        *out++ = hex[u >> 4];
        *out++ = hex[u & 0xf];
    }
    return out;
}

inline char *escaped(char *out, unsigned char u)
{
    if (u >= 0x20 && u != '"' && u != '\\') [[likely]] {
        *out++ = char(u);
        return out;
    }
    return escapedControl(out, u);
}

} // namespace

char *writeJsonString(char *out, const char *text, qsizetype size)
{
    *out++ = '"';
    const char *c = text;
    const char *const end = text + size;
    if (size >= 8) {
        // Eight bytes at a time while none needs escaping (most texts have none at all).
        while (end - c >= 8) {
            const auto word = load<std::uint64_t>(c);
            if (!needsEscape(word)) {
                store(out, word);
                out += 8;
                c += 8;
                continue;
            }
            for (const char *stop = c + 8; c < stop; ++c)
                out = escaped(out, static_cast<unsigned char>(*c));
        }
        // The last bytes as the last eight of the text: when none of those needs escaping, the ones before the
        // last bytes were written as they are, so they are the last ones written and may be written again.
        if (c < end) {
            const qsizetype left = end - c;
            const auto word = load<std::uint64_t>(end - 8);
            if (!needsEscape(word)) {
                store(out + left - 8, word);
                out += left;
                c = end;
            }
        }
    } else if (size >= 4) {
        // Four to seven bytes as two words of four that may overlap.
        const auto first = load<std::uint32_t>(c);
        const auto last = load<std::uint32_t>(end - 4);
        if (!needsEscape(first) && !needsEscape(last)) {
            store(out, first);
            store(out + size - 4, last);
            out += size;
            c = end;
        }
    }
    for (; c < end; ++c)
        out = escaped(out, static_cast<unsigned char>(*c));
    *out++ = '"';
    return out;
}
