// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "shared/expected.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The next code point of UTF-8 text at `i`, moving `i` past it; nothing when
// the bytes there are not valid UTF-8 (cut short, overlong, a surrogate).
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& i);

// Appends the UTF-8 bytes of the code point `c`.
void AppendUtf8(std::string& out, char32_t c);

// Windows-1251, the single-byte code page of test files, mapped as the WHATWG
// Encoding Standard maps it (0x98 is U+0098, 0x88 is U+20AC, 0xA8 is U+0401).
// Every byte has a character, so decoding never fails.
std::string DecodeCp1251(std::string_view bytes);

// What keeps UTF-8 text from being written in Windows-1251: where it stands in
// the text, and the character the code page has no byte for (as UTF-8), or an
// empty `character` for bytes that are not valid UTF-8.
struct Cp1251Miss {
    std::size_t offset = 0;
    std::string character;
};

// The Windows-1251 bytes of UTF-8 text, or the first thing in it that the code
// page cannot take.
Expected<std::string, Cp1251Miss> EncodeCp1251(std::string_view utf8);

}  // namespace quorvel
