#include "core/json_text.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint64_t everyByte(unsigned char b)
{
    return 0x0101010101010101ULL * b;
}

// Whether any of the eight bytes must be escaped: one under 0x20, a quote or a backslash. Each test sets the high
// bit of a byte that is zero (or under 0x20) and never of one that is not, for every byte below the first that
// is; the answer for the word as a whole is exact.
bool needsEscape(std::uint64_t word)
{
    constexpr std::uint64_t high = everyByte(0x80);
    const auto zeroIn = [](std::uint64_t w) { return (w - everyByte(0x01)) & ~w & high; };
    const std::uint64_t control = (word - everyByte(0x20)) & ~word & high;
    return (control | zeroIn(word ^ everyByte('"')) | zeroIn(word ^ everyByte('\\'))) != 0;
}

char *escaped(char *out, unsigned char u)
{
    if (u >= 0x20 && u != '"' && u != '\\') {
        *out++ = char(u);
        return out;
    }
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

} // namespace

char *writeJsonString(char *out, const char *text, qsizetype size)
{
    *out++ = '"';
    const char *c = text;
    const char *const end = text + size;
    // Eight bytes at a time while none needs escaping (most texts have none at all).
    while (end - c >= 8) {
        std::uint64_t word;
        std::memcpy(&word, c, sizeof word);
        if (!needsEscape(word)) {
            std::memcpy(out, c, sizeof word);
            out += sizeof word;
            c += sizeof word;
            continue;
        }
        for (const char *stop = c + 8; c < stop; ++c)
            out = escaped(out, static_cast<unsigned char>(*c));
    }
    for (; c < end; ++c)
        out = escaped(out, static_cast<unsigned char>(*c));
    *out++ = '"';
    return out;
}
