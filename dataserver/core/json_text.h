#pragma once

#include <QtGlobal>

// `text` (UTF-8, `size` bytes) written at `out` as a JSON string, quotes included, escaped as QJsonDocument
// escapes it: the quote, the backslash and the bytes under 0x20 only, the common ones by letter ("\n") and the
// rest as "\u00XX"; every other byte as it is. `out` must have room for 2 + 6 * size bytes. Returns the end.
char *writeJsonString(char *out, const char *text, qsizetype size);
