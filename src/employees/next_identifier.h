#pragma once

#include <QString>

#include <optional>

// The identifier after `last`: `prefix`, then the counter that follows the prefix's length of characters plus
// one, written with at least three digits ("OW041" -> "OW042", "OW999" -> "OW1000"); what those first characters
// are does not matter. The first identifier ("<prefix>001") when there is no last one; none when the last one has
// no counter after them.
std::optional<QString> nextCountedId(const QString &prefix, const std::optional<QString> &last);
